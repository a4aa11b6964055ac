#pragma once

#include "game/stage/DynamicObstacle.h"

// A beam that turns about its vertical axis at `speed` degrees per second, in a direction drawn
// each time it is shown, and hurts the mech on each entry.
class LaserObstacle : public DynamicObstacle {
 public:
  float direction = 1.f;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
