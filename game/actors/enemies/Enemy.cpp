/*
 * Drives an enemy through one pooled life. Setup stores the kind's data, OnEnable resets what the
 * previous life left, and Activate adds the enemy to the manager's list and ends its idle state,
 * after a frame if it has a path finder. Update then moves push-back and path following along and
 * hands over to the kind's UpdateEnemy. DoDamage lowers the health and at zero calls OnDeath,
 * which goes through MarkDead to the loot and to Disable. The flags isIdle, isDead_ and freezed
 * decide what may run in between.
 */
#include "game/actors/enemies/Enemy.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/CameraManager.h"
#include "game/actors/CameraShakeApply.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/actors/VfxPools.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/PathFinder.h"
#include "game/data/Const.h"
#include "game/foundation/MusicManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/Utils.h"
#include "game/stage/StageManager.h"

namespace {

using engine::Vector3;

engine::Transform* MechTransform() {
  Game* game = Game::Instance();
  return game ? game->playerTransform() : nullptr;
}

IPlayer* Mech() {
  Game* game = Game::Instance();
  return game ? game->player() : nullptr;
}

void ShowText(Vector3 at, const std::string& text, engine::Color color) {
  if (RunHooks::damageText) RunHooks::damageText(at, text, color);
}

// The active stage and the corridor edges of the row at z, when both are known.
const Stage* ActiveStage() {
  StageManager* stages = StageManager::Instance();
  return stages ? stages->ActiveStage() : nullptr;
}

const engine::Vector2Int* EdgesAt(float z) {
  StageManager* stages = StageManager::Instance();
  if (!stages) return nullptr;
  // Floor, not a plain cast, picks the row: z = -0.5 belongs to row -1, while a cast would give 0.
  // The returned pointer reaches into the stage manager's own map, so use it at once and don't
  // store it.
  const auto row = stages->stageEdges.find(static_cast<int>(std::floor(z)));
  return row == stages->stageEdges.end() ? nullptr : &row->second;
}

}  // namespace

Enemy::Enemy() = default;

// --- creation, showing, hiding ----------------------------------------------------------------

void Enemy::Awake() {
  if (!pathFinder) pathFinder = GetComponent<PathFinder>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  // The three lists are filled in step, one entry per renderer and null where there is no
  // material, because SwapMaterials pairs them by index.
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) {
    _renderers.emplace_back(r);
    std::shared_ptr<engine::Material> shared = r->sharedMaterial();
    // The flash uses a copy, since setting the damage shader on the shared material would change
    // everything else drawn with it.
    auto flash = shared ? std::make_shared<engine::Material>(*shared) : nullptr;
    if (flash) {
      if (engine::Shader* shader = Const::damageShader()) flash->set_shader(shader);
    }
    originalMaterials.push_back(shared);
    additiveMaterials.push_back(flash);
  }
  // Invoke finds methods by these strings, so a renamed string must change in the Invoke and
  // CancelInvoke calls too.
  RegisterMethod("Unfreeze", [this] { Unfreeze(); });
  RegisterMethod("Disable", [this] { Disable(); });
  RegisterMethod("OnSpawnGrenade", [this] { OnSpawnGrenade(); });
  RegisterMethod("OnStartMelee", [this] { OnStartMelee(); });
  RegisterMethod("OnEndMelee", [this] { OnEndMelee(); });
}

void Enemy::Setup(std::shared_ptr<const EnemyData> d) {
  data_ = std::move(d);
  // Null data leaves `initialized` as it was; on a new enemy that keeps OnEnable from reading data
  // that isn't there.
  if (!data_) return;
  enemyType = data_->type;
  initialized = true;
  if (!weapon) return;
  weapon->bulletCount = data_->bulletCount;
  weapon->bulletSpread = data_->bulletSpread;
  weapon->bulletType = data_->bulletType;
  weapon->randomSpread = data_->randomSpread;
  // Title data is checked at load; a bad rate still never divides by zero.
  if (data_->firerate > 0.f) weapon->shootDelay = 1.f / data_->firerate;
}

