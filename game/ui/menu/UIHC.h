#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// A label of the player's hard currency, as a plain number.
class UIHC : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> hcText;

  void OnEnable() override { Reload(); }
  void Reload();
};
