/*
 * Moves a bullet each frame by the rule of its kind, then looks for hits along the path it
 * covered. OnEnable resets a pooled bullet and sets its speed; SetTargetPos has to come after
 * that, because ttl is derived from the speed. Update calls Fly first, then the wall test, then
 * the enemy test, which gets the point where the wall test left the bullet. A flight ends through
 * Disable or OnGrenadeExplode, and both lead to DisableInternal, some kinds only after a delay.
 * During that delay `disabled` keeps Update from doing anything.
 */
#include "game/actors/Bullet.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IHazard.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/actors/Shooter.h"
#include "game/actors/VfxPools.h"
#include "game/data/Const.h"
#include "game/data/EnemyData.h"
#include "game/data/ObstacleData.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"

namespace {

using engine::Vector3;

// How far a cast steps past a collider it passes through (water, an enemy already hit), so the
// next cast starts inside it and goes on to what lies behind.
constexpr float kPassThrough = 1e-3f;
// A few passes are enough for any one frame's segment; the bound only guards against a loop.
constexpr int kMaxPasses = 8;
// Added to the mech's position so that missiles steer above its origin.
constexpr float kMechBodyHeight = 1.2f;
constexpr float kDefaultSpeed = 10.f;
// Used when the shooter is no enemy; the blast then shows at this size but deals 0 damage.
constexpr float kFallbackRadius = 1.5f;

// Without a game or its data, callers get one shared default GameData, so the reference is valid
// in either case.
GameData& Tuning() {
  static GameData defaults;
  Game* game = Game::Instance();
  return game && game->data ? *game->data : defaults;
}

IPlayer* Mech() {
  Game* game = Game::Instance();
  return game ? game->player() : nullptr;
}

engine::Transform* MechTransform() {
  Game* game = Game::Instance();
  return game ? game->playerTransform() : nullptr;
}

// The nearest collider of `mask` on the segment for which `passes` is false.
template <class Passes>
bool CastSegment(Vector3 from, Vector3 to, int mask, engine::RaycastHit& hit, Passes passes) {
  // The direction is taken once from the whole segment, because `from` moves forward with each
  // pass.
  const Vector3 dir = (to - from).normalized();
  for (int i = 0; i < kMaxPasses; ++i) {
    if (!engine::Physics::Linecast(from, to, hit, mask)) return false;
    if (!passes(hit)) return true;
    from = hit.point + dir * kPassThrough;
    // The small step can carry the start beyond the end; another cast would then run backwards.
    if (Vector3::Dot(to - from, dir) <= 0.f) return false;
  }
  // After eight colliders that were all passed through, the segment counts as clear.
  return false;
}

}  // namespace

void Bullet::Awake() {
  if (!trailRenderer) trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
  if (!_collider) _collider = GetComponent<engine::Collider>();
  alreadyHittedEnemies.reserve(2);
  // Disable schedules this method by name, so the name must be registered before the first delayed
  // switch-off.
  RegisterMethod("DisableInternal", [this] { DisableInternal(); });
}

float Bullet::SpeedOfKind() const {
  if (!Game::Instance()) return kDefaultSpeed;
  const GameData& data = Tuning();
  switch (bType) {
    case BulletType::Bullet: return data.bulletSpeed;
    case BulletType::Cannon: return data.cannonSpeed;
    case BulletType::Missile: return data.missileSpeed;
    case BulletType::Grenade: return data.grenadeSpeed;
    case BulletType::Nuke: return data.nukeSpeed;
    case BulletType::FlameHitBox: return data.flameHitBoxSpeed;
    case BulletType::FastBullet: return data.fastBulletSpeed;
    case BulletType::Fireblast: return data.fireblastSpeed;
    case BulletType::NapalmGrenade: return data.grenadeSpeed;
    case BulletType::BulletPlayer: return data.bulletSpeedPlayer;
    case BulletType::BulletAir: return data.airBulletSpeed;
    case BulletType::None: break;
  }
  // A kind without a speed of its own keeps the speed the bullet already has.
  engine::Debug::Log("undefined bulletType " + EnumText::Name(bType));
  return speed;
}

