#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IHazard.h"
#include "game/actors/IPlayer.h"
#include "game/actors/InputController.h"
#include "game/actors/RunHooks.h"
#include "game/actors/Shooter.h"
#include "game/data/EnemyData.h"
#include "game/data/ObstacleData.h"
#include "game/foundation/TimeScale.h"

namespace actors_test {

// A mech that records what it takes.
class FakeMech : public Shooter, public IPlayer {
 public:
  bool dead = false;
  int damageDealt = 100;
  bool critical = false;
  engine::Ref<engine::Transform> target;
  engine::Vector3 right = engine::Vector3::right();
  std::vector<std::pair<int, DamageType>> taken;

  bool isDead() const override { return dead; }
  void DoDamage(int damage, DamageType type) override { taken.emplace_back(damage, type); }
  int GetDamage(bool& crit, const EnemyData&) override {
    crit = critical;
    return damageDealt;
  }
  engine::Transform* cachedTarget() const override { return target.get(); }
  engine::Vector3 modelRight() const override { return right; }

  int TotalTaken() const {
    int sum = 0;
    for (const auto& [amount, type] : taken) sum += amount;
    return sum;
  }
};

// An enemy that records its hits and pushes.
class FakeEnemy : public Shooter, public IEnemy {
 public:
  bool dead = false;
  bool canShoot = true;
  EnemyData data;
  int damage = 40;
  float radius = 1.5f;
  std::vector<std::pair<int, bool>> hits;
  std::vector<engine::Vector3> pushes;

  bool CanShoot() override { return canShoot; }
  bool isDead() const override { return dead; }
  const EnemyData& enemyData() const override { return data; }
  void PushBack(engine::Vector3 force) override { pushes.push_back(force); }
  void DoDamage(int amount, bool crit) override { hits.emplace_back(amount, crit); }
  int GetDamage(BulletType) const override { return damage; }
  float GetAttackRadius(BulletType) const override { return radius; }
};

class FakeWall : public engine::Behaviour, public IBulletWall {
 public:
  bool water = false;
  bool exit = false;
  bool isWater() const override { return water; }
  bool isStageExit() const override { return exit; }
};

class FakeHazard : public Shooter, public IHazard {
 public:
  ObstacleData data;
  const ObstacleData* hazardData() const override { return &data; }
};

// A fresh engine, time scale and hook set for each test.
class RunTest : public testing::Test {
 protected:
  void SetUp() override { ResetRun(); }
  void TearDown() override { ResetRun(); }

  static void ResetRun() {
    engine::Engine::Reset();
    TimeScale::Reset();
    RunHooks::Reset();
    InputController::leftAxis = engine::Vector3::zero();
  }

  template <class T>
  static T* Make(const char* name, engine::Vector3 pos = engine::Vector3::zero()) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().set_position(pos);
    return go->AddComponent<T>();
  }

  // A run session with default tuning values and `mech` as its mech.
  static Game* MakeGame(engine::Behaviour* mech = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("Game");
    go->SetActive(false);
    Game* game = go->AddComponent<Game>();
    game->data = std::make_shared<GameData>();
    game->SetPlayer(mech);
    go->SetActive(true);
    return game;
  }

  static void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }
};

}  // namespace actors_test
