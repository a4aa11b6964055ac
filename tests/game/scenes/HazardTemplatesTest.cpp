/*
 * Runs the game's own templates and scene and checks that a run gets the pools, hazards and drops
 * its stages ask for. The fixture registers the templates, loads the Game scene and steps it until
 * the pools are filled; the tests then reach those pools through the manager singletons. Stage
 * pictures are measured pixel by pixel and compared with pool sizes, while hazards are spawned by
 * colour and told apart by their dynamic type. Nothing is built by hand, so a failure points at
 * the templates, the shipped data or the scene.
 */
#include "game/scenes/HazardTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/Bullet.h"
#include "game/actors/Drop.h"
#include "game/actors/DropManager.h"
#include "game/data/AssetManager.h"
#include "game/data/Const.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/StagePoolsLayout.h"
#include "game/stage/Cannon.h"
#include "game/stage/Crate.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/LaserObstacle.h"
#include "game/stage/Mine.h"
#include "game/stage/Obstacle.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/Saw.h"
#include "game/stage/Spikes.h"
#include "game/stage/StageImageFile.h"
#include "game/stage/StageLegend.h"
#include "game/stage/StageMarker.h"
#include "game/stage/SuperMine.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using engine::Color32;
using engine::Vector3;

// The stages of the run's window at once.
constexpr int kWindow = 3;

class HazardTemplatesTest : public actors_test::RunTest {
 protected:
  // Templates and scenes are registered before the load, which asks for the scene by its index and
  // has nothing to find until then.
  void SetUp() override {
    RunTest::SetUp();
    game::RegisterAssetTemplates();
    game::RegisterScenes();
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
    Step(2);  // loaded, then started: the hazard pools fill at the scene's start
  }

  // Whatever Load returns goes into the list, null included, so the caller has to check each
  // image. The directory order is unspecified, which does no harm as long as just a maximum is
  // taken from the result.
  static std::vector<std::shared_ptr<const StageImage>> ShippedStages() {
    std::vector<std::shared_ptr<const StageImage>> images;
    for (const auto& entry : std::filesystem::directory_iterator(StageImageFile::folder()))
      if (entry.path().extension() == ".png") images.push_back(StageImageFile::Load(entry.path().stem().string()));
    return images;
  }

  // What one stage image asks of each static pool.
  static std::map<ObstacleType, int> Needs(const StageImage& image) {
    // The colours come from the loaded assets, so new hazards and abilities are counted without a
    // change here.
    const AssetManager& assets = *AssetManager::Instance();
    std::vector<Color32> blocking{StageLegend::obstacle};
    // A hazard whose data sets spawnObstacle is counted as one more block of the static Obstacle
    // pool, on top of the item from its own hazard pool.
    for (const auto& data : assets.obstacleData)
      if (data->spawnObstacle) blocking.push_back(data->spawnColor);
    std::vector<Color32> pickups{StageLegend::randomPickup};
    for (const auto& ability : assets.abilityData) pickups.push_back(ability->spawnColor);
    std::map<ObstacleType, int> needs;
    // Pixels outside the picture count as not water, so a water tile on the border gets an edge on
    // its outer side. The bounds are tested first, which keeps GetPixel inside the image.
    auto water = [&](int c, int r) {
      return c >= 0 && r >= 0 && c < image.width && r < image.height && image.GetPixel(c, r) == StageLegend::water;
    };
    for (int r = 0; r < image.height; ++r)
      for (int c = 0; c < image.width; ++c) {
        const Color32 p = image.GetPixel(c, r);
        if (std::find(blocking.begin(), blocking.end(), p) != blocking.end()) ++needs[ObstacleType::Obstacle];
        if (std::find(pickups.begin(), pickups.end(), p) != pickups.end()) ++needs[ObstacleType::Obstacle_pickup];
        if (!water(c, r)) continue;
        ++needs[ObstacleType::Obstacle_water];
        // One edge per side that does not touch water: a lone water tile needs 4, two side by side
        // need 3 + 3 = 6, and a tile surrounded by water needs none.
        needs[ObstacleType::Water_edge] += !water(c, r + 1) + !water(c, r - 1) + !water(c - 1, r) + !water(c + 1, r);
      }
    // The exit is no pixel colour here; each stage is taken to need exactly one.
    needs[ObstacleType::Obstacle_exit] = 1;
    return needs;
  }
};