// Leftovers of the last flight would spoil the next one: `exploded_` left true blocks its
// explosion, and `disabled` left true stops Update.
void Bullet::OnEnable() {
  _bounceCount = 0;
  disabled = false;
  exploded_ = false;
  // Home lowers this value during the flight, so each launch needs the full one again.
  homingSpeed = Tuning().homingSteerSpeed;
  if (trailRenderer) {
    // Old trail points would otherwise draw a streak from where the last flight ended to the new
    // muzzle.
    trailRenderer->Clear();
    trailRenderer->set_emitting(true);
    trailRenderer->set_enabled(true);
  }
  speed = SpeedOfKind();
  if (_collider) _collider->set_enabled(true);
  piercing = false;
  damagePenalty = 0.f;
  alreadyHittedEnemies.clear();
  if (art) art->SetActive(true);
  if (vfx) vfx->Stop();
}

// Drops a pending delayed switch-off, which could otherwise end the next flight of a bullet that
// was reused early.
void Bullet::OnDisable() { CancelInvoke(); }

void Bullet::SetTargetPos(Vector3 target) {
  const Vector3 pos = transform().position();
  startHeight = pos.y;
  // A missile curves, so it gets a fixed flight time; the others get distance over speed, so 12
  // units at speed 10 give 1.2 seconds. A speed of 0 gives ttl 0, which sends an arc to its end in
  // the first frame.
  ttl = bType == BulletType::Missile ? Tuning().missileTtl
                                     : (speed > 0.f ? Vector3::Distance(pos, target) / speed : 0.f);
  timer = 0.f;
  targetPos = target;
  startPos = pos;
}

// The shooter's interface decides where the number comes from. A cast from a null shooter gives
// null, so a bullet without one deals 0, as does a hazard without data.
int Bullet::GetDamage() const {
  Shooter* owner = shooter();
  if (const auto* enemy = dynamic_cast<const IEnemy*>(owner)) return enemy->GetDamage(bType);
  if (const auto* hazard = dynamic_cast<const IHazard*>(owner))
    if (const ObstacleData* data = hazard->hazardData()) return data->damage;
  return 0;
}

void Bullet::Update() {
  if (disabled) return;
  // Has to be read before Fly, which moves the transform; it is the start of the segment tested
  // below.
  lastStepPos = transform().position();
  const Vector3 pos = Fly(lastStepPos, engine::Time::deltaTime);
  // Fly itself may have ended the bullet by timeout or explosion, and a finished bullet must not
  // hit anything more.
  if (!gameObject().activeSelf() || disabled) return;
  // One cast over both masks spares the separate wall and enemy passes when the path is empty.
  if (isPlayer() && !engine::Physics::Linecast(SegmentStart(), pos, Const::MASK_OBSTACLE | Const::MASK_ENEMIES)) {
    CheckCollisionWithEnemies(pos, false);  // nothing ahead: only the short ray back is left
  } else {
    // Walls come first: the enemy test then ends at the wall, so enemies behind it are not hit.
    const Vector3 stop = CheckCollisionWithObstacles(pos);
    // Enemies before a wall are hit too, also when the wall ended the bullet.
    if (isPlayer()) CheckCollisionWithEnemies(stop, true);
  }
  // Cleared only after the tests, since both read it through SegmentStart.
  _justShot = false;
}

Vector3 Bullet::Straight(Vector3 from, float dt) {
  const Vector3 to = from + transform().forward() * (speed * dt);
  transform().set_position(to);
  return to;
}

