// Every gate of the offline chapter, passed by force: the game scene as the autoplay run loads
// it, each stage played for half a second, then the next one shown (its enemies cleared, the stage
// two ahead built, the mountains, activation, save). Per gate: the main-thread time of showing the
// stage plus the frame after it (the new stage's enemies start there), as a gate frame costs at
// most; the worst gate's steps; the run's memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/actors/RunHooks.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PopupTemplates.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTextures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.f / 60.f;
constexpr int kFramesPerStage = 30;

void StepFrame() {
  engine::MainThreadQueue::JoinWorkers();  // the bakes are done, as in the autoplay run
  engine::Engine::Step(kDt);
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

void BM_ForcedGates(benchmark::State& state) {
  engine::Debug::SetStderrLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    engine::Random::InitState(4);
    game::RegisterScenes();
    game::RegisterAssetTemplates();
    game::RegisterAudioTemplates();
    game::RegisterPopupTemplates();
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
    StepFrame();
    std::vector<double> gates;
    double worst = 0.0;
    int worstStage = 0;
    StageManager::ShowStageTimes worstSteps;
    for (int gate = 0;; ++gate) {
      for (int i = 0; i < kFramesPerStage; ++i) StepFrame();
      StageManager* flow = StageManager::Instance();
      StageTextures* textures = StageTextures::Instance();
      if (!flow || !textures || !RunHooks::nextStage || flow->currentStage >= textures->GetTotalStages()) break;
      engine::MainThreadQueue::JoinWorkers();
      const auto start = Clock::now();
      RunHooks::nextStage(true);
      const StageManager::ShowStageTimes steps = flow->lastShowTimes;
      engine::Engine::Step(kDt);
      const double ms = Ms(start);
      gates.push_back(ms);
      if (ms > worst) {
        worst = ms;
        worstStage = flow->currentStage;
        worstSteps = steps;
      }
    }
    std::sort(gates.begin(), gates.end());
    state.counters["gates"] = static_cast<double>(gates.size());
    state.counters["gate_p50_ms"] = gates.empty() ? 0.0 : gates[gates.size() / 2];
    state.counters["gate_max_ms"] = worst;
    state.counters["gates_over_2ms"] =
        static_cast<double>(std::count_if(gates.begin(), gates.end(), [](double ms) { return ms > 2.0; }));
    state.counters["gate_max_stage"] = worstStage;
    state.counters["gate_max_build_ms"] = worstSteps.build;
    state.counters["gate_max_mountains_ms"] = worstSteps.mountains;
    state.counters["gate_max_activate_ms"] = worstSteps.activate;
    state.counters["gate_max_clear_ms"] = worstSteps.clear;
    engine::Engine::Reset();
  }
}
BENCHMARK(BM_ForcedGates)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
