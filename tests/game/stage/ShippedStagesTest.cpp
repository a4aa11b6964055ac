/*
 * Checks the real game content instead of made-up samples: each test loads the project's own
 * assets through AssetManager and the PNG files from the stage folder. The fixture resets the
 * engine and registers the asset templates before the asset manager is asked for, then undoes the
 * static state it touched. One test holds each image against the rules, one accounts for every
 * image file by its use, and one walks a whole run from a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/scenes/AssetTemplates.h"
#include "game/stage/StageImageFile.h"
#include "game/stage/StageImageRules.h"
#include "game/stage/StageLegend.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTextures.h"
#include "game/stage/TextureExporter.h"

// The stage images and chapters the game ships (content/stages, content/resources) keep the rules
// the stage builder and the run flow rely on.
namespace {

using engine::Color32;
using Image = std::shared_ptr<const StageImage>;

class ShippedStagesTest : public testing::Test {
 protected:
  // The order matters: the templates are registered before AssetManager::Instance(), and the log
  // capture opens before it too, so errors logged during loading are counted.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Resources::SetRoot({});
    game::RegisterAssetTemplates();
    StageManager::isTutorial = false;
    engine::LogCapture log;
    assets = AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the chapters and their images load";
  }
  // isTutorial and gameSecurity are static and outlive the engine reset, so they are put back by
  // hand; otherwise a later test in the same process would start with this one's run.
  void TearDown() override {
    engine::Engine::Reset();
    PlayerProfile::gameSecurity.reset();
    StageManager::isTutorial = true;
  }

  static std::vector<std::string> ShippedNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StageImageFile::folder()))
      if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    // directory_iterator gives no fixed order; sorting makes failures appear in the same order on
    // every machine.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A missing image is recorded as a failure but null is still returned, so a caller that loops
  // can skip it and go on to the next name.
  static Image Load(const std::string& name) {
    Image image = StageImageFile::Load(name);
    EXPECT_NE(image, nullptr) << name;
    return image;
  }

  // One matching pixel is enough. An empty colour list matches nothing and gives false.
  static bool Holds(const StageImage& image, const std::vector<Color32>& colours) {
    return std::any_of(image.pixels.begin(), image.pixels.end(), [&](Color32 p) {
      return std::find(colours.begin(), colours.end(), p) != colours.end();
    });
  }

  std::vector<Color32> Colours(bool bosses) const {
    std::vector<Color32> colours;
    // Comparing the test for Boss with the flag lets one loop serve both sides: true collects the
    // boss colours, false those of the other enemies.
    for (const auto& enemy : assets->enemyData)
      if ((enemy->type == EnemyType::Boss) == bosses) colours.push_back(enemy->spawnColor);
    return colours;
  }

  std::vector<Color32> HealPickups() const {
    // The random pickup pixel counts as a heal room pickup as well, so the list is never empty
    // even if no ability is marked for heal stages.
    std::vector<Color32> colours = {StageLegend::randomPickup};
    for (const auto& ability : assets->abilityData)
      if (ability->showInHealStage) colours.push_back(ability->spawnColor);
    return colours;
  }

  AssetManager* assets = nullptr;
};

TEST_F(ShippedStagesTest, EveryImageKeepsTheRulesAndSurvivesTheTextForm) {
  const auto palette = StageImageRules::FromAssets(*assets);
  const auto names = ShippedNames();
  // Without this an empty folder would pass, since the loop would have nothing to check.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const Image image = Load(name);
    if (!image) continue;
    for (const std::string& problem : StageImageRules::Check(*image, palette)) ADD_FAILURE() << problem;
    EXPECT_GE(image->height, 12) << name;
    EXPECT_LE(image->height, 30) << name;
    // Encoding and decoding must give back the same pixels; the name is not compared.
    const auto text = TextureExporter::ToBase64String(*image);
    ASSERT_TRUE(text) << name;
    const auto back = TextureExporter::FromBase64String(*text);
    ASSERT_TRUE(back) << name;
    EXPECT_EQ(back->pixels, image->pixels) << name;
  }
}

TEST_F(ShippedStagesTest, TheChapterAndTheTutorialHoldTheRightKindsOfStage) {
  ASSERT_FALSE(assets->chapters.empty());
  const ChapterData& chapter = *assets->chapters[0];
  ASSERT_EQ(chapter.mobs.size(), 5u);
  std::vector<Color32> mobEnemies = Colours(false);
  // A stage may hold only random enemy pixels and no fixed kind, so that colour counts as an enemy
  // too.
  mobEnemies.push_back(StageLegend::randomEnemy);
  for (std::size_t level = 0; level < chapter.mobs.size(); ++level) {
    const auto& options = chapter.mobs[level].options;
    EXPECT_GE(options.size(), 2u) << "mob level " << level;
    EXPECT_LE(options.size(), 4u) << "mob level " << level;
    for (const Image& option : options) EXPECT_TRUE(Holds(*option, mobEnemies)) << option->name << " has enemies";
  }
  ASSERT_FALSE(chapter.boss.empty());
  for (const Image& boss : chapter.boss) EXPECT_TRUE(Holds(*boss, Colours(true))) << boss->name << " has a boss";
  ASSERT_NE(chapter.finalBoss, nullptr);
  EXPECT_TRUE(Holds(*chapter.finalBoss, Colours(true)));
  for (const char* name : {"c0_heal_a", "c0_heal_b"}) EXPECT_TRUE(Holds(*Load(name), HealPickups())) << name;
  ASSERT_NE(assets->tutorial, nullptr);
  EXPECT_EQ(assets->tutorial->boss.size(), 4u);

  // Every shipped image has its place: the chapter, the tutorial, the heal rooms or the initial room.
  std::set<std::string> used = {"c0_initial", "c0_heal_a", "c0_heal_b", chapter.finalBoss->name};
  for (const auto& level : chapter.mobs)
    for (const Image& option : level.options) used.insert(option->name);
  for (const Image& image : chapter.boss) used.insert(image->name);
  for (const Image& image : assets->tutorial->boss) used.insert(image->name);
  const auto names = ShippedNames();
  // Comparing whole sets fails in both directions: for an image file that nothing uses and for a
  // used name that has no file.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), used);
}

TEST_F(ShippedStagesTest, AFullRunOfTheShippedChapterDrawsAnImageForEveryStage) {
  Ferrovane::Json::GameSecurity security;
  // A fixed seed makes the draws repeatable, so a failure comes back on the next run.
  security.randomSeed = 4242;
  PlayerProfile::gameSecurity.emplace(security);
  auto* object = engine::GameObject::Create("Stage textures");
  // The object stays inactive while heals and initialStage are filled in, and is switched on only
  // after the log capture opens. That way Awake finds its images and its log line is caught.
  object->SetActive(false);
  auto* textures = object->AddComponent<StageTextures>();
  textures->heals = {Load("c0_heal_a"), Load("c0_heal_b")};
  textures->initialStage = Load("c0_initial");
  engine::LogCapture log;
  object->SetActive(true);
  EXPECT_TRUE(textures->valid());
  textures->GenerateCandidates();
  ASSERT_EQ(textures->GetTotalStages(), 50);
  // Both ends are included, so this asks for 51 images: stage 0 and the 50 counted stages.
  for (int stage = 0; stage <= 50; ++stage) {
    bool isBoss = false;
    EXPECT_NE(textures->GetRandomStageTexture(stage, isBoss), nullptr) << stage;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_TRUE(log.Contains("Awake Stage textures"));
}

}  // namespace
