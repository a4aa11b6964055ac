// One frame of a dense fight on one core: 300 bullets in flight (the mech's, enemy bullets, fast
// bullets and missiles), 50 armed targets strafing behind walls, the mech firing its widest ability
// pattern, and the muzzle, impact, blast and spent-case effects playing. The run scene's own builder
// makes the ballistics and effects; the targets and the mech are small stand-ins.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/Game.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IPlayer.h"
#include "game/actors/RunHooks.h"
#include "game/actors/Shooter.h"
#include "game/actors/Weapon.h"
#include "game/data/Const.h"
#include "game/data/EnemyData.h"
#include "game/foundation/TimeScale.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/RunLayout.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr int kTargets = 50;
constexpr float kWidth = 30.f;
constexpr float kLength = 60.f;
constexpr float kDt = 1.f / 60.f;
// Bullets kept in flight, per kind: 300 in all.
const std::vector<std::pair<BulletType, int>> kInFlight = {
    {BulletType::BulletPlayer, 120}, {BulletType::Bullet, 100}, {BulletType::FastBullet, 60}, {BulletType::Missile, 20}};

class Mech : public Shooter, public IPlayer {
 public:
  engine::Ref<engine::Transform> target;
  int taken = 0;
  bool isDead() const override { return false; }
  void DoDamage(int damage, DamageType) override { taken += damage; }
  int GetDamage(bool& critical, const EnemyData&) override {
    critical = false;
    return 150;
  }
  engine::Transform* cachedTarget() const override { return target.get(); }
  engine::Vector3 modelRight() const override { return Vector3::right(); }
  // Enemy bullets that reach the mech end there, as on the real mech.
  void OnTriggerEnter(engine::Collider& other) override {
    if (auto* bullet = other.GetComponent<Bullet>()) {
      taken += bullet->GetDamage();
      bullet->Disable();
    }
  }
};

// An armed target that strafes sideways and takes the mech's hits.
class Target : public Shooter, public IEnemy {
 public:
  EnemyData data;
  float phase = 0.f;
  float originX = 0.f;
  int hp = 1 << 30;
  bool isDead() const override { return false; }
  const EnemyData& enemyData() const override { return data; }
  void PushBack(Vector3) override {}
  void DoDamage(int damage, bool) override { hp -= damage; }
  int GetDamage(BulletType) const override { return 40; }
  float GetAttackRadius(BulletType) const override { return 1.5f; }
  void Update() override {
    Vector3 p = transform().position();
    p.x = originX + 2.f * std::sin(engine::Time::time * 1.3f + phase);
    transform().set_position(p);
  }
};

void Wall(Vector3 at, Vector3 size) {
  GameObject* wall = GameObject::Create("Wall");
  wall->set_layer(Const::LAYER_OBSTACLE);
  wall->transform().set_position(at);
  wall->AddComponent<engine::BoxCollider>()->set_size(size);
}

struct Fight {
  BallisticManager* ballistics = nullptr;
  Mech* mech = nullptr;
  std::vector<Target*> targets;
  AbilityStats stats;
  std::mt19937 random{11};
};

// A gun whose muzzle sits in front of its owner's body, toward the other side of the field.
Weapon* Arm(Shooter* owner, BulletType type, float delay, float front) {
  GameObject* gun = GameObject::Create("Weapon", &owner->transform());
  gun->transform().set_localPosition({0.f, 1.f, front});
  Weapon* weapon = gun->AddComponent<Weapon>();
  weapon->bulletType = type;
  weapon->shootDelay = delay;
  weapon->bulletCount = 3;
  weapon->bulletSpread = 12.f;
  weapon->firing = true;
  weapon->casesVfxTransform = &gun->transform();
  return weapon;
}

