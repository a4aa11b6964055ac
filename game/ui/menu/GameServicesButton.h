#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

// The settings screen's game-services button: signs in and out, and shows the platform's state by
// its colour, checked every half second of real time while enabled.
class GameServicesButton : public engine::Behaviour {
 public:
  static constexpr float kUpdatePeriod = 0.5f;

  engine::Ref<engine::Graphic> buttonBackground;
  engine::Color connectedColor{0.3f, 0.75f, 0.4f, 1.f};
  engine::Color disconnectedColor{0.5f, 0.5f, 0.55f, 1.f};
  // The state last shown; true at first, so a signed-out player's first check recolours it.
  bool connected = true;

  void OnEnable() override;
  void OnDisable() override { updates_.Stop(); }

  // Recolours on a change; a sign-out noticed here forgets the session's identity.
  void UpdateInfo();
  void OnClickGameServices();

 private:
  engine::Routine UpdateLoop();
  engine::Coroutine updates_;
};
