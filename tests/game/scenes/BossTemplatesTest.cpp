#include "game/scenes/BossTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/Game.h"
#include "game/actors/Player.h"
#include "game/actors/Weapon.h"
#include "game/actors/enemies/BallMecha.h"
#include "game/actors/enemies/Bomber.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Mecha.h"
#include "game/actors/enemies/Splitter.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/BossLayout.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

class BossTemplatesTest : public actors_test::RunTest {
 protected:
  // Loads the run scene; the height above the mech's feet at which its shots fly level (its muzzle),
  // or a negative value when the scene has no armed mech.
  float LoadRunAndShotHeight() {
    game::RegisterAssetTemplates();
    game::RegisterScenes();
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
    Step(2);
    Game* game = Game::Instance();
    engine::Transform* at = game ? game->playerTransform() : nullptr;
    Player* mech = at ? at->GetComponent<Player>() : nullptr;
    if (!mech || !mech->weapon || !mech->weapon->muzzlePivot) return -1.f;
    return mech->weapon->muzzlePivot->position().y - at->position().y;
  }
};

// The run scene's pool of a kind, by the kind's name.
template <class Kind>
Kind* Pooled(const char* kind) {
  EnemiesManager* manager = EnemiesManager::Instance();
  const auto* data = engine::Resources::Load<EnemyData>(std::string("Enemies/") + kind);
  if (!manager || !data) return nullptr;
  const auto pool = manager->pools.find(data->spawnColor);
  if (pool == manager->pools.end() || pool->second->pool.empty()) return nullptr;
  return dynamic_cast<Kind*>(pool->second->pool.front().get());
}

TEST_F(BossTemplatesTest, TheRunScenesPoolsHoldEachBossAsItsTemplateBuildsIt) {
  game::RegisterAssetTemplates();
  game::RegisterScenes();
  engine::LogCapture log;
  engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
  Step(2);
  for (const char* prefab : {"_Enemy_Mecha", "_Enemy_BallMecha", "_Enemy_Bomber", "_Enemy_Splitter"})
    EXPECT_FALSE(log.Contains(std::string("no template '") + prefab)) << prefab;

  const BossLayout& layout = BossLayout::Shipped();
  auto* mecha = Pooled<Mecha>("Mecha");
  auto* ball = Pooled<BallMecha>("BallMecha");
  auto* bomber = Pooled<Bomber>("Bomber");
  auto* splitter = Pooled<Splitter>("Splitter");
  ASSERT_TRUE(mecha && ball && bomber && splitter);
  for (Enemy* boss : std::initializer_list<Enemy*>{mecha, ball, bomber, splitter}) {
    SCOPED_TRACE(boss->gameObject().name());
    EXPECT_EQ(boss->gameObject().layer(), Const::LAYER_SOLDIER);
    auto* body = boss->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isTrigger());  // it meets walls and the mech by contact
    ASSERT_NE(boss->animator.get(), nullptr);
    EXPECT_NE(boss->animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(boss->isBoss, boss != splitter);
  }
  EXPECT_EQ(mecha->guns.weapons.size(), layout.mecha.guns.size());
  for (const auto& gun : mecha->guns.weapons) EXPECT_TRUE(gun->shootForward);
  EXPECT_EQ(mecha->dashDuration, layout.dashDuration);
  EXPECT_EQ(ball->guns.weapons.size(), layout.ballMecha.guns.size());
  EXPECT_EQ(ball->sphereCollider->radius(), layout.ballMecha.body.radius);
  EXPECT_EQ(splitter->splitCount, layout.splitter.splitCount);
  EXPECT_EQ(splitter->sizes, layout.splitter.sizes);
  EXPECT_EQ(splitter->speeds, layout.splitter.speeds);
  EXPECT_EQ(splitter->colors.size(), layout.splitter.colors.size());
}

