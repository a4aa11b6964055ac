#pragma once

#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"

// The skills screen's texts (resource "SkillTexts"), indexed by skill: the description with the
// skill's value as {0}, and the bare value as the upgraded popup compares it.
class SkillTexts : public engine::ScriptableObject {
 public:
  std::vector<std::string> descriptions;
  std::vector<std::string> decorators;

  void FromJson(const nlohmann::json& json) override {
    Read(json, "descriptions", descriptions);
    Read(json, "decorators", decorators);
  }
};
