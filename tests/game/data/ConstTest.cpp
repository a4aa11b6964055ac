/*
 * Pins the constants that other code and content rely on: layer masks, the damage shader,
 * equipment slots, store links and the security salt. Most checks compare fixed values and need no
 * setup. The salt is different, since LoadSecuritySalt replaces a value held by Const, so
 * SecuritySaltTest loads the content's own settings again after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Shader.h"
#include "game/data/Const.h"

namespace {

// Two checks are needed for each row. The shift ties the mask to its layer, for example 1 << 9 =
// 512, and the written value catches a layer and its mask being moved together.
TEST(ConstTest, EveryMaskIsItsLayerBitWithTheDocumentedValue) {
  struct Layer {
    int layer;
    int mask;
    int value;
  };
  const Layer layers[] = {
      {Const::LAYER_DEFAULT, Const::MASK_DEFAULT, 1},
      {Const::LAYER_SOLDIER, Const::MASK_SOLDIER, 512},
      {Const::LAYER_PLAYER, Const::MASK_PLAYER, 1024},
      {Const::LAYER_DESTRUCTIBLE, Const::MASK_DESTRUCTIBLE, 2048},
      {Const::LAYER_GRENADE, Const::MASK_GRENADE, 4096},
      {Const::LAYER_FLOOR, Const::MASK_FLOOR, 65536},
      {Const::LAYER_HELPERS, Const::MASK_HELPERS, 131072},
      {Const::LAYER_OBSTACLE, Const::MASK_OBSTACLE, 262144},
      {Const::LAYER_TEMPCAST, Const::MASK_TEMPCAST, 524288},
      {Const::LAYER_STAGEEXIT, Const::MASK_STAGEEXIT, 1048576},
      {Const::LAYER_TURRET, Const::MASK_TURRET, 2097152},
      {Const::LAYER_BULLET, Const::MASK_BULLET, 4194304},
      {Const::LAYER_BULLET_PLAYER, Const::MASK_BULLET_PLAYER, 8388608},
      {Const::LAYER_OBSTACLE_WATER, Const::MASK_OBSTACLE_WATER, 16777216},
      {Const::LAYER_XP_DROP, Const::MASK_XP_DROP, 33554432},
      {Const::LAYER_OBSTACLE_SPIKES, Const::MASK_OBSTACLE_SPIKES, 67108864},
      {Const::LAYER_MINE, Const::MASK_MINE, 134217728},
      {Const::LAYER_MELEE, Const::MASK_MELEE, 268435456},
  };
  for (const Layer& l : layers) {
    SCOPED_TRACE(l.layer);
    EXPECT_EQ(l.mask, 1 << l.layer);
    EXPECT_EQ(l.mask, l.value);
  }
}

TEST(ConstTest, EnemyMaskHoldsTheEnemyLayersAndNotThePlayer) {
  // The sum of five masks: default 1, soldier 512, destructible 2048, turret 2097152 and melee
  // 268435456.
  EXPECT_EQ(Const::MASK_ENEMIES, 270535169);
  EXPECT_EQ(Const::MASK_ENEMIES & Const::MASK_PLAYER, 0);
  EXPECT_NE(Const::MASK_ENEMIES & Const::MASK_SOLDIER, 0);
  EXPECT_NE(Const::MASK_ENEMIES & Const::MASK_MELEE, 0);
  EXPECT_EQ(Const::MASK_ENEMIES & Const::MASK_OBSTACLE, 0);
}

// The enemies' hit flash asks for this shader; a name the engine lacks would log an error per
// enemy and draw the error colour.
TEST(ConstTest, TheDamageFlashShaderIsOneTheEngineRegisters) {
  engine::LogCapture log;
  engine::Shader* shader = Const::damageShader();
  ASSERT_NE(shader, nullptr);
  // A non-null pointer is not enough, because the error shader is a real shader too.
  EXPECT_NE(shader, engine::Shader::ErrorShader());
  EXPECT_EQ(shader->blendMode(), engine::BlendMode::Additive);
  EXPECT_TRUE(shader->bendsWorld());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(ConstTest, SlotsAndLinks) {
  const std::array<EquipType, 6> slots = {EquipType::Weapon, EquipType::Armor, EquipType::Tech,
                                          EquipType::Tech,   EquipType::Drone, EquipType::Drone};
  EXPECT_EQ(Const::equipmentSlotType, slots);
  EXPECT_EQ(Const::PLAYER_MAX_HP(), Const::PLAYER_BASE_HP);
  // The link is built from the id, so the two cannot drift apart. The id must not be empty, or the
  // link would name no app.
  EXPECT_EQ(Const::RateLinkAndroid(), "market://details?id=" + Const::Google_ID());
  EXPECT_FALSE(Const::Google_ID().empty());
  EXPECT_NE(Const::RateLinkiOS().find(Const::Apple_ID), std::string::npos);
}

class SecuritySaltTest : public testing::Test {
 protected:
  void TearDown() override { Const::LoadSecuritySalt(Const::SecuritySettingsFile()); }

  // Writes a settings file into the test folder. The unnamed stream closes at the end of its
  // statement, so the text is on disk before the path is handed to the loader.
  std::filesystem::path File(const std::string& name, const std::string& text) const {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(SecuritySaltTest, TheContentHoldsATwentyCharacterSalt) {
  engine::LogCapture log;
  ASSERT_TRUE(Const::LoadSecuritySalt(Const::SecuritySettingsFile()));
  // Stricter than counting errors: a good load must log nothing at any level.
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(Const::securitySalt().size(), Const::kSecuritySaltLength);
}

TEST_F(SecuritySaltTest, AGoodFileGivesItsSalt) {
  ASSERT_TRUE(Const::LoadSecuritySalt(File("salt-good.json", R"({"securitySalt": "abcdefghij0123456789"})")));
  EXPECT_EQ(Const::securitySalt(), "abcdefghij0123456789");
}

// Each text misses the rule in one way. The short and long salts have 19 and 21 characters, the
// one with a space has the right 20, and the number has 20 digits but is not a string. A failed
// load must leave the salt empty instead of a partial or earlier one.
TEST_F(SecuritySaltTest, BadSettingsGiveAnEmptySaltAndAnErrorThatNeverShowsTheValue) {
  struct Case {
    const char* file;
    const char* text;  // null: no file
  };
  const Case cases[] = {
      {"salt-missing.json", nullptr},
      {"salt-notjson.json", "abcdefghij0123456789"},
      {"salt-number.json", R"({"securitySalt": 12345678901234567890})"},
      {"salt-short.json", R"({"securitySalt": "abcdefghij012345678"})"},
      {"salt-long.json", R"({"securitySalt": "abcdefghij0123456789X"})"},
      {"salt-space.json", R"({"securitySalt": "abcdefghij 123456789"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = std::filesystem::path(testing::TempDir()) / c.file;
    // The test folder can still hold files from an earlier run, so the missing file is removed
    // explicitly.
    if (c.text) File(c.file, c.text); else std::filesystem::remove(path);
    engine::LogCapture log;
    EXPECT_FALSE(Const::LoadSecuritySalt(path));
    EXPECT_TRUE(Const::securitySalt().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Most of the bad texts begin their value with these letters, so an error message that quoted
    // it would be caught here.
    EXPECT_FALSE(log.Contains("abcdefghij"));
  }
}

}  // namespace
