/*
 * Copies the game's assets out of the resources, then lays title data over them. Enemies,
 * obstacles and abilities share one override routine that builds a changed copy, checks it and
 * swaps it in. Stage images are checked against a palette made from the current assets, and
 * chapters are rebuilt from those images, so the order is enemies, obstacles and abilities first,
 * then stage textures, then chapters. What is refused is logged and the previous asset stays.
 */
#include "game/data/AssetManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/stage/StageImageDecoder.h"
#include "game/stage/StageImageRules.h"
#include "game/stage/StageLegend.h"

namespace {

// Copies of every asset of a resources folder, in the folder's order.
template <class T>
std::vector<std::shared_ptr<T>> LoadFolder(std::string_view folder) {
  std::vector<std::shared_ptr<T>> assets;
  // The resource system's own object is copied, so later changes reach only this manager's
  // instance.
  for (T* asset : engine::Resources::LoadAll<T>(folder)) assets.push_back(std::make_shared<T>(*asset));
  return assets;
}

template <class T>
std::shared_ptr<T> LoadOne(std::string_view path) {
  T* asset = engine::Resources::Load<T>(path);
  return asset ? std::make_shared<T>(*asset) : nullptr;
}

// A copy of `asset` overwritten from `json`, or null (logged) when the JSON is bad.
template <class T>
std::shared_ptr<T> Overwritten(const T& asset, std::string_view json, std::string_view table) {
  // The JSON goes into a copy because reading may throw halfway; the half-written copy is then
  // dropped and the caller keeps its asset.
  auto copy = std::make_shared<T>(asset);
  try {
    copy->FromJsonText(json);
    return copy;
  } catch (const std::exception& error) {
    engine::Debug::LogError("AssetManager: the " + std::string(table) + " entry \"" + asset.name() +
                            "\" is not applied: " + error.what());
    return nullptr;
  }
}

// Accepts every overwritten asset.
struct NoCheck {
  template <class T>
  std::string operator()(const T&, const T&, const std::vector<std::shared_ptr<T>>&) const {
    return {};
  }
};

// Runs in two passes: the first goes through the assets and swaps in each accepted copy, the
// second goes through the data and warns of names that match no asset. A refused entry does not
// stop the others.
template <class T, class Check = NoCheck>
void Override(std::vector<std::shared_ptr<T>>& assets, const AssetManager::Dictionary& data, std::string_view table,
              Check check = {}) {
  for (auto& asset : assets) {
    if (!asset) continue;
    auto entry = data.find(asset->name());
    if (entry == data.end()) continue;
    auto copy = Overwritten(*asset, entry->second, table);
    if (!copy) continue;
    // The check sees the list as it stands, with earlier entries already replaced. Two enemies
    // therefore can't trade colours in one call: the first is refused because the second still has
    // the wanted colour, and then the second is refused in turn.
    if (const std::string problem = check(*asset, *copy, assets); !problem.empty()) {
      engine::Debug::LogError("AssetManager: the " + std::string(table) + " entry \"" + asset->name() +
                              "\" is not applied: " + problem);
      continue;
    }
    asset = std::move(copy);
  }
  for (const auto& [name, json] : data) {
    const bool known = std::any_of(assets.begin(), assets.end(), [&](const auto& a) { return a && a->name() == name; });
    if (!known) engine::Debug::LogWarning("AssetManager: the " + std::string(table) + " entry \"" + name + "\" names no asset");
  }
}

}  // namespace

void AssetManager::Awake() {
  enemyData = LoadFolder<EnemyData>("Enemies");
  obstacleData = LoadFolder<ObstacleData>("DynamicObstacles");
  abilityData = LoadFolder<AbilityData>("Abilities");
  gameData = LoadOne<GameData>("GameData");
  // Without the resource a default object stands in, so readers find gameData set after waking.
  if (!gameData) gameData = std::make_shared<GameData>();
  chapters = LoadFolder<ChapterData>("Chapters");
  tutorial = LoadOne<ChapterData>("tutorial");
}

namespace {

// Exact comparison, alpha included if the colour's operator covers it, against the colours that
// already have a meaning in a stage image.
bool IsLegendColor(engine::Color32 c) {
  for (engine::Color32 legend : {StageLegend::ground, StageLegend::obstacle, StageLegend::water, StageLegend::exit,
                                 StageLegend::randomEnemy, StageLegend::randomPickup, StageLegend::arcade, StageLegend::saw})
    if (c == legend) return true;
  return false;
}

// What an enemy entry may not change: its colour must stay its own (no other kind's, no legend
// colour), and a duration, fire rate or hit points it sets must be above zero (they are divided
// by and drawn from).
struct EnemyCheck {
  // Apart from hpPerLevel, a value is judged only when the entry changed it, so an asset that came
  // with a 0 can still take an override of its other fields.
  std::string operator()(const EnemyData& was, const EnemyData& now,
                         const std::vector<std::shared_ptr<EnemyData>>& assets) const {
    if (now.spawnColor != was.spawnColor) {
      if (IsLegendColor(now.spawnColor)) return "its spawnColor is a stage legend colour";
      for (const auto& other : assets)
        if (other && other->name() != was.name() && other->spawnColor == now.spawnColor)
          return "its spawnColor is that of " + other->name();
    }
    // True when the pair was changed and either end is 0 or less: (1, 2) to (0, 2) is refused,
    // while an untouched (0, 0) passes.
    const auto range = [](engine::Vector2 a, engine::Vector2 b) { return a != b && (b.x <= 0.f || b.y <= 0.f); };
    if (range(was.idleDurationTime, now.idleDurationTime)) return "idleDurationTime must be above 0";
    if (range(was.attackDurationRange, now.attackDurationRange)) return "attackDurationRange must be above 0";
    if (range(was.runDurationTime, now.runDurationTime)) return "runDurationTime must be above 0";
    if (now.firerate != was.firerate && now.firerate <= 0.f) return "firerate must be above 0";
    if (now.sndFirerate != was.sndFirerate && now.sndFirerate <= 0.f) return "sndFirerate must be above 0";
    if (now.HP != was.HP && now.HP <= 0) return "HP must be above 0";
    // Tested even when unchanged, so an enemy whose list is empty takes no override until an entry
    // fills it.
    if (now.hpPerLevel.empty()) return "hpPerLevel must hold at least one factor";
    return {};
  }
};

}  // namespace