void Enemy::OnEnable() {
  if (!initialized) return;
  // The delayed calls of a previous life (its disable, its unfreeze) must not reach this one.
  CancelInvoke();
  // Health is worked out anew at every showing, so a reused enemy gets the current level's value.
  // The maximum must be set before the line that copies it.
  set_maxHp(data_->GetHp(EnemiesManager::CurrentLevel()));
  set_hp(maxHp());
  showAimIndicator = false;
  isDead_ = false;
  // Idle holds back Update and CanShoot until Activate has run.
  isIdle = true;
  freezed = false;
  TogglePathFinder(false);
  DetachLifeBar();
  if (weapon) weapon->firing = false;
  StopPushback();
  timer = 0.f;
  LookAtPlayer();
  // A flash cut off when the enemy was hidden would otherwise leave it in the damage materials.
  RestoreMaterials();
  showDamageRoutine = {};
}

void Enemy::OnDisable() {
  // Runs for enemies that were never activated as well; the manager ignores those not in its list.
  if (EnemiesManager* manager = EnemiesManager::Instance()) manager->MarkDead(this);
  StopAllRoutines();
  DetachLifeBar();
  showDamageRoutine = {};
}

// --- activation and the frame -----------------------------------------------------------------

void Enemy::Activate() {
  if (!gameObject().activeInHierarchy()) return;
  StopPushback();
  AttachLifeBar();
  if (EnemiesManager* manager = EnemiesManager::Instance()) manager->AddEnemy(this);
  canMove = true;
  timer = 0.f;
  // With a path finder the enemy stays idle until the routine has asked, one frame later, whether
  // it can move.
  if (pathFinder) StartRoutine("WaitForNavMesh", WaitForNavMesh());
  else isIdle = false;
}

engine::Routine Enemy::WaitForNavMesh() {
  co_await engine::NextFrame{};
  canMove = pathFinder && pathFinder->CanMove();
  isIdle = false;
}

void Enemy::AttachLifeBar() {
  if (hasLifebar_) {
    engine::Debug::Log("oops, lifebar is already assigned " + gameObject().name());
    return;
  }
  // A boss takes its bar from the game object instead of the hook. Without a game the flag stays
  // false, so DetachLifeBar has nothing to give back.
  if (isBoss) {
    if (Game* game = Game::Instance()) {
      game->RegisterBossLifebar(*this);
      hasLifebar_ = true;
    }
    return;
  }
  if (!RunHooks::lifebarAttach) {
    engine::Debug::Log("oops, could not find UILifeBarManager.Instance");
    return;
  }
  hasLifebar_ = RunHooks::lifebarAttach(this);
}

void Enemy::DetachLifeBar() {
  // Only a bar that is attached is given back: a boss without one leaves the boss bar and the
  // music alone (the pools' warm-up hides every enemy once at scene start).
  if (!hasLifebar_) return;
  // Cleared before the calls out. Death detaches the bar in MarkDead and again in OnDisable, and
  // the second call must not restart the music or return the bar twice.
  hasLifebar_ = false;
  if (isBoss) {
    if (Game* game = Game::Instance()) game->DeregisterBossLifebar();
    if (MusicManager* music = MusicManager::Instance()) music->FadeoutAndPlay(TrackType::Game);
    return;
  }
  if (!RunHooks::lifebarDetach) {
    engine::Debug::Log("oops, no UILifeBarPool Instance");
    return;
  }
  RunHooks::lifebarDetach(this);
}

void Enemy::Update() {
  // Comes before the early return, so that an enemy that has died or gone idle still gets its
  // indicator updated.
  ShowAimIndicator(showAimIndicator && !isDead_);
  if (isIdle || isDead_) return;
  IPlayer* mech = Mech();
  if (mech && mech->isDead()) {
    TogglePathFinder(false);
    return;
  }
  // The path finder and the push-back would both move the enemy, so the path is off while a push
  // lasts. A freeze stops the path and UpdateEnemy but lets a push run out.
  bool wantPath = usePathFinding && !freezed;
  if (pushBackForce != Vector3::zero()) {
    StepPushback();
    wantPath = false;
  }
  TogglePathFinder(wantPath);
  if (!freezed) UpdateEnemy();
}

void Enemy::StepPushback() {
  const float dt = engine::Time::deltaTime;
  pushBackTimer += dt;
  // At the end of the time the force becomes zero before the move below, so the last step adds
  // nothing and Update stops calling this method.
  if (pushBackTimer >= maxPushbackTime) pushBackForce = Vector3::zero();
  // A push with no duration counts as finished, which avoids a division by zero.
  const float t = engine::Mathf::Clamp01(maxPushbackTime > 0.f ? pushBackTimer / maxPushbackTime : 1.f);
  const float eased = Utils::GetLerpTime(t, Game::Tuning().pushBackLerpType);
  // The speed fades from the full force to zero. With linear easing, a force of 10 moves the enemy
  // at 5 units per second halfway through.
  transform().set_position(transform().position() + Vector3::Lerp(pushBackForce, Vector3::zero(), eased) * dt);
}

