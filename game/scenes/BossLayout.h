#pragma once

#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// The boss templates' editor values and stand-in looks (resource "Layouts/Bosses"): body sizes
// and colours, the guns of the two walkers, the Mecha's dash, the BallMecha's steering and the
// Splitter's phases. Phases shorter than the split count are refused at load.
class BossLayout : public engine::ScriptableObject {
 public:
  static constexpr int kMaxSplits = 10;

  struct Body {
    float radius = 0.5f;
    float height = 2.f;
    engine::Color color = engine::Color::magenta();
  };
  struct Gun {
    engine::Vector3 position;
    float yaw = 0.f;
  };
  struct Walker {
    Body body;
    engine::Color gunColor = engine::Color::magenta();
    std::vector<Gun> guns;
  };
  struct Splitter {
    Body body;
    int splitCount = 0;
    std::vector<float> sizes{1.f};
    std::vector<float> speeds{1.f};
    std::vector<engine::Color> colors;
  };

  Walker mecha;
  float dashDuration = 2.f;
  engine::AnimationCurve dashCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  Walker ballMecha;
  float acceleration = 10.f;
  Body bomber;
  Splitter splitter;

  // The shipped layout; without it (an error) bosses of one body and a Splitter that never splits.
  static const BossLayout& Shipped();

  // A bad entry throws (Resources logs it and gives no asset).
  void FromJson(const nlohmann::json& json) override;
};
