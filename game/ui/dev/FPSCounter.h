#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The frame-rate readout: the smoothed frames per second, the active stage and the version, or
// "Pause" while the time scale is not 1. It hides itself when created.
class FPSCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txt;
  float count = 0.f;
  float deltaTime = 0.f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Report();
  engine::Routine Play(float seconds);
  void ShowRate();
};
