#pragma once

#include <memory>
#include <vector>

#include "game/stage/StageImage.h"

// One group of ordinary stages of a chapter: the alternative layout images drawn from.
struct Stages {
  std::vector<std::shared_ptr<const StageImage>> options;
};
