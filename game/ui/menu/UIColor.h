#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/data/Enums.h"

// Colours the graphic on its object by its role, from the shared colour table.
class UIColor : public engine::Behaviour {
 public:
  ColorType colorType = ColorType::None;
  engine::Ref<engine::Graphic> gfx;

  void Awake() override;
  // The role's colour; white, with a logged error, for a role outside the table.
  engine::Color GetColor() const;
};
