#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/actors/enemies/BossMoves.h"
#include "game/actors/enemies/Enemy.h"
#include "game/actors/enemies/GunBank.h"

// A walker boss with two shapes: the spider strafes sideways with its guns on and calls nuke
// salvos onto the mech; the roller dashes back to the stage's start. The animator's
// transformation clips call OnEndRollerTransform and OnEndSpiderTransform.
class Mecha : public Enemy {
 public:
  enum class MechaState { None = 0, Idle = 1, Shooting = 2, Running = 3 };

  static constexpr float kActivationIdle = 0.5f;

  GunBank guns;
  engine::AnimationCurve dashCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  float dashDuration = 2.f;
  MechaState state = MechaState::None;
  int moveDirection = 0;
  bool running = false;
  bool canRun = false;
  engine::Vector3 dashStartPosition;
  engine::Vector3 dashEndPosition;
  float nukeTime = 0.f;
  float dashTime = 0.f;
  float lastHitTime = BossMoves::kNeverHit;
  float margin = 0.5f;  // the body's half width at the corridor's edges

  void SetState(MechaState next);
  void EnableFiring();
  void DisableFiring();

  // Animation events.
  void OnEndRollerTransform() { canRun = true; }
  void OnEndSpiderTransform() { SetState(MechaState::Shooting); }

  void Setup(std::shared_ptr<const EnemyData> d) override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnDeath() override;

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Strafe();
  void Dash();
  // A spell's end time drawn from a range; a range not above zero (refused at load) gives none.
  static float NextTime(engine::Vector2 range);
  void RotateOnCollision(engine::Collider& other);
  engine::Vector3 DashEnd() const;
};
