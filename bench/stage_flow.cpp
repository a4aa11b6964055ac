// Every gate of the offline chapter, passed by force inside a frame: the game scene as the
// autoplay run loads it, then for each stage the frame that shows the next one (its enemies
// cleared, activation, save, the stage two ahead begun) and the second after it (that
// stage's build steps and mountains, the new enemies starting). The worst gate frame with its
// steps, the worst frame after a gate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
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
constexpr int kFramesPerStage = 60;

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
    // The gate is passed inside a frame, as a stage exit does.
    bool passGate = false;
    const int system = engine::Engine::AddSystem(engine::FramePhase::Input, [&passGate] {
      if (std::exchange(passGate, false) && RunHooks::nextStage) RunHooks::nextStage(true);
    });
    for (int i = 0; i < kFramesPerStage; ++i) StepFrame();  // the run starts
    std::vector<double> gates;
    double worst = 0.0, worstAfter = 0.0;
    int worstAfterStage = 0, worstAfterFrame = 0;
    int worstStage = 0;
    StageManager::ShowStageTimes worstSteps;
    for (int gate = 0;; ++gate) {
      StageManager* flow = StageManager::Instance();
      StageTextures* textures = StageTextures::Instance();
      if (!flow || !textures || flow->currentStage >= textures->GetTotalStages()) break;
      engine::MainThreadQueue::JoinWorkers();
      passGate = true;
      auto start = Clock::now();
      engine::Engine::Step(kDt);
      const double ms = Ms(start);
      gates.push_back(ms);
      if (ms > worst) {
        worst = ms;
        worstStage = flow->currentStage;
        worstSteps = flow->lastShowTimes;
      }
      // The frames after it: the stage two ahead built in steps, its enemies starting.
      for (int i = 0; i < kFramesPerStage; ++i) {
        engine::MainThreadQueue::JoinWorkers();
        start = Clock::now();
        engine::Engine::Step(kDt);
        if (const double after = Ms(start); after > worstAfter) {
          worstAfter = after;
          worstAfterStage = flow->currentStage;
          worstAfterFrame = i + 1;
        }
      }
    }
    engine::Engine::RemoveSystem(system);
    std::sort(gates.begin(), gates.end());
    state.counters["gates"] = static_cast<double>(gates.size());
    state.counters["gate_p50_ms"] = gates.empty() ? 0.0 : gates[gates.size() / 2];
    state.counters["gate_max_ms"] = worst;
    state.counters["gates_over_2ms"] =
        static_cast<double>(std::count_if(gates.begin(), gates.end(), [](double ms) { return ms > 2.0; }));
    state.counters["gate_max_stage"] = worstStage;
    state.counters["after_gate_max_ms"] = worstAfter;
    state.counters["after_gate_max_stage"] = worstAfterStage;
    state.counters["after_gate_max_frame"] = worstAfterFrame;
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
