#pragma once

#include <map>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/data/Enums.h"

// The placement and stand-in art of the run scene, as an editor would have set it: bullet pools,
// effect pools, cameras, the joystick and the floor (resource "Layouts/GameScene").
class RunLayout : public engine::ScriptableObject {
 public:
  struct BulletArt {
    int count = 10;
    float radius = 0.15f;
    engine::Color color = engine::Color::white();
    bool trail = true;
  };
  struct EffectArt {
    int count = 10;
    float lifetime = 0.3f;
    engine::Color color = engine::Color::white();
    int particles = 4;
  };
  // The mech's stand-in shapes and its effects.
  struct MechArt {
    engine::Color body = engine::Color::white();
    engine::Color gun = engine::Color::gray();
    engine::Color ring = engine::Color::white();
    engine::Color pointer = engine::Color::white();
    engine::Color heal = engine::Color::green();
    engine::Color shield = engine::Color::gray();
    engine::Color freeze = engine::Color::cyan();
  };
  struct Placement {
    engine::Vector3 position;
    engine::Vector3 euler;
  };

  std::map<BulletType, BulletArt> bullets;
  EffectArt muzzles;
  EffectArt impacts;
  EffectArt blasts;
  EffectArt cases{1, 1.f, engine::Color::white(), 1};
  float caseSpeed = 2.f;
  engine::Color napalmColor = engine::Color::white();
  Placement startCamera;
  Placement deathCamera;
  Placement arcadeCamera;
  float fieldOfView = 60.f;
  engine::Vector2 joystickAnchor{0.5f, 0.2f};
  float joystickSize = 300.f;
  float knobSize = 120.f;
  engine::Color joystickBaseColor = engine::Color::white();
  engine::Color joystickKnobColor = engine::Color::white();
  engine::Vector2 referenceResolution{1080.f, 1920.f};
  engine::Vector3 floorSize{400.f, 1.f, 4000.f};
  engine::Color targetArrowColor = engine::Color::white();
  MechArt mech;

  // The shipped layout; the defaults above (and an error) when it does not load.
  static const RunLayout& Shipped();

  void FromJson(const nlohmann::json& json) override;
};