void AssetManager::LoadEnemyData(const Dictionary& data) { Override(enemyData, data, "enemies", EnemyCheck{}); }

void AssetManager::LoadObstacleData(const Dictionary& data) { Override(obstacleData, data, "obstacles"); }

void AssetManager::LoadAbilityData(const Dictionary& data) { Override(abilityData, data, "abilities"); }

void AssetManager::LoadStageTextures(const Dictionary& data) {
  StageImageMap textures;
  // The palette is taken from the assets as they are now. Enemy colours overridden after this call
  // are not considered for images already accepted.
  const StageImageRules::Palette palette = StageImageRules::FromAssets(*this);
  for (const auto& [name, text] : data) {
    std::optional<StageImage> image = StageImageDecoder::Decode(text);
    if (!image) {
      engine::Debug::LogError("AssetManager: the stage image \"" + name + "\" can't be decoded");
      continue;
    }
    image->name = name;
    // The builder and the run flow rely on these rules (one exit at the top centre, known colours).
    const std::vector<std::string> problems = StageImageRules::Check(*image, palette);
    if (!problems.empty()) {
      for (const std::string& problem : problems) engine::Debug::LogError("AssetManager: " + problem);
      engine::Debug::LogError("AssetManager: the stage image \"" + name + "\" is refused");
      continue;
    }
    textures.emplace(name, std::make_shared<const StageImage>(std::move(*image)));
  }
  // The new map is swapped in whole, so images from an earlier call that are absent from this
  // data, or refused this time, are gone.
  stageTextures = std::move(textures);
}

void AssetManager::LoadGameData(std::string_view json) {
  // Overwritten needs an object to copy, also when this runs before Awake has set one.
  if (!gameData) gameData = std::make_shared<GameData>();
  if (auto copy = Overwritten(*gameData, json, "gameData")) gameData = std::move(copy);
}

void AssetManager::LoadChapters(Chapters data) { chaptersJson = std::move(data); }

bool AssetManager::GenerateChapters() {
  if (!chaptersJson) {
    engine::Debug::LogError("AssetManager: the title data has no \"chapters\" entry; the chapters stay as they are");
    return false;
  }
  if (chaptersJson->chapters.size() > chapters.size()) {
    engine::Debug::LogError("AssetManager: the title data has " + std::to_string(chaptersJson->chapters.size()) +
                            " chapters for " + std::to_string(chapters.size()) +
                            " chapter assets; the chapters stay as they are");
    return false;
  }
  // Starts with the current pointers, so chapters beyond the JSON stay: with 5 assets and 3 JSON
  // chapters, 0 to 2 are rebuilt and 3 and 4 are kept.
  std::vector<std::shared_ptr<ChapterData>> rebuilt = chapters;
  for (std::size_t i = 0; i < chaptersJson->chapters.size(); ++i) {
    auto copy = chapters[i] ? std::make_shared<ChapterData>(*chapters[i]) : std::make_shared<ChapterData>();
    // Returning here discards the local list, including chapters already rebuilt. The members are
    // assigned only after the tutorial has succeeded too.
    if (!copy->FromJson(stageTextures, chaptersJson->chapters[i])) return false;
    rebuilt[i] = std::move(copy);
  }
  auto newTutorial = tutorial ? std::make_shared<ChapterData>(*tutorial) : std::make_shared<ChapterData>();
  // A new asset has no name from the resources, so it gets the one Awake loads it by.
  if (!tutorial) newTutorial->set_name("tutorial");
  if (!newTutorial->FromJson(stageTextures, chaptersJson->tutorial)) return false;
  chapters = std::move(rebuilt);
  tutorial = std::move(newTutorial);
  return true;
}

std::shared_ptr<AssetData> AssetManager::GetItemAsset(std::string_view itemId) const {
  for (const auto& item : items)
    if (item && item->id == itemId) return item;
  // Callers need no null test, but each miss makes a separate object that is not added to items,
  // so changes to it are not seen by the next lookup.
  return std::make_shared<AssetData>();
}