// The mech's shots fly level at its muzzle's height: a piece lower than that can never be hit, and
// the stage's gate would stay shut for good.
TEST_F(BossTemplatesTest, EverySplitterPieceStandsTallerThanTheMechsShots) {
  const float shotHeight = LoadRunAndShotHeight();
  auto* splitter = Pooled<Splitter>("Splitter");
  ASSERT_TRUE(shotHeight > 0.f && splitter);
  auto* body = splitter->GetComponent<engine::SphereCollider>();
  ASSERT_NE(body, nullptr);
  for (const float size : splitter->sizes) {
    SCOPED_TRACE(size);
    EXPECT_GT((body->center().y + body->radius()) * size, shotHeight);
  }
}

// The mech shoots level from its muzzle: every kind with a contact box (the regular kinds) reaches
// above and below that height, or the mech's bullets pass over or under it and its stage never
// clears.
TEST_F(BossTemplatesTest, EveryBoxedKindSpansTheMechsShotHeight) {
  const float shotHeight = LoadRunAndShotHeight();
  EnemiesManager* manager = EnemiesManager::Instance();
  ASSERT_TRUE(shotHeight > 0.f && manager);
  int boxed = 0;
  for (const auto& [color, pool] : manager->pools) {
    if (pool->pool.empty() || !pool->pool.front()) continue;
    const auto* box = pool->pool.front()->GetComponent<engine::BoxCollider>();
    if (!box) continue;
    ++boxed;
    SCOPED_TRACE(pool->pool.front()->gameObject().name());
    EXPECT_LT(box->center().y - box->size().y * 0.5f, shotHeight);
    EXPECT_GT(box->center().y + box->size().y * 0.5f, shotHeight + 0.1f);
  }
  EXPECT_GT(boxed, 0);
}

TEST(BossLayoutTest, PhasesShorterThanTheSplitCountAreRefusedAtLoad) {
  struct Case {
    const char* json;
    const char* reason;  // empty: accepted
  } cases[] = {
      {R"({"splitter": {"splitCount": 2, "sizes": [1, 0.8, 0.6], "speeds": [1, 1.2, 1.4]}})", ""},
      {R"({"splitter": {"splitCount": 2, "sizes": [1, 0.8], "speeds": [1, 1.2, 1.4]}})", "sizes and speeds"},
      {R"({"splitter": {"splitCount": 3, "sizes": [1, 0.8, 0.6, 0.4], "speeds": [1, 1.2, 1.4]}})", "sizes and speeds"},
      {R"({"splitter": {"splitCount": -1}})", "splitCount"},
      {R"({"mecha": {"dashDuration": 0}})", "dashDuration"},
      {R"({"bomber": {"radius": 0}})", "radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    BossLayout layout;
    const auto json = nlohmann::json::parse(c.json);
    if (std::string(c.reason).empty()) {
      EXPECT_NO_THROW(layout.FromJson(json));
      continue;
    }
    try {
      layout.FromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }

  // The shipped path with a refused file: logged, and a Splitter that never splits.
  engine::Engine::Reset();
  const auto root = std::filesystem::path(testing::TempDir()) / ("bosses-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Layouts");
  std::ofstream(root / "Layouts" / "Bosses.json") << cases[1].json;
  engine::Resources::SetRoot(root);
  engine::LogCapture log;
  const BossLayout& fallback = BossLayout::Shipped();
  EXPECT_TRUE(log.Contains("\"Layouts/Bosses\" does not load", engine::LogLevel::Error));
  EXPECT_EQ(fallback.splitter.splitCount, 0);
  EXPECT_EQ(fallback.splitter.sizes.size(), 1u);
  engine::Resources::SetRoot({});
  std::filesystem::remove_all(root);
}

TEST_F(BossTemplatesTest, APieceWhosePhasesFallShortTakesSizeAndSpeedOne) {
  // Data that bypassed the load check: the missing phases count as size and speed 1.
  engine::GameObject* go = engine::GameObject::Create("Splitter");
  auto* piece = go->AddComponent<Splitter>();
  piece->sizes = {1.5f};
  piece->speeds = {};
  piece->phaseId = 2;
  EXPECT_EQ(piece->GetPhaseSize(), 1.f);
  EXPECT_EQ(piece->GetPhaseSpeed(), 1.f);
  piece->phaseId = 0;
  EXPECT_EQ(piece->GetPhaseSize(), 1.5f);
  EXPECT_EQ(piece->GetPhaseColor(), engine::Color::white());
}

}  // namespace
