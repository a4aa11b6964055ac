#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/actors/enemies/Enemy.h"

// The stationary gun: it always faces the mech and fires a burst when the mech is in range at
// the end of an idle spell; its wreck replaces the intact model at death.
class Turret : public Enemy {
 public:
  enum class TurretState { None = 0, Idle = 1, Shoot = 2 };

  engine::Ref<engine::GameObject> deathGO;
  engine::Ref<engine::GameObject> aliveGO;
  TurretState state = TurretState::None;
  bool shooting = false;

  void SetState(TurretState newState);
  // Each shot's sound and recoil clip.
  void DoShootAnim();

  void Awake() override;
  void OnEnable() override;
  void Activate() override;
  void UpdateEnemy() override;
  void OnDeath() override;
};

constexpr std::array<std::pair<Turret::TurretState, std::string_view>, 3> EnumNames(Turret::TurretState) {
  using S = Turret::TurretState;
  return {{{S::None, "None"}, {S::Idle, "Idle"}, {S::Shoot, "Shoot"}}};
}

// Shows the intact model and hides the wreck (or the reverse at death), each when set.
void ShowTurretModel(engine::GameObject* aliveGO, engine::GameObject* deathGO, bool alive);
