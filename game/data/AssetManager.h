#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/AbilityData.h"
#include "game/data/AssetData.h"
#include "game/data/ChapterData.h"
#include "game/data/Chapters.h"
#include "game/data/ColorsData.h"
#include "game/data/EnemyData.h"
#include "game/data/GameData.h"
#include "game/data/ObstacleData.h"
#include "game/data/SpritesData.h"
#include "game/foundation/AutoSingleton.h"
#include "game/stage/StageImage.h"

// Holds the game's data assets: loaded from the resources when it wakes, then overridden from
// the title data. Overrides replace entries by copies, so the loaded assets are never changed, and
// anyone holding an entry keeps the one they took.
class AssetManager : public AutoSingleton<AssetManager> {
 public:
  static inline std::string pathToResources = "_AssetManager";
  static constexpr bool dontDestroy = true;

  using Dictionary = std::map<std::string, std::string, std::less<>>;

  // Set by the template (the editor's choice).
  std::vector<std::shared_ptr<AssetData>> items;
  std::shared_ptr<SpritesData> sprites;
  std::shared_ptr<ColorsData> colors;

  std::vector<std::shared_ptr<EnemyData>> enemyData;        // "Enemies", then title key "enemies"
  std::vector<std::shared_ptr<ObstacleData>> obstacleData;  // "DynamicObstacles", then "obstacles"
  std::vector<std::shared_ptr<AbilityData>> abilityData;    // "Abilities", then "abilities"
  StageImageMap stageTextures;                              // title key "stages"
  std::vector<std::shared_ptr<ChapterData>> chapters;       // "Chapters", rebuilt by GenerateChapters
  std::shared_ptr<ChapterData> tutorial;                    // "tutorial", rebuilt likewise
  std::optional<Chapters> chaptersJson;                     // title key "chapters"
  std::shared_ptr<GameData> gameData;                       // "GameData", then title key "gameData"

  void Awake() override;

  // Each takes a map from asset name to JSON. An asset whose name is in the map is replaced by a
  // copy, carrying the same name, overwritten from that JSON; the others stay. A JSON that does not
  // parse or holds a bad value is logged and leaves its asset in place.
  void LoadEnemyData(const Dictionary& data);
  void LoadObstacleData(const Dictionary& data);
  void LoadAbilityData(const Dictionary& data);
  // Replaces stageTextures by the decoded images of a map from image name to encoded text; an entry
  // that does not decode or breaks the stage-image rules (StageImageRules, checked against the
  // spawn colours loaded so far) is logged and left out.
  void LoadStageTextures(const Dictionary& data);
  // Replaces gameData by a copy overwritten from the JSON (kept as it was when the JSON is bad).
  void LoadGameData(std::string_view json);
  // Stores the title data's "chapters" table for GenerateChapters.
  void LoadChapters(Chapters data);
  // Rebuilds chapter i from chaptersJson.chapters[i] and the tutorial from chaptersJson.tutorial,
  // on copies. Without a "chapters" table, with more JSON chapters than chapter assets, or when a
  // chapter names an image that stageTextures lacks, it logs an error, changes nothing and returns
  // false.
  bool GenerateChapters();

  // The first item asset with that id, else a new empty one.
  std::shared_ptr<AssetData> GetItemAsset(std::string_view itemId) const;
};
