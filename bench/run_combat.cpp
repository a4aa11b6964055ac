// One frame of a dense fight on one core: 300 bullets in flight (the mech's, enemy bullets, fast
// bullets and missiles), 50 armed targets strafing behind walls, the mech firing its widest ability
// pattern, and the muzzle, impact, blast and spent-case effects playing. The run scene's own builder
// makes the ballistics and effects. The first case has small stand-ins for the targets and the
// mech; the second the scene's real mech and 50 real enemies chasing it over the stage's baked
// navigation mesh. A third case bakes that stage's mesh: its worker time and the main thread's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/Game.h"
#include "game/actors/IEnemy.h"
#include "game/actors/IPlayer.h"
#include "game/actors/Player.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/actors/enemies/PathFinder.h"
#include "game/actors/enemies/StageNavMesh.h"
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
  int hp() const override { return 600; }
  void set_hp(int) override {}
  int maxHp() const override { return 600; }
  int baseMaxHp() const override { return 600; }
  void ShowHealthVfx() override {}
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

// A walking, shooting enemy kind: it chases the mech over the mesh and fires when near.
class Chaser : public Enemy {
 public:
  void Awake() override {
    usePathFinding = true;
    Enemy::Awake();
  }
  void UpdateEnemy() override {
    LookAtPlayer();
    if (weapon) weapon->firing = GetDistToPlayer() < 12.f;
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
  Shooter* shooter = nullptr;            // whose bullets the mech's kind are
  std::vector<Shooter*> enemyShooters;   // whose the others are
  std::vector<engine::Vector2Int> floor;  // the free tiles, x from -kWidth / 2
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

// The run scene's session, cameras, ballistics, effects and floor, and the field: walls round it
// and 40 unit blocks on whole tiles; `fight.floor` gets the tiles left free.
Game* BuildField(Fight& fight) {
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
  const int columns = static_cast<int>(kWidth) - 1;
  std::vector<bool> blocked(static_cast<std::size_t>(columns * static_cast<int>(kLength)), false);
  std::uniform_int_distribution<int> column(2, columns - 3);
  for (int i = 0; i < 40; ++i) {
    const int c = column(fight.random);
    const int z = 8 + i;
    blocked[static_cast<std::size_t>(z * columns + c)] = true;
    Wall({-kWidth / 2.f + 1.f + static_cast<float>(c), 1.f, static_cast<float>(z) + 0.5f}, {1.f, 2.f, 1.f});
  }
  fight.floor.clear();
  for (int z = 0; z < static_cast<int>(kLength) - 1; ++z)
    for (int c = 0; c < columns; ++c)
      if (!blocked[static_cast<std::size_t>(z * columns + c)]) fight.floor.emplace_back(c, z);
  return game;
}

// The floor's tiles start half a tile right of the left wall's centre line.
constexpr Vector3 kFloorOrigin{-kWidth / 2.f + 0.5f, 0.f, 0.f};

void Build(Fight& fight) {
  Game* game = BuildField(fight);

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
  fight.shooter = fight.mech;
  fight.enemyShooters.assign(fight.targets.begin(), fight.targets.end());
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
      Shooter* from = mine ? fight.shooter : fight.enemyShooters[static_cast<std::size_t>(pick(fight.random))];
      const Vector3 dir = mine ? Vector3::forward() : Vector3::back();
      const Quaternion rot = Quaternion::AngleAxis(yaw(fight.random), Vector3::up()) * Quaternion::LookRotation(dir);
      pool->currentId = i;
      pool->OnShoot(from, from->transform().position() + Vector3::up() + dir * 0.8f, rot);
    }
    pool->currentId = next;
  }
  return flying;
}

// One timed frame after topping the bullets up; the bullets in flight at its start.
int TimedFrame(Fight& fight, benchmark::State& state) {
  const int flying = TopUp(fight);
  const auto start = std::chrono::steady_clock::now();
  engine::Engine::Step(kDt);
  const auto end = std::chrono::steady_clock::now();
  state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  return flying;
}

