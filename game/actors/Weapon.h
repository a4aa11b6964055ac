#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/actors/Shooter.h"
#include "game/data/Enums.h"

// The gun of the mech, an enemy or a hazard: fires on a timer while `firing` and its owner may
// shoot. The mech's pattern is widened by the run's abilities; an enemy fires a fan at the mech.
class Weapon : public engine::Behaviour {
 public:
  static constexpr float kMinShotsPerSecond = 0.1f;
  static constexpr float kPatternOffset = 0.3f;
  static constexpr float kDiagonalAngle = 45.f;
  static constexpr float kMechBodyHeight = 1.2f;

  BulletType bulletType = BulletType::Bullet;
  engine::Ref<engine::Transform> muzzlePivot;
  engine::Ref<engine::Transform> casesVfxTransform;
  bool firing = false;
  float shootDelay = 0.2f;
  int bulletCount = 1;
  float bulletSpread = 0.f;
  float randomSpread = 0.f;
  float shotTimer = 0.f;
  engine::Ref<Shooter> shooter;
  std::function<void()> OnShootCallback = [] {};
  bool shootForward = false;

  bool isPlayer() const { return bulletType == BulletType::BulletPlayer; }

  // Seconds between shots now: the mech's is quickened by the attack-speed bonus, never below
  // kMinShotsPerSecond.
  float ShotDelay() const;
  void OnShoot();
  void DoPlayerShoot();
  void DoEnemyShoot();
  engine::Vector3 GetShotDirToEnemy(engine::Vector3 targetPos) const;
  engine::Vector3 GetShotDirToPlayer() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Transform& Muzzle() { return muzzlePivot ? *muzzlePivot : transform(); }
  const engine::Transform& Muzzle() const { return muzzlePivot ? *muzzlePivot : transform(); }
  void EjectCase() const;
  void ShowMuzzleFlash(engine::Quaternion rot);
  void FirePlayerBullet(engine::Vector3 pos, engine::Quaternion rot);
};
