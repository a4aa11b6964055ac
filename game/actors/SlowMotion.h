#pragma once

#include "engine/core/Behaviour.h"

// A global slow-down switch for scenes and animations to bind: the run's time factor goes to 0.2
// and back to 1 (pauses that hold the scale at 0 keep holding it).
class SlowMotion : public engine::Behaviour {
 public:
  static constexpr float kSlowFactor = 0.2f;

  void StartSlowMotion();
  void EndSlowMotion();
};