void BM_DenseFightFrame(benchmark::State& state) {
  Fight fight;
  Build(fight);
  double flying = 0.;
  for (auto _ : state) flying += TimedFrame(fight, state);
  state.counters["bullets"] = flying / static_cast<double>(state.iterations());
  state.counters["mech_damage_per_frame"] = static_cast<double>(fight.mech->taken) / static_cast<double>(state.iterations());
  RunHooks::Reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_DenseFightFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same fight with the scene's own mech (targeting, fire rule, controller) and 50 real enemies
// that chase it over the stage's baked mesh and shoot when near; bullets topped up as above.
void BuildWithRealActors(Fight& fight, StageNavMesh& mesh) {
  Game* game = BuildField(fight);
  mesh.Bake(fight.floor, kFloorOrigin);
  mesh.Add();
  Const::godMode = true;  // the mech stands its ground for the whole run
  Player* mech = game::BuildMech(RunLayout::Shipped());
  mech->transform().set_position({0.f, 0.f, 3.f});
  game->SetPlayer(mech);
  game::BuildEnemiesManager();
  engine::Engine::Step(kDt);  // the scene starts (the manager builds its pools) before any activation
  auto data = std::make_shared<EnemyData>();
  data->type = EnemyType::SoldierRange;
  data->HP = 1 << 30;
  data->bulletType = BulletType::Bullet;
  data->bulletCount = 3;
  data->bulletSpread = 12.f;
  data->firerate = 0.33f;
  std::uniform_int_distribution<std::size_t> tile(0, fight.floor.size() - 1);
  for (int i = 0; i < kTargets; ++i) {
    GameObject* go = GameObject::Create("Chaser");
    go->SetActive(false);
    go->set_layer(Const::LAYER_SOLDIER);
    engine::Vector2Int at = fight.floor[tile(fight.random)];
    while (at.y < 20) at = fight.floor[tile(fight.random)];
    go->transform().set_position(kFloorOrigin + Vector3(static_cast<float>(at.x) + 0.5f, 0.f, static_cast<float>(at.y) + 0.5f));
    go->AddComponent<engine::BoxCollider>()->set_size({1.f, 2.f, 1.f});
    go->AddComponent<engine::NavMeshAgent>();
    go->AddComponent<PathFinder>()->set_enabled(false);
    Chaser* enemy = go->AddComponent<Chaser>();
    enemy->weapon = Arm(enemy, BulletType::Bullet, 3.f, 0.8f);
    enemy->weapon->firing = false;
    enemy->Setup(data);
    go->SetActive(true);
    enemy->Activate();
    fight.enemyShooters.push_back(enemy);
  }
  fight.shooter = mech;
  fight.stats.frontShot = fight.stats.multiShot = fight.stats.diagonalShot = true;
  RunHooks::abilityStats = [&fight] { return &fight.stats; };
  engine::Engine::Step(kDt);
}

void BM_MechAndEnemiesFrame(benchmark::State& state) {
  Fight fight;
  StageNavMesh mesh;
  BuildWithRealActors(fight, mesh);
  for (int i = 0; i < 120; ++i) engine::Engine::Step(kDt);  // the chase under way
  double flying = 0.;
  double living = 0.;
  for (auto _ : state) {
    flying += TimedFrame(fight, state);
    living += static_cast<double>(EnemiesManager::Instance()->alive.size());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["bullets"] = flying / frames;
  state.counters["enemies"] = living / frames;
  Const::godMode = false;
  RunHooks::Reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_MechAndEnemiesFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The stage's bake: the main thread's share (starting the worker, then adding the finished mesh),
// with the worker's own time as a counter.
void BM_StageMeshBake(benchmark::State& state) {
  Fight fight;
  BuildField(fight);
  double worker = 0.;
  for (auto _ : state) {
    StageNavMesh mesh;
    const auto start = std::chrono::steady_clock::now();
    mesh.Bake(fight.floor, kFloorOrigin);
    const auto started = std::chrono::steady_clock::now();
    while (!mesh.ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto added = std::chrono::steady_clock::now();
    mesh.Add();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>((started - start) + (end - added)).count());
    worker += mesh.workerSeconds();
  }
  state.counters["worker_ms"] = 1000. * worker / static_cast<double>(state.iterations());
  state.counters["tiles"] = static_cast<double>(fight.floor.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_StageMeshBake)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
