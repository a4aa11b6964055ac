#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/actors/Shooter.h"
#include "game/data/Enums.h"
#include "game/foundation/PoolItem.h"

class IEnemy;
class IPlayer;

// Every projectile of the run, pooled per kind. Each frame it moves by the rule of its kind and
// tests the segment it has just flown against the walls and, for the mech's bullets, against the
// enemies; enemy bullets hurt the mech through the mech's own trigger.
class Bullet : public PoolItem {
 public:
  static constexpr float kArcHeight = 2.f;
  static constexpr float kFlameLife = 0.85f;
  static constexpr float kFireblastLinger = 0.8f;

  BulletType bType = BulletType::Bullet;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  float speed = 0.f;
  engine::Vector3 forward;  // a missile's steering direction, kept across launches
  engine::Vector3 startPos;
  engine::Vector3 targetPos;
  float startHeight = 0.f;
  float ttl = 0.f;
  float timer = 0.f;
  float homingSpeed = 0.f;
  engine::Ref<engine::Collider> _collider;
  engine::Vector3 lastStepPos;
  bool disabled = false;
  float damagePenalty = 0.f;
  bool piercing = false;
  engine::Ref<engine::GameObject> art;
  engine::Ref<engine::ParticleSystem> vfx;

  unsigned BounceCount() const { return _bounceCount; }
  bool justShot() const { return _justShot; }
  void set_justShot(bool value) { _justShot = value; }
  Shooter* shooter() const { return _shooter.get(); }
  void set_shooter(Shooter* value) { _shooter = value; }
  bool isPlayer() const { return bType == BulletType::BulletPlayer; }
  // True once the bullet has exploded in this flight.
  bool exploded() const { return exploded_; }

  void SetTargetPos(engine::Vector3 targetPos);
  // The damage this enemy-side bullet deals to the mech.
  int GetDamage() const;
  // The explosion; `player` is the mech when the bullet touched it, else null. Once per flight.
  void OnGrenadeExplode(IPlayer* player);
  void Disable();
  void DisableInternal();
  void DoBounce(const engine::RaycastHit& hitInfo);
  void RotateOnCollision(const engine::RaycastHit& hitInfo);
  engine::Routine DoResidualDamage();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  engine::Vector3 SegmentStart() const;

 private:
  // Each returns where the bullet is after this frame's move.
  engine::Vector3 Fly(engine::Vector3 from, float dt);
  engine::Vector3 Straight(engine::Vector3 from, float dt);
  engine::Vector3 FlyArc(float dt);
  void Home(engine::Vector3 from, float dt);
  // `pos`: where the bullet is now. The wall test gives where it is after it, the enemy test
  // casts the frame's segment only when `ahead`, then the short ray back.
  engine::Vector3 CheckCollisionWithObstacles(engine::Vector3 pos);
  void CheckCollisionWithEnemies(engine::Vector3 pos, bool ahead);
  bool BounceOffWalls() const;
  void HitEnemy(IEnemy& enemy);
  float SpeedOfKind() const;

  unsigned _bounceCount = 0;
  bool _justShot = false;
  engine::Ref<Shooter> _shooter;
  std::vector<const IEnemy*> alreadyHittedEnemies;
  bool exploded_ = false;
};