void Enemy::TogglePathFinder(bool active) {
  // Sets the flag on a change alone, since Update asks for it every frame.
  if (pathFinder && pathFinder->enabled() != active) pathFinder->set_enabled(active);
}

bool Enemy::MovingRandom() const { return pathFinder && usePathFinding && pathFinder->goingRandom; }

// --- push-back and limits ---------------------------------------------------------------------

void Enemy::PushBack(Vector3 force) {
  // A push is refused near an obstacle or a limit, where it could carry the enemy through.
  if (isStatic || IsCollidingWithObstacle() || CollidingWithLimit(0.5f)) return;
  pushBackForce = force;
  pushBackTimer = 0.f;
  // Stronger pushes last longer: a force of 10 gives 0.23 seconds. A new push replaces a running
  // one and does not add to it.
  maxPushbackTime = force.magnitude() * kPushbackPerForce;
}

void Enemy::StopPushback() {
  pushBackForce = Vector3::zero();
  pushBackTimer = 0.f;
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
  if (!isDead_ && other.GetComponentInParent<IBulletWall>()) StopPushback();
}

bool Enemy::IsCollidingWithObstacle() const {
  // Water blocks walkers but not flyers.
  const int mask = isFlying ? Const::MASK_OBSTACLE : Const::MASK_OBSTACLE | Const::MASK_OBSTACLE_WATER;
  // The sphere covers heights 0.3 to 1.3 above the enemy's position, which keeps it off the ground
  // the enemy stands on.
  return engine::Physics::CheckSphere(transform().position() + Vector3::up() * 0.8f, 0.5f, mask);
}

// Tests the sides whatever way the enemy faces, unlike IsLeavingMap. With edges 0 and 10 and s =
// 0.5, x up to 1.5 and from 8.5 on counts as touching. Without a stage nothing does, and without a
// known row the two ends alone are tested.
bool Enemy::CollidingWithLimit(float s) const {
  const Stage* stage = ActiveStage();
  if (!stage) return false;
  const Vector3 p = transform().position();
  if (p.z + s > stage->endPosition.z - 1.5f || p.z - s < stage->startPosition.z) return true;
  const engine::Vector2Int* edges = EdgesAt(p.z);
  return edges && (p.x + s >= static_cast<float>(edges->y) - 1.f || p.x - s <= static_cast<float>(edges->x) + 1.f);
}

bool Enemy::IsLeavingMap(float s) const { return InwardAtLimits(s, transform().forward()) != Vector3::zero(); }

// A limit counts only if `f` points toward it, so an enemy that has already turned back at a side
// is free to fly away from it. In a corner both parts add up, for example to (-1, 0, -1), so the
// result is not of unit length.
Vector3 Enemy::InwardAtLimits(float s, Vector3 f) const {
  Vector3 inward;
  const Stage* stage = ActiveStage();
  if (!stage) return inward;
  const Vector3 p = transform().position();
  if (f.z > 0.f && p.z + s > stage->endPosition.z - 1.5f) inward.z -= 1.f;
  if (f.z < 0.f && p.z - s < stage->startPosition.z) inward.z += 1.f;
  const engine::Vector2Int* edges = EdgesAt(p.z);
  if (!edges) return inward;
  if (f.x > 0.f && p.x + s >= static_cast<float>(edges->y) - 1.f) inward.x -= 1.f;
  if (f.x < 0.f && p.x - s <= static_cast<float>(edges->x) + 1.f) inward.x += 1.f;
  return inward;
}

// --- the mech ---------------------------------------------------------------------------------

float Enemy::GetDistToPlayer() const {
  engine::Transform* mech = MechTransform();
  // Infinity makes a test for being near fail when there is no mech.
  return mech ? Vector3::Distance(transform().position(), mech->position()) : engine::Mathf::Infinity;
}

void Enemy::LookAtPlayer() {
  engine::Transform* mech = MechTransform();
  if (!mech) return;
  engine::Transform& turned = rotatesWeapon && weapon ? weapon->transform() : transform();
  Vector3 d = mech->position() - turned.position();
  // Dropping the height keeps the turned object upright when the mech stands higher or lower.
  d.y = 0.f;
  d = d.normalized();
  // Directly above or below the mech no direction is left, and the old rotation stays.
  if (d != Vector3::zero()) turned.set_rotation(engine::Quaternion::LookRotation(d));
}