TEST_F(HazardTemplatesTest, StaticPoolsHoldTheWindowOfTheLargestShippedStage) {
  std::map<ObstacleType, int> largest;
  for (const auto& image : ShippedStages()) {
    ASSERT_NE(image, nullptr);
    // The maximum is taken for each type on its own, so the figures may come from different
    // pictures. Three copies of that worst case cover any three stages in the window.
    for (const auto& [type, count] : Needs(*image)) largest[type] = std::max(largest[type], count);
  }
  ObstacleManager* statics = ObstacleManager::Instance();
  ASSERT_NE(statics, nullptr);
  for (ObstacleType type : {ObstacleType::Obstacle, ObstacleType::Obstacle_water, ObstacleType::Obstacle_exit,
                            ObstacleType::Obstacle_pickup, ObstacleType::Water_edge}) {
    SCOPED_TRACE(EnumText::Name(type));
    ASSERT_TRUE(statics->pools.contains(type));
    // If the hungriest picture has 40 blocks, the pool must hold at least 3 * 40 = 120. A type
    // that no picture uses reads as 0 and passes with any size.
    EXPECT_GE(static_cast<int>(statics->pools.at(type)->pool.size()), kWindow * largest[type]);
  }
  ASSERT_TRUE(statics->pools.contains(ObstacleType::SuperMine));
  // The first item stands for its pool. Reading it with at(0) also demands that the pool is not
  // empty, because at throws on a missing index.
  EXPECT_NE(dynamic_cast<SuperMine*>(statics->pools.at(ObstacleType::SuperMine)->pool.at(0).get()), nullptr);
  EXPECT_NE(dynamic_cast<AbilityPickup*>(statics->pools.at(ObstacleType::Obstacle_pickup)->pool.at(0).get()), nullptr);
  auto* wall = dynamic_cast<Obstacle*>(statics->pools.at(ObstacleType::Obstacle)->pool.at(0).get());
  auto* water = dynamic_cast<Obstacle*>(statics->pools.at(ObstacleType::Obstacle_water)->pool.at(0).get());
  ASSERT_TRUE(wall && water);
  EXPECT_FALSE(wall->isWater());
  EXPECT_TRUE(water->isWater());
  EXPECT_EQ(wall->gameObject().layer(), Const::LAYER_OBSTACLE);
  ASSERT_NE(StageMarkersPool::Instance(), nullptr);
  EXPECT_FALSE(StageMarkersPool::Instance()->pool.empty());
  ASSERT_NE(AbilitiesManager::Instance(), nullptr);
  EXPECT_EQ(AbilitiesManager::Instance()->abilities.size(), AssetManager::Instance()->abilityData.size());
}

