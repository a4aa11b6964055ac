#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/stage/DynamicObstacle.h"

// A blade sliding to and fro along a rail `width` tiles long; it hurts the mech on each entry
// (its trigger sits on the blade, relayed by a HazardTrigger).
class Saw : public DynamicObstacle {
 public:
  engine::Ref<engine::GameObject> sawGO;
  engine::Ref<engine::GameObject> railGO;
  float width = 5.f;
  bool dirRight = true;

  void SetWidth(float w);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
