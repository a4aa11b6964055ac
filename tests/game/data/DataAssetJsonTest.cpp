/*
 * Checks how the data assets read and write JSON: FromJsonText changes an object in place, ToJson
 * exports it, and the tests compare exports or fields before and after. Reading is a merge, so
 * fields the text does not name keep their values, even inside nested objects. References such as
 * prefab, avatar and icon can be read but are not exported, so they must be checked on the object.
 * The last tests cover single colours, hit points by level and copying.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/data/AbilityData.h"
#include "game/data/DataJson.h"
#include "game/data/EnemyData.h"
#include "game/data/GameData.h"
#include "game/data/ObstacleData.h"

using nlohmann::json;

namespace {

// The keys whose values differ between two JSON objects.
std::vector<std::string> ChangedKeys(const json& before, const json& after) {
  // Only the keys of the second object are walked, so a key that vanished is not reported.
  // nlohmann::json keeps its keys sorted by byte value, so the expected lists must be too, with
  // capitals first: "HP" comes before "bulletType".
  std::vector<std::string> keys;
  for (const auto& [key, value] : after.items())
    if (!before.contains(key) || before[key] != value) keys.push_back(key);
  return keys;
}

TEST(DataAssetJsonTest, EnemyDataOverwritesOnlyTheNamedFields) {
  EnemyData data;
  data.set_name("Walker");
  const json before = json::parse(data.ToJson());
  // Covers the accepted forms of an enum: a name, a number, and a list of names for flags. The
  // range names only y, so its x has to stay as it was.
  data.FromJsonText(R"({"HP": 250, "type": "Drone", "movementType": 1, "difficulty": ["Easy", "Hard"],
                        "spawnColor": {"r": 10, "g": 20, "b": 30, "a": 255}, "idleDurationTime": {"y": 3},
                        "bulletType": "Missile", "sndBulletType": 7, "prefab": "_Walker"})");
  const json after = json::parse(data.ToJson());
  // The text sets prefab too, but it is absent from this list because the export leaves it out;
  // the field is checked directly below.
  EXPECT_EQ(ChangedKeys(before, after),
            (std::vector<std::string>{"HP", "bulletType", "difficulty", "idleDurationTime", "movementType",
                                      "sndBulletType", "spawnColor", "type"}));
  EXPECT_EQ(data.type, EnemyType::Drone);
  EXPECT_EQ(data.movementType, EnemyData::MovementType::Air);
  EXPECT_EQ(data.difficulty, EnemyDifficulty::Easy | EnemyDifficulty::Hard);
  EXPECT_EQ(data.spawnColor, engine::Color32(10, 20, 30, 255));
  EXPECT_FLOAT_EQ(data.idleDurationTime.x, 0.f);
  EXPECT_FLOAT_EQ(data.idleDurationTime.y, 3.f);
  EXPECT_EQ(data.sndBulletType, BulletType::Fireblast);
  EXPECT_EQ(data.prefab, "_Walker");
  EXPECT_EQ(data.name(), "Walker");
}

TEST(DataAssetJsonTest, ExportsLeaveOutReferencesAndReadBack) {
  EnemyData enemy;
  enemy.FromJsonText(R"({"HP": 90, "prefab": "_Walker", "avatar": "walker", "hpPerLevel": [1, 2]})");
  const json enemyJson = json::parse(enemy.ToJson());
  EXPECT_FALSE(enemyJson.contains("prefab"));
  EXPECT_FALSE(enemyJson.contains("avatar"));
  // The copy never receives prefab or avatar, yet both exports must be the same text, which shows
  // that what is exported is enough to rebuild the exported part.
  EnemyData enemyCopy;
  enemyCopy.FromJsonText(enemy.ToJson());
  EXPECT_EQ(enemyCopy.ToJson(), enemy.ToJson());

  ObstacleData obstacle;
  obstacle.FromJsonText(R"({"prefab": "_Saw", "speed": 4, "spawnObstacle": true})");
  const json obstacleJson = json::parse(obstacle.ToJson());
  EXPECT_FALSE(obstacleJson.contains("prefab"));
  EXPECT_EQ(obstacleJson["speed"], 4.0);
  // The text does not name prewarm, so this is the class default, and it shows that unchanged
  // fields are exported too.
  EXPECT_EQ(obstacleJson["prewarm"], 10);

  AbilityData ability;
  ability.FromJsonText(R"({"icon": "abilities/heal", "weight": 40, "stats": {"hpRestoreHeal": 0.4}})");
  const json abilityJson = json::parse(ability.ToJson());
  EXPECT_FALSE(abilityJson.contains("icon"));
  // Read back as a float before comparing, since the JSON number is held as a double and 0.4
  // differs between the two types.
  EXPECT_FLOAT_EQ(abilityJson["stats"]["hpRestoreHeal"].get<float>(), 0.4f);
  AbilityData abilityCopy;
  abilityCopy.FromJsonText(ability.ToJson());
  EXPECT_EQ(abilityCopy.stats, ability.stats);
  EXPECT_FLOAT_EQ(abilityCopy.weight, 40.f);
}

TEST(DataAssetJsonTest, AbilityStatsAreOverwrittenFieldByField) {
  AbilityData ability;
  ability.stats.attackDamage = 0.2f;
  ability.stats.multiShot = true;
  // The nested object names only speed, so the two stats set above must survive. Replacing stats
  // as a whole would reset them.
  ability.FromJsonText(R"({"stats": {"speed": 0.5}, "showInHealStage": true})");
  EXPECT_FLOAT_EQ(ability.stats.attackDamage, 0.2f);
  EXPECT_TRUE(ability.stats.multiShot);
  EXPECT_FLOAT_EQ(ability.stats.speed, 0.5f);
  EXPECT_TRUE(ability.showInHealStage);
  EXPECT_FLOAT_EQ(ability.weight, 100.f);
}

TEST(DataAssetJsonTest, GameDataFromJsonTouchesOnlyTheNamedFields) {
  GameData data;
  const json before = json::parse(data.ToJson());
  // An unknown key is skipped without an error. A list is not merged like an object: XPLevels ends
  // up with just the two given entries.
  data.FromJsonText(R"({"bossFrecuency": 7, "XPLevels": [100, 250], "pushBackLerpType": "SmoothStep",
                        "unknownKey": 1})");
  const json after = json::parse(data.ToJson());
  EXPECT_EQ(ChangedKeys(before, after), (std::vector<std::string>{"XPLevels", "bossFrecuency", "pushBackLerpType"}));
  EXPECT_EQ(data.bossFrecuency, 7);
  EXPECT_EQ(data.XPLevels, (std::vector<float>{100.f, 250.f}));
  EXPECT_EQ(data.pushBackLerpType, LerpType::SmoothStep);
  EXPECT_EQ(data.healFrecuency, 5);
  EXPECT_FLOAT_EQ(data.playerSpeed, 4.1f);
}

TEST(DataAssetJsonTest, BadValuesThrowNamingTheirKey) {
  struct Case {
    const char* json;
    const char* key;
  };
  // The numbers sit outside their field's type: 3000000000 is above the int limit of 2147483647,
  // 1e300 is above any float, and 300 does not fit a colour channel. The last two texts fail
  // before any field is reached, so their messages can name only the JSON.
  const Case cases[] = {
      {R"({"HP": 1.5})", "HP"},
      {R"({"HP": "many"})", "HP"},
      {R"({"HP": 3000000000})", "HP"},
      {R"({"speed": "fast"})", "speed"},
      {R"({"speed": 1e300})", "speed"},
      {R"({"type": "Dragon"})", "type"},
      {R"({"type": 7})", "type"},
      {R"({"difficulty": 16})", "difficulty"},
      {R"({"spawnColor": {"r": 300}})", "spawnColor"},
      {R"({"spawnColor": "12345"})", "spawnColor"},
      {R"({"hpPerLevel": [1, "x"]})", "hpPerLevel"},
      {R"({"idleDurationTime": [1, 2]})", "idleDurationTime"},
      {R"({"bossName": 5})", "bossName"},
      {R"([1, 2])", "JSON object"},
      {R"({"HP": )", "JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh object for each case, so nothing read before an error carries over to the next.
    EnemyData data;
    try {
      data.FromJsonText(c.json);
      // Reached only when nothing was thrown. An exception of another type passes the catch below
      // and fails the test through gtest.
      ADD_FAILURE() << "no error";
    } catch (const DataJsonError& error) {
      EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
    }
  }
}

TEST(DataAssetJsonTest, ColoursReadAsObjectsOrHexTexts) {
  engine::Color32 colour{1, 2, 3, 4};
  // Each pair of digits is one channel: FF is 255, 80 is 128, 00 is 0. Six digits give no alpha,
  // so it becomes 255 and the earlier 4 is lost.
  DataJson::Read(json::parse(R"({"c": "FF8000"})"), "c", colour);
  EXPECT_EQ(colour, engine::Color32(255, 128, 0, 255));
  // The object form changes only the channels it names: green goes from 128 to 7 and the rest stay
  // from the step before.
  DataJson::Read(json::parse(R"({"c": {"g": 7}})"), "c", colour);
  EXPECT_EQ(colour, engine::Color32(255, 7, 0, 255));
  // A null value counts as absent, so the colour keeps its value and nothing is thrown.
  DataJson::Read(json::parse(R"({"c": null})"), "c", colour);
  EXPECT_EQ(colour, engine::Color32(255, 7, 0, 255));
}

TEST(DataAssetJsonTest, HitPointsByLevelRoundHalvesToEven) {
  struct Case {
    int hp;
    std::vector<float> factors;
    int level;
    int expected;
  };
  // Halves go to the even neighbour: 5 × 0.5 = 2.5 gives 2, while 7 × 0.5 = 3.5 gives 4. A level
  // outside the list takes the nearest end, so level 9 uses 1.5 and level -1 uses the first
  // factor, 2. With no factors the base HP is returned.
  const Case cases[] = {
      {100, {1.f, 1.25f, 1.5f}, 0, 100}, {100, {1.f, 1.25f, 1.5f}, 1, 125}, {100, {1.f, 1.25f, 1.5f}, 2, 150},
      {100, {1.f, 1.25f, 1.5f}, 9, 150}, {5, {0.5f}, 0, 2},                  {7, {0.5f}, 0, 4},
      {80, {}, 3, 80},                   {100, {2.f, 3.f}, -1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " at level " << c.level);
    EnemyData data;
    data.HP = c.hp;
    data.hpPerLevel = c.factors;
    EXPECT_EQ(data.GetHp(c.level), c.expected);
  }
  EXPECT_EQ(EnemyData().GetHp(5), 0);
  EXPECT_EQ(EnemyData().hpPerLevel, std::vector<float>(8, 1.f));
}

TEST(DataAssetJsonTest, ACopyIsANewObjectWithTheSameName) {
  ObstacleData original;
  original.set_name("Saw");
  original.damage = 42;
  ObstacleData copy(original);
  EXPECT_EQ(copy.name(), "Saw");
  EXPECT_EQ(copy.damage, 42);
  // The name and values are copied but the instance id is not, so the engine can tell the two
  // objects apart.
  EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
}

}  // namespace