Vector3 Bullet::Fly(Vector3 from, float dt) {
  switch (bType) {
    case BulletType::Missile: {
      timer += dt;
      // Turning comes before the step, so this frame's move already follows the new heading.
      Home(from, dt);
      const Vector3 to = Straight(from, dt);
      // The blast is centred on the transform, so it has to come after the move.
      if (timer >= ttl) OnGrenadeExplode(nullptr);
      return to;
    }
    case BulletType::Grenade:
    case BulletType::NapalmGrenade:
      return FlyArc(dt);
    case BulletType::FlameHitBox: {
      timer += dt;
      const Vector3 to = Straight(from, dt);
      // Flames end short of their target: with 10 units to go at speed 10, ttl is 1 second and the
      // bullet stops after 0.85, about 8.5 units out.
      if (timer >= kFlameLife * ttl) Disable();
      return to;
    }
    case BulletType::Nuke: {
      // A nuke that meets nothing on its way still goes off where it was aimed.
      timer += dt;
      const Vector3 to = Straight(from, dt);
      if (timer >= ttl) OnGrenadeExplode(nullptr);
      return to;
    }
    case BulletType::Bullet:
    case BulletType::Cannon:
    case BulletType::FastBullet:
    case BulletType::Fireblast:
    case BulletType::BulletPlayer:
    case BulletType::BulletAir:
      return Straight(from, dt);
    case BulletType::None:
      break;
  }
  engine::Debug::Log("bullet type undefined " + EnumText::Name(bType));
  return from;
}

void Bullet::Home(Vector3 from, float dt) {
  homingSpeed -= Tuning().homingSteerDecay * dt;
  engine::Transform* mech = MechTransform();
  if (!mech) return;
  const Vector3 d = (mech->position() + Vector3::up() * kMechBodyHeight - from).normalized();
  // With homingSpeed 3 and a frame of 0.02 seconds, the heading moves 6 percent of the way to the
  // mech. The cap at 1 keeps a long frame from turning past it.
  forward = Vector3::Lerp(forward, d, std::min(1.f, dt * homingSpeed));
  // Blending two opposite directions can give a zero vector, which has no heading to set.
  if (forward.sqrMagnitude() > 0.f) transform().set_forward(forward);
}

Vector3 Bullet::FlyArc(float dt) {
  timer += dt;
  const float t = engine::Mathf::Clamp01(ttl > 0.f ? timer / ttl : 1.f);
  Vector3 p = Vector3::Lerp(startPos, targetPos, t);
  // The added term is 0 at both ends and highest halfway: 4 * 2 * 0.5 * 0.5 lifts the bullet 2
  // units above the straight line.
  p.y = engine::Mathf::Lerp(startPos.y, targetPos.y, t) + 4.f * kArcHeight * t * (1.f - t);
  transform().set_position(p);
  if (timer >= ttl) OnGrenadeExplode(nullptr);
  return p;
}

// The first segment starts at the shooter instead of the muzzle, so a wall or enemy between the
// two is still found.
Vector3 Bullet::SegmentStart() const {
  Shooter* owner = shooter();
  return _justShot && owner ? owner->transform().position() : lastStepPos;
}

bool Bullet::BounceOffWalls() const {
  const AbilityStats* stats = RunHooks::Stats();
  // The limit is raised to at least 0 before the cast, because a negative one would turn into a
  // huge unsigned number and allow endless bounces.
  return isPlayer() && stats && stats->bouncyWall &&
         _bounceCount < static_cast<unsigned>(std::max(0, Tuning().bulletMaxBounces));
}

Vector3 Bullet::CheckCollisionWithObstacles(Vector3 pos) {
  // These kinds keep their position untested, so walls do not stop them here.
  switch (bType) {
    case BulletType::Grenade:
    case BulletType::Nuke:
    case BulletType::FlameHitBox:
    case BulletType::NapalmGrenade:
      return pos;
    default:
      break;
  }
  engine::RaycastHit hit;
  // Water lets bullets through; a collider without an IBulletWall parent counts as a solid wall.
  const auto overWater = [](const engine::RaycastHit& h) {
    const IBulletWall* wall = h.collider ? h.collider->GetComponentInParent<IBulletWall>() : nullptr;
    return wall && wall->isWater();
  };
  if (!CastSegment(SegmentStart(), pos, Const::MASK_OBSTACLE, hit, overWater)) return pos;

  // Just off the surface, so the next frame's segment does not start on the wall it hit.
  const Vector3 off = hit.point + hit.normal * kPassThrough;
  // Only x and z come from the wall, so a bullet that bounces stays at its flight height.
  const Vector3 stop{off.x, pos.y, off.z};
  transform().set_position(stop);
  if (VfxBulletPool* impacts = VfxBulletPool::Instance())
    impacts->ShowImpactVfx({hit.point.x, 0.8f, hit.point.z}, engine::Quaternion::LookRotation(hit.normal));
  if (SoundFxManager* sounds = SoundFxManager::Instance()) {
    const IBulletWall* wall = hit.collider ? hit.collider->GetComponentInParent<IBulletWall>() : nullptr;
    sounds->PlaySfx(wall && wall->isStageExit() ? Sfx::ImpactExit : Sfx::ImpactCommon);
  }
  // The bullet already stands off the wall here, so a bounce only has to turn it.
  if (BounceOffWalls()) DoBounce(hit);
  else Disable();
  return stop;
}

