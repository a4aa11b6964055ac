#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/actors/enemies/Enemy.h"

// The leaper: between idle spells it jumps in a parabola, onto the mech when the mech is at the
// right range, else to a random point of the corridor on the navigation mesh; every contact hurts.
class Jumper : public Enemy {
 public:
  enum class JumperState { None = 0, Idle = 1, Jumping = 2 };

  static constexpr float kJumpHeight = 3.f;
  static constexpr int kLandingTries = 3;

  bool jumping = false;
  JumperState state = JumperState::None;
  engine::Vector3 targetPosition;
  engine::Vector3 startPosition;
  float jumpTime = 0.f;
  engine::AnimationCurve jumpCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

  void SetState(JumperState newState);
  // How far the jump is, 0 to 1 (a jump of no length counts as landed).
  float JumpProgress() const;

  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;

 private:
  // A landing point; false when none is found.
  bool ChooseTarget(float dist, engine::Vector3& target) const;
};

constexpr std::array<std::pair<Jumper::JumperState, std::string_view>, 3> EnumNames(Jumper::JumperState) {
  using S = Jumper::JumperState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::Jumping, "Jumping"}}};
}
