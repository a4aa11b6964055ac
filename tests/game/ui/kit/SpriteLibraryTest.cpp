/*
 * These tests write small JSON files, point the static sprite library at them and check the
 * sprites it hands back, mostly by reading texture pixels and captured log lines. The expectations
 * treat loading as lazy: choosing a file reports nothing yet, and the first lookup parses it and
 * logs what is wrong. The last test skips the temporary file and compares the default file with
 * the names gathered from the data assets and a list of screen sprites.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/data/AbilityData.h"
#include "game/data/AssetData.h"
#include "game/data/EnemyData.h"
#include "game/data/SpritesData.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace {

class SpriteLibraryTest : public gameuitest::GameUITest {
 protected:
  void TearDown() override {
    // The chosen file is static state, so without this reset it would carry over into the next
    // test.
    SpriteLibrary::SetFile({});
    GameUITest::TearDown();
  }
  void UseFile(const std::string& json) {
    const auto file = dir / "sprites.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the library is pointed at it.
    std::ofstream(file) << json;
    SpriteLibrary::SetFile(file);
  }
  static engine::Color Corner(const engine::Sprite& sprite) { return sprite.texture()->GetPixel(0, 0); }
};

TEST_F(SpriteLibraryTest, KnownNamesAreTheirFlatColourWithAGlyphAndMadeOnce) {
  UseFile(R"({"ui/icon_sc": {"color": "FF0000", "glyph": "S"}, "ui/plain": {"color": "00FF00"}})");
  engine::LogCapture log;
  const auto sc = SpriteLibrary::Get("ui/icon_sc");
  ASSERT_NE(sc, nullptr);
  // Compares the sprite itself, not its look: a second lookup has to return the one already made.
  EXPECT_EQ(SpriteLibrary::Get("ui/icon_sc"), sc);
  EXPECT_EQ(sc->name(), "ui/icon_sc");
  EXPECT_EQ(sc->texture()->width(), SpriteLibrary::kSize);
  // The corner lies clear of the centred glyph, so it shows the background colour alone.
  EXPECT_EQ(Corner(*sc), (engine::Color{1, 0, 0, 1}));

  // The glyph is drawn in the middle in a colour that reads on red (white); a plain entry is flat.
  int glyphPixels = 0;
  // The background FF0000 has no green, so a pixel with green above 0.5 can only come from the
  // glyph; each such pixel adds 1.
  for (const engine::Color& c : sc->texture()->GetPixels()) glyphPixels += c.g > 0.5f;
  EXPECT_GT(glyphPixels, 40);
  const auto plain = SpriteLibrary::Get("ui/plain");
  // ASSERT ends the test at the first wrong pixel instead of reporting a failure for each one.
  for (const engine::Color& c : plain->texture()->GetPixels()) ASSERT_EQ(c, (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(log.Contains("SpriteLibrary"));
}

TEST_F(SpriteLibraryTest, AnUnknownNameIsAVisibleStandInWithOneWarning) {
  UseFile(R"({"ui/icon_sc": {"color": "FF0000"}})");
  engine::LogCapture log;
  const auto missing = SpriteLibrary::Get("ui/nope");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(Corner(*missing), (engine::Color{1, 0, 1, 1}));
  EXPECT_FALSE(SpriteLibrary::Has("ui/nope"));
  EXPECT_TRUE(log.Contains("unknown sprite 'ui/nope'", engine::LogLevel::Warning));
  // Counted after the first lookup has warned, so an unchanged count shows that the repeat lookup
  // logs nothing.
  const std::size_t lines = log.entries().size();
  EXPECT_EQ(SpriteLibrary::Get("ui/nope"), missing);
  EXPECT_EQ(log.entries().size(), lines);
}

TEST_F(SpriteLibraryTest, ABrokenFileIsLoggedAndEveryNameIsAStandIn) {
  // Three ways to be broken: text that is not JSON, a colour that is a number, and an entry that
  // is a string instead of an object.
  for (const char* json : {"{not json", R"({"ui/a": {"color": 7}})", R"({"ui/a": "red"})"}) {
    SCOPED_TRACE(json);
    UseFile(json);
    // The capture begins after the file is set, so the error it must see is the one raised by the
    // lookup below.
    engine::LogCapture log;
    EXPECT_EQ(Corner(*SpriteLibrary::Get("ui/a")), (engine::Color{1, 0, 1, 1}));
    EXPECT_TRUE(log.Contains("SpriteLibrary: ", engine::LogLevel::Error));
  }
  SpriteLibrary::SetFile(dir / "absent.json");
  engine::LogCapture log;
  // Asking whether a name exists is enough to trigger the read, and a file that is absent gives
  // false plus an error.
  EXPECT_FALSE(SpriteLibrary::Has("ui/icon_sc"));
  EXPECT_TRUE(log.Contains("cannot read the file", engine::LogLevel::Error));
}

// Every sprite the data assets and the screens name is in the shipped file, and every glyph of it
// is in the font, so nothing shows as a stand-in or without its glyph.
TEST_F(SpriteLibraryTest, TheShippedFileNamesEverySpriteInUseWithGlyphsTheFontHas) {
  // A set, because several assets may name the same sprite and each name needs checking once.
  std::set<std::string> used = {"ui/tab_store", "ui/tab_equip", "ui/tab_maps",  "ui/tab_skills", "ui/tab_settings",
                                "ui/button",    "ui/close",     "ui/frame",     "ui/bar_back",   "ui/coin",
                                "ui/lock",      "ui/badge",     "ui/arrow",     "ui/icon_level", "ui/toggle_on",
                                "ui/toggle_off"};
  const auto* sprites = engine::Resources::Load<SpritesData>("SpritesData");
  ASSERT_NE(sprites, nullptr);
  for (const std::string& name : {sprites->itemHex, sprites->blueprintHex, sprites->silverCrate, sprites->goldenCrate,
                                  sprites->scIcon, sprites->hcIcon, sprites->energyIcon, sprites->goldenKeyIcon,
                                  sprites->silverKeyIcon})
    used.insert(name);
  for (const std::string& name : sprites->bluePrintIcons) used.insert(name);
  for (const AbilityData* ability : engine::Resources::LoadAll<AbilityData>("Abilities")) used.insert(ability->icon);
  for (const EnemyData* enemy : engine::Resources::LoadAll<EnemyData>("Enemies")) used.insert(enemy->avatar);
  for (const AssetData* item : engine::Resources::LoadAll<AssetData>("Items"))
    used.insert(item->icon.begin(), item->icon.end());

  // Begins after the assets are loaded, so messages from loading them are not counted as sprite
  // failures.
  engine::LogCapture log;
  for (const std::string& name : used) EXPECT_TRUE(SpriteLibrary::Has(name)) << name;
  // Makes every sprite in the file, used or not, so that problems found only while drawing are
  // logged; any line at all then fails the test.
  for (const auto& [name, entry] : SpriteLibrary::Entries()) SpriteLibrary::Get(name);
  for (const auto& line : log.entries()) ADD_FAILURE() << line.message;
}

}  // namespace