void Bullet::DoBounce(const engine::RaycastHit& hitInfo) {
  // The penalty is charged for the first bounce alone, so this test must come before the count
  // goes up.
  if (_bounceCount == 0) damagePenalty += RunHooks::BouncePenalty();
  ++_bounceCount;
  RotateOnCollision(hitInfo);
  // After a bounce the bullet may hit enemies it has already struck.
  alreadyHittedEnemies.clear();
}

void Bullet::RotateOnCollision(const engine::RaycastHit& hitInfo) {
  const Vector3 f = transform().forward();
  const Vector3 n = hitInfo.normal;
  // Mirrors the heading at the surface: (0.6, 0, 0.8) against a normal of (0, 0, -1) has a dot
  // product of -0.8 and becomes (0.6, 0, -0.8).
  transform().set_forward((f - n * (2.f * Vector3::Dot(f, n))).normalized());
}

void Bullet::CheckCollisionWithEnemies(Vector3 pos, bool ahead) {
  engine::RaycastHit hit;
  IEnemy* found = nullptr;
  // Besides deciding, this stores the enemy of the collider just tested, so after a successful
  // cast `found` belongs to `hit`. A collider without an enemy also ends the cast and is logged
  // below.
  const auto passes = [this, &found](const engine::RaycastHit& h) {
    found = h.collider ? h.collider->GetComponentInParent<IEnemy>() : nullptr;
    if (!found) return false;
    const bool known = std::find(alreadyHittedEnemies.begin(), alreadyHittedEnemies.end(), found) !=
                       alreadyHittedEnemies.end();
    // Dead enemies and those already struck let the bullet through, so a piercing bullet does not
    // hurt one enemy in several frames.
    return found->isDead() || known;
  };
  const bool hitAhead = ahead && CastSegment(SegmentStart(), pos, Const::MASK_ENEMIES, hit, passes);
  // The half-unit ray back covers the stretch just behind the bullet when the forward cast was
  // skipped or found nothing.
  if (!hitAhead && !CastSegment(pos, pos - transform().forward() * 0.5f, Const::MASK_ENEMIES, hit, passes)) return;
  if (!found) {
    engine::Debug::LogError("could not find enemy! this should never happen.. " +
                            (hit.collider ? hit.collider->name() : std::string("?")));
    return;
  }
  HitEnemy(*found);
}

void Bullet::HitEnemy(IEnemy& enemy) {
  alreadyHittedEnemies.push_back(&enemy);
  enemy.PushBack(transform().forward() * enemy.enemyData().pushBackForce);
  if (VfxBulletPool* impacts = VfxBulletPool::Instance())
    impacts->ShowImpactVfx(transform().position(), engine::Quaternion::LookRotation(Vector3::up()));
  if (IPlayer* mech = Mech()) {
    bool critical = false;
    const int dmg = mech->GetDamage(critical, enemy.enemyData());
    // The penalty is added to 1, so it must be negative to weaken the hit: -0.25 on 50 gives 37.5,
    // cut to 37.
    enemy.DoDamage(static_cast<int>((1.f + damagePenalty) * static_cast<float>(dmg)), critical);
  }
  const AbilityStats* stats = RunHooks::Stats();
  if (!stats || !stats->piercing) {
    Disable();
    return;
  }
  // Charged after the damage and once per flight, so the first enemy takes the hit without it and
  // later ones with it.
  if (!piercing) {
    piercing = true;
    damagePenalty += RunHooks::PiercePenalty();
  }
}