void Build(Fight& fight) {
  engine::Engine::Reset();
  TimeScale::Reset();
  RunHooks::Reset();
  game::RegisterAssetTemplates();
  const RunLayout& layout = RunLayout::Shipped();
  game::ConfigureRunPhysics();
  Game* game = game::BuildRunSession();
  game::BuildCameraRig(layout);
  fight.ballistics = game::BuildBallistics(layout);
  game::BuildEffects(layout);
  game::BuildEnvironment(layout);

  Wall({-kWidth / 2.f, 1.f, kLength / 2.f}, {1.f, 2.f, kLength});
  Wall({kWidth / 2.f, 1.f, kLength / 2.f}, {1.f, 2.f, kLength});
  Wall({0.f, 1.f, kLength}, {kWidth, 2.f, 1.f});
  Wall({0.f, 1.f, -1.f}, {kWidth, 2.f, 1.f});
  std::uniform_real_distribution<float> x(-kWidth / 2.f + 2.f, kWidth / 2.f - 2.f);
  for (int i = 0; i < 40; ++i) Wall({x(fight.random), 1.f, 8.f + static_cast<float>(i)}, {1.f, 2.f, 1.f});

  fight.mech = GameObject::Create("Mech")->AddComponent<Mech>();
  fight.mech->gameObject().set_layer(Const::LAYER_PLAYER);
  fight.mech->gameObject().AddComponent<engine::CapsuleCollider>()->set_center({0.f, 1.f, 0.f});
  fight.mech->transform().set_position({0.f, 0.f, 3.f});
  game->SetPlayer(fight.mech);
  // Targets strafe 2 either way, so they stand well inside the side walls.
  std::uniform_real_distribution<float> lane(-kWidth / 2.f + 4.f, kWidth / 2.f - 4.f);
  for (int i = 0; i < kTargets; ++i) {
    GameObject* go = GameObject::Create("Target");
    go->set_layer(Const::LAYER_SOLDIER);
    go->transform().set_position({lane(fight.random), 0.f, 20.f + static_cast<float>(i % 25) * 1.5f});
    go->AddComponent<engine::BoxCollider>()->set_size({1.f, 2.f, 1.f});
    Target* target = go->AddComponent<Target>();
    target->originX = go->transform().position().x;
    target->phase = static_cast<float>(i);
    Arm(target, i % 2 ? BulletType::Bullet : BulletType::FastBullet, 3.f, -0.8f);
    fight.targets.push_back(target);
  }
  fight.mech->target = &fight.targets[0]->transform();
  Arm(fight.mech, BulletType::BulletPlayer, 0.2f, 0.8f);
  fight.stats.frontShot = fight.stats.multiShot = fight.stats.diagonalShot = true;
  RunHooks::abilityStats = [&fight] { return &fight.stats; };
  engine::Engine::Step(kDt);
}

// Relaunches every hidden bullet of the kinds kept in flight, so that 300 fly at the start of each
// frame (outside the timed frame). Weapons' own shots reuse the oldest bullets as in a run.
int TopUp(Fight& fight) {
  int flying = 0;
  std::uniform_int_distribution<int> pick(0, kTargets - 1);
  std::uniform_real_distribution<float> yaw(-40.f, 40.f);
  for (const auto& [type, wanted] : kInFlight) {
    BallisticPool* pool = fight.ballistics->pools.at(type).get();
    const int next = pool->currentId;
    for (int i = 0; i < wanted && i < static_cast<int>(pool->pool.size()); ++i) {
      ++flying;
      if (pool->pool[static_cast<std::size_t>(i)]->active()) continue;
      const bool mine = type == BulletType::BulletPlayer;
      Shooter* from = mine ? static_cast<Shooter*>(fight.mech) : fight.targets[static_cast<std::size_t>(pick(fight.random))];
      const Vector3 dir = mine ? Vector3::forward() : Vector3::back();
      const Quaternion rot = Quaternion::AngleAxis(yaw(fight.random), Vector3::up()) * Quaternion::LookRotation(dir);
      pool->currentId = i;
      pool->OnShoot(from, from->transform().position() + Vector3::up() + dir * 0.8f, rot);
    }
    pool->currentId = next;
  }
  return flying;
}

void BM_DenseFightFrame(benchmark::State& state) {
  Fight fight;
  Build(fight);
  double flying = 0.;
  for (auto _ : state) {
    flying += TopUp(fight);
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Step(kDt);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["bullets"] = flying / static_cast<double>(state.iterations());
  state.counters["mech_damage_per_frame"] = static_cast<double>(fight.mech->taken) / static_cast<double>(state.iterations());
  RunHooks::Reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_DenseFightFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
