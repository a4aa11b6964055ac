/*
 * Follows the loot of a run through GameProgress: into the game-over map, into the "saved_game"
 * preference and back. The state is static, so the tests fill it with FillLoot, clear it with
 * Reset and compare whole exports. Saving needs a loaded profile, a stage that is not negative and
 * the runState callback, which supplies abilities, hit points and the tutorial flag. Reading a
 * saved run needs a loaded profile with a run key, and bad text gives no run but stays stored.
 */
#include "game/data/GameProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/AbilityData.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using nlohmann::ordered_json;

// ordered_json keeps the order of insertion, so comparing this list checks the order of the keys
// as well as their names.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class GameProgressTest : public profile_test::ProfileStateTest {
 protected:
  void SetUp() override {
    ProfileStateTest::SetUp();
    // A saved run may only name abilities found here, which is why "Teleport" is refused further
    // down.
    Assets().abilityData = {NamedAsset<AbilityData>("MultiShot"), NamedAsset<AbilityData>("Heal")};
    // The callback reads the member when it is called, so a test can still change run before it
    // saves.
    GameProgress::runState = [this] { return run; };
  }

  // A loaded profile with a run key, in chapter 2 of 3 reached.
  void LoadProfile() {
    PlayerProfile::SetData(profile_test::ProfileFixture());
    // The highest chapter is raised first because the current chapter is capped by it: with the
    // order swapped, 2 would be cut down to the fixture's lower value.
    PlayerProfile::chapter = 3;
    PlayerProfile::set_currentChapter(2);
  }

  // The four blueprint counts all differ, so mixing up two kinds would show. Stage and chapter are
  // left alone, as tests set them apart.
  void FillLoot() {
    GameProgress::SC = 40;
    GameProgress::xp = 350;
    GameProgress::HC = 3;
    GameProgress::armorBP = 1;
    GameProgress::weaponBP = 2;
    GameProgress::techBP = 3;
    GameProgress::droneBP = 4;
    GameProgress::collectedItems = {"weapon_gatling", "drone_scout"};
  }

  // MultiShot appears twice on purpose: repeated abilities and their order must survive saving.
  GameProgress::RunState run{{"MultiShot", "Heal", "MultiShot"}, 420, false};
};

TEST_F(GameProgressTest, GameOverMapKeepsItsOrderAndValues) {
  GameProgress::Reset();
  GameProgress::SC = 40;
  GameProgress::weaponBP = 1;
  GameProgress::collectedItems.push_back("armor_plate");
  const ordered_json map = GameProgress::ToDictionary();
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"SC", "xp", "HC", "WB", "AB", "TB", "DB", "stage", "chapter",
                                                 "collectedItems"}));
  EXPECT_EQ(map["SC"], 40);
  EXPECT_EQ(map["WB"], 1);
  EXPECT_EQ(map["AB"], 0);
  // The item ids become one text joined by commas, so a single id has no comma and an empty list
  // gives an empty text.
  EXPECT_EQ(map["collectedItems"], "armor_plate");

  FillLoot();
  GameProgress::stage = 12;
  GameProgress::chapter = 1;
  // Comparing the dumped text fixes the key order, the number format and the joined ids at once.
  EXPECT_EQ(GameProgress::ToDictionary().dump(),
            R"({"SC":40,"xp":350,"HC":3,"WB":2,"AB":1,"TB":3,"DB":4,"stage":12,"chapter":1,)"
            R"("collectedItems":"weapon_gatling,drone_scout"})");

  GameProgress::Reset();
  EXPECT_EQ(GameProgress::ToDictionary()["collectedItems"], "");
  EXPECT_EQ(GameProgress::ToDictionary()["stage"], 0);
}

TEST_F(GameProgressTest, SavedRunSurvivesARestartAndRestoresTheLoot) {
  LoadProfile();
  FillLoot();
  GameProgress::SaveGame(14);

  const std::string stored = PlayerPrefs::GetString("saved_game");
  // The saved run has its own key names, armorBP where the game-over map has AB, so the two
  // layouts cannot be read for one another.
  EXPECT_EQ(Keys(ordered_json::parse(stored)),
            (std::vector<std::string>{"SC", "xp", "HC", "armorBP", "weaponBP", "techBP", "droneBP", "collectedItems",
                                      "stage", "chapter", "abilities", "hp", "tutorial"}));
  ReloadPrefs();  // saved at once: the next start finds it on disk
  const auto saved = GameProgress::GetSavedGame();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->stage, 14);
  // The stage is the argument of SaveGame, while the chapter is the profile's current chapter set
  // in LoadProfile.
  EXPECT_EQ(saved->chapter, 2);
  EXPECT_EQ(saved->abilities, run.abilities);
  EXPECT_EQ(saved->hp, 420);
  EXPECT_FALSE(saved->tutorial);

  GameProgress::Reset();
  // A marker that the saved run does not contain: restoring has to leave 99 in place instead of
  // writing the saved 14.
  GameProgress::stage = 99;
  GameProgress::RestoreFromSaved(*saved);
  EXPECT_EQ(GameProgress::ToDictionary().dump(),
            R"({"SC":40,"xp":350,"HC":3,"WB":2,"AB":1,"TB":3,"DB":4,"stage":99,"chapter":0,)"
            R"("collectedItems":"weapon_gatling,drone_scout"})")
      << "the stage flow applies stage and chapter itself";

  GameProgress::DeleteSavedGame();
  // Reading the preferences again from disk shows that the deletion was stored too, not just made
  // in memory.
  ReloadPrefs();
  EXPECT_FALSE(PlayerPrefs::HasKey("saved_game"));
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
}

