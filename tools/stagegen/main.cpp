// stagegen: draws the shipped stage images from text maps.
//   stagegen <maps folder> <output folder>
// Each <name>.txt holds the rows of one stage, far end (top row) first, one character per tile;
// lines starting with ';' are comments. It is written as <output>/<name>.png once it keeps the
// stage-image rules; a map that breaks them, or uses an unknown character, writes nothing.
// Spawn colours come from the data assets (the content's resources), the rest from the legend.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/stage/StageImageRules.h"
#include "game/stage/StageLegend.h"
#include "tools/stageimg/StagePng.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;

// Characters that name data assets: enemies, hazards and abilities.
const std::map<char, std::string> kEnemies = {
    {'s', "Soldier"}, {'m', "Melee"},  {'f', "FlyingMelee"}, {'b', "Bee"},    {'d', "Drone"},    {'j', "Jumper"},
    {'p', "SoldierFlamer"}, {'g', "SoldierGrenade"}, {'e', "SoldierMelee"},
    {'t', "Turret"},  {'r', "TurretRadar"}, {'B', "BallMecha"}, {'O', "Bomber"}, {'M', "Mecha"}, {'S', "Splitter"},
};
// Looked up among the obstacle data, not the enemy data. Characters are case sensitive and must be
// unique across all four tables, since they end up in one colour map where a later entry would
// replace an earlier one.
const std::map<char, std::string> kHazards = {
    {'c', "Cannon"}, {'k', "Crate"}, {'w', "Destructible"}, {'l', "Laser"}, {'n', "Mine"}, {'^', "Spikes"},
};
const std::map<char, std::string> kAbilities = {{'h', "Heal"}};

// Fixed colours that need no asset, so these characters work whatever the data holds.
const std::map<char, Color32> kLegend = {
    {'.', StageLegend::ground},      {'#', StageLegend::obstacle},     {'~', StageLegend::water},
    {'X', StageLegend::exit},        {'?', StageLegend::randomEnemy},  {'+', StageLegend::randomPickup},
    {'=', StageLegend::saw},
};

// Finds each named asset and copies its spawn colour under the character. A missing asset is
// reported but doesn't stop the run: its character stays out of the colour map, so just the maps
// that use it are refused later as having an unknown character.
template <class Asset>
void AddAssets(std::map<char, Color32>& colours, const std::map<char, std::string>& names,
               const std::vector<std::shared_ptr<Asset>>& assets) {
  for (const auto& [c, name] : names) {
    // Empty entries in the asset list are skipped before their name is read.
    auto it = std::find_if(assets.begin(), assets.end(), [&](const auto& a) { return a && a->name() == name; });
    if (it == assets.end())
      std::cerr << "no data asset \"" << name << "\" for '" << c << "'\n";
    else
      colours[c] = (*it)->spawnColor;
  }
}

// Turns one text map into an image, or gives nullopt at the first uneven row or unknown character.
// A map without rows comes back as a 0 by 0 image, leaving the verdict to the caller's rule check.
std::optional<StageImage> ReadMap(const fs::path& file, const std::map<char, Color32>& colours) {
  std::ifstream in(file);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Trailing blanks are already gone, so a line of spaces counts as empty and is skipped rather
    // than taken as a row of another length. A row can't begin with ';' for the same reason: it
    // would vanish as a comment.
    if (!line.empty() && line[0] != ';') rows.push_back(line);
  }
  StageImage image;
  image.name = file.stem().string();
  image.height = static_cast<int>(rows.size());
  // The top row sets the width that every other row must match.
  image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  // Pixels are stored bottom row first while the text has the top row first, so rows are walked
  // backwards. The rows "X." and "#." give the pixels for # . X . in that order.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (static_cast<int>(row->size()) != image.width) {
      std::cerr << file << ": rows of different lengths\n";
      return std::nullopt;
    }
    for (char c : *row) {
      auto colour = colours.find(c);
      if (colour == colours.end()) {
        std::cerr << file << ": unknown character '" << c << "'\n";
        return std::nullopt;
      }
      image.pixels.push_back(colour->second);
    }
  }
  return image;
}

}  // namespace

// Returns 2 for wrong arguments, 1 if at least one map failed and 0 otherwise. A bad map doesn't
// stop the others, so a single run reports them all.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stagegen <maps folder> <output folder>\n";
    return 2;
  }
  const fs::path maps = argv[1], out = argv[2];
  engine::Engine::Reset();
  // The component belongs to the engine's object, so this pointer is used only before the closing
  // Reset.
  auto* assets = engine::GameObject::Create("assets")->AddComponent<AssetManager>();
  std::map<char, Color32> colours = kLegend;
  AddAssets(colours, kEnemies, assets->enemyData);
  AddAssets(colours, kHazards, assets->obstacleData);
  AddAssets(colours, kAbilities, assets->abilityData);
  const StageImageRules::Palette palette = StageImageRules::FromAssets(*assets);

  std::error_code error;
  // A folder that already exists is fine. The error_code overload doesn't throw, so a folder that
  // can't be made shows up as a failed write for each map.
  fs::create_directories(out, error);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(maps))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the messages in the same order on every run.
  std::sort(files.begin(), files.end());
  int failures = 0;
  for (const fs::path& file : files) {
    const auto image = ReadMap(file, colours);
    if (!image) {
      ++failures;
      continue;
    }
    const auto problems = StageImageRules::Check(*image, palette);
    for (const auto& problem : problems) std::cerr << problem << "\n";
    // Write is reached only when there are no problems, so a map that breaks a rule leaves any
    // earlier PNG of that name untouched.
    if (!problems.empty() || !StagePng::Write(*image, (out / (image->name + ".png")).string())) {
      ++failures;
      continue;
    }
    std::cout << image->name << ": " << image->width << " x " << image->height << "\n";
  }
  engine::Engine::Reset();
  return failures == 0 ? 0 : 1;
}
