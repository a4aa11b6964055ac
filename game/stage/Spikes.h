#pragma once

#include "engine/core/Routine.h"
#include "game/stage/DynamicObstacle.h"

// Hurts the mech at once and every half second while it stands on the field.
class Spikes : public DynamicObstacle {
 public:
  static constexpr float kHitInterval = 0.5f;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine HurtWhileInside();
};
