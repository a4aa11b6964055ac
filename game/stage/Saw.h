#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/stage/DynamicObstacle.h"

// How the tiles of a saw chain line up; a one-tile chain has none.
enum class SawDirection { none = 0, horizontal = 1, vertical = 2 };

// A blade sliding to and fro along a rail `width` tiles long; it hurts the mech on each entry
// (its trigger sits on the blade, relayed by a HazardTrigger).
class Saw : public DynamicObstacle {
 public:
  // One rail of a stage image: its tiles, in pixel order, and their direction.
  struct SawData {
    std::vector<engine::Vector3> points;
    SawDirection direction = SawDirection::none;
  };

  engine::Ref<engine::GameObject> sawGO;
  engine::Ref<engine::GameObject> railGO;
  float width = 5.f;
  bool dirRight = true;

  void SetWidth(float w);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
