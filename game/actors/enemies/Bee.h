#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/math/AnimationCurve.h"
#include "game/actors/enemies/Enemy.h"

// The dasher: it hovers facing the mech, then dashes along that facing with its speed shaped by
// a curve; it stops short of the map's limits and hurts at every contact.
class Bee : public Enemy {
 public:
  enum class BeeState { None = 0, Idle = 1, RunForward = 2 };

  bool running = false;
  BeeState state = BeeState::None;
  engine::AnimationCurve speedCurve = engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
  float totalRunTime = 0.f;
  float colliderSize = 0.5f;

  void SetState(BeeState newState);
  void CheckLimits();
  // How far the dash is, 0 to 1 (a dash of no length counts as done).
  float DashProgress() const;

  void Awake() override;
  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;
};

constexpr std::array<std::pair<Bee::BeeState, std::string_view>, 3> EnumNames(Bee::BeeState) {
  using S = Bee::BeeState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::RunForward, "RunForward"}}};
}
