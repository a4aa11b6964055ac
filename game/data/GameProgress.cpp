/*
 * Counts the loot of the current run and keeps a resumable snapshot of it in the player settings.
 * SaveGame combines the static counters with what the runState callback reports and stores the
 * result as JSON text. GetSavedGame takes the way back through ParseSavedGame, which checks size,
 * format, stage and chapter, and ability names before handing out a snapshot. RestoreFromSaved
 * then copies the loot into the counters, while ToDictionary builds the separate end-of-run form
 * with its own shorter keys.
 */
#include "game/data/GameProgress.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"

namespace {

std::string Join(const std::vector<std::string>& ids) {
  std::string joined;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) joined += ',';
    joined += ids[i];
  }
  return joined;
}

// The first ability name that no ability asset carries, if any.
std::optional<std::string> UnknownAbility(const std::vector<std::string>& abilities) {
  // A run without abilities passes even when there is no asset manager; with names to check and no
  // manager, the first name counts as unknown.
  if (abilities.empty()) return std::nullopt;
  AssetManager* assets = AssetManager::Instance();
  for (const std::string& ability : abilities) {
    const bool known = assets && std::any_of(assets->abilityData.begin(), assets->abilityData.end(),
                                             [&](const auto& data) { return data && data->name() == ability; });
    if (!known) return ability;
  }
  return std::nullopt;
}

// Only logs: the caller returns the empty result itself, and the stored text is not touched.
void RefuseSavedGame(const std::string& reason) {
  engine::Debug::LogError("GameProgress: the saved run is ignored: " + reason);
}

}  // namespace

// These keys must stay equal to the names in the FERROVANE_JSON_RECORD list, through which
// ParseSavedGame reads the text back.
nlohmann::ordered_json GameProgress::SavedGame::ToJson() const {
  return {{"SC", SC},
          {"xp", xp},
          {"HC", HC},
          {"armorBP", armorBP},
          {"weaponBP", weaponBP},
          {"techBP", techBP},
          {"droneBP", droneBP},
          {"collectedItems", collectedItems},
          {"stage", stage},
          {"chapter", chapter},
          {"abilities", abilities},
          {"hp", hp},
          {"tutorial", tutorial}};
}

// Leaves runState, the saving flag and the stored snapshot as they are.
void GameProgress::Reset() {
  SC = xp = HC = 0;
  armorBP = weaponBP = techBP = droneBP = 0;
  collectedItems.clear();
  stage = chapter = 0;
}

nlohmann::ordered_json GameProgress::ToDictionary() {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  map["SC"] = SC;
  map["xp"] = xp;
  map["HC"] = HC;
  map["WB"] = weaponBP;
  map["AB"] = armorBP;
  map["TB"] = techBP;
  map["DB"] = droneBP;
  map["stage"] = stage;
  map["chapter"] = chapter;
  // The ids go out as one string, so {"a", "b"} becomes "a,b" and an empty list becomes "".
  map["collectedItems"] = Join(collectedItems);
  return map;
}

void GameProgress::SaveGame(int savedStage) {
  if (savedStage < 0 || !PlayerProfile::loaded) return;
  if (!runState) {
    engine::Debug::LogError("GameProgress: no run to take the abilities and hit points from; the run is not saved");
    return;
  }
  // Called once, so that abilities, hit points and tutorial flag describe the same moment.
  const RunState run = runState();
  SavedGame saved;
  saved.SC = SC;
  saved.xp = xp;
  saved.HC = HC;
  saved.armorBP = armorBP;
  saved.weaponBP = weaponBP;
  saved.techBP = techBP;
  saved.droneBP = droneBP;
  saved.collectedItems = collectedItems;
  // The stage comes from the argument and the chapter from the profile's selection, not from the
  // static stage and chapter.
  saved.stage = savedStage;
  saved.chapter = PlayerProfile::currentChapter();
  saved.abilities = run.abilities;
  saved.hp = run.hp;
  saved.tutorial = run.tutorial;
  // Ids come from outside: bytes that are not UTF-8 are written as U+FFFD rather than failing.
  const std::string text = saved.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  engine::PlayerPrefs::SetString(kSavedGameKey, text);
  engine::PlayerPrefs::Save();
}

std::optional<GameProgress::SavedGame> GameProgress::GetSavedGame() {
  if (!PlayerProfile::loaded || !engine::PlayerPrefs::HasKey(kSavedGameKey)) return std::nullopt;
  if (!PlayerProfile::gameSecurity || PlayerProfile::gameSecurity->key.empty()) return std::nullopt;
  return ParseSavedGame(engine::PlayerPrefs::GetString(kSavedGameKey));
}

std::optional<GameProgress::SavedGame> GameProgress::ParseSavedGame(const std::string& text) {
  // Checked before parsing, so an oversized text costs no parse. The limit is 64 * 1024 = 65536
  // bytes, and a text of exactly that size is still accepted.
  if (text.size() > kMaxSavedGameBytes) {
    RefuseSavedGame(std::to_string(text.size()) + " bytes is more than " + std::to_string(kMaxSavedGameBytes));
    return std::nullopt;
  }
  SavedGame saved;
  try {
    saved = Ferrovane::Json::Parse<SavedGame>(text);
  } catch (const Ferrovane::Json::WireError& error) {
    RefuseSavedGame(error.what());
    return std::nullopt;
  }
  if (saved.stage < 0 || saved.chapter < 0) {
    RefuseSavedGame("stage " + std::to_string(saved.stage) + " of chapter " + std::to_string(saved.chapter));
    return std::nullopt;
  }
  if (const auto unknown = UnknownAbility(saved.abilities)) {
    RefuseSavedGame("it names the unknown ability \"" + *unknown + "\"");
    return std::nullopt;
  }
  return saved;
}

// Assigns rather than adds, so loot counted before the call is replaced. A Reset belongs before
// this call, since afterwards it would clear the restored loot.
void GameProgress::RestoreFromSaved(const SavedGame& saved) {
  collectedItems = saved.collectedItems;
  droneBP = saved.droneBP;
  armorBP = saved.armorBP;
  techBP = saved.techBP;
  weaponBP = saved.weaponBP;
  HC = saved.HC;
  xp = saved.xp;
  SC = saved.SC;
}

void GameProgress::DeleteSavedGame() {
  engine::PlayerPrefs::DeleteKey(kSavedGameKey);
  engine::PlayerPrefs::Save();
}