bool Enemy::CanSeePlayer() {
  engine::Transform* mech = MechTransform();
  if (!mech) return false;
  const Vector3 from = weapon ? weapon->transform().position() : transform().position();
  const Vector3 to = mech->position();
  // The line runs at a fixed height of 0.5 and can strike obstacles as well as the mech, so the
  // first thing struck decides: an obstacle in between means not seen. The result lands in `hit`,
  // which ShowAimIndicator also writes.
  if (!engine::Physics::Linecast({from.x, 0.5f, from.z}, {to.x, 0.5f, to.z}, hit, Const::MASK_OBSTACLE | Const::MASK_PLAYER))
    return false;
  return hit.collider && hit.collider->gameObject().layer() == Const::LAYER_PLAYER;
}

void Enemy::ShowAimIndicator(bool show) {
  if (!aimIndicator) return;
  if (aimIndicator->activeSelf() != show) aimIndicator->SetActive(show);
  if (!show) return;
  float length = kIndicatorLength;
  if (engine::Physics::Raycast(transform().position(), transform().forward(), hit, kIndicatorLength, Const::MASK_OBSTACLE))
    length = hit.distance;
  // The indicator is scaled as a share of its full length: an obstacle 12 units ahead gives 12 /
  // 30 = 0.4.
  aimIndicator->transform().set_localScale({1.f, 1.f, length / kIndicatorLength});
}

// --- the data's weapons -----------------------------------------------------------------------

int Enemy::GetDamage(BulletType bType) const {
  const EnemyData& d = enemyData();
  // The first weapon is asked first, so it wins when both use the same bullet type. A type that
  // neither uses gets the fixed 40.
  if (bType == d.bulletType) return d.damage;
  if (bType == d.sndBulletType) return d.sndDamage;
  return 40;
}

int Enemy::GetBulletCount(BulletType bType) const {
  const EnemyData& d = enemyData();
  if (bType == d.bulletType) return d.bulletCount;
  if (bType == d.sndBulletType) return d.sndBulletCount;
  return 1;
}

float Enemy::GetAttackRadius(BulletType bType) const {
  const EnemyData& d = enemyData();
  float r = 0.f;
  if (bType == d.bulletType) r = d.attackRadius;
  // Not an else: when both weapons share the type, the second one's radius replaces the first's,
  // the reverse of GetDamage.
  if (bType == d.sndBulletType) r = d.sndAttackRadius;
  // A radius of about zero counts as not set, and the game's tuning for the bullet type steps in.
  if (std::abs(r) > 0.01f) return r;
  const GameData& tuning = Game::Tuning();
  switch (bType) {
    case BulletType::Grenade: return tuning.grenadeExplosionRadius;
    case BulletType::Nuke: return tuning.nukeExplosionRadius;
    case BulletType::NapalmGrenade: return tuning.napalmRadius;
    default: return kFallbackRadius;
  }
}

// --- hits, flash and freeze -------------------------------------------------------------------

void Enemy::DoDamage(int damage, bool critical) {
  CameraShakeApply::ShakeCurrentCamera();
  ShowDamage();
  // set_hp stops at zero, while the text shows the full hit: 25 damage against 10 health leaves 0
  // and reads "-25".
  set_hp(_hp - damage);
  const Vector3 at = transform().position();
  if (critical) ShowText(at, "Critical", engine::Color::red());
  else ShowText(at, "-" + std::to_string(damage), engine::Color::white());
  if (hasLifebar_ && RunHooks::lifebarHp) RunHooks::lifebarHp(this, _hp);
  if (_hp <= 0) {
    OnDeath();
  } else if (const AbilityStats* stats = RunHooks::Stats(); stats && stats->freezeTime > 0.f) {
    // A boss is frozen for half the time, so 2 seconds become 1. A hit that kills skips the
    // freeze.
    Freeze(stats->freezeTime * (enemyData().type == EnemyType::Boss ? 0.5f : 1.f));
  }
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(impactSound);
}

void Enemy::Freeze(float seconds) {
  Game* game = Game::Instance();
  // The effect is made at the first freeze, then kept as a child and switched on and off.
  if (!freezeVfx && game && game->freezePrefab) {
    freezeVfx = engine::Instantiate(game->freezePrefab, &transform());
    if (freezeVfx) freezeVfx->transform().set_localPosition(Vector3::zero());
  }
  freezed = true;
  // A second freeze finds the speed at 0; storing that would make Unfreeze restore a standstill.
  if (animator && animator->speed() > 0.f) {
    origAnimSpeed = animator->speed();
    animator->set_speed(0.f);
  }
  if (freezeVfx) freezeVfx->SetActive(true);
  // The newest hit sets the end: frozen for 2 seconds and hit again after 1.5, the enemy thaws at
  // 3.5, not at 2.
  CancelInvoke("Unfreeze");
  Invoke("Unfreeze", seconds);
}

