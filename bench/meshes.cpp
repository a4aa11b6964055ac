// Stage mesh costs: the wall (cube), water (plane) and mountain (Perlin) builds of a typical 11 x 60
// stage and of a 255 x 255 worst case. The worker part (faces and arrays) and the main thread's
// parts (making the builders and starting their threads; the hand-over into engine meshes) are
// measured apart.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/render/Mesh.h"
#include "game/stage/meshes/Chunk.h"
#include "game/stage/meshes/CubeMeshBuilder.h"
#include "game/stage/meshes/PerlinMeshBuilder.h"
#include "game/stage/meshes/PlaneMeshBuilder.h"

namespace {

using engine::Vector3Int;
using Gridwell::Chunk;

enum class Kind { cube, plane, perlin };

struct Job {
  Kind kind;
  std::shared_ptr<Chunk> chunk;
};

std::shared_ptr<Gridwell::MeshBuilderBase> MakeBuilder(const Job& job) {
  switch (job.kind) {
    case Kind::cube: return std::make_shared<Gridwell::CubeMeshBuilder>(*job.chunk);
    case Kind::plane: return std::make_shared<Gridwell::PlaneMeshBuilder>(*job.chunk);
    case Kind::perlin: return std::make_shared<Gridwell::PerlinMeshBuilder>(*job.chunk);
  }
  return nullptr;
}

// The meshes of one stage: walls (~20% of the tiles, seeded) and water (~8%) of a width x depth
// image, and the corridor mountains beside it: per band of 10 rows a 20-wide chunk on each side,
// solid up to a ragged inner edge.
std::vector<Job> Typical() {
  const int width = 11, depth = 60;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  auto walls = std::make_shared<Chunk>(Vector3Int{-5, 0, 0}, Vector3Int{width, 1, depth});
  auto water = std::make_shared<Chunk>(Vector3Int{-5, 0, 0}, Vector3Int{width, 1, depth});
  for (int x = 0; x < width; ++x)
    for (int z = 0; z < depth; ++z) {
      const float roll = unit(random);
      if (roll < 0.2f) walls->SetBlock({x, 0, z});
      else if (roll < 0.28f) water->SetBlock({x, 0, z});
    }
  std::vector<Job> jobs = {{Kind::cube, walls}, {Kind::plane, water}};
  for (int band = 0; band < depth / 10; ++band)
    for (int side = 0; side < 2; ++side) {
      auto mountain = std::make_shared<Chunk>(Vector3Int{side ? 6 : -25, 0, band * 10}, Vector3Int{20, 1, 10});
      for (int z = 0; z < 10; ++z) {
        const int rim = static_cast<int>(unit(random) * 3.f);  // the corridor edge wanders a little
        for (int x = 0; x < 20; ++x)
          if (side ? x >= rim : x < 20 - rim) mountain->SetBlock({x, 0, z});
      }
      jobs.push_back({Kind::perlin, mountain});
    }
  return jobs;
}

// The largest image: walls on a checkerboard (every wall shows all six faces), water and
// mountains over every tile.
std::vector<Job> WorstCase() {
  const int side = 255;
  auto walls = std::make_shared<Chunk>(Vector3Int{}, Vector3Int{side, 1, side});
  auto full = [side] {
    auto chunk = std::make_shared<Chunk>(Vector3Int{}, Vector3Int{side, 1, side});
    for (int x = 0; x < side; ++x)
      for (int z = 0; z < side; ++z) chunk->SetBlock({x, 0, z});
    return chunk;
  };
  for (int x = 0; x < side; ++x)
    for (int z = (x & 1); z < side; z += 2) walls->SetBlock({x, 0, z});
  return {{Kind::cube, walls}, {Kind::plane, full()}, {Kind::perlin, full()}};
}

std::vector<Job> Jobs(const benchmark::State& state) { return state.range(0) == 0 ? Typical() : WorstCase(); }

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "11x60 stage" : "255x255"); }

// The worker part of every build of the set, run on this thread.
void BM_WorkerBuild(benchmark::State& state) {
  const auto jobs = Jobs(state);
  long vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (const Job& job : jobs) {
      auto builder = MakeBuilder(job);
      builder->ThreadFunction();
      vertices += builder->vertexIndex;
      benchmark::DoNotOptimize(builder->vertices.data());
    }
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  Label(state);
}

// Main thread, first step: the builders are made and their worker threads started (the wait for
// the workers is not counted).
void BM_MainThreadStart(benchmark::State& state) {
  const auto jobs = Jobs(state);
  std::vector<std::shared_ptr<Gridwell::MeshBuilderBase>> builders;
  for (auto _ : state) {
    for (const Job& job : jobs) {
      builders.push_back(MakeBuilder(job));
      builders.back()->Start();
    }
    state.PauseTiming();
    engine::MainThreadQueue::JoinWorkers();
    builders.clear();
    state.ResumeTiming();
  }
  Label(state);
}

// Main thread, second step: the finished arrays become engine meshes (normals and tangents too).
void BM_MainThreadHandOver(benchmark::State& state) {
  const auto jobs = Jobs(state);
  std::vector<std::shared_ptr<Gridwell::MeshBuilderBase>> builders;
  for (auto _ : state) {
    state.PauseTiming();
    builders.clear();
    for (const Job& job : jobs) {
      builders.push_back(MakeBuilder(job));
      builders.back()->ThreadFunction();
    }
    state.ResumeTiming();
    for (auto& builder : builders) benchmark::DoNotOptimize(builder->GetMesh(nullptr));
  }
  Label(state);
}

}  // namespace

BENCHMARK(BM_WorkerBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainThreadStart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainThreadHandOver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
