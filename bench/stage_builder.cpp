// The stage builder's main-thread costs, with the shipped pools: one shipped mob stage built from
// its image (edges, placement, meshes and bake started, water edges, saw rails), and the water
// edges of a 255 x 255 image that is all water (65,025 tiles, the largest image the format holds).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/foundation/PoolBase.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HazardTemplates.h"
#include "game/scenes/StagePoolsLayout.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/StageImageFile.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTextures.h"
#include "game/stage/meshes/ProceduralMesh.h"

namespace {

PoolBase* Meshes(const char* name, MeshType type) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->SetActive(false);
  for (int i = 0; i < 8; ++i) engine::GameObject::Create("Mesh", &go->transform())->AddComponent<ProceduralMesh>()->meshType = type;
  auto* pool = go->AddComponent<PoolBase>();
  go->SetActive(true);
  return pool;
}

// The shipped stage pools, the enemies manager (no enemy templates yet) and the builder.
StageTextures* Scene() {
  engine::Engine::Reset();
  engine::Resources::SetRoot({});
  game::RegisterAssetTemplates();
  game::RegisterHazardTemplates(StagePoolsLayout::Shipped());
  engine::GameObject::Create("StageManager")->AddComponent<StageManager>();
  game::BuildEnemiesManager();
  game::BuildStagePools(StagePoolsLayout::Shipped());
  auto* textures = engine::GameObject::Create("StageTextures")->AddComponent<StageTextures>();
  textures->obstacleMesh = Meshes("WallMeshes", MeshType::cube);
  textures->waterMesh = Meshes("WaterMeshes", MeshType::plane);
  engine::Engine::Step(1.f / 60.f);
  return textures;
}

void BM_BuildShippedStage(benchmark::State& state) {
  engine::Debug::SetStderrLevel(engine::LogLevel::Error);
  engine::LogCapture quiet;  // the missing enemy templates are logged per stage
  StageTextures* textures = Scene();
  const auto image = StageImageFile::Load("c0_mob2_a");
  if (!image) {
    state.SkipWithError("no shipped image c0_mob2_a");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<Stage> stage = textures->GenerateFromImage(*image, 21, {0.f, 0.f, -1.f}, false);
    state.PauseTiming();
    stage->Deactivate();
    stage.reset();  // waits for its bake
    quiet.Clear();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(image->width) + " x " + std::to_string(image->height));
  engine::Engine::Reset();
}
BENCHMARK(BM_BuildShippedStage)->Unit(benchmark::kMillisecond);

void BM_WaterEdgesAllWater255(benchmark::State& state) {
  engine::LogCapture quiet;
  StageTextures* textures = Scene();
  Stage stage;
  for (int z = 0; z < 255; ++z)
    for (int x = 0; x < 255; ++x) stage.waterPos.push_back({static_cast<float>(x), 0.f, static_cast<float>(z)});
  for (auto _ : state) textures->SetupWaterEdges(stage);
  state.SetLabel("65025 water tiles, 1020 edges");
  engine::Engine::Reset();
}
BENCHMARK(BM_WaterEdgesAllWater255)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
