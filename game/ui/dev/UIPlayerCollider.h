#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// An on-screen marker of the mech: red while `intersects`, which nothing in the game sets (it
// falls back each physics step), its own colour otherwise.
class UIPlayerCollider : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> bg;
  bool intersects = false;
  engine::Color defaultColor;

  void Awake() override;
  void Update() override;
};
