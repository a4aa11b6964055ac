#pragma once

#include "game/actors/enemies/BossMoves.h"
#include "game/actors/enemies/Enemy.h"

// A boss that bounces along the diagonals, off walls and the stage's limits, laying timed mines;
// it speeds up or slows down as its health falls, by its data's run range.
class Bomber : public Enemy {
 public:
  static inline int rotCount = 0;  // shared by every Bomber, never reset

  float bombTime = 0.f;  // kept across showings
  float lastHitTime = BossMoves::kNeverHit;
  float margin = 0.5f;  // the body's half width at the stage's limits

  void SetRandomRotation() { BossMoves::SetDiagonalHeading(*this, rotCount); }
  void RotateOnCollision(const engine::Collider& other) { BossMoves::RotateOnCollision(*this, other); }
  // runDurationTime.x at full health, moving linearly to .y as health reaches 0.
  float GetSpeedBuff() const;
  void DropBomb();

  void Awake() override;
  void OnEnable() override;
  void UpdateEnemy() override;
  void OnDeath() override { BossMoves::DelayedDeath(*this); }
  void OnTriggerEnter(engine::Collider& other) override;
};
