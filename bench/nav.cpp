// Navigation costs: baking stage meshes, and agents that chase a moving target every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {

using engine::Vector3;

struct Stage {
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<Vector3> freeTiles;
};

// A width x depth tile stage in which about `wallShare` of the tiles (seeded) are unit walls:
// one floor quad per free tile, as the stage builder gives them.
Stage MakeStage(int width, int depth, float wallShare, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  Stage stage;
  for (int z = 0; z < depth; ++z)
    for (int x = 0; x < width; ++x) {
      if (unit(random) < wallShare) continue;
      const int base = static_cast<int>(stage.vertices.size());
      const float fx = static_cast<float>(x), fz = static_cast<float>(z);
      stage.vertices.insert(stage.vertices.end(), {{fx - 0.5f, 0, fz - 0.5f}, {fx + 0.5f, 0, fz - 0.5f},
                                                   {fx + 0.5f, 0, fz + 0.5f}, {fx - 0.5f, 0, fz + 0.5f}});
      stage.indices.insert(stage.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      stage.freeTiles.push_back({fx, 0, fz});
    }
  return stage;
}

// Args: width, depth, threads (0: one per hardware thread).
void BM_BakeStage(benchmark::State& state) {
  const Stage stage = MakeStage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0.25f, 7);
  engine::NavMeshBuildSettings settings;
  settings.maxThreads = static_cast<int>(state.range(2));
  int polygons = 0;
  for (auto _ : state) {
    auto data = engine::NavMeshBuilder::BuildNavMeshData(settings, stage.vertices, stage.indices);
    if (!data) {
      state.SkipWithError("bake failed");
      return;
    }
    polygons = data->polygonCount();
    benchmark::DoNotOptimize(data);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeStage)
    ->ArgNames({"w", "d", "threads"})
    ->Args({11, 60, 0})
    ->Args({11, 60, 1})
    ->Args({255, 255, 0})
    ->Args({255, 255, 1})
    ->Unit(benchmark::kMillisecond);

// 50 agents on a 60 x 60 stage with 25% walls chase a target circling the stage, their
// destination set again every frame; one iteration is one engine frame.
void BM_AgentsRetargetedEveryFrame(benchmark::State& state) {
  engine::Engine::Reset();
  const Stage stage = MakeStage(60, 60, 0.25f, 11);
  engine::NavMesh::AddNavMeshData(engine::NavMeshBuilder::BuildNavMeshData({}, stage.vertices, stage.indices));
  const int count = static_cast<int>(state.range(0));
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pick(0, stage.freeTiles.size() - 1);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("agent");
    go->transform().set_position(stage.freeTiles[pick(random)]);
    agents.push_back(go->AddComponent<engine::NavMeshAgent>());
  }
  constexpr float kDt = 1.f / 30.f;
  float angle = 0.f;
  auto frame = [&] {
    angle += 0.5f * kDt;  // about 10 units per second along the circle
    const Vector3 target{29.5f + 20.f * std::cos(angle), 0.f, 29.5f + 20.f * std::sin(angle)};
    for (engine::NavMeshAgent* agent : agents) agent->SetDestination(target);
    engine::Engine::Step(kDt);
  };
  for (int i = 0; i < 30; ++i) frame();  // paths exist before the measurement
  int searches = 0;
  for (engine::NavMeshAgent* agent : agents) searches -= agent->pathSearchCount();
  for (auto _ : state) frame();
  for (engine::NavMeshAgent* agent : agents) searches += agent->pathSearchCount();
  state.counters["searches_per_frame"] = benchmark::Counter(searches / static_cast<double>(state.iterations()));
  engine::Engine::Reset();
}
BENCHMARK(BM_AgentsRetargetedEveryFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

// CPU time of this thread, in milliseconds: a frame's own cost, whatever else the machine runs.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The stage with a ring of walls around the 5 x 5 free tiles centred on (cx, cz): an enclosed
// pocket that the rest of the floor cannot reach.
Stage WithPocket(const Stage& stage, int width, int depth, int cx, int cz) {
  std::vector<bool> free(static_cast<size_t>(width) * depth, false);
  for (Vector3 tile : stage.freeTiles) free[static_cast<size_t>(tile.z) * width + static_cast<size_t>(tile.x)] = true;
  Stage out;
  for (int z = 0; z < depth; ++z)
    for (int x = 0; x < width; ++x) {
      const int ring = std::max(std::abs(x - cx), std::abs(z - cz));
      if (ring == 3 || (ring > 3 && !free[static_cast<size_t>(z) * width + x])) continue;
      const int base = static_cast<int>(out.vertices.size());
      const float fx = static_cast<float>(x), fz = static_cast<float>(z);
      out.vertices.insert(out.vertices.end(), {{fx - 0.5f, 0, fz - 0.5f}, {fx + 0.5f, 0, fz - 0.5f},
                                               {fx + 0.5f, 0, fz + 0.5f}, {fx - 0.5f, 0, fz + 0.5f}});
      out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      if (ring > 3) out.freeTiles.push_back({fx, 0, fz});
    }
  return out;
}

// The same chase; one iteration is 100 frames in which the target, after circling, steps into an
// enclosed pocket (every agent's path turns partial at once) and 50 frames later out again.
// Reports the worst single frame (in thread CPU time) and the longest run of frames in which some agent's search
// waited.
void BM_AgentsChaseIntoAPocket(benchmark::State& state) {
  engine::Engine::Reset();
  const Stage stage = WithPocket(MakeStage(60, 60, 0.25f, 11), 60, 60, 45, 29);
  engine::NavMesh::AddNavMeshData(engine::NavMeshBuilder::BuildNavMeshData({}, stage.vertices, stage.indices));
  const int count = static_cast<int>(state.range(0));
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pick(0, stage.freeTiles.size() - 1);
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("agent");
    go->transform().set_position(stage.freeTiles[pick(random)]);
    agents.push_back(go->AddComponent<engine::NavMeshAgent>());
  }
  constexpr float kDt = 1.f / 30.f;
  const Vector3 pocket{45.f, 0.f, 29.f};
  constexpr int kRound = 100;
  float angle = 0.f;
  int frameInRound = 0;
  auto frame = [&] {
    angle += 0.5f * kDt;
    const bool inPocket = frameInRound % kRound >= 10 && frameInRound % kRound < 60;
    ++frameInRound;
    const Vector3 target = inPocket ? pocket + Vector3(std::cos(angle), 0.f, std::sin(angle))
                                    : Vector3{29.5f + 20.f * std::cos(angle), 0.f, 29.5f + 20.f * std::sin(angle)};
    for (engine::NavMeshAgent* agent : agents) agent->SetDestination(target);
    engine::Engine::Step(kDt);
  };
  for (int i = 0; i < kRound; ++i) frame();
  int searches = 0;
  for (engine::NavMeshAgent* agent : agents) searches -= agent->pathSearchCount();
  double worst = 0.0;
  int longestWait = 0;  // frames in a row in which some agent's search waited
  int waited = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRound; ++i) {
      const double start = ThreadMilliseconds();
      frame();
      worst = std::max(worst, ThreadMilliseconds() - start);
      const bool waiting = std::any_of(agents.begin(), agents.end(), [](auto* a) { return a->pathPending(); });
      waited = waiting ? waited + 1 : 0;
      longestWait = std::max(longestWait, waited);
    }
  }
  for (engine::NavMeshAgent* agent : agents) searches += agent->pathSearchCount();
  state.counters["worst_frame_ms"] = worst;
  state.counters["longest_wait_frames"] = longestWait;
  state.counters["searches_per_frame"] = searches / static_cast<double>(state.iterations() * kRound);
  engine::Engine::Reset();
}
BENCHMARK(BM_AgentsChaseIntoAPocket)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
