/*
 * Checks how AssetManager fills itself from resource files and then lays title data over them:
 * enemies, obstacles, abilities, game data, chapters, stage images and items. Each test starts
 * from small files written by the fixture, wakes the manager and feeds it JSON or encoded images.
 * Overrides go onto a copy that replaces the entry, so pointer comparisons tell an untouched entry
 * from a rebuilt one, and the loaded resource keeps its values. Input that can't be used is
 * logged, and the entry it was meant for stays as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/data/AssetManager.h"
#include "game/online/json/WireMapping.h"
#include "game/scenes/AssetTemplates.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/game/stage/StageTestSupport.h"

using datatest::Images;

namespace {

class AssetManagerTest : public datatest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    game::RegisterAssetTemplates();
    // The prefixes fix the folder order, so the tests can rely on index 0 for the soldier, 1 for
    // the drone and 2 for the turret.
    Write("Enemies/a_Soldier", R"({"type": "SoldierRange", "HP": 600, "speed": 2})");
    Write("Enemies/b_Drone", R"({"type": "Drone", "HP": 500})");
    Write("Enemies/c_Turret", R"({"type": "Turret", "HP": 900})");
    Write("DynamicObstacles/Cannon", R"({"damage": 80, "attackFrecuency": 2})");
    Write("DynamicObstacles/Saw", R"({"damage": 120})");
    // File name and abilityName differ on purpose: overrides are matched by the file name, and the
    // order follows it too, whatever the order of writing.
    Write("Abilities/Heal", R"({"abilityName": "Repair", "stats": {"hpRestoreHeal": 0.4}})");
    Write("Abilities/Damage", R"({"abilityName": "Heavy", "stats": {"attackDamage": 0.2, "multiShot": true}})");
    Write("GameData", R"({"bossFrecuency": 13, "XPLevels": [100, 300]})");
    Write("ColorsData", R"({"rarityColors": ["FFFFFF", "00FF00"]})");
    Write("SpritesData", R"({"scIcon": "ui/sc"})");
    Write("Items/laser", R"({"id": "weapon_laser", "name": "Laser", "icon": ["w0", "w1"]})");
    // The chapters below name these two images, and their names differ from the title data's, so a
    // test can tell which source a boss image came from.
    Png("edit0", 1, 1, engine::Color32(1, 1, 1, 255), {});
    Png("edit_final", 1, 1, engine::Color32(2, 2, 2, 255), {});
    for (const char* chapter : {"c0", "c1", "c2"})
      Write(std::string("Chapters/") + chapter,
            std::string(R"({"chapterName": "edited )") + chapter + R"(", "boss": ["edit0"], "finalBoss": "edit_final"})");
    Write("tutorial", R"({"chapterName": "edited tutorial", "boss": ["edit0"]})");
  }

  // The manager reads the resources when it wakes, so the first call has to come after SetUp has
  // written the files.
  static AssetManager& Manager() {
    AssetManager* manager = AssetManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  static Chapters TitleChapters(const char* json) { return Ferrovane::Json::Parse<Chapters>(json); }
};

TEST_F(AssetManagerTest, WakingLoadsCopiesOfTheResourcesInFolderOrder) {
  AssetManager& m = Manager();
  ASSERT_EQ(m.enemyData.size(), 3u);
  EXPECT_EQ(m.enemyData[0]->name(), "a_Soldier");
  EXPECT_EQ(m.enemyData[2]->type, EnemyType::Turret);
  // Same content but another object: an override must not reach the resource that other code may
  // load.
  EXPECT_NE(m.enemyData[0].get(), engine::Resources::Load<EnemyData>("Enemies/a_Soldier"));
  EXPECT_EQ(m.obstacleData.size(), 2u);
  EXPECT_EQ(m.abilityData.size(), 2u);
  EXPECT_EQ(m.gameData->XPLevels, (std::vector<float>{100.f, 300.f}));
  ASSERT_EQ(m.chapters.size(), 3u);
  EXPECT_EQ(m.chapters[2]->chapterName, "edited c2");
  ASSERT_NE(m.tutorial, nullptr);
  EXPECT_EQ(m.tutorial->chapterName, "edited tutorial");
  ASSERT_NE(m.colors, nullptr);
  EXPECT_EQ(m.colors->rarityColors.size(), 2u);
  ASSERT_NE(m.sprites, nullptr);
  EXPECT_EQ(m.sprites->scIcon, "ui/sc");
  EXPECT_EQ(m.items.size(), 1u);
}

TEST_F(AssetManagerTest, AnEnemyOverrideReplacesOnlyThatEntryAndKeepsItsName) {
  AssetManager& m = Manager();
  const auto soldier = m.enemyData[0];
  const auto turret = m.enemyData[2];
  // The key is the asset's name and the JSON holds only the changed fields. HP becomes 650, while
  // type stays Drone from the file.
  m.LoadEnemyData({{"b_Drone", R"({"HP": 650})"}});
  EXPECT_EQ(m.enemyData[0], soldier);
  EXPECT_EQ(m.enemyData[2], turret);
  EXPECT_EQ(m.enemyData[1]->HP, 650);
  EXPECT_EQ(m.enemyData[1]->type, EnemyType::Drone);
  EXPECT_EQ(m.enemyData[1]->name(), "b_Drone");
  EXPECT_EQ(engine::Resources::Load<EnemyData>("Enemies/b_Drone")->HP, 500);

  // A restart parses the title data again over the arrays as they stand.
  const auto first = m.enemyData[1];
  // The second override builds on the first result and not on the file, so HP stays 650 and
  // doesn't fall back to 500.
  m.LoadEnemyData({{"b_Drone", R"({"speed": 3})"}});
  EXPECT_NE(m.enemyData[1], first);
  EXPECT_EQ(m.enemyData[1]->HP, 650);
  EXPECT_FLOAT_EQ(m.enemyData[1]->speed, 3.f);
  EXPECT_FLOAT_EQ(first->speed, 2.f);  // whoever took the older copy keeps it unchanged
}

TEST_F(AssetManagerTest, ABadOverrideIsLoggedAndKeepsTheEntry) {
  AssetManager& m = Manager();
  const auto soldier = m.enemyData[0];
  const auto drone = m.enemyData[1];
  engine::LogCapture log;
  // Four entries with one good among them: a wrong type, broken JSON, a valid change and a name
  // without an asset. The turret still gets its 1000, so a bad entry doesn't stop the others.
  m.LoadEnemyData({{"a_Soldier", R"({"HP": "lots"})"}, {"b_Drone", "{not json"}, {"c_Turret", R"({"HP": 1000})"},
                   {"Ghost", R"({"HP": 1})"}});
  EXPECT_EQ(m.enemyData[0], soldier);
  EXPECT_EQ(m.enemyData[1], drone);
  EXPECT_EQ(m.enemyData[0]->HP, 600);
  EXPECT_EQ(m.enemyData[2]->HP, 1000);
  EXPECT_TRUE(log.Contains("\"a_Soldier\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"b_Drone\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"Ghost\" names no asset", engine::LogLevel::Warning));
}

TEST_F(AssetManagerTest, ObstacleAndAbilityOverridesWorkTheSameWay) {
  AssetManager& m = Manager();
  const auto cannon = m.obstacleData[0];
  m.LoadObstacleData({{"Saw", R"({"speed": 5})"}});
  EXPECT_EQ(m.obstacleData[0], cannon);
  EXPECT_FLOAT_EQ(m.obstacleData[1]->speed, 5.f);
  EXPECT_EQ(m.obstacleData[1]->damage, 120);

  // The merge goes into nested objects: attackDamage changes inside stats, while multiShot beside
  // it keeps the file's true.
  m.LoadAbilityData({{"Damage", R"({"stats": {"attackDamage": 0.3}})"}});
  const AbilityData& damage = *m.abilityData[0];  // "Damage" sorts before "Heal"
  EXPECT_EQ(damage.name(), "Damage");
  EXPECT_FLOAT_EQ(damage.stats.attackDamage, 0.3f);
  EXPECT_TRUE(damage.stats.multiShot);
}

TEST_F(AssetManagerTest, LoadGameDataOverwritesACopy) {
  AssetManager& m = Manager();
  const auto before = m.gameData;
  // The list of XP levels is absent from the JSON and therefore kept. The older copy still reads
  // 5, so code that holds it sees no change.
  m.LoadGameData(R"({"healFrecuency": 3})");
  EXPECT_NE(m.gameData, before);
  EXPECT_EQ(m.gameData->healFrecuency, 3);
  EXPECT_EQ(m.gameData->XPLevels, (std::vector<float>{100.f, 300.f}));
  EXPECT_EQ(before->healFrecuency, 5);

  engine::LogCapture log;
  // Comparing pointers shows that the failed load put no new object in place, not even one with
  // equal values.
  const auto good = m.gameData;
  m.LoadGameData(R"({"healFrecuency": "often"})");
  EXPECT_EQ(m.gameData, good);
  EXPECT_TRUE(log.Contains("healFrecuency", engine::LogLevel::Error));
}

TEST_F(AssetManagerTest, TwoJsonChaptersOverThreeAssetsRebuildTheFirstTwo) {
  AssetManager& m = Manager();
  // Chapters name their images, and the names are looked up here during GenerateChapters, so the
  // images have to be in place before that call.
  m.stageTextures = Images({"m0", "m1", "b0", "fin", "t0", "t1"});
  const auto editedThird = m.chapters[2];
  m.LoadChapters(TitleChapters(R"({"chapters": [
      {"chapterName": "one", "mobs": [{"options": ["m0", "m1"]}], "boss": ["b0"], "finalBoss": "fin"},
      {"chapterName": "two", "mobs": [{"options": ["m1"]}], "boss": ["b0"], "finalBoss": ""}],
      "tutorial": {"chapterName": "learn", "boss": ["t0", "t1"]}})"));
  m.GenerateChapters();

  EXPECT_EQ(m.chapters[0]->chapterName, "one");
  EXPECT_EQ(m.chapters[0]->finalBoss, m.stageTextures.at("fin"));
  EXPECT_EQ(m.chapters[1]->chapterName, "two");
  EXPECT_EQ(m.chapters[1]->finalBoss->name, "edit_final");  // an empty final boss keeps the editor's
  EXPECT_EQ(m.chapters[1]->mobs.at(0).options.at(0), m.stageTextures.at("m1"));
  // Two chapters in the data for three assets: the third is left as the very same object, neither
  // rebuilt nor removed.
  EXPECT_EQ(m.chapters[2], editedThird);
  EXPECT_EQ(m.tutorial->chapterName, "learn");
  EXPECT_EQ(m.tutorial->boss.size(), 2u);
  // The asset's name stays c0 although the chapter's title is now "one"; the two are separate.
  EXPECT_EQ(m.chapters[0]->name(), "c0");
  EXPECT_EQ(engine::Resources::Load<ChapterData>("Chapters/c0")->chapterName, "edited c0");
}

TEST_F(AssetManagerTest, ChaptersThatCannotBeBuiltAreLoggedAndLeftAsTheyWere) {
  struct Case {
    const char* what;
    const char* chapters;  // null: no "chapters" entry
    const char* error;
  };
  // The third row has a valid first chapter and a bad second one, and the fourth a valid chapter
  // with a bad tutorial. In both, nothing is replaced, so the build is all or nothing.
  const Case cases[] = {
      {"no chapters entry", nullptr, "no \"chapters\" entry"},
      {"more chapters than assets",
       R"({"chapters": [{"boss": ["b0"]}, {"boss": ["b0"]}, {"boss": ["b0"]}, {"boss": ["b0"]}]})", "4 chapters for 3"},
      {"an image that stages lack", R"({"chapters": [{"boss": ["b0"]}, {"boss": ["lost"]}]})", "\"lost\""},
      {"a tutorial image that stages lack", R"({"chapters": [{"boss": ["b0"]}], "tutorial": {"boss": ["lost"]}})",
       "\"lost\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetManager& m = Manager();
    m.stageTextures = Images({"b0"});
    // The same manager serves every row, so data parsed earlier must be cleared, or a row without
    // chapters would build from it.
    m.chaptersJson.reset();
    if (c.chapters) m.LoadChapters(TitleChapters(c.chapters));
    // This copies the list of pointers, so the comparison after the build checks that each entry
    // is still the same object.
    const auto chapters = m.chapters;
    const auto tutorial = m.tutorial;
    engine::LogCapture log;
    m.GenerateChapters();
    EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error));
    EXPECT_EQ(m.chapters, chapters);
    EXPECT_EQ(m.tutorial, tutorial);
  }
}

TEST_F(AssetManagerTest, StageImagesThatDoNotDecodeAreLoggedAndLeftOut) {
  AssetManager& m = Manager();
  m.stageTextures = Images({"old"});
  engine::LogCapture log;
  m.LoadStageTextures({{"c0_mob_a", "not an image"}});
  // The earlier "old" image is gone as well: a load replaces the whole set and doesn't add to it,
  // even when no new image is usable.
  EXPECT_TRUE(m.stageTextures.empty());
  EXPECT_TRUE(log.Contains("\"c0_mob_a\" can't be decoded", engine::LogLevel::Error));
}

// Stage images from title data are checked as they load: the builder and the run flow rely on one
// exit at the top centre and on colours that something places.
TEST_F(AssetManagerTest, StageImagesThatBreakTheStageRulesAreRefusedAtLoad) {
  // 3 x 2 tiles, bottom row first: ground, then ground / the top row's middle pixel.
  auto text = [](std::array<std::uint8_t, 3> topMiddle, std::array<std::uint8_t, 3> topRight) {
    // Two size bytes and then three bytes per pixel, 2 + 6 x 3 = 20 in all. The last three pixels
    // form the top row, whose middle one is where the exit belongs.
    stagetest::Bytes raw{3, 2};
    for (int i = 0; i < 3; ++i) raw.insert(raw.end(), {255, 255, 255});
    raw.insert(raw.end(), {255, 255, 255});
    raw.insert(raw.end(), topMiddle.begin(), topMiddle.end());
    raw.insert(raw.end(), topRight.begin(), topRight.end());
    return stagetest::Text(raw);
  };
  const std::array<std::uint8_t, 3> exit{0, 255, 144}, ground{255, 255, 255}, odd{1, 2, 3};
  AssetManager& m = Manager();
  engine::LogCapture log;
  // One good image and three that each break one rule: two exits, no exit, and a colour without a
  // meaning. The good one loads regardless of the rest.
  m.LoadStageTextures({{"good", text(exit, ground)},
                       {"twoExits", text(exit, exit)},
                       {"noExit", text(ground, ground)},
                       {"oddColour", text(exit, odd)}});
  ASSERT_EQ(m.stageTextures.size(), 1u);
  EXPECT_TRUE(m.stageTextures.contains("good"));
  for (const char* name : {"twoExits", "noExit", "oddColour"})
    EXPECT_TRUE(log.Contains(std::string("the stage image \"") + name + "\" is refused", engine::LogLevel::Error)) << name;
  EXPECT_TRUE(log.Contains("stage image \"twoExits\": has 2 exit tiles; it needs exactly one"));
  // The position counts from 1 with the bottom row first, so (3,2) is the right tile of the top
  // row.
  EXPECT_TRUE(log.Contains("stage image \"oddColour\": the colour RGBA(1, 2, 3, 255) at (3,2) places nothing"));
}

TEST_F(AssetManagerTest, ItemAssetsByIdOrANewEmptyOne) {
  AssetManager& m = Manager();
  const auto laser = m.GetItemAsset("weapon_laser");
  EXPECT_EQ(laser->itemName, "Laser");
  EXPECT_EQ(laser->icon, (std::vector<std::string>{"w0", "w1"}));
  const auto unknown = m.GetItemAsset("nothing");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->icon.empty());
  EXPECT_TRUE(unknown->itemName.empty());
  // An unknown id gives a new empty object on each call, never null, so callers can read its
  // fields without a check.
  EXPECT_NE(m.GetItemAsset("nothing"), unknown);
}

}  // namespace

// Values the enemies divide by or draw ranges from, and the colour that keys a kind's pool, are
// checked before an entry is applied.
TEST_F(AssetManagerTest, AnEnemyEntryWithAnUnusableValueIsRejectedWhole) {
  AssetManager& m = Manager();
  // Gives the soldier a known colour first, so that the drone in the first row below can clash
  // with it.
  m.LoadEnemyData({{"a_Soldier", R"({"spawnColor": {"r": 1, "g": 2, "b": 3, "a": 255}})"}});
  ASSERT_EQ(m.enemyData[0]->spawnColor, (engine::Color32{1, 2, 3, 255}));
  // The first row also carries a valid HP of 7, and the drone must still have 500 afterwards: one
  // bad field rejects the whole entry. White and blue are refused because stage images already use
  // them as legend colours. In the three range rows one bound is enough to fail, such as an idle
  // time from 0 to 2.
  const struct {
    const char* json;
    const char* problem;
  } cases[] = {
      {R"({"spawnColor": {"r": 1, "g": 2, "b": 3, "a": 255}, "HP": 7})", "that of a_Soldier"},
      {R"({"spawnColor": {"r": 255, "g": 255, "b": 255, "a": 255}})", "legend colour"},
      {R"({"spawnColor": {"r": 0, "g": 0, "b": 255, "a": 255}})", "legend colour"},
      {R"({"firerate": 0})", "firerate"},
      {R"({"sndFirerate": -1})", "sndFirerate"},
      {R"({"HP": 0})", "HP"},
      {R"({"HP": -5})", "HP"},
      {R"({"idleDurationTime": {"x": 0, "y": 2}})", "idleDurationTime"},
      {R"({"attackDurationRange": {"x": 1, "y": -1}})", "attackDurationRange"},
      {R"({"runDurationTime": {"x": -1, "y": 1}})", "runDurationTime"},
      {R"({"hpPerLevel": []})", "hpPerLevel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Earlier rows must have left the drone alone, so this is still the entry loaded from the
    // file.
    const auto drone = m.enemyData[1];
    engine::LogCapture log;
    m.LoadEnemyData({{"b_Drone", c.json}});
    EXPECT_EQ(m.enemyData[1], drone);
    EXPECT_EQ(m.enemyData[1]->HP, 500);
    EXPECT_TRUE(log.Contains(c.problem, engine::LogLevel::Error));
  }
  // Good values and an unchanged zero range (a kind that never idles) still apply.
  m.LoadEnemyData({{"b_Drone", R"({"HP": 650, "firerate": 2, "spawnColor": {"r": 9, "g": 9, "b": 9, "a": 255}})"}});
  // The same fields with usable values pass: a positive fire rate, and a colour that no other kind
  // or legend entry has.
  EXPECT_EQ(m.enemyData[1]->HP, 650);
  EXPECT_EQ(m.enemyData[1]->spawnColor, (engine::Color32{9, 9, 9, 255}));
}
