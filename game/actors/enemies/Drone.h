#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "game/actors/enemies/Enemy.h"

// The flying rifleman: short flights toward the mech that end within a few units of it, bursts
// of fire while it faces the mech, and a turn back at the corridor's sides.
class Drone : public Enemy {
 public:
  enum class DroneState { None = 0, Idle = 1, Shooting = 2, RunForward = 3 };

  static constexpr float kCloseDistance = 3.5f;
  static constexpr float kSideMargin = 1.f;

  bool shooting = false;
  bool running = false;
  DroneState state = DroneState::None;

  void SetState(DroneState newState);
  void NextEnemyState();
  void CheckLimits();

  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void DoDamage(int damage, bool critical) override { Enemy::DoDamage(damage, critical); }
  void OnDeath() override;
};

constexpr std::array<std::pair<Drone::DroneState, std::string_view>, 4> EnumNames(Drone::DroneState) {
  using S = Drone::DroneState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::Shooting, "Shooting"}, {S::RunForward, "RunForward"}}};
}
