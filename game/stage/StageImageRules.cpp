/*
 * Checks a stage image against the placement and flow rules and collects a sentence for each
 * problem found. Check runs a short-lived Checker, whose Run goes from size to colours, exit,
 * entry and side walls, and searches for a path last. The palette from FromAssets tells it which
 * colours place something and which of those also block the way.
 */
#include "game/stage/StageImageRules.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "game/data/AssetManager.h"
#include "game/stage/StageLegend.h"

namespace {

using engine::Color32;

bool Contains(const std::vector<Color32>& colours, Color32 colour) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

std::string Text(Color32 c) {
  return "RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Column and row counted from 1, the row from the bottom, as the builder reports them.
std::string Where(int column, int row) { return "(" + std::to_string(column + 1) + "," + std::to_string(row + 1) + ")"; }

// Holds the image and the palette by reference, so both must outlive it; Check uses it as a
// temporary within one expression.
class Checker {
 public:
  Checker(const StageImage& image, const StageImageRules::Palette& palette)
      : image_(image), palette_(palette) {}

  std::vector<std::string> Run() {
    // A wrong size ends the check at once, because At indexes the pixels without a bounds test.
    if (!CheckSize()) return problems_;
    CheckColours();
    CheckExit();
    CheckEntry();
    CheckSideWalls();
    // The search starts at the bottom centre and looks for an exit, so it runs only when both are
    // known to be right. An image with other problems gets no word about its path.
    if (problems_.empty()) CheckPath();
    return problems_;
  }

 private:
  void Problem(const std::string& text) { problems_.push_back("stage image \"" + image_.name + "\": " + text); }

  Color32 At(int column, int row) const { return image_.GetPixel(column, row); }
  // The builder puts this same column on the stage's start x. Width 11 gives column 5, and width
  // 12 gives column 6.
  int centre() const { return image_.width / 2; }

  bool CheckSize() {
    const bool sides = image_.width >= 1 && image_.width <= 255 && image_.height >= 1 && image_.height <= 255;
    if (!sides) {
      Problem("is " + std::to_string(image_.width) + " x " + std::to_string(image_.height) + "; sides are 1 to 255 tiles");
      return false;
    }
    if (image_.pixels.size() != static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height)) {
      Problem("has " + std::to_string(image_.pixels.size()) + " pixels for its size");
      return false;
    }
    return true;
  }

  // Both lists count: the fixed legend colours and the spawn colours of the assets.
  bool Known(Color32 c) const {
    static const std::vector<Color32> legend = {StageLegend::ground,      StageLegend::obstacle,
                                                StageLegend::water,       StageLegend::exit,
                                                StageLegend::randomEnemy, StageLegend::randomPickup,
                                                StageLegend::saw};
    return Contains(legend, c) || Contains(palette_.spawnColours, c);
  }

  void CheckColours() {
    for (int row = 0; row < image_.height; ++row)
      for (int column = 0; column < image_.width; ++column)
        if (!Known(At(column, row))) Problem("the colour " + Text(At(column, row)) + " at " + Where(column, row) + " places nothing");
  }

  void CheckExit() {
    int exits = 0;
    for (int row = 0; row < image_.height; ++row)
      for (int column = 0; column < image_.width; ++column)
        if (At(column, row) == StageLegend::exit) ++exits;
    const int top = image_.height - 1;
    if (exits != 1) Problem("has " + std::to_string(exits) + " exit tiles; it needs exactly one");
    // Independent of the count above: an image without an exit gets both problems, while one with
    // a single exit off centre gets only this one.
    if (At(centre(), top) != StageLegend::exit) Problem("needs its exit at the centre of the top row, " + Where(centre(), top));
  }

  void CheckEntry() {
    if (At(centre(), 0) != StageLegend::ground) Problem("needs ground at the centre of the bottom row, " + Where(centre(), 0));
  }

  void CheckSideWalls() {
    if (image_.width <= StageImageRules::kVerticalWidth) return;
    // A row is reported once, even when both of its ends lack a wall.
    for (int row = 0; row < image_.height; ++row)
      if (At(0, row) != StageLegend::obstacle || At(image_.width - 1, row) != StageLegend::obstacle)
        Problem("is wider than " + std::to_string(StageImageRules::kVerticalWidth) + " tiles and needs walls at both ends of row " +
                std::to_string(row + 1));
  }

  // Enemies, pickups and hazards without a wall block count as passable.
  bool Blocks(Color32 c) const {
    return c == StageLegend::obstacle || c == StageLegend::water || Contains(palette_.blocking, c);
  }

  // Breadth-first over the four neighbours from the entry tile.
  void CheckPath() {
    const int w = image_.width, h = image_.height;
    std::vector<bool> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    std::deque<std::pair<int, int>> open{{centre(), 0}};
    // The entry lies in row 0, so its index is just its column.
    seen[static_cast<std::size_t>(centre())] = true;
    while (!open.empty()) {
      const auto [column, row] = open.front();
      open.pop_front();
      if (At(column, row) == StageLegend::exit) return;
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int c = column + dc, r = row + dr;
        if (c < 0 || r < 0 || c >= w || r >= h) continue;
        const std::size_t index = static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c);
        if (seen[index] || Blocks(At(c, r))) continue;
        // Marked when queued, not when taken out, so a tile reachable from several neighbours
        // enters the queue once.
        seen[index] = true;
        open.emplace_back(c, r);
      }
    }
    Problem("has no path from its entry to its exit");
  }

  const StageImage& image_;
  const StageImageRules::Palette& palette_;
  std::vector<std::string> problems_;
};

}  // namespace

StageImageRules::Palette StageImageRules::FromAssets(const AssetManager& assets) {
  Palette palette;
  for (const auto& enemy : assets.enemyData)
    if (enemy) palette.spawnColours.push_back(enemy->spawnColor);
  for (const auto& hazard : assets.obstacleData) {
    if (!hazard) continue;
    palette.spawnColours.push_back(hazard->spawnColor);
    // Such a hazard goes into both lists: the first makes its colour known, the second makes the
    // path search treat it as a wall.
    if (hazard->spawnObstacle) palette.blocking.push_back(hazard->spawnColor);
  }
  for (const auto& ability : assets.abilityData)
    if (ability) palette.spawnColours.push_back(ability->spawnColor);
  return palette;
}

std::vector<std::string> StageImageRules::Check(const StageImage& image, const Palette& palette) {
  return Checker(image, palette).Run();
}
