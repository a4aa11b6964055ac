#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"

// The sizes and stand-in colours of the stage's pools (resource "Layouts/StagePools"): the static
// pools hold what the window of stages shows at once for the largest shipped stage; the drop
// pools start at these sizes and grow when a stage needs more.
class StagePoolsLayout : public engine::ScriptableObject {
 public:
  std::map<std::string, int, std::less<>> counts;            // by pool name
  std::map<std::string, engine::Color, std::less<>> colors;  // by part name
  std::vector<std::string> tutorialTexts;                    // the tutorial's hints, in turn

  int Count(std::string_view pool) const;
  engine::Color ColorOf(std::string_view part) const;

  // The shipped layout; an empty one (and an error) when it does not load.
  static const StagePoolsLayout& Shipped();

  void FromJson(const nlohmann::json& json) override;
};
