/*
 * Counts a shot timer down and, when it runs out while firing is set, sends one volley to the
 * BallisticManager. Update calls OnShoot, which stops once the mech is dead and then branches on
 * bulletType: BulletPlayer takes the ability-driven pattern aimed at the mech's cached target,
 * other types take the enemy fan. A volley ejects one case, however many bullets leave.
 */
#include "game/actors/Weapon.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/actors/Shooter.h"
#include "game/actors/VfxBulletCases.h"
#include "game/actors/VfxPools.h"
#include "game/data/Const.h"
#include "game/foundation/EnumText.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Types outside this list still flash at the muzzle in DoEnemyShoot but send no bullet.
bool EnemyMayFire(BulletType type) {
  switch (type) {
    case BulletType::Bullet:
    case BulletType::Missile:
    case BulletType::Grenade:
    case BulletType::FastBullet:
    case BulletType::Fireblast:
    case BulletType::NapalmGrenade:
    case BulletType::BulletPlayer:
    case BulletType::BulletAir:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Weapon::Awake() {
  if (!shooter) shooter = GetComponentInParent<Shooter>();
}

void Weapon::Start() {
  // Other weapons keep the shootDelay they were given; the mech's comes from the fire rate, so 4
  // shots per second become 0.25 s.
  if (!isPlayer()) return;
  Game* game = Game::Instance();
  const float fireRate = game && game->data ? game->data->fireRate : GameData{}.fireRate;
  if (fireRate > 0.f) shootDelay = 1.f / fireRate;
  else engine::Debug::LogError("Weapon: the fire rate must be above 0; the shot delay stays");
}

float Weapon::ShotDelay() const {
  const AbilityStats* stats = isPlayer() ? RunHooks::Stats() : nullptr;
  if (!stats || shootDelay <= 0.f) return shootDelay;
  // The bonus raises the rate, not the delay: 0.2 s is 5 shots per second, a bonus of 0.5 makes
  // 7.5, and the delay becomes about 0.133 s. The floor keeps a strongly negative bonus from
  // giving a zero or negative rate.
  const float rate = 1.f / shootDelay;
  return 1.f / std::max(rate + rate * stats->attackSpeed, kMinShotsPerSecond);
}

void Weapon::Update() {
  // This return also freezes shotTimer, so the remaining wait resumes when the owner may shoot
  // again.
  if (shooter && !shooter->CanShoot()) return;
  const float delay = ShotDelay();
  // The timer keeps falling while firing is off, so once it is below zero the next shot comes as
  // soon as firing is set. It is then set to the full delay, not increased by it, so lost time is
  // not made up in a burst.
  shotTimer -= engine::Time::deltaTime;
  if (shotTimer < 0.f && firing) {
    OnShoot();
    shotTimer = delay;
  }
}

void Weapon::OnShoot() {
  Game* game = Game::Instance();
  IPlayer* mech = game ? game->player() : nullptr;
  if (mech && mech->isDead()) return;
  if (isPlayer()) DoPlayerShoot();
  else DoEnemyShoot();
  if (OnShootCallback) OnShootCallback();
}

void Weapon::EjectCase() const {
  if (!casesVfxTransform) return;
  if (VfxBulletCases* cases = VfxBulletCases::Instance()) cases->EmitBulletCase(casesVfxTransform->position());
}

void Weapon::ShowMuzzleFlash(Quaternion rot) {
  if (VfxMuzzlePool* flashes = VfxMuzzlePool::Instance()) flashes->OnShowPoolItem(Muzzle().position(), rot);
}

void Weapon::FirePlayerBullet(Vector3 pos, Quaternion rot) {
  if (BallisticManager* ballistics = BallisticManager::Instance())
    ballistics->OnShoot(BulletType::BulletPlayer, shooter.get(), pos, rot);
}

void Weapon::DoPlayerShoot() {
  Game* game = Game::Instance();
  IPlayer* mech = game ? game->player() : nullptr;
  engine::Transform* target = mech ? mech->cachedTarget() : nullptr;
  if (!target) {
    engine::Debug::LogError("could not get target! this should not happen");
    return;
  }
  EjectCase();
  const Vector3 dir = GetShotDirToEnemy(target->position());
  const Quaternion rot = Quaternion::LookRotation(dir);
  ShowMuzzleFlash(rot);

  const AbilityStats none;
  const AbilityStats* found = RunHooks::Stats();
  const AbilityStats& stats = found ? *found : none;
  const Vector3 muzzle = Muzzle().position();
  const Vector3 r = mech->modelRight() * kPatternOffset;
  const Vector3 f = Muzzle().forward() * kPatternOffset;
  // Each step moves on from the o left by the one before, so the order matters. With frontShot and
  // multiShot the bullets leave at +r+f, -r+f, -r-f and +r-f; with frontShot alone at +r and -r;
  // with neither, one leaves from the muzzle.
  Vector3 o = Vector3::zero();
  if (stats.frontShot) o = o + r;
  if (stats.multiShot) o = o + f;
  FirePlayerBullet(muzzle + o, rot);
  if (stats.frontShot) {
    o = o - r * 2.f;
    FirePlayerBullet(muzzle + o, rot);
  }
  if (stats.multiShot) {
    o = o - f * 2.f;
    FirePlayerBullet(muzzle + o, rot);
    if (stats.frontShot) {
      o = o + r * 2.f;
      FirePlayerBullet(muzzle + o, rot);
    }
  }
  // These two add to the pattern and start at the muzzle itself. The turn stands left of rot, so
  // it is about the world's up axis.
  if (stats.diagonalShot) {
    FirePlayerBullet(muzzle, Quaternion::AngleAxis(-kDiagonalAngle, Vector3::up()) * rot);
    FirePlayerBullet(muzzle, Quaternion::AngleAxis(kDiagonalAngle, Vector3::up()) * rot);
  }
}

void Weapon::DoEnemyShoot() {
  const Quaternion base = Quaternion::LookRotation(GetShotDirToPlayer());
  // Real division: a fan of an even count sits symmetric about the aim (two bullets at ±spread/2).
  const float middle = static_cast<float>(bulletCount - 1) / 2.f;
  for (int i = 0; i < bulletCount; ++i) {
    // Three bullets with a bulletSpread of 10 have a middle of 1 and yaws of -10, 0 and 10, before
    // a jitter drawn anew for each.
    const float yaw = (static_cast<float>(i) - middle) * bulletSpread +
                      engine::Random::Range(-randomSpread / 2.f, randomSpread / 2.f);
    const Quaternion rot = base * Quaternion::AngleAxis(yaw, Vector3::up());
    ShowMuzzleFlash(rot);
    if (!EnemyMayFire(bulletType)) {
      engine::Debug::Log("undefined logic for bulletType " + EnumText::Name(bulletType));
      continue;
    }
    if (BallisticManager* ballistics = BallisticManager::Instance())
      ballistics->OnShoot(bulletType, shooter.get(), Muzzle().position(), rot);
  }
  EjectCase();
}

Vector3 Weapon::GetShotDirToEnemy(Vector3 targetPos) const {
  Vector3 dir = (targetPos - Muzzle().position()).normalized();
  dir.y = 0.f;
  return dir;
}

Vector3 Weapon::GetShotDirToPlayer() const {
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  if (shootForward || !mech) return Muzzle().forward();
  const Vector3 toMech = mech->position() - transform().position();
  if (gameObject().layer() == Const::LAYER_PLAYER) return toMech.normalized();
  // The vector must keep its full length here, since the raise is in world units: at a level
  // distance of 6 it tilts the aim by about 11 degrees, but added to a unit vector it would tilt
  // it by about 50.
  return toMech + Vector3::up() * kMechBodyHeight;
}
