#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/PoolBase.h"
#include "game/foundation/TimeScale.h"
#include "game/scenes/AssetTemplates.h"
#include "game/stage/Crate.h"
#include "game/stage/Destructible.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/IStageExit.h"
#include "game/stage/MountainGenerator.h"
#include "game/stage/Obstacle.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/ObstaclesPool.h"
#include "game/stage/Saw.h"
#include "game/stage/Spikes.h"
#include "game/stage/StageLegend.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTextures.h"
#include "game/stage/UnknownPool.h"
#include "game/stage/UnkownPixel.h"
#include "game/stage/meshes/ProceduralMesh.h"
#include "tests/game/stage/StageTestSupport.h"

// A small game scene with every pool the stage builder takes items from: the static pools, three
// hazard kinds and the saw, four enemy kinds (two hard, one medium, one easy) and one whose
// template is missing, the unknown-pixel markers, the wall, water and mountain mesh pools and the
// stage manager's edge table.
namespace stagetest {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// The gate as the builder sees it: it keeps the number it was told.
class TestGate : public PoolItem, public IStageExit {
 public:
  int number = INT_MIN;
  void SetStageNumber(int num) override { number = num; }
};

class TestEnemy : public Enemy {
 public:
  void UpdateEnemy() override {}
};

inline constexpr Color32 kSpikes{96, 96, 96, 255};
inline constexpr Color32 kBlock{150, 100, 30, 255};  // a hazard standing on a wall block
inline constexpr Color32 kCrate{210, 170, 110, 255};
inline constexpr Color32 kHardA{200, 0, 0, 255};
inline constexpr Color32 kHardB{200, 0, 60, 255};
inline constexpr Color32 kMedium{0, 200, 0, 255};
inline constexpr Color32 kEasy{20, 20, 200, 255};
inline constexpr Color32 kNoTemplate{120, 0, 120, 255};

// The image's characters: '.' ground, '#' wall, '~' water, 'E' exit, '?' random enemy, '+' random
// pickup, 's' saw, 'x' spikes, 'b' block on a wall, 'c' crate, 'h' hard enemy, 'm' medium enemy,
// 'e' easy enemy, 'n' the enemy kind without a template, anything else a colour nobody claims.
inline Color32 Legend(char c) {
  switch (c) {
    case '.': return StageLegend::ground;
    case '#': return StageLegend::obstacle;
    case '~': return StageLegend::water;
    case 'E': return StageLegend::exit;
    case '?': return StageLegend::randomEnemy;
    case '+': return StageLegend::randomPickup;
    case 's': return StageLegend::saw;
    case 'x': return kSpikes;
    case 'b': return kBlock;
    case 'c': return kCrate;
    case 'h': return kHardA;
    case 'm': return kMedium;
    case 'e': return kEasy;
    case 'n': return kNoTemplate;
    default: return {1, 2, 3, 255};
  }
}

inline StageImage Map(const std::vector<std::string>& rowsTopFirst, std::string name = "test") {
  return Image(rowsTopFirst, Legend, std::move(name));
}

class StageScene : public testing::Test {
 protected:
  static constexpr int kPoolSize = 48;

  void SetUp() override {
    Reset();
    RegisterTemplates();
    game::RegisterAssetTemplates();
    engine::LogCapture quiet;  // the content's chapters and title-data-free assets log a little
    // The enemies manager takes its kinds from the asset manager.
    if (AssetManager* assets = AssetManager::Instance()) assets->enemyData = EnemyKinds();
    flow = Make<StageManager>("StageManager");
    textures = Make<StageTextures>("StageTextures");
    obstacles = BuildStaticPools();
    hazards = BuildHazards();
    enemies = BuildEnemies();
    markers = FixedPool<UnknownPool, UnkownPixel>("Unknown", kPoolSize);
    textures->obstacleMesh = MeshPool("WallMeshes", MeshType::cube);
    textures->waterMesh = MeshPool("WaterMeshes", MeshType::plane);
    mountains = Make<MountainGenerator>("Mountains");
    mountains->meshes = MeshPool("MountainMeshes", MeshType::perlin);
    engine::Engine::Step(1.f / 60.f);  // the managers' Start builds the hazard and enemy pools
  }
  void TearDown() override { Reset(); }

 public:
  // The pieces, also for fixtures that build the rest of the scene otherwise.
  static void Reset() {
    engine::Engine::Reset();
    TimeScale::Reset();
    RunHooks::Reset();
    PlayerProfile::gameSecurity.reset();
  }

  template <class T>
  static T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
  }

  // A pool of `count` items of type Item, woken with its items in place.
  template <class Pool, class Item>
  static Pool* FixedPool(const std::string& name, int count, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->SetActive(false);
    for (int i = 0; i < count; ++i) GameObject::Create(name + "Item", &go->transform())->AddComponent<Item>();
    auto* pool = go->AddComponent<Pool>();
    go->SetActive(true);
    return pool;
  }

  static PoolBase* MeshPool(const std::string& name, MeshType type) {
    auto* pool = FixedPool<PoolBase, ProceduralMesh>(name, 8);
    for (const auto& item : pool->pool) static_cast<ProceduralMesh*>(item.get())->meshType = type;
    return pool;
  }

