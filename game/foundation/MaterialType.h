#pragma once

#include "engine/core/Behaviour.h"

// Marks the surface material of a scene object.
class MaterialType : public engine::Behaviour {
 public:
  enum class MaterialTypeEnum {
    Plaster = 0,
    Metall = 1,
    Folliage = 2,
    Rock = 3,
    Wood = 4,
    Brick = 5,
    Concrete = 6,
    Dirt = 7,
    Glass = 8,
    Water = 9,
  };

  MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};
