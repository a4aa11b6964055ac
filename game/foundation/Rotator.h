#pragma once

#include "engine/core/Behaviour.h"

// Spins its object about one of its own axes at `speed` degrees per second of real time, so it
// keeps turning while the game is paused.
class Rotator : public engine::Behaviour {
 public:
  enum class Axis { x = 0, y = 1, z = 2 };

  float speed = 10.f;
  Axis axis = Axis::x;  // local right, up or forward; any other value turns about up

  void Update() override;
};
