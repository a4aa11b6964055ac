#pragma once

#include "engine/core/Behaviour.h"

// Passes the trigger contacts of a hazard's moving part (a saw's blade) to the hazard on a parent.
class HazardTrigger : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
