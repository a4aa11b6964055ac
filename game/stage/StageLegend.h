#pragma once

#include "engine/math/Color32.h"

// The default meaning of stage-image colours; StageTextures starts its legend from these.
struct StageLegend {
  static constexpr engine::Color32 ground{255, 255, 255, 255};        // plain ground
  static constexpr engine::Color32 obstacle{0, 0, 0, 255};            // wall block
  static constexpr engine::Color32 water{0, 0, 255, 255};             // water block
  static constexpr engine::Color32 exit{0, 255, 144, 255};            // the exit gate
  static constexpr engine::Color32 randomEnemy{160, 160, 160, 255};   // enemy drawn at build time
  static constexpr engine::Color32 randomPickup{255, 0, 157, 255};    // ability drawn at build time
  static constexpr engine::Color32 arcade{255, 153, 226, 255};        // reserved; nothing places it
  static constexpr engine::Color32 saw{52, 52, 52, 255};              // one tile of a saw rail
};