void Enemy::Unfreeze() {
  // Without a freeze there is no stored speed to put back, so the animator is left alone.
  if (!freezed) return;
  if (freezeVfx) freezeVfx->SetActive(false);
  freezed = false;
  if (animator) animator->set_speed(origAnimSpeed);
}

void Enemy::ShowDamage() {
  // A running flash is stopped first, or its end would switch the materials back in the middle of
  // the new one.
  if (showDamageRoutine) StopRoutine(showDamageRoutine);
  showDamageRoutine = StartRoutine(FlashRoutine());
}

engine::Routine Enemy::FlashRoutine() {
  SwapMaterials(additiveMaterials);
  co_await engine::WaitForSeconds{kFlashTime};
  SwapMaterials(originalMaterials);
  // Clears the handle so that the next hit doesn't stop a routine that has already ended.
  showDamageRoutine = {};
}

void Enemy::SwapMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  if (originalMaterials.empty()) return;
  // Renderers that are gone and null materials are passed over, so a renderer without a flash copy
  // keeps its look.
  for (std::size_t i = 0; i < _renderers.size() && i < materials.size(); ++i)
    if (_renderers[i] && materials[i]) _renderers[i]->set_sharedMaterial(materials[i]);
}

void Enemy::RestoreMaterials() { SwapMaterials(originalMaterials); }

// --- death and loot ---------------------------------------------------------------------------

void Enemy::OnDeath() {
  // Thaws first, so that the animator runs again for kinds whose body stays to play its death.
  Unfreeze();
  usePathFinding = false;
  MarkDead(false, true);
  forceDeath = false;
}

void Enemy::MarkDead(bool delayed, bool dropHeart) {
  // Loot comes before anything is hidden, because it falls from the enemy's position. The hidden
  // body may then be reused by the pool.
  DropLoot(dropHeart);
  isDead_ = true;
  DetachLifeBar();
  if (!delayed) {
    Disable();
    return;
  }
  OnDisable();  // leaves the living list now; the body plays its death meanwhile
  // OnDisable has just stopped the flash routine, so the materials must be put back here for the
  // 1.5 seconds the body remains.
  RestoreMaterials();
  Invoke("Disable", kDyingTime);
}

void Enemy::DropLoot(bool dropHeart) {
  float f = 1.f;
  if (const AbilityStats* stats = RunHooks::Stats()) {
    // The bonus adds to a base of 1: an xp stat of 0.5 gives a factor of 1.5.
    f = stats->xp + 1.f;
    IPlayer* mech = Mech();
    if (stats->hpRestoreKill > 0.f && mech) {
      // The share is taken from the dead enemy's maximum health, not the mech's, and rounded down:
      // 0.1 of 205 restores 20.
      const int h = static_cast<int>(stats->hpRestoreKill * static_cast<float>(maxHp()));
      mech->set_hp(mech->hp() + h);
      if (engine::Transform* at = MechTransform()) ShowText(at->position(), "+" + std::to_string(h), engine::Color::yellow());
      mech->ShowHealthVfx();
    }
  }
  const Vector3 pos = transform().position() + Vector3::up() * kDropHeight;
  const GameData& tuning = Game::Tuning();
  // Without the hook the value is 0, and the test below then skips both the drop and the division.
  // With a factor of 1.5, xpDrop 20 and a value of 5, the hook receives 6.
  const float xpValue = RunHooks::dropXPValue ? RunHooks::dropXPValue() : 0.f;
  if (RunHooks::dropXp && xpValue > 0.f)
    RunHooks::dropXp(static_cast<int>(f * tuning.xpDrop / xpValue), pos, dropDelay);
  // Blueprint, weapon and heart are drawn separately, so one kill can leave several or none.
  if (engine::Random::value() < tuning.dropBlueprintChance && RunHooks::dropBlueprint) RunHooks::dropBlueprint(pos, dropDelay);
  if (engine::Random::value() < tuning.dropWeaponChance && RunHooks::dropItem) RunHooks::dropItem(pos, dropDelay);
  const bool boss = enemyType == EnemyType::Boss;
  const float heartChance = boss ? tuning.dropHeartChanceBoss : tuning.dropHeartChance;
  if (engine::Random::value() < heartChance && dropHeart && RunHooks::dropHeart) RunHooks::dropHeart(pos, dropDelay, boss);
}

