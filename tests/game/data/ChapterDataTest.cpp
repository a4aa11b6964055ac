/*
 * Checks how a ChapterData moves between its JSON form, which names images, and its live form,
 * which points to them. FromJson looks each name up in a map of images and ToJson writes the names
 * back. The ChapterAssetTest cases take the longer way: they write a chapter file and its PNG
 * images, then load the chapter through Resources. In both ways a name without a usable image
 * fails the chapter as a whole and logs an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/data/ChapterData.h"
#include "game/online/json/WireMapping.h"
#include "tests/game/data/DataTestSupport.h"

using datatest::Image;
using datatest::Images;

namespace {

ChapterDataJson Json(const char* text) { return Ferrovane::Json::Parse<ChapterDataJson>(text); }

// The final boss is treated unlike the other fields: an empty or null name leaves the image
// already set, here "edited". The lists are replaced even when the JSON leaves them out, which is
// why mobs is empty after the second call.
TEST(ChapterDataTest, FromJsonResolvesEveryNameAndKeepsAnEmptyFinalBoss) {
  const StageImageMap textures = Images({"m0a", "m0b", "m1a", "b1", "b2", "fin"});
  ChapterData chapter;
  chapter.finalBoss = Image("edited");
  ASSERT_TRUE(chapter.FromJson(textures, Json(R"({"chapterName": "Dunes", "mobs": [{"options": ["m0a", "m0b"]},
      {"options": ["m1a"]}], "boss": ["b1", "b2"], "finalBoss": ""})")));
  EXPECT_EQ(chapter.chapterName, "Dunes");
  ASSERT_EQ(chapter.mobs.size(), 2u);
  // This compares pointers, so the chapter must refer to the very image in the map and not to an
  // equal one.
  EXPECT_EQ(chapter.mobs[0].options[1], textures.at("m0b"));
  EXPECT_EQ(chapter.mobs[1].options[0], textures.at("m1a"));
  EXPECT_EQ(chapter.boss[1], textures.at("b2"));
  EXPECT_EQ(chapter.finalBoss->name, "edited");

  ASSERT_TRUE(chapter.FromJson(textures, Json(R"({"finalBoss": null})")));
  EXPECT_EQ(chapter.finalBoss->name, "edited");
  EXPECT_TRUE(chapter.mobs.empty());

  ASSERT_TRUE(chapter.FromJson(textures, Json(R"({"finalBoss": "fin"})")));
  EXPECT_EQ(chapter.finalBoss, textures.at("fin"));
}

TEST(ChapterDataTest, AnImageTheTexturesLackLeavesTheChapterAndIsLogged) {
  const StageImageMap textures = Images({"m0a", "b1"});
  ChapterData chapter;
  ASSERT_TRUE(chapter.FromJson(textures, Json(R"({"chapterName": "Old", "boss": ["b1"]})")));
  // In the first two texts a valid name comes before the unknown one. A FromJson that wrote as it
  // read would leave a mob entry or a second boss behind, and the new chapter name in all three.
  for (const char* text : {R"({"chapterName": "New", "mobs": [{"options": ["m0a", "nowhere"]}]})",
                           R"({"chapterName": "New", "boss": ["b1", "nowhere"]})",
                           R"({"chapterName": "New", "finalBoss": "nowhere"})"}) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    EXPECT_FALSE(chapter.FromJson(textures, Json(text)));
    EXPECT_TRUE(log.Contains("\"nowhere\"", engine::LogLevel::Error));
    EXPECT_EQ(chapter.chapterName, "Old");
    ASSERT_EQ(chapter.boss.size(), 1u);
    EXPECT_TRUE(chapter.mobs.empty());
    EXPECT_EQ(chapter.finalBoss, nullptr);
  }
}

TEST(ChapterDataTest, ToJsonGivesNamesAndNoneForAMissingFinalBoss) {
  ChapterData chapter;
  chapter.chapterName = "Dunes";
  chapter.mobs.push_back(Stages{{Image("a"), Image("b")}});
  chapter.boss = {Image("boss")};
  ChapterDataJson json = chapter.ToJson();
  EXPECT_EQ(json.mobs.at(0).options, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(json.boss, std::vector<std::string>{"boss"});
  EXPECT_FALSE(json.finalBoss.has_value());
  // The missing boss reads as null in the JSON, a value FromJson accepts.
  EXPECT_EQ(Ferrovane::Json::ToJson(json)["finalBoss"], nullptr);

  chapter.finalBoss = Image("end");
  EXPECT_EQ(chapter.ToJson().finalBoss, "end");
}

// Adds nothing to ContentFixture; the name only groups the tests that load chapters from files.
class ChapterAssetTest : public datatest::ContentFixture {};

// PNG stores its rows from the top, while GetPixel counts them from the bottom, so the loader has
// to flip them. Different colours at the two ends make a missing flip show.
TEST_F(ChapterAssetTest, TheEditorAssetLoadsItsPngImagesBottomRowFirst) {
  Png("c0_mob_a", 3, 2, engine::Color32(0, 255, 144, 255), engine::Color32(255, 255, 255, 255));
  Png("c0_boss", 2, 2, engine::Color32(0, 0, 0, 255), engine::Color32(0, 0, 255, 255));
  Write("Chapters/c0", R"({"chapterName": "Dunes", "mobs": [{"options": ["c0_mob_a"]}], "boss": ["c0_boss", "c0_boss"]})");
  const ChapterData* chapter = engine::Resources::Load<ChapterData>("Chapters/c0");
  ASSERT_NE(chapter, nullptr);
  const StageImage& mob = *chapter->mobs.at(0).options.at(0);
  EXPECT_EQ(mob.name, "c0_mob_a");
  EXPECT_EQ(mob.width, 3);
  EXPECT_EQ(mob.height, 2);
  EXPECT_EQ(mob.GetPixel(0, 0), engine::Color32(255, 255, 255, 255));  // the picture's bottom row
  EXPECT_EQ(mob.GetPixel(2, 1), engine::Color32(0, 255, 144, 255));    // its top row is the far end
  // The same name listed twice must give one shared image, not two loaded copies.
  EXPECT_EQ(chapter->boss[0], chapter->boss[1]);
  EXPECT_EQ(chapter->finalBoss, nullptr);
}

// The three names fail in different ways: no such file, a file that is no PNG, and a path that
// climbs out of the stages folder. Each must give no chapter at all.
TEST_F(ChapterAssetTest, AMissingOrBrokenImageFailsTheAsset) {
  std::ofstream(dir / "stages" / "broken.png") << "not a png";
  Write("Chapters/missing", R"({"boss": ["nowhere"]})");
  Write("Chapters/broken", R"({"boss": ["broken"]})");
  Write("Chapters/escape", R"({"boss": ["../resources/x"]})");
  for (const char* path : {"Chapters/missing", "Chapters/broken", "Chapters/escape"}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load<ChapterData>(path), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
  }
}

}  // namespace