TEST_F(HazardTemplatesTest, EveryShippedHazardKindHasItsPoolAndBreakablesStandOnTheObstacleLayer) {
  DynamicObstacleManager* hazards = DynamicObstacleManager::Instance();
  ASSERT_NE(hazards, nullptr);
  const auto& data = AssetManager::Instance()->obstacleData;
  // The count is fixed on purpose of the check: a new hazard needs this number, the pool count
  // below and an entry in the kinds table changed together.
  ASSERT_EQ(data.size(), 7u);
  EXPECT_EQ(hazards->pools.size(), 7u);
  // Each data name maps to a test of the spawned item's dynamic type. The Destructible entry rules
  // out crates, so a crate handed out under that name fails.
  const std::map<std::string, std::function<bool(PoolItem*)>> kinds{
      {"Cannon", [](PoolItem* i) { return dynamic_cast<Cannon*>(i) != nullptr; }},
      {"Crate", [](PoolItem* i) { return dynamic_cast<Crate*>(i) != nullptr; }},
      {"Destructible", [](PoolItem* i) { return dynamic_cast<Destructible*>(i) && !dynamic_cast<Crate*>(i); }},
      {"Laser", [](PoolItem* i) { return dynamic_cast<LaserObstacle*>(i) != nullptr; }},
      {"Mine", [](PoolItem* i) { return dynamic_cast<Mine*>(i) != nullptr; }},
      {"Saw", [](PoolItem* i) { return dynamic_cast<Saw*>(i) != nullptr; }},
      {"Spikes", [](PoolItem* i) { return dynamic_cast<Spikes*>(i) != nullptr; }}};
  for (const auto& kind : data) {
    bool wall = false;
    // The item is looked up by colour, as a stage does it, and wall is an output that must repeat
    // the data's spawnObstacle.
    PoolItem* item = hazards->SpawnObstacle(kind->spawnColor, {0.f, 0.f, 50.f}, wall);
    ASSERT_NE(item, nullptr) << kind->name();
    EXPECT_EQ(wall, kind->spawnObstacle);
    EXPECT_EQ(static_cast<DynamicObstacle*>(item)->obstacleData, kind);
    ASSERT_TRUE(kinds.contains(kind->name())) << kind->name();
    EXPECT_TRUE(kinds.at(kind->name())(item)) << kind->name();
    if (auto* crate = dynamic_cast<Crate*>(item)) {
      ASSERT_FALSE(crate->additiveMaterials.empty());
      for (const auto& flash : crate->additiveMaterials) EXPECT_EQ(flash->shader(), Const::damageShader());
      // Two null shaders would compare equal in the loop above, so the shader itself must be shown
      // to exist.
      ASSERT_NE(Const::damageShader(), nullptr);
    }
    if (dynamic_cast<Destructible*>(item)) {
      EXPECT_EQ(item->gameObject().layer(), Const::LAYER_OBSTACLE) << kind->name();
      EXPECT_FALSE(item->GetComponent<engine::Collider>()->isTrigger());
    }
  }
}

TEST_F(HazardTemplatesTest, TheCannonsMuzzleFacesThePlayersSide) {
  DynamicObstacleManager* hazards = DynamicObstacleManager::Instance();
  bool wall = false;
  auto* cannon = dynamic_cast<Cannon*>(hazards->SpawnObstacle({128, 0, 0, 255}, {0.f, 0.f, 20.f}, wall));
  ASSERT_NE(cannon, nullptr);
  ASSERT_NE(cannon->muzzle, nullptr);
  // For unit vectors a dot product of 1 means the same direction, here toward negative z.
  EXPECT_NEAR(Vector3::Dot(cannon->muzzle->forward(), Vector3::back()), 1.f, 1e-4f);
  cannon->Shoot();
  Bullet* ball = nullptr;
  // The pool is searched for an active item because Shoot is called without using a result; the
  // scene is fresh, so the ball just fired is the one found.
  for (const auto& item : BallisticManager::Instance()->pools.at(BulletType::Cannon)->pool)
    if (item->active()) ball = static_cast<Bullet*>(item.get());
  ASSERT_NE(ball, nullptr);
  const float z = ball->transform().position().z;
  Step(10);
  EXPECT_LT(ball->transform().position().z, z) << "it flies toward the start of the stage";
}

TEST_F(HazardTemplatesTest, DropTemplatesAreTriggersOnTheDropLayerAndTheirPoolsGrow) {
  DropManager* drops = DropManager::Instance();
  ASSERT_NE(drops, nullptr);
  for (DropsPool* pool : {drops->poolXP.get(), drops->poolBlueprints.get(), drops->poolItems.get(), drops->poolHearts.get()}) {
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(pool->pool.empty());
    ASSERT_NE(pool->itemTemplate, nullptr);
    auto* drop = dynamic_cast<Drop*>(pool->pool[0].get());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->gameObject().layer(), Const::LAYER_XP_DROP);
    EXPECT_TRUE(drop->GetComponent<engine::Collider>()->isTrigger());
    EXPECT_NE(drop->trail, nullptr);
  }
  const std::size_t before = drops->poolHearts->pool.size();
  // The loop runs once more than the pool has items: with 20 hearts it shows 21. Since none is
  // handed back meanwhile, the last call finds no free item and the pool must grow by exactly one.
  for (std::size_t i = 0; i <= before; ++i) drops->poolHearts->OnShowPoolItem({}, {});
  EXPECT_EQ(drops->poolHearts->pool.size(), before + 1);
}

}  // namespace
