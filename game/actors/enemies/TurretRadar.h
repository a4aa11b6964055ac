#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/actors/enemies/Enemy.h"

// The nuke launcher: one salvo of nukes per shoot spell, on random points of the stage or on the
// mech when targeted; radars woken together fire their first salvo at different moments.
class TurretRadar : public Enemy {
 public:
  enum class TurretState { None = 0, Idle = 1, Shoot = 2 };

  static constexpr float kDeathEffectTime = 2.f;  // the death effect is removed after it

  engine::Template* deathPrefab = nullptr;  // made at the radar's place at death
  engine::Ref<engine::GameObject> deathGO;
  engine::Ref<engine::GameObject> aliveGO;
  float shootTime = 0.5f;  // length of a shoot spell
  TurretState state = TurretState::None;
  bool shot = false;  // this spell has fired
  bool targeted = false;  // the nukes fall on the mech

  void SetState(TurretState newState);

  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnDeath() override;
};

constexpr std::array<std::pair<TurretRadar::TurretState, std::string_view>, 3> EnumNames(TurretRadar::TurretState) {
  using S = TurretRadar::TurretState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::Shoot, "Shoot"}}};
}
