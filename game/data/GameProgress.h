#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/json/WireMapping.h"

// The loot of the run in progress (static state): reset when a run starts, filled during it, sent
// to the server at the end as the "gameOver" arguments. Its snapshot SavedGame is kept in the
// stored setting "saved_game" so that an interrupted run can be resumed.
class GameProgress {
 public:
  struct SavedGame {
    int SC = 0;
    int xp = 0;
    int HC = 0;
    int armorBP = 0;
    int weaponBP = 0;
    int techBP = 0;
    int droneBP = 0;
    std::vector<std::string> collectedItems;
    int stage = 0;
    int chapter = 0;
    std::vector<std::string> abilities;  // asset names of the abilities acquired
    int hp = 0;
    bool tutorial = false;

    // The members as keys, in declaration order.
    nlohmann::ordered_json ToJson() const;

    bool operator==(const SavedGame&) const = default;
  };

  // What a snapshot takes from the run itself: the abilities acquired (asset names), the mech's
  // hit points and whether it is the tutorial run. The run session installs the source.
  struct RunState {
    std::vector<std::string> abilities;
    int hp = 0;
    bool tutorial = false;
  };
  static inline std::function<RunState()> runState;

  static constexpr const char* kSavedGameKey = "saved_game";
  // A stored snapshot longer than this is refused.
  static constexpr std::size_t kMaxSavedGameBytes = 64 * 1024;

  static inline int SC = 0;
  static inline int xp = 0;
  static inline int HC = 0;
  static inline int armorBP = 0;
  static inline int weaponBP = 0;
  static inline int techBP = 0;
  static inline int droneBP = 0;
  static inline std::vector<std::string> collectedItems;  // catalog ids picked up
  static inline int stage = 0;
  static inline int chapter = 0;
  static inline bool saving = false;  // the "gameOver" request is outstanding

  static void Reset();
  // The "gameOver" arguments in their fixed order: SC, xp, HC, WB, AB, TB, DB, stage, chapter,
  // collectedItems (the ids joined by ",").
  static nlohmann::ordered_json ToDictionary();
  // Stores the snapshot and saves the settings; nothing without a loaded profile or when stage < 0.
  static void SaveGame(int stage);
  // The stored snapshot; none without a loaded profile, a stored run or a run key. A snapshot that
  // does not parse, is too large or names an ability that does not exist is logged and gives none
  // (it stays stored).
  static std::optional<SavedGame> GetSavedGame();
  // Puts a snapshot's loot back into the counters (not its stage, chapter, abilities, hp, tutorial).
  static void RestoreFromSaved(const SavedGame& saved);
  static void DeleteSavedGame();

 private:
  static std::optional<SavedGame> ParseSavedGame(const std::string& text);
};

FERROVANE_JSON_RECORD(GameProgress::SavedGame, SC, xp, HC, armorBP, weaponBP, techBP, droneBP, collectedItems, stage,
                      chapter, abilities, hp, tutorial)
