#pragma once

#include "engine/core/Behaviour.h"

// Caps an element's width: wider than maxWidth when it starts, it is centred and maxWidth wide.
class UIWidthLimit : public engine::Behaviour {
 public:
  int maxWidth = 510;

  void Start() override;
};