void Bullet::OnGrenadeExplode(IPlayer* player) {
  // A timeout and a contact can both ask for the explosion; only the first one counts.
  if (exploded_) return;
  exploded_ = true;
  if (bType == BulletType::NapalmGrenade) {
    // Napalm returns without Disable, because the object must stay active while the routine burns;
    // the routine switches it off itself.
    StartRoutine("DoResidualDamage", DoResidualDamage());
    return;
  }
  // Only enemies fire exploding kinds; from anyone else the blast harms nobody.
  const auto* enemy = dynamic_cast<const IEnemy*>(shooter());
  const float r = enemy ? enemy->GetAttackRadius(bType) : kFallbackRadius;
  const int damage = enemy ? enemy->GetDamage(bType) : 0;
  const Vector3 pos = transform().position();
  // A mech that was touched is hurt without a distance check; otherwise it must stand within the
  // radius.
  if (player) {
    player->DoDamage(damage, DamageType::Explosion);
  } else if (IPlayer* mech = Mech(); mech && Vector3::Distance(MechTransform()->position(), pos) <= r) {
    mech->DoDamage(damage, DamageType::Explosion);
  }
  if (VfxGrenadePool* blasts = VfxGrenadePool::Instance()) blasts->ShowImpactVfx(pos, engine::Quaternion::identity(), r);
  Disable();
}

engine::Routine Bullet::DoResidualDamage() {
  // Stops Update, so the patch neither moves nor explodes while it burns.
  disabled = true;
  if (_collider) _collider->set_enabled(false);
  if (trailRenderer) trailRenderer->set_enabled(false);
  // Both the patch and the mech are measured at height 0, so the mech's height does not shorten
  // the burn's reach.
  const Vector3 p{transform().position().x, 0.f, transform().position().z};
  transform().SetPositionAndRotation(p, engine::Quaternion::identity());
  if (art) art->SetActive(false);
  if (vfx) vfx->Play();
  const GameData& data = Tuning();
  const float burnEnd = engine::Time::time + data.napalmDamageTime;
  // `enemy` is a plain pointer to the same object as `owner`, so the loop checks `owner` each time
  // before using it.
  const engine::Ref<Shooter> owner = shooter();
  const auto* enemy = dynamic_cast<const IEnemy*>(owner.get());
  const float r = enemy ? enemy->GetAttackRadius(bType) : kFallbackRadius;
  // Zero lets the first pass with the mech in range hurt it without waiting.
  float nextDamage = 0.f;
  while (engine::Time::time < burnEnd) {
    engine::Transform* mech = MechTransform();
    if (mech && enemy && owner && engine::Time::time > nextDamage) {
      const Vector3 m = mech->position();
      if (Vector3::Distance(p, {m.x, 0.f, m.z}) <= r) {
        Mech()->DoDamage(enemy->GetDamage(bType), DamageType::Explosion);
        nextDamage = engine::Time::time + data.napalmDamageRate;
      }
    }
    // Range is checked about every 0.1 seconds, so a damage rate of 0.25 lands roughly every 0.3.
    co_await engine::WaitForSeconds{0.1f};
  }
  if (vfx) vfx->Stop();
  // The object stays active one second longer, which leaves emitted particles time to fade.
  co_await engine::WaitForSeconds{1.f};
  DisableInternal();
}

void Bullet::Disable() {
  // A fireblast stays visible for a while after its hit, with its collider off so that it touches
  // nothing more.
  if (bType == BulletType::Fireblast) {
    disabled = true;
    if (_collider) _collider->set_enabled(false);
    Invoke("DisableInternal", kFireblastLinger);
    return;
  }
  DisableInternal();
}

void Bullet::DisableInternal() { set_active(false); }
