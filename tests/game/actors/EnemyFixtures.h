#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/AssetManager.h"
#include "game/data/Const.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/stage/StageManager.h"
#include "tests/game/actors/ActorFixtures.h"

namespace actors_test {

// The smallest enemy kind: it counts its own frames.
class TestEnemy : public Enemy {
 public:
  int updates = 0;
  void UpdateEnemy() override { ++updates; }
};

// A run with an enemies manager (and no pools) beside the session.
class EnemyTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The singletons a run scene has, made on first use.
    game::RegisterAudioTemplates();
    game::RegisterAssetTemplates();
    manager = Make<EnemiesManager>("EnemiesManager");
    Step();  // the pools are built at the scene's start, before any enemy is activated
  }

  static std::shared_ptr<EnemyData> Data(int hp = 100, EnemyType type = EnemyType::SoldierRange) {
    auto data = std::make_shared<EnemyData>();
    data->type = type;
    data->HP = hp;
    return data;
  }

  // A shown enemy set up from `data` (shown, not yet activated).
  template <class T = TestEnemy>
  static T* Show(engine::Vector3 pos, std::shared_ptr<EnemyData> data = Data()) {
    engine::GameObject* go = engine::GameObject::Create("Enemy");
    go->SetActive(false);
    go->transform().set_position(pos);
    T* enemy = go->AddComponent<T>();
    enemy->Setup(data);
    go->SetActive(true);
    return enemy;
  }

  template <class T = TestEnemy>
  static T* Spawn(engine::Vector3 pos, std::shared_ptr<EnemyData> data = Data()) {
    T* enemy = Show<T>(pos, std::move(data));
    enemy->Activate();
    return enemy;
  }

  // A wall block on the obstacle layer.
  static engine::BoxCollider* Wall(engine::Vector3 center, engine::Vector3 size) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->set_layer(Const::LAYER_OBSTACLE);
    go->transform().set_position(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size(size);
    return box;
  }

  // An active stage from z `start` to z `end`, with corridor edges on the given rows.
  static StageManager* ActiveStage(float start, float end, std::vector<std::pair<int, engine::Vector2Int>> edges = {}) {
    auto* stages = Make<StageManager>("StageManager");
    auto stage = std::make_unique<Stage>();
    stage->startPosition = {0.f, 0.f, start};
    stage->endPosition = {0.f, 0.f, end};
    stage->isActive = true;
    stages->stages.push_back(std::move(stage));
    for (const auto& [row, edge] : edges) stages->stageEdges[row] = edge;
    return stages;
  }

  bool Alive(const Enemy* enemy) const {
    for (const auto& e : manager->alive)
      if (e.get() == enemy) return true;
    return false;
  }

  EnemiesManager* manager = nullptr;
};

}  // namespace actors_test