  static ObstacleManager* BuildStaticPools() {
    GameObject* root = GameObject::Create("Obstacles");
    root->SetActive(false);
    auto typed = [root]<class Item>(ObstacleType type, Item*) {
      FixedPool<ObstaclesPool, Item>(EnumText::Name(type), kPoolSize, root)->obstacleType = type;
    };
    typed(ObstacleType::Obstacle, static_cast<Obstacle*>(nullptr));
    typed(ObstacleType::Obstacle_water, static_cast<Obstacle*>(nullptr));
    typed(ObstacleType::Obstacle_exit, static_cast<TestGate*>(nullptr));
    typed(ObstacleType::Obstacle_pickup, static_cast<AbilityPickup*>(nullptr));
    typed(ObstacleType::Water_edge, static_cast<PoolItem*>(nullptr));
    auto* manager = root->AddComponent<ObstacleManager>();
    root->SetActive(true);
    return manager;
  }

  static void RegisterTemplates() {
    auto hazard = []<class T>(const char* path, T*) {
      engine::Resources::RegisterTemplate(path, [] {
        GameObject* go = GameObject::Create("Hazard");
        go->AddComponent<T>();
        return go;
      });
    };
    hazard("_StageTest_Spikes", static_cast<Spikes*>(nullptr));
    hazard("_StageTest_Block", static_cast<Destructible*>(nullptr));
    hazard("_StageTest_Crate", static_cast<Crate*>(nullptr));
    engine::Resources::RegisterTemplate("_StageTest_Saw", [] {
      GameObject* go = GameObject::Create("Saw");
      auto* saw = go->AddComponent<Saw>();
      saw->railGO = GameObject::Create("Rail", &go->transform());
      saw->sawGO = GameObject::Create("Blade", &go->transform());
      return go;
    });
    engine::Resources::RegisterTemplate("_StageTest_Enemy", [] {
      GameObject* go = GameObject::Create("Enemy");
      go->AddComponent<TestEnemy>();
      return go;
    });
  }

  static std::shared_ptr<ObstacleData> HazardData(const char* name, Color32 colour, const char* prefab) {
    auto data = std::make_shared<ObstacleData>();
    data->set_name(name);
    data->spawnColor = colour;
    data->prefab = prefab;
    data->prewarm = 1;
    return data;
  }

 protected:
  // Without `withSaw` the scene has no saw kind.
  DynamicObstacleManager* BuildHazards(bool withSaw = true) {
    auto* manager = Make<DynamicObstacleManager>("Hazards");
    auto block = HazardData("Block", kBlock, "_StageTest_Block");
    block->spawnObstacle = true;
    manager->obstacleData = {HazardData("Spikes", kSpikes, "_StageTest_Spikes"), block,
                             HazardData("Crate", kCrate, "_StageTest_Crate")};
    if (withSaw) manager->obstacleData.push_back(HazardData("Saw", StageLegend::saw, "_StageTest_Saw"));
    return manager;
  }

  static std::shared_ptr<EnemyData> EnemyKind(const char* name, Color32 colour, EnemyDifficulty difficulty,
                                              const char* prefab = "_StageTest_Enemy") {
    auto data = std::make_shared<EnemyData>();
    data->set_name(name);
    data->spawnColor = colour;
    data->difficulty = difficulty;
    data->prefab = prefab;
    data->maxCount = 4;
    data->HP = 10;
    return data;
  }

  static std::vector<std::shared_ptr<EnemyData>> EnemyKinds() {
    return {EnemyKind("HardA", kHardA, EnemyDifficulty::Hard), EnemyKind("HardB", kHardB, EnemyDifficulty::Hard),
            EnemyKind("Medium", kMedium, EnemyDifficulty::Medium), EnemyKind("Easy", kEasy, EnemyDifficulty::Easy),
            EnemyKind("NoTemplate", kNoTemplate, EnemyDifficulty::Unkown, "_StageTest_Missing")};
  }

  static EnemiesManager* BuildEnemies() {
    auto* manager = Make<EnemiesManager>("Enemies");
    manager->enemyData = EnemyKinds();
    return manager;
  }

  // Builds `rows` as stage 3 at `start`; null when the builder refuses it.
  std::unique_ptr<Stage> Build(const std::vector<std::string>& rows, Vector3 start = {0.f, 0.f, -1.f},
                               const std::string& name = "test") {
    return textures->GenerateFromImage(Map(rows, name), 3, start, false);
  }

  template <class T>
  static std::vector<T*> Shown(const std::vector<engine::Ref<PoolItem>>& pool) {
    std::vector<T*> shown;
    for (const auto& item : pool)
      if (auto* t = dynamic_cast<T*>(item.get()); t && t->active()) shown.push_back(t);
    return shown;
  }
  std::vector<PoolItem*> ShownOf(ObstacleType type) const { return Shown<PoolItem>(obstacles->pools.at(type)->pool); }
  template <class T>
  std::vector<T*> ShownHazards() const {
    std::vector<T*> all;
    for (const auto& [colour, pool] : hazards->pools)
      for (T* t : Shown<T>(pool->pool)) all.push_back(t);
    return all;
  }
  std::vector<TestEnemy*> ShownEnemies() const {
    std::vector<TestEnemy*> all;
    for (const auto& [colour, pool] : enemies->pools)
      for (TestEnemy* t : Shown<TestEnemy>(pool->pool)) all.push_back(t);
    return all;
  }

  StageManager* flow = nullptr;
  StageTextures* textures = nullptr;
  ObstacleManager* obstacles = nullptr;
  DynamicObstacleManager* hazards = nullptr;
  EnemiesManager* enemies = nullptr;
  UnknownPool* markers = nullptr;
  MountainGenerator* mountains = nullptr;
};

}  // namespace stagetest
