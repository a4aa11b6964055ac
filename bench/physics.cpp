// Collision queries and trigger contacts on a stage-sized field: 60 x 60 tiles, a quarter of
// them unit wall boxes, and 300 trigger spheres moving about like bullets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr int kTiles = 60;
constexpr int kTriggers = 300;
// Layers are used as bit positions: the ray queries pass 1 << kWallLayer as their mask, which
// leaves out the bullets' layer.
constexpr int kWallLayer = 18;
constexpr int kBulletLayer = 22;
constexpr float kRayLength = 1.5f;

// Counts what its trigger meets, so that the messages are really delivered.
class Hits : public Behaviour {
 public:
  int count = 0;
  void OnTriggerEnter(Collider&) override { ++count; }
  void OnTriggerStay(Collider&) override { ++count; }
};

// The transform belongs to the bullet's GameObject, so a Mover must not be used after
// Engine::Reset. Velocity is in units per second.
struct Mover {
  Transform* transform;
  Vector3 velocity;
};

struct Field {
  std::vector<Mover> movers;
  std::vector<Vector3> rayOrigins;
  std::vector<Vector3> rayDirections;
  int walls = 0;
};

// One generator with a fixed seed feeds walls, bullets and rays in turn, so every run gets the
// same field. An extra draw anywhere shifts all the values after it and makes results incomparable
// with earlier ones.
Field Build() {
  Engine::Reset();
  Field field;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  GameObject* stage = GameObject::Create("Stage");
  for (int x = 0; x < kTiles; ++x) {
    for (int z = 0; z < kTiles; ++z) {
      // Draws below 0.25 become walls, about 900 of the 3600 tiles.
      if (unit(random) >= 0.25f) continue;
      GameObject* wall = GameObject::Create("Wall", &stage->transform());
      wall->set_layer(kWallLayer);
      // Walls, bullets and ray origins share the height 0.5, and all motion and rays are
      // horizontal, so everything can meet in one plane.
      wall->transform().set_position({static_cast<float>(x), 0.5f, static_cast<float>(z)});
      wall->AddComponent<BoxCollider>();
      ++field.walls;
    }
  }
  GameObject* pool = GameObject::Create("Bullets");
  for (int i = 0; i < kTriggers; ++i) {
    GameObject* bullet = GameObject::Create("Bullet", &pool->transform());
    bullet->set_layer(kBulletLayer);
    bullet->transform().set_position({unit(random) * kTiles, 0.5f, unit(random) * kTiles});
    auto* sphere = bullet->AddComponent<SphereCollider>();
    sphere->set_radius(0.2f);
    sphere->set_isTrigger(true);
    bullet->AddComponent<Hits>();
    const float angle = unit(random) * 2.f * Mathf::PI;
    field.movers.push_back({&bullet->transform(), Vector3(std::cos(angle), 0.f, std::sin(angle)) * 8.f});
  }
  // The count must stay a power of two and match the 4095 mask in BM_ShortRays, which picks rays
  // by masking its counter.
  for (int i = 0; i < 4096; ++i) {
    field.rayOrigins.push_back({unit(random) * kTiles, 0.5f, unit(random) * kTiles});
    const float angle = unit(random) * 2.f * Mathf::PI;
    field.rayDirections.push_back({std::cos(angle), 0.f, std::sin(angle)});
  }
  Engine::Step(1.f / 60.f);
  return field;
}

// Moves every trigger a frame's worth, bouncing off the field's edges.
void MoveTriggers(Field& field, float dt) {
  for (Mover& m : field.movers) {
    Vector3 p = m.transform->position() + m.velocity * dt;
    // Only the velocity flips; the position just past the edge is still stored, and the next move
    // brings it back. At 8 units per second and 1/60 s, x = 59.95 goes to about 60.08, then
    // returns to about 59.95. This relies on an equal dt each time: a much shorter next step could
    // leave the bullet outside and flip it again.
    if (p.x < 0.f || p.x > kTiles) m.velocity.x = -m.velocity.x;
    if (p.z < 0.f || p.z > kTiles) m.velocity.z = -m.velocity.z;
    m.transform->set_position(p);
  }
}

void BM_ShortRays(benchmark::State& state) {
  Field field = Build();
  const bool withHit = state.range(0) != 0;
  std::size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // Cycles through the prepared rays without a division: counter 4095 picks the last one and
    // 4096 picks index 0 again.
    const std::size_t k = i++ & 4095;
    const bool found =
        withHit ? Physics::Raycast(field.rayOrigins[k], field.rayDirections[k], hit, kRayLength,
                                   1 << kWallLayer)
                : Physics::Raycast(field.rayOrigins[k], field.rayDirections[k], kRayLength,
                                   1 << kWallLayer);
    // Adds 1 for a hit and 0 for a miss. Feeding the sum to DoNotOptimize keeps the query from
    // being optimised away.
    hits += found;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ShortRays)->ArgName("hit_info")->Arg(0)->Arg(1);

// One physics step: colliders synced, pairs found, messages sent. Moving the triggers
// (the game's own work) happens between the timed steps.
void BM_ContactStep(benchmark::State& state) {
  Field field = Build();
  const float dt = 1.f / 60.f;
  std::size_t pairs = 0;
  for (auto _ : state) {
    MoveTriggers(field, dt);
    const auto start = std::chrono::steady_clock::now();
    // Steps the physics system directly instead of through Engine::Step, so the rest of a frame
    // stays out of the measured time.
    PhysicsSystem::Instance().Step(dt);
    const auto end = std::chrono::steady_clock::now();
    // With UseManualTime only this interval counts, so neither moving the triggers nor counting
    // the pairs adds to the result.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    pairs += PhysicsSystem::Instance().world().overlappingPairs().size();
  }
  // Has to be read before the Reset below, while the field's colliders still exist.
  state.counters["colliders"] = static_cast<double>(PhysicsSystem::Instance().colliderCount());
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ContactStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
