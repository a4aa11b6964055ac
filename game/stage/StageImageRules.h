#pragma once

#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "game/stage/StageImage.h"

class AssetManager;

// The rules a stage image must keep for the stage builder and the run flow, checked before an
// image ships: sides of 1 to 255 tiles; only colours that a placement rule claims (the legend
// less the arcade colour, which nothing places, and the data assets' spawn colours); exactly one
// exit, at the centre of the top row, where the next stage is centred; ground at the bottom
// centre, where the stage is entered; a path from there to the exit around walls, water and the
// hazards that stand on a wall block; and, for images wider than 11 tiles, a wall at both ends
// of every row, so every row has corridor edges.
class StageImageRules {
 public:
  struct Palette {
    std::vector<engine::Color32> spawnColours;  // enemies, hazards and abilities
    std::vector<engine::Color32> blocking;      // hazards that also place a wall block
  };

  static constexpr int kVerticalWidth = 11;  // wider images are horizontal stages

  // The spawn colours of the manager's enemy, hazard and ability assets.
  static Palette FromAssets(const AssetManager& assets);

  // Every broken rule, as a sentence naming the image; empty when the image is good.
  static std::vector<std::string> Check(const StageImage& image, const Palette& palette);
};
