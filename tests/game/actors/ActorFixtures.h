/*
 * Supplies fakes and scene builders for tests of the run's actors. The fakes answer the game's
 * interfaces from public fields and append incoming damage or pushes to vectors, so a test sets
 * fields, steps frames and reads the records back. Arena and MakeDropManager assemble a manager
 * and its pools under an inactive root and switch that root on last. RunTest clears the state
 * shared between tests (engine, time scale, hooks, input axis) before and after each one.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/BulletNuke.h"
#include "game/actors/Drop.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/VfxPoolItem.h"
#include "game/actors/VfxPools.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IHazard.h"
#include "game/actors/IPlayer.h"
#include "game/actors/InputController.h"
#include "game/actors/RunHooks.h"
#include "game/actors/Shooter.h"
#include "game/data/Const.h"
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
  // Records the hit without lowering hitPoints or setting dead; a test that wants the mech hurt or
  // dead changes those itself.
  void DoDamage(int damage, DamageType type) override { taken.emplace_back(damage, type); }
  // The enemy's data plays no part: the result is damageDealt, and crit is overwritten in both
  // directions, so a caller's earlier true does not survive.
  int GetDamage(bool& crit, const EnemyData&) override {
    crit = critical;
    return damageDealt;
  }
  engine::Transform* cachedTarget() const override { return target.get(); }
  engine::Vector3 modelRight() const override { return right; }
  // Hit points on a base of 600, the maximum raised by the run's hpMax as the mech's is.
  int hitPoints = 600;
  int baseHp = 600;
  int heals = 0;  // heal effects played
  int hp() const override { return hitPoints; }
  // Clamps against the maximum at the time of the call. With hpMax at 0.5 the maximum is 900, so
  // 1000 is stored as 900; if hpMax drops afterwards, hitPoints keeps 900 until the next call.
  void set_hp(int value) override { hitPoints = std::clamp(value, 0, maxHp()); }
  // Without stats the bonus is 0 and the result is baseHp. With hpMax at 0.25 it is 600 * 1.25 =
  // 750; a fraction is cut off by the cast, not rounded.
  int maxHp() const override {
    const AbilityStats* stats = RunHooks::Stats();
    return static_cast<int>(static_cast<float>(baseHp) * (1.f + (stats ? stats->hpMax : 0.f)));
  }
  int baseMaxHp() const override { return baseHp; }
  void ShowHealthVfx() override { ++heals; }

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
  // Only records, so an enemy stays alive under any amount until the test sets dead.
  void DoDamage(int amount, bool crit) override { hits.emplace_back(amount, crit); }
  int GetDamage(BulletType) const override { return damage; }
  float GetAttackRadius(BulletType) const override { return radius; }
};

// With both flags false it is a plain wall; a test turns it into water or the stage exit by
// setting one.
class FakeWall : public engine::Behaviour, public IBulletWall {
 public:
  bool water = false;
  bool exit = false;
  bool isWater() const override { return water; }
  bool isStageExit() const override { return exit; }
};

// Hands out a pointer to its own data, so changes a test makes to data show through pointers taken
// earlier, and those pointers last no longer than the hazard.
class FakeHazard : public Shooter, public IHazard {
 public:
  ObstacleData data;
  const ObstacleData* hazardData() const override { return &data; }
};

// The ballistics of a run scene: a manager with a pool of `perPool` stand-in bullets (trigger
// spheres) of every kind, and the three effect pools with a few items each.
struct Arena {
  BallisticManager* manager = nullptr;
  std::map<BulletType, BallisticPool*> pools;

  explicit Arena(int perPool = 8) {
    engine::GameObject* root = engine::GameObject::Create("Ballistics");
    // Kept inactive while the tree is built, so that components which start up on activation find
    // their pools, kinds and children in place.
    root->SetActive(false);
    manager = root->AddComponent<BallisticManager>();
    for (const auto& [type, name] : EnumNames(BulletType{})) {
      // None gets no entry in pools, and asking Flying for it makes at() throw.
      if (type == BulletType::None) continue;
      engine::GameObject* poolGo = engine::GameObject::Create(std::string(name) + "Pool", &root->transform());
      BallisticPool* pool = poolGo->AddComponent<BallisticPool>();
      pool->bulletType = type;
      for (int i = 0; i < perPool; ++i) {
        engine::GameObject* go = engine::GameObject::Create(std::string(name), &poolGo->transform());
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->set_radius(0.1f);
        sphere->set_isTrigger(true);
        // Nukes need their own subclass; the common base pointer lets the kind be set in one place
        // below.
        Bullet* bullet = type == BulletType::Nuke ? go->AddComponent<BulletNuke>() : go->AddComponent<Bullet>();
        bullet->bType = type;
      }
      pools[type] = pool;
    }
    Effects<VfxMuzzlePool>("Muzzles", root);
    Effects<VfxBulletPool>("Impacts", root);
    Effects<VfxGrenadePool>("Blasts", root);
    root->SetActive(true);
  }

  // Adds one effect pool under root with four items as its children; it relies on the caller to
  // activate root afterwards.
  template <class Pool>
  static void Effects(const char* name, engine::GameObject* root) {
    engine::GameObject* poolGo = engine::GameObject::Create(name, &root->transform());
    poolGo->AddComponent<Pool>();
    for (int i = 0; i < 4; ++i)
      engine::GameObject::Create("Vfx", &poolGo->transform())->AddComponent<VfxPoolItem>();
  }

  // The shown bullets of a kind, in pool order.
  std::vector<Bullet*> Flying(BulletType type) const {
    // Skips empty references and inactive bullets. The static cast holds because the constructor
    // puts nothing but Bullets under these pools.
    std::vector<Bullet*> shown;
    for (const auto& item : pools.at(type)->pool)
      if (item && item->active()) shown.push_back(static_cast<Bullet*>(item.get()));
    return shown;
  }
};

// A pooled drop as the drop templates make it: a trigger sphere on the drops' layer with an icon.
inline engine::GameObject* BuildTestDrop(engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("Drop", parent);
  go->set_layer(Const::LAYER_XP_DROP);
  auto* trigger = go->AddComponent<engine::SphereCollider>();
  trigger->set_radius(0.3f);
  trigger->set_isTrigger(true);
  // The right side of an assignment is evaluated first, so the renderer is on the object before
  // the Drop that refers to it is added.
  go->AddComponent<Drop>()->spriteRenderer = go->AddComponent<engine::SpriteRenderer>();
  return go;
}

// A drop manager whose four pools hold `perPool` drops each; `growFrom` (a template path) lets
// them grow.
inline DropManager* MakeDropManager(int perPool, engine::Template* growFrom = nullptr) {
  engine::GameObject* root = engine::GameObject::Create("Drops");
  root->SetActive(false);
  auto* manager = root->AddComponent<DropManager>();
  // Walks the addresses of the manager's four pool fields, so the assignment at the end of the
  // body fills the field itself, before the root is activated.
  for (auto* pool : {&manager->poolXP, &manager->poolBlueprints, &manager->poolItems, &manager->poolHearts}) {
    engine::GameObject* poolGo = engine::GameObject::Create("Pool", &root->transform());
    auto* dropsPool = poolGo->AddComponent<DropsPool>();
    dropsPool->itemTemplate = growFrom;
    for (int i = 0; i < perPool; ++i) BuildTestDrop(&poolGo->transform());
    *pool = dropsPool;
  }
  root->SetActive(true);
  return manager;
}

// A fresh engine, time scale and hook set for each test.
class RunTest : public testing::Test {
 protected:
  // Resetting on both sides keeps a test independent of what ran before it, and drops hooks whose
  // lambdas capture a fixture or locals that are about to go.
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
    // The position is set before the component is added, so the component finds its object already
    // in place.
    go->transform().set_position(pos);
    return go->AddComponent<T>();
  }

  // A run session with default tuning values and `mech` as its mech.
  static Game* MakeGame(engine::Behaviour* mech = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("Game");
    // The session gets its data and mech while inactive, so both are there when it is switched on.
    // The data is a new object per call, free for a test to tune.
    go->SetActive(false);
    Game* game = go->AddComponent<Game>();
    game->data = std::make_shared<GameData>();
    game->SetPlayer(mech);
    go->SetActive(true);
    return game;
  }

  // Runs equal frames: Step(10, 0.1f) advances one second, and the defaults advance a single
  // sixtieth.
  static void Step(int frames = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }
};

}  // namespace actors_test
