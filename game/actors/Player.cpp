/*
 * Runs the mech from input to movement, fire, damage and death. The early step sets lookDirection
 * from the joystick or from the target the late step found before; the Idle and Walk states turn
 * input into moveDirection; the late step refreshes targeting, then applies both. Targeting also
 * ends overdue punches, starts new ones and decides each time whether the weapon fires. Hits
 * arrive through trigger contacts or direct DoDamage() calls and reach Death() through set_hp().
 * isDead_ then halts the early and late steps and further damage until Revive(). Delayed calls go
 * by name and rely on the registrations in Awake().
 */
#include "game/actors/Player.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldBend.h"
#include "game/actors/Bullet.h"
#include "game/actors/CameraManager.h"
#include "game/actors/Game.h"
#include "game/actors/IDestructible.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/Const.h"
#include "game/data/EnemyData.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/PlayerProfileStats.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/MusicManager.h"
#include "game/foundation/SoundFxManager.h"

namespace {

using engine::Vector3;

void PlaySfx(Sfx sfx) {
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(sfx);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// Ids used here: 0 after a revive or on leaving an arcade, 1 at death, 2 on touching an arcade.
void EnableCamera(int id) {
  if (CameraManager* cameras = CameraManager::Instance()) cameras->EnableCamera(id);
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2; hit points and damage rely on this rounding.
int Truncated(float value) { return static_cast<int>(value); }

}  // namespace

Player::Player() { invincibleWaitTime = Const::ABILITY_INVINCIBLE_WAITTIME; }

void Player::Awake() {
  RegisterState(PlayerStates::Idle, {[this] { Idle_EnterState(); }, [this] { Idle_SuperUpdate(); }, [] {}});
  RegisterState(PlayerStates::Walk, {{}, [this] { Walk_SuperUpdate(); }, {}});
  // Invoke() finds its target by these strings, so renaming one here means renaming it at the
  // Invoke() call as well.
  RegisterMethod("ShowRevivePopup", [this] { ShowRevivePopup(); });
  RegisterMethod("ShowReachedStagePopup", [this] { ShowReachedStagePopup(); });
  RegisterMethod("DisableShield", [this] { DisableShield(); });
  RegisterMethod("ResetShieldColor", [this] { ResetShieldColor(); });
  RegisterMethod("OnStartMelee", [this] { OnStartMelee(); });
  RegisterMethod("OnEndMelee", [this] { OnEndMelee(); });
  // Kept for Revive(true), which puts the mech back here.
  origPos = transform().position();
  if (!controller) controller = GetComponent<engine::SuperCharacterController>();
  // One controller update per frame, over the scaled frame time: the frame-time timers below
  // would otherwise run once per fixed step.
  if (controller) controller->set_fixedTimeStep(false);
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  // Must come before set_hp(): _maxHp starts at 0, and set_hp() clamps to maxHp(), so the other
  // order would leave the mech with 0 hit points.
  LoadProfileStats();
  set_hp(_maxHp);
}

void Player::Start() {
  lookDirection = transform().forward();
  set_currentState(PlayerStates::Idle);
}

void Player::LoadProfileStats() {
  _maxHp = PlayerProfileStats::GetPlayerHP();
  damage = PlayerProfileStats::GetPlayerDamage();
  equippedArmor = PlayerProfileStats::GetPlayerEquippedArmor();
  techDamageBonus = PlayerProfileStats::GetTechDamageBonus();
  meleeDamageResistance = PlayerProfile::GetSkillValue(SkillType::Protection);
}

// A base of 100 with an hpMax stat of 0.25 gives 125. It is computed on each call, so a change of
// the stats shows at once without touching _maxHp.
int Player::maxHp() const {
  const AbilityStats* stats = RunHooks::Stats();
  return Truncated((1.f + (stats ? stats->hpMax : 0.f)) * static_cast<float>(_maxHp));
}

int Player::hp() const { return std::min(_hp, maxHp()); }

void Player::set_hp(int value) {
  // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined when
  // its bounds are reversed.
  _hp = std::clamp(value, 0, std::max(0, maxHp()));
  if (RunHooks::playerLifebarHp) RunHooks::playerLifebarHp(_hp);
  Game* game = Game::Instance();
  if (game && game->playerHPText) game->playerHPText->set_text(std::to_string(_hp));
}

// While a punch runs the timeout is infinite, so ProbeDestructible() can't start another. Ending
// it allows the next probe 0.25 s later.
void Player::set_punching(bool value) {
  _punching = value;
  punchTimeout = value ? engine::Mathf::Infinity : engine::Time::time + kPunchCooldown;
}

Vector3 Player::modelRight() const { return AnimatedMesh ? AnimatedMesh->right() : transform().right(); }

float Player::Interval() const { return controller ? controller->deltaTime() : engine::Time::deltaTime; }

bool Player::AcquiringGround() const { return controller && controller->currentGround().IsGrounded(false, 0.01f); }

bool Player::MaintainingGround() const { return controller && controller->currentGround().IsGrounded(true, 0.5f); }

// --- movement -------------------------------------------------------------------------------

void Player::EarlyGlobalSuperUpdate() {
  // Facing is frozen during a punch, so the mech keeps pointing at the obstacle it is hitting.
  if (isDead_ || _punching) return;
  const engine::Vector2 i = Game::GetInputDelta();
  if (i != engine::Vector2::zero()) {
    lookDirection = Vector3(i.x, 0.f, i.y).normalized();
    return;
  }
  // The locked target wins over the nearest enemy. With neither, the last direction stays.
  engine::Transform* toward = cachedTarget_ ? cachedTarget_.get() : nearestEnemy.get();
  if (!toward) return;
  Vector3 d = (toward->position() - transform().position()).normalized();
  // Dropping the height shortens the vector, hence the second normalization.
  d.y = 0.f;
  lookDirection = d.normalized();
}

void Player::Idle_EnterState() {
  if (!controller) return;
  controller->EnableSlopeLimit();
  controller->EnableClamping();
}

void Player::Idle_SuperUpdate() {
  if (Game::GetInputDelta() != engine::Vector2::zero()) {
    set_currentState(PlayerStates::Walk);
    return;
  }
  // The limit of 1000 units per second each second makes stopping almost instant: a 0.02 s step
  // can remove a speed of 20.
  moveDirection = Vector3::MoveTowards(moveDirection, Vector3::zero(), 1000.f * Interval());
}

void Player::Walk_SuperUpdate() {
  const engine::Vector2 i = Game::GetInputDelta();
  if (i == engine::Vector2::zero()) {
    set_currentState(PlayerStates::Idle);
    return;
  }
  const AbilityStats* stats = RunHooks::Stats();
  const float speed = Game::Tuning().playerSpeed + (stats ? stats->speed : 0.f);
  // The input is normalized, so a slight push of the stick walks at full speed; only its direction
  // counts.
  moveDirection = Vector3::MoveTowards(moveDirection, Vector3(i.x, 0.f, i.y).normalized() * speed, 1000.f * Interval());
}

void Player::LateGlobalSuperUpdate() {
  if (isDead_) return;
  // Runs first so that the state of punch, target and weapon is current before the mech is moved
  // and turned.
  UpdatePlayerTargeting();
  transform().set_position(transform().position() + moveDirection * Interval());
  // A zero direction has no rotation to look along, so the model then keeps the one it has.
  if (AnimatedMesh && lookDirection != Vector3::zero())
    AnimatedMesh->set_rotation(engine::Quaternion::LookRotation(lookDirection, controller ? controller->up() : Vector3::up()));
}

// --- targeting and fire ---------------------------------------------------------------------

bool Player::TargetHolds() const {
  // A lock holds only while the target is active and its Enemy has hit points left. A target that
  // was switched off or killed is replaced at the next standing update.
  if (!cachedTarget_ || !cachedTarget_->gameObject().activeInHierarchy()) return false;
  const Enemy* enemy = cachedTarget_->GetComponent<Enemy>();
  return enemy && enemy->hp() > 0;
}

void Player::UpdatePlayerTargeting() {
  // Fallback for a missing end event. It runs before the probe, and the cooldown it starts keeps
  // that probe from punching again in the same update.
  if (_punching && engine::Time::time >= punchEndsAt_) OnEndMelee();
  ProbeDestructible();
  if (const AbilityStats* stats = RunHooks::Stats(); stats && stats->invincibleTime > 0.f) UpdateInvincibility();

  EnemiesManager* enemies = EnemiesManager::Instance();
  const Vector3 pos = transform().position();
  nearestShootableEnemy = enemies ? enemies->GetNearestEnemy(pos, Const::PLAYER_AIM_MAX_DIST, true) : nullptr;
  nearestEnemy = enemies ? enemies->GetNearestEnemy(pos, Const::PLAYER_AIM_MAX_DIST, false) : nullptr;

  const engine::Vector2 i = Game::GetInputDelta();
  const bool moving = i != engine::Vector2::zero();
  notMovingTime += engine::Time::deltaTime;
  Game* game = Game::Instance();
  bool mayFire = false;
  if (!moving) {
    // A lock that still holds is not swapped for a closer enemy while the mech stands. A new one
    // prefers the shootable enemy and falls back to the nearest, which can be fired at too.
    if (!TargetHolds()) cachedTarget_ = nearestShootableEnemy ? nearestShootableEnemy : nearestEnemy;
  } else {
    notMovingTime = 0.f;
    if (game && nearestEnemy) game->UpdateTargetArrow(*nearestEnemy);
  }
  if (cachedTarget_ && !moving) {
    if (game) game->UpdateTargetArrow(*cachedTarget_);
    if (RunHooks::crosshairPlace)
      RunHooks::crosshairPlace(engine::WorldBend::BentPosition(cachedTarget_->position() + Vector3::up() * kBodyHeight));
    // With a wait of 0.25 s and frames of 0.1 s, the standing time reads 0.1, 0.2, 0.3, so fire
    // starts on the third frame. One moving frame sets it back to 0.
    mayFire = notMovingTime >= Game::Tuning().notMovingWaitTimeBeforeShot;
  }
  // Walking releases the lock, so the next stop chooses afresh from the enemies near the new
  // position.
  if (moving) cachedTarget_ = nullptr;
  if (!cachedTarget_ && !nearestEnemy && game) game->HideTargetArrow();

  if (playerPointer) {
    const Vector3 base = playerBase ? playerBase->transform().position() : pos;
    engine::Transform& pointer = playerPointer->transform();
    // The stick's y moves the pointer along world z; its own height is kept. Without input it sits
    // over the base.
    pointer.set_position({base.x + i.x, pointer.position().y, base.z + i.y});
  }
  // The outer test makes the gun look come back once, on the update in which the timer runs out.
  if (bufDuration > 0.f) {
    bufDuration -= engine::Time::deltaTime;
    if (bufDuration <= 0.f && RunHooks::crosshairGun) RunHooks::crosshairGun();
  }
  if (animator) animator->SetBool("running", moving);
  // Decided anew on each update, so a punch suspends fire without clearing the target or the
  // standing time.
  SetFiring(mayFire && !_punching);
}

void Player::SetFiring(bool firing) {
  if (weapon) weapon->firing = firing;
  if (RunHooks::crosshairToggle) RunHooks::crosshairToggle(firing);
  if (!animator) return;
  animator->SetBool("shooting", firing);
  animator->SetBool("punching", _punching);
}

// --- damage ---------------------------------------------------------------------------------

void Player::DoDamage(int amount, DamageType damageType) {
  if (isDead_) return;
  float r = 0.f;
  switch (damageType) {
    case DamageType::Projectile:
      PlaySfx(Sfx::ImpactMeat);
      r = equippedArmor.projectile_resistance;
      break;
    case DamageType::Melee:
      PlaySfx(Sfx::ImpactMelee);
      // The flat skill value comes off before the percentages. A melee hit of 50 with skill 10,
      // melee resistance 0.25 and general resistance 0.5 goes 40, 30, 15.
      amount -= meleeDamageResistance;
      r = equippedArmor.melee_resistance;
      break;
    case DamageType::Explosion:
      PlaySfx(Sfx::ImpactMeat);
      r = equippedArmor.explosion_resistance;
      break;
    case DamageType::Unknown:
      break;
  }
  // Unknown damage skips the per-type resistance but still meets the general one below.
  if (damageType != DamageType::Unknown) amount -= Truncated(r * static_cast<float>(amount));
  const float g = equippedArmor.damage_resistance;
  // A shielded hit has already played its sound, but it shows no number, counts no hit and costs
  // no hit points.
  if (shieldEnabled) {
    BlinkShield();
    return;
  }
  // The flat reduction can push the amount below zero; the floor keeps such a hit from healing.
  const int loss = std::max(amount - Truncated(g * static_cast<float>(amount)), 0);
  if (RunHooks::damageText) RunHooks::damageText(transform().position(), std::to_string(-loss), engine::Color::white());
  // In god mode the number still floats up, but the hit is not counted and the hit points stay.
  if (Const::godMode) return;
  if (Game* game = Game::Instance()) game->set_hitsCount(game->hitsCount() + 1);
  set_hp(_hp - loss);
  if (_hp <= 0) Death();
}

// Adds the tech bonuses to the base damage, then applies one multiplier and truncates. Base 10
// with bonuses 2 and 3 gives 15; an attackDamage of 0.5 makes that 22. The result of the critical
// roll goes back through the reference.
int Player::GetDamage(bool& critical, const EnemyData& eData) {
  const auto bonus = [this](AttackTypeBonus kind) {
    const auto found = techDamageBonus.find(kind);
    return found == techDamageBonus.end() ? 0 : found->second;
  };
  int d = damage;
  // Every attack type other than Range takes the melee bonus, and every movement type other than
  // Ground takes the air bonus.
  d += bonus(eData.attackType == EnemyData::AttackType::Range ? AttackTypeBonus::range : AttackTypeBonus::melee);
  d += bonus(eData.movementType == EnemyData::MovementType::Ground ? AttackTypeBonus::ground : AttackTypeBonus::air);
  const AbilityStats* stats = RunHooks::Stats();
  float m = 1.f;
  if (stats) {
    m = 1.f + stats->attackDamage;
    const int max = maxHp();
    // A maximum of 0 counts as full health, which avoids dividing by zero and grants no low-health
    // bonus.
    const float h = max > 0 ? static_cast<float>(hp()) / static_cast<float>(max) : 1.f;
    // The bonus grows from nothing at 70% health to its full value at 0. At 35%, an
    // attackDamageLowHP of 0.5 adds 0.25.
    if (h < kLowHealthRatio)
      m += engine::Mathf::Lerp(0.f, stats->attackDamageLowHP, 1.f - engine::Mathf::Clamp01(h / kLowHealthRatio));
  }
  const GameData& data = Game::Tuning();
  critical = false;
  if (engine::Random::value() < data.criticalChance + (stats ? stats->critChance : 0.f)) {
    critical = true;
    // Critical damage is added to the multiplier, not multiplied with it: 1.5 plus 0.5 gives 2.
    m += data.criticalDamage + (stats ? stats->criticalDamage : 0.f);
  }
  return Truncated(m * static_cast<float>(d));
}

// --- shield and heal ------------------------------------------------------------------------

void Player::EquipShield(float shieldTime) {
  shieldEnabled = true;
  Game* game = Game::Instance();
  if (!shieldGO && game && game->shieldPrefab) shieldGO = engine::Instantiate(game->shieldPrefab, &transform());
  SetShown(shieldGO, true);
  // Drops the DisableShield call of an earlier shield, which would otherwise end this one too
  // soon. The new duration replaces what was left; it isn't added.
  CancelInvoke();
  Invoke("DisableShield", shieldTime);
}

void Player::DisableShield() {
  SetShown(shieldGO, false);
  shieldEnabled = false;
}

void Player::ShieldColor(engine::Color color) {
  if (!shieldGO) return;
  if (auto* ps = shieldGO->GetComponentInChildren<engine::ParticleSystem>(true)) ps->main().startColor = color;
  shieldGO->SetActive(false);
  shieldGO->SetActive(true);
}

void Player::BlinkShield() {
  ShieldColor(engine::Color::white());
  Invoke("ResetShieldColor", 0.1f);
}

void Player::ResetShieldColor() { ShieldColor(engine::Color::grey()); }

void Player::UpdateInvincibility() {
  // Not tested for null: the caller, UpdatePlayerTargeting(), calls this only with stats whose
  // invincibleTime is above 0.
  const AbilityStats* stats = RunHooks::Stats();
  invincibleWaitTime -= engine::Time::deltaTime;
  if (invincibleWaitTime >= 0.f) return;
  // The shield's own time is part of the wait, so the constant measures the gap between shields.
  // With a gap of 10 s and a 2 s shield, shields start 12 s apart.
  invincibleWaitTime = Const::ABILITY_INVINCIBLE_WAITTIME + stats->invincibleTime;
  EquipShield(stats->invincibleTime);
}

void Player::ShowHealthVfx() {
  // The effect is created once as a child of the mech; later heals switch it off and on to replay
  // it.
  if (vfxHealthGO) {
    vfxHealthGO->SetActive(false);
    vfxHealthGO->SetActive(true);
    return;
  }
  if (!vfxHealthPrefab) return;
  vfxHealthGO = engine::Instantiate(vfxHealthPrefab, transform().position() + Vector3::up() * 0.5f,
                                    engine::Quaternion::identity(), &transform());
}

// --- punching -------------------------------------------------------------------------------

void Player::ProbeDestructible() {
  // Covers both the running punch, with its infinite timeout, and the short cooldown after one.
  if (engine::Time::time < punchTimeout) return;
  const Vector3 forward = AnimatedMesh ? AnimatedMesh->forward() : transform().forward();
  if (!engine::Physics::Raycast(transform().position() + Vector3::up() * 0.5f, forward, hit, 1.f, Const::MASK_OBSTACLE))
    return;
  // Plain obstacles share the mask, so only one with an IDestructible above its collider starts a
  // punch.
  if (!hit.collider || !hit.collider->GetComponentInParent<IDestructible>()) return;
  set_punching(true);
  punchEndsAt_ = engine::Time::time + PunchClipLength();
}

// The punch clip's length from the model's animator controller; a punch whose end event never
// comes ends after it, so that firing is not locked for good.
float Player::PunchClipLength() const {
  const auto& controllerData = animator ? animator->runtimeAnimatorController() : nullptr;
  if (controllerData)
    for (const auto& layer : controllerData->layers())
      for (const auto& state : layer.states)
        if (state.name == kPunchState) return state.clip.length / std::max(state.speed, 0.01f);
  return kDefaultPunchLength;
}

void Player::OnStartMelee() {
  if (meleeCollider) StartRoutine("MeleeAttack", MeleeAttack());
}

// Tests the line from the mech to the melee collider once per frame until it meets a destructible,
// strikes it once and finishes. Without contact it loops until OnEndMelee() stops it by name.
engine::Routine Player::MeleeAttack() {
  while (true) {
    engine::RaycastHit h;
    if (meleeCollider && engine::Physics::Linecast(transform().position(), meleeCollider->transform().position(), h,
                                                   Const::MASK_OBSTACLE)) {
      if (auto* target = h.collider ? h.collider->GetComponentInParent<IDestructible>() : nullptr) {
        target->DoDamage();
        set_punching(false);
        co_return;
      }
    }
    co_await engine::NextFrame{};
  }
}

void Player::OnEndMelee() {
  set_punching(false);
  StopRoutine("MeleeAttack");
}

// --- death and revive -----------------------------------------------------------------------

void Player::Death() {
  // Keeps the popup, the music and the deletion of the saved run to one time per death.
  if (isDead_) return;
  SetShown(playerBase, false);
  SetShown(playerPointer, false);
  if (MusicManager* music = MusicManager::Instance()) music->Play(TrackType::GameOver);
  if (RunHooks::crosshairToggle) RunHooks::crosshairToggle(false);
  isDead_ = true;
  if (weapon) weapon->firing = false;
  if (animator) animator->SetTrigger("death");
  EnableCamera(1);
  // Without profile security data the mech counts as not revivable, and the results come up
  // instead.
  const bool revivable = PlayerProfile::gameSecurity && PlayerProfile::gameSecurity->revives > 0;
  Invoke(revivable ? "ShowRevivePopup" : "ShowReachedStagePopup", kDeathPopupDelay);
  _punching = false;
  cachedTarget_ = nullptr;
  punchTimeout = engine::Time::time + kPunchCooldown;
  GameProgress::DeleteSavedGame();
  if (EnemiesManager* enemies = EnemiesManager::Instance()) enemies->OnPlayerDeath();
}

void Player::CancelPendingCalls() {
  CancelInvoke("ShowRevivePopup");
  CancelInvoke("ShowReachedStagePopup");
}

void Player::ShowRevivePopup() {
  if (RunHooks::showRevive) RunHooks::showRevive();
}

void Player::ShowReachedStagePopup() {
  if (Game* game = Game::Instance()) game->ShowMatchOver();
}

void Player::Revive(bool useOrigPos) {
  isDead_ = false;
  // The profile is read again before the refill, so the mech returns with its current maximum.
  LoadProfileStats();
  set_hp(maxHp());
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  if (useOrigPos) transform().set_position(origPos);
  if (RunHooks::crosshairToggle) RunHooks::crosshairToggle(true);
  EnableCamera(0);
  SetShown(playerBase, true);
  SetShown(playerPointer, true);
  _punching = false;
  punchTimeout = engine::Time::time + kPunchCooldown;
  // Clears the pending calls too, so a death popup still due can't open over the revived mech.
  EquipShield(kReviveShieldTime);
  if (weapon) weapon->firing = false;
}

// --- trigger contacts -----------------------------------------------------------------------

void Player::OnTriggerEnter(engine::Collider& other) {
  if (other.GetComponentInParent<IArcade>()) {
    playingArcade = true;
    engine::Debug::Log("lets play!");
    EnableCamera(2);
    return;
  }
  HitByBullet(other);
}

void Player::OnTriggerExit(engine::Collider& other) {
  // Only a contact that switched to the arcade camera may switch it back.
  if (!playingArcade || !other.GetComponentInParent<IArcade>()) return;
  EnableCamera(0);
  playingArcade = false;
}

void Player::HitByBullet(engine::Collider& other) {
  Bullet* bullet = other.GetComponent<Bullet>();
  // A bullet already disabled or inactive is ignored, so one shot can't hurt twice.
  if (!bullet || bullet->disabled || !bullet->active()) return;
  switch (bullet->bType) {
    case BulletType::Bullet:
    case BulletType::Cannon:
    case BulletType::FlameHitBox:
    case BulletType::FastBullet:
    case BulletType::Fireblast:
    case BulletType::BulletPlayer:
    case BulletType::BulletAir:
      DoDamage(bullet->GetDamage(), DamageType::Projectile);
      bullet->Disable();
      return;
    case BulletType::Missile:
    case BulletType::Grenade:
    case BulletType::Nuke:
    case BulletType::NapalmGrenade:
      // Explosives settle their own damage: neither DoDamage() nor Disable() is called here for
      // them.
      bullet->OnGrenadeExplode(this);
      return;
    case BulletType::None:
      break;
  }
  engine::Debug::Log("undefined damage " + EnumText::Name(bullet->bType));
  DoDamage(bullet->GetDamage(), DamageType::Unknown);
  bullet->Disable();
}