void Enemy::Disable() {
  // Read before hiding, since the blast is shown once the enemy is already inactive.
  const Vector3 at = transform().position();
  set_active(false);
  if (VfxGrenadePool* blasts = VfxGrenadePool::Instance())
    blasts->ShowImpactVfx(at, engine::Quaternion::identity(), Game::Tuning().grenadeExplosionRadius);
}

// --- animation events -------------------------------------------------------------------------

void Enemy::OnStartMelee() {
  // Started under a name, so that OnEndMelee can stop it without holding a handle.
  if (meleeCollider) StartRoutine("MeleeAttack", MeleeAttack());
}

void Enemy::OnEndMelee() { StopRoutine("MeleeAttack"); }

engine::Routine Enemy::MeleeAttack() {
  // Tests for the mech every 0.1 seconds until OnEndMelee stops it. The first touch deals the
  // damage and ends the routine, so a swing hits at most once.
  while (meleeCollider) {
    const bool touches = engine::Physics::CheckSphere(meleeCollider->transform().position(), meleeCollider->radius(),
                                                      Const::MASK_PLAYER, engine::QueryTriggerInteraction::Collide);
    if (touches) {
      if (IPlayer* mech = Mech()) mech->DoDamage(enemyData().meleeDamage, DamageType::Melee);
      co_return;
    }
    co_await engine::WaitForSeconds{0.1f};
  }
}

void Enemy::OnSpawnGrenade() {
  BallisticManager* ballistics = BallisticManager::Instance();
  if (!ballistics) return;
  const EnemyData& d = enemyData();
  // Napalm in either weapon slot makes the throw napalm; all other kinds throw the plain grenade.
  const bool napalm = d.bulletType == BulletType::NapalmGrenade || d.sndBulletType == BulletType::NapalmGrenade;
  ballistics->OnShoot(napalm ? BulletType::NapalmGrenade : BulletType::Grenade, this,
                      transform().position() + Vector3::up() * 1.5f, engine::Quaternion::identity());
  // The throw ends the aiming, and the timer starts again from zero.
  showAimIndicator = false;
  timer = 0.f;
}

// --- nuke strike ------------------------------------------------------------------------------

void Enemy::DeployNukeRandomTarget(bool targeted) {
  if (SoundFxManager* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::NukeDeployed);
  const int n = GetBulletCount(BulletType::Nuke);
  const float radius = GetAttackRadius(BulletType::Nuke);
  BallisticManager* ballistics = BallisticManager::Instance();
  Game* game = Game::Instance();
  const float height = game ? game->nukeStartHeight : 25.f;
  for (int i = 0; i < n && ballistics; ++i) {
    // The target is chosen anew for each nuke: random ones spread out, while targeted ones all
    // take the mech's position.
    const Vector3 target = NukeTarget(targeted);
    // The nuke starts high above its target, facing straight down. LookRotation needs an up vector
    // that isn't parallel to that, hence forward.
    Bullet* nuke = ballistics->OnShoot(BulletType::Nuke, this, target + Vector3::up() * height,
                                       engine::Quaternion::LookRotation(Vector3::down(), Vector3::forward()), target);
    if (RunHooks::nukeMarker) RunHooks::nukeMarker(target, nuke, radius);
  }
}

Vector3 Enemy::NukeTarget(bool targeted) const {
  engine::Transform* mech = MechTransform();
  // A targeted strike without a mech falls through to a random point.
  if (targeted && mech) return mech->position();
  const Stage* stage = ActiveStage();
  // Stays 1 unit inside both ends of the stage; without a stage the enemy's own row is used.
  const float z = stage ? engine::Random::Range(stage->startPosition.z + 1.f, stage->endPosition.z - 1.f) : transform().position().z;
  // The row is floor(z), as everywhere else in the game.
  const engine::Vector2Int* edges = EdgesAt(z);
  // Also keeps 1 unit from the sides: edges -5 and 5 give x from -4 to 4. A row without edges uses
  // the strip from -1 to 1.
  const float x = edges ? engine::Random::Range(static_cast<float>(edges->x) + 1.f, static_cast<float>(edges->y) - 1.f)
                        : engine::Random::Range(-1.f, 1.f);
  return {x, 0.f, z};
}
