/*
 * Checks which image a chapter run shows at each stage, and that the random picks follow the run's
 * seed. The fixture seeds PlayerProfile::gameSecurity, Make builds a StageTextures from a Layout,
 * and Names asks it for a range of stages and returns readable names. Image names carry their
 * role, so Kind can reduce them to the sort of stage expected. The generator and the image pools
 * are shared state that changes with the draws, so the order in which stages are asked for
 * matters, and a test that compares runs must seed again before each Make.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/PlayerProfile.h"
#include "game/scenes/AssetTemplates.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTester.h"
#include "game/stage/StageTextures.h"

using engine::LogLevel;

namespace {

using Image = std::shared_ptr<const StageImage>;

// The picture is a single white pixel because these tests tell images apart by name alone.
Image Named(const std::string& name) {
  return std::make_shared<const StageImage>(StageImage{name, 1, 1, {engine::Color32(255, 255, 255, 255)}});
}

// A chapter whose image names tell their role: "mob<level>_<option>", "boss<i>", "final".
struct Layout {
  // One entry per mob level, holding its number of images. With ten stages to a level, these five
  // levels make a run of 50 stages.
  std::vector<int> options = {2, 3, 2, 4, 2};
  int bosses = 3;
  bool finalBoss = true;
  int heals = 2;
  bool initial = true;
  int tutorial = 4;
  int healFrecuency = 5;
  int bossFrecuency = 13;
  int stageLevelFrecuency = 10;
};

// Resets the engine and the static state around each test, since the tutorial flag and the seeded
// generator would otherwise carry over into the next one. Tests run outside the tutorial unless
// they switch it on.
class StageTexturesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    game::RegisterAssetTemplates();
    StageManager::isTutorial = false;
    Seed(20240611);
  }
  void TearDown() override {
    engine::Engine::Reset();
    PlayerProfile::gameSecurity.reset();
    StageManager::isTutorial = true;
  }

  // Replaces the whole security record, generator included, so the sequence of draws starts afresh
  // even when the seed is the same as before.
  static void Seed(std::int64_t seed) {
    Ferrovane::Json::GameSecurity security;
    security.randomSeed = seed;
    PlayerProfile::gameSecurity.emplace(security);
  }

  // A component with the layout's data, its pools generated for a run.
  static StageTextures* Make(const Layout& layout) {
    StageTextures* textures = nullptr;
    {
      engine::LogCapture quiet;  // the content's own chapters are replaced below
      textures = engine::GameObject::Create("Stage textures")->AddComponent<StageTextures>();
    }
    auto chapter = std::make_shared<ChapterData>();
    chapter->chapterName = "test chapter";
    for (std::size_t level = 0; level < layout.options.size(); ++level) {
      Stages& stages = chapter->mobs.emplace_back();
      for (int i = 0; i < layout.options[level]; ++i)
        stages.options.push_back(Named("mob" + std::to_string(level) + "_" + std::to_string(i)));
    }
    for (int i = 0; i < layout.bosses; ++i) chapter->boss.push_back(Named("boss" + std::to_string(i)));
    if (layout.finalBoss) chapter->finalBoss = Named("final");
    textures->chapters = {chapter};
    textures->tutorial = std::make_shared<ChapterData>();
    for (int i = 0; i < layout.tutorial; ++i) textures->tutorial->boss.push_back(Named("tutorial" + std::to_string(i)));
    textures->heals.clear();
    for (int i = 0; i < layout.heals; ++i) textures->heals.push_back(Named("heal" + std::to_string(i)));
    textures->initialStage = layout.initial ? Named("initial") : nullptr;
    auto data = std::make_shared<GameData>();
    data->healFrecuency = layout.healFrecuency;
    data->bossFrecuency = layout.bossFrecuency;
    data->stageLevelFrecuency = layout.stageLevelFrecuency;
    textures->gameData = data;
    // Comes last because the pools are built from the fields set above; called earlier, it would
    // work on the content's own chapters.
    textures->GenerateCandidates();
    return textures;
  }

  // The image names of stages first..last, asked in increasing order; "boss:" marks isBoss.
  static std::vector<std::string> Names(StageTextures& textures, int first, int last) {
    std::vector<std::string> names;
    for (int stage = first; stage <= last; ++stage) {
      // Cleared for each stage, so a boss mark from one stage cannot leak into the name of the
      // next.
      bool isBoss = false;
      const Image image = textures.GetRandomStageTexture(stage, isBoss);
      names.push_back((isBoss ? "boss:" : "") + (image ? image->name : std::string("none")));
    }
    return names;
  }

  // Cuts a name at its first digit: "boss:boss1" gives "boss:boss", and "boss:final", having no
  // digit, stays whole. For "mob3_1" the first four characters, "mob3", are kept, which works for
  // levels 0 to 9.
  static std::string Kind(const std::string& name) {
    const std::string bare = name.substr(0, name.find_first_of("0123456789"));
    return bare == "mob" ? name.substr(0, 4) : bare;  // "mob" keeps its level digit
  }
};

TEST_F(StageTexturesTest, AFiftyStageRunHasThePlannedKindOfStageEverywhere) {
  StageTextures* textures = Make({});
  ASSERT_TRUE(textures->valid());
  ASSERT_EQ(textures->GetTotalStages(), 50);
  const std::set<int> heals = {5, 10, 15, 20, 25, 30, 35, 40, 45};
  const std::set<int> bosses = {13, 26, 39};
  const auto names = Names(*textures, 0, 50);
  for (int stage = 0; stage <= 50; ++stage) {
    // The rules below overwrite one another, so the last match wins. Stage 13 starts as "mob1" and
    // becomes a boss; stage 50 starts as "mob5", a level that does not exist, and ends as the
    // final boss.
    std::string expected = "mob" + std::to_string(stage / 10);
    if (stage == 0) expected = "initial";
    if (heals.contains(stage)) expected = "heal";
    if (bosses.contains(stage)) expected = "boss:boss";
    if (stage == 50) expected = "boss:final";
    EXPECT_EQ(Kind(names[static_cast<std::size_t>(stage)]), expected) << "stage " << stage;
  }
}

TEST_F(StageTexturesTest, PoolsGiveEveryImageOnceBeforeAnyRepeat) {
  // Six levels of ten stages make the run 60 long, which leaves room for a fourth boss stage at 4
  // * 13 = 52.
  StageTextures* textures = Make({.options = {2, 2, 2, 2, 2, 2}, .bosses = 3});
  ASSERT_EQ(textures->GetTotalStages(), 60);
  // Mob level 0 has two options: its first two mob stages (1 and 2) differ.
  const auto first = Names(*textures, 1, 2);
  EXPECT_NE(first[0], first[1]);
  // Both images of level 0 have been drawn, so its pool is empty and the next draw has to cope
  // with that.
  EXPECT_EQ(textures->candidates[0].size(), 0u);
  const std::vector<std::string> more = Names(*textures, 3, 4);  // repeats now allowed
  for (const auto& name : more) EXPECT_TRUE(name == "mob0_0" || name == "mob0_1") << name;
  // Three boss images over the boss stages 13, 26 and 39, then the fourth may repeat any.
  std::set<std::string> bossNames;
  for (int stage : {13, 26, 39}) bossNames.insert(Names(*textures, stage, stage)[0]);
  EXPECT_EQ(bossNames, (std::set<std::string>{"boss:boss0", "boss:boss1", "boss:boss2"}));
  // The capture starts just before the fourth boss draw, to show that an emptied boss pool is no
  // error.
  engine::LogCapture log;
  EXPECT_TRUE(bossNames.contains(Names(*textures, 52, 52)[0]));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StageTexturesTest, TheSameSeedGivesTheSameRunAndOtherSeedsDiffer) {
  auto run = [this](std::int64_t seed) {
    // Seeding must come before Make, so that everything the new component draws comes from the
    // fresh generator.
    Seed(seed);
    StageTextures* textures = Make({});
    return Names(*textures, 0, 50);
  };
  const auto a = run(7);
  EXPECT_EQ(run(7), a);
  EXPECT_NE(run(8), a);
}

TEST_F(StageTexturesTest, ReplayingTheDrawsResumesWithTheInterruptedRunsImages) {
  // The resume points cover the fixed first stage (0), a mob stage just after a heal (6), a boss
  // stage (13) and a mob stage after the second boss (27).
  for (int resumedAt : {0, 6, 13, 27}) {
    Seed(99);
    const auto interrupted = Names(*Make({}), 0, resumedAt + 2);
    Seed(99);
    StageTextures* resumed = Make({});
    // Replays the stages up to and including resumedAt without using their images. For 13, the
    // next two names asked for are those of stages 14 and 15, a mob and a heal stage.
    resumed->ConsumeTextures(resumedAt);
    const auto next = Names(*resumed, resumedAt + 1, resumedAt + 2);
    EXPECT_EQ(next[0], interrupted[static_cast<std::size_t>(resumedAt + 1)]) << "resumed at " << resumedAt;
    EXPECT_EQ(next[1], interrupted[static_cast<std::size_t>(resumedAt + 2)]) << "resumed at " << resumedAt;
  }
}

TEST_F(StageTexturesTest, FixedStagesConsumeNoDraw) {
  StageTextures* textures = Make({});
  auto& random = PlayerProfile::gameSecurity->random;
  // Read after Make, so draws made while building the pools would not count. The reference above
  // stays good because this test does not seed again.
  const auto before = random.state();
  EXPECT_EQ(Names(*textures, 0, 0)[0], "initial");
  EXPECT_EQ(Names(*textures, 50, 50)[0], "boss:final");
  EXPECT_EQ(random.state(), before);
  Names(*textures, 1, 1);
  EXPECT_NE(random.state(), before);
}

TEST_F(StageTexturesTest, TheFinalBossWinsOverTheBossAndHealRules) {
  // Stage 50 is a multiple of 25, of 10 and of the default heal frequency 5, so these layouts make
  // the boss rule, the heal rule or both compete with the final boss.
  for (Layout layout : {Layout{.bossFrecuency = 25}, Layout{.healFrecuency = 10}, Layout{.healFrecuency = 25, .bossFrecuency = 10}}) {
    StageTextures* textures = Make(layout);
    EXPECT_EQ(Names(*textures, 50, 50)[0], "boss:final");
  }
  // A stage that is a multiple of both frequencies is a boss stage.
  StageTextures* textures = Make({.options = {2, 2, 2, 2, 2, 2, 2}});
  EXPECT_EQ(Kind(Names(*textures, 65, 65)[0]), "boss:boss");
}

TEST_F(StageTexturesTest, ATutorialRunStartsWithTheTutorialImages) {
  StageManager::isTutorial = true;
  StageTextures* textures = Make({});
  // With four images, the tutorial fills stages -4 to -1, and stage 0 remains the initial stage.
  EXPECT_EQ(Names(*textures, -4, 0),
            (std::vector<std::string>{"tutorial0", "tutorial1", "tutorial2", "tutorial3", "initial"}));
  // With five tutorial images the tutorial also takes stage 0; stage -5 falls to mob level 0.
  textures = Make({.tutorial = 5});
  EXPECT_EQ(Names(*textures, 0, 0)[0], "tutorial4");
  // Integer division truncates towards zero, so -5 / 10 is 0, a level that exists.
  EXPECT_EQ(Kind(Names(*textures, -5, -5)[0]), "mob0");
  // Outside a tutorial run the tutorial images are never used.
  StageManager::isTutorial = false;
  EXPECT_EQ(Names(*textures, 0, 0)[0], "initial");
}

TEST_F(StageTexturesTest, AnActiveTesterTakesEveryStage) {
  StageTextures* textures = Make({});
  auto* tester = engine::GameObject::Create("tester")->AddComponent<StageTester>();
  EXPECT_FALSE(tester->active);
  tester->texture = {Named("try_a"), Named("try_b")};
  tester->active = true;
  EXPECT_EQ(textures->GetTotalStages(), INT_MAX);
  // The tester's images repeat in turn by stage number: stage 3 gives 3 % 2 = 1, "try_b". The
  // fixed first stage gives way as well.
  EXPECT_EQ(Names(*textures, 0, 3), (std::vector<std::string>{"try_a", "try_b", "try_a", "try_b"}));
  // Stage 50 would be the final boss; under the tester it is 50 % 2 = 0, "try_a", without the boss
  // mark.
  EXPECT_EQ(Names(*textures, 50, 50)[0], "try_a");
  // An empty list must give no image; it leaves nothing to take a remainder by.
  tester->texture.clear();
  EXPECT_EQ(Names(*textures, 13, 13)[0], "none");
  tester->active = false;
  EXPECT_EQ(textures->GetTotalStages(), 50);
}

TEST_F(StageTexturesTest, StagesOutsideTheChapterGiveNoImageAndAnError) {
  StageTextures* textures = Make({});
  // With ten stages to a level, these give levels -1, 5 and 100, while the chapter has only 0 to
  // 4.
  for (int stage : {-10, 51, 1002}) {
    engine::LogCapture log;
    EXPECT_EQ(Names(*textures, stage, stage)[0], "none") << stage;
    EXPECT_TRUE(log.Contains("mob level", LogLevel::Error)) << stage;
  }
}

TEST_F(StageTexturesTest, DataThatCannotServeARunIsRejectedWhenChecked) {
  struct Case {
    const char* name;
    Layout layout;
    std::string message;
  };
  // Each case spoils one part of an otherwise good default layout, so the message can be traced to
  // that part.
  const std::vector<Case> cases = {
      {"no mob levels", {.options = {}}, "has no mob levels"},
      {"a level without options", {.options = {2, 0, 2}}, "mob level 1 has no options"},
      {"no boss images", {.bosses = 0}, "has no boss images"},
      {"no final boss", {.finalBoss = false}, "has no final boss image"},
      {"no heal images", {.heals = 0}, "there are no heal images"},
      {"no initial stage", {.initial = false}, "there is no initial stage image"},
      {"zero heal frequency", {.healFrecuency = 0}, "healFrecuency is 0"},
      {"zero boss frequency", {.bossFrecuency = 0}, "bossFrecuency is 0"},
      {"negative level frequency", {.stageLevelFrecuency = -2}, "stageLevelFrecuency is -2"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    StageTextures* textures = Make(c.layout);
    EXPECT_FALSE(textures->valid()) << c.name;
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.name;
    // Drops the messages from Make, so the next check can be met only by an error logged while
    // asking for stages.
    log.Clear();
    for (const auto& name : Names(*textures, 1, 60)) EXPECT_EQ(name, "none") << c.name;
    EXPECT_TRUE(log.Contains("the stage data was rejected", LogLevel::Error)) << c.name;
  }
}

TEST_F(StageTexturesTest, AMissingRunGeneratorIsReportedNotDereferenced) {
  StageTextures* textures = Make({});
  // Removed after Make, so the pools are already built and only the draw lacks its generator. The
  // stage must still get an image of its level, along with an error.
  PlayerProfile::gameSecurity.reset();
  engine::LogCapture log;
  EXPECT_EQ(Kind(Names(*textures, 1, 1)[0]), "mob0");
  EXPECT_TRUE(log.Contains("no seeded generator", LogLevel::Error));
}

}  // namespace
