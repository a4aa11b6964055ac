#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/enemies/BossMoves.h"
#include "game/actors/enemies/Enemy.h"
#include "game/actors/enemies/GunBank.h"

// A walker boss that turns on the spot to face the mech with its guns on, or curls into a ball
// that rolls after the mech until its time is up or it reaches the stage's limits. The animator's
// clips call OnEndBallTransform and OnEndSpiderTransform.
class BallMecha : public Enemy {
 public:
  enum class BallMechaState { None = 0, Idle = 1, Shooting = 2, Rolling = 3 };

  static constexpr float kActivationIdle = 0.5f;
  static constexpr float kTurnSpeed = 150.f;  // degrees per second
  static constexpr float kFacedWithin = 0.1f;  // degrees

  GunBank guns;
  float acceleration = 10.f;
  BallMechaState state = BallMechaState::None;
  int turnDirection = 0;
  bool rolling = false;
  bool canRoll = false;
  bool recentCollision = false;
  float lastHitTime = BossMoves::kNeverHit;
  engine::Vector3 velocity;
  engine::Quaternion rot;
  engine::Ref<engine::SphereCollider> sphereCollider;

  void SetState(BallMechaState next);
  void NextEnemyState();
  void AnimatedLookAtPlayer();
  void EnableFiring();
  void DisableFiring();

  // Animation events.
  void OnEndBallTransform() { canRoll = true; }
  void OnEndSpiderTransform() { SetState(BallMechaState::Idle); }

  void Setup(std::shared_ptr<const EnemyData> d) override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnPlayerDeath() override;
  void OnDeath() override;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Roll();
  void SetAnimatorSpeed(float speed);
  float AnimatorSpeed() const;
};