TEST_F(GameProgressTest, NothingIsSavedWithoutAProfileOrAStage) {
  FillLoot();
  GameProgress::SaveGame(3);
  EXPECT_FALSE(PlayerPrefs::HasKey("saved_game")) << "no profile: an offline run leaves no saved run";

  LoadProfile();
  GameProgress::SaveGame(-1);
  EXPECT_FALSE(PlayerPrefs::HasKey("saved_game"));

  // The profile is loaded and stage 3 is valid, so only the missing callback can stop this save.
  // Unlike a missing profile, it must be logged as an error.
  GameProgress::runState = nullptr;
  LogCapture capture;
  GameProgress::SaveGame(3);
  EXPECT_FALSE(PlayerPrefs::HasKey("saved_game"));
  EXPECT_TRUE(capture.Contains("not saved", LogLevel::Error));
}

TEST_F(GameProgressTest, SavedRunNeedsAProfileWithARunKey) {
  LoadProfile();
  GameProgress::SaveGame(5);
  ASSERT_TRUE(GameProgress::GetSavedGame().has_value());

  // Each step from here takes away one requirement while the stored text stays: first the key is
  // empty, then the whole security record is gone.
  PlayerProfile::gameSecurity->key.clear();
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
  PlayerProfile::gameSecurity.reset();
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
  // Restores the key and the record, so that the loaded flag alone decides the next result.
  LoadProfile();
  PlayerProfile::loaded = false;
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value());
  EXPECT_TRUE(PlayerPrefs::HasKey("saved_game"));
}

// One stored text that cannot be used, with a piece of the error message it must cause. The piece
// names the offending key, value or parser complaint.
struct BadSavedRun {
  const char* what;
  std::string text;
  const char* logged;
};

TEST_F(GameProgressTest, UnusableSavedRunIsNoSavedRun) {
  LoadProfile();
  // 1e400 is well-formed JSON but exceeds a double, so the parser itself refuses it. The last text
  // holds 70 × 1024 = 71680 letters and is refused for its size.
  const std::vector<BadSavedRun> cases = {
      {"not JSON", "{\"SC\": 4", "not valid JSON"},
      {"not an object", "[1, 2]", "expected an object"},
      {"a text for a number", R"({"SC": "many"})", "SC"},
      {"a fraction for a number", R"({"hp": 4.5})", "hp"},
      {"an ability that is no text", R"({"abilities": [3]})", "abilities[0]"},
      {"an unknown ability", R"({"abilities": ["MultiShot", "Teleport"]})", "Teleport"},
      {"a negative stage", R"({"stage": -1})", "stage -1"},
      {"a number beyond a double", R"({"SC": 1e400})", "number overflow"},
      {"too large", R"({"collectedItems": [")" + std::string(70 * 1024, 'x') + R"("]})", "bytes"},
  };
  for (const auto& [what, text, logged] : cases) {
    PlayerPrefs::SetString("saved_game", text);
    // Created anew for each case, so an error logged by an earlier text cannot satisfy this one.
    LogCapture capture;
    EXPECT_FALSE(GameProgress::GetSavedGame().has_value()) << what;
    EXPECT_TRUE(capture.Contains(logged, LogLevel::Error)) << what;
    EXPECT_EQ(PlayerPrefs::GetString("saved_game"), text) << what << ": a read never deletes it";
  }
}

TEST_F(GameProgressTest, SavedRunTakesAbsentKeysAsZeroAndIgnoresUnknownOnes) {
  LoadProfile();
  PlayerPrefs::SetString("saved_game", R"({"SC": 7, "abilities": ["Heal"], "stage": 2, "future": {"x": 1}})");
  const auto saved = GameProgress::GetSavedGame();
  ASSERT_TRUE(saved.has_value());
  // A default SavedGame stands for all the absent keys, so comparing whole objects also catches a
  // field that was filled by mistake.
  GameProgress::SavedGame expected;
  expected.SC = 7;
  expected.abilities = {"Heal"};
  expected.stage = 2;
  EXPECT_EQ(*saved, expected);
}

TEST_F(GameProgressTest, ItemIdsThatAreNotUtf8StillSave) {
  LoadProfile();
  // The byte 0xFF cannot occur in UTF-8, and the JSON library throws on it by default when
  // writing. The save must replace it with U+FFFD, the bytes EF BF BD, so the id comes back
  // changed but the run is not lost.
  GameProgress::collectedItems = {std::string("bad\xff", 4)};
  GameProgress::SaveGame(1);
  const auto saved = GameProgress::GetSavedGame();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->collectedItems, (std::vector<std::string>{"bad\xEF\xBF\xBD"}));
}

}  // namespace
