#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "game/actors/enemies/Enemy.h"

// The circling flier: once it sets off it flies a slow endless curve, turns toward the mech
// (and maybe reverses the curve) when it is about to leave the map, and hurts at every contact.
class FlyingMelee : public Enemy {
 public:
  enum class FlyingMeleeState { None = 0, Idle = 1, RunForward = 2 };

  bool running = false;
  FlyingMeleeState state = FlyingMeleeState::None;
  float flyTime = 0.f;  // heading in radians
  float curveSize = 0.1f;  // turn rate in radians per second
  float colliderSize = 0.5f;

  void SetState(FlyingMeleeState newState);
  void NextEnemyState();
  void CheckLimits();
  // The yaw toward the mech in degrees, 0 to 360.
  float GetAngleToPlayer() const;

  void Awake() override;
  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;
};

constexpr std::array<std::pair<FlyingMelee::FlyingMeleeState, std::string_view>, 3> EnumNames(FlyingMelee::FlyingMeleeState) {
  using S = FlyingMelee::FlyingMeleeState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::RunForward, "RunForward"}}};
}
