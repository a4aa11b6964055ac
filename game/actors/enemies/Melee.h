#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "game/actors/enemies/Enemy.h"

// The ground runner: it runs at the mech (or about at random), strikes it on contact while
// running, throws itself back from the blow and rests a moment before running again.
class Melee : public Enemy {
 public:
  enum class MeleeState { None = 0, Idle = 1, RunForward = 2 };

  static constexpr float kRestAfterHit = 0.5f;
  static constexpr float kReachedDistance = 0.1f;

  bool running = false;
  MeleeState state = MeleeState::None;

  void SetState(MeleeState newState, std::optional<float> timeOverride = std::nullopt);
  void NextEnemyState();

  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;
};

constexpr std::array<std::pair<Melee::MeleeState, std::string_view>, 3> EnumNames(Melee::MeleeState) {
  using S = Melee::MeleeState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::RunForward, "RunForward"}}};
}
