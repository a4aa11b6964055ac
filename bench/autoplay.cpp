// The offline chapter played by the autoplay driver at a fixed 1/60 s step with no window: the
// simulated seconds per wall second, the frame-time percentiles, the main-thread time of the
// frames that pass a gate (split by the stage flow's steps), and the process's memory at stages
// 10 and 50 (0 when the run ends before), at its end and at its peak. The run is fought: the
// stages' enemies and bosses, with the mech's own hit points or (third argument 1) kept full.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderBackend.h"
#include "game/autoplay/Autoplay.h"
#include "game/stage/StageManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kb = 0.0;
    if (key == field + ":" && status >> kb) return kb / 1024.0;
    status.ignore(256, '\n');
  }
  return 0.0;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

void BM_AutoplayChapter(benchmark::State& state) {
  for (auto _ : state) {
    Autoplay::Reset();
    // As the headless game: renderers learn what the camera sees, nothing is drawn.
    engine::NullRenderBackend recorder;
    if (state.range(1) != 0) engine::Graphics::SetBackend(&recorder);

    std::vector<double> frames;
    std::vector<double> gates;
    StageManager::ShowStageTimes worst;
    double worstGate = 0.0;
    double worstFrame = 0.0;  // after the first frame, which loads the scene
    int worstFrameIndex = 0;
    double rss10 = 0.0, rss50 = 0.0;
    auto last = Clock::now();
    Autoplay::Options options;
    options.seed = static_cast<std::uint32_t>(state.range(0));
    options.god = state.range(2) != 0;
    const auto start = Clock::now();
    const Autoplay::Result result = Autoplay::Run(options, [&](const Autoplay::Frame& frame) {
      const auto now = Clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count();
      last = now;
      if (!frames.empty() && ms > worstFrame) {
        worstFrame = ms;
        worstFrameIndex = frame.index;
      }
      frames.push_back(ms);
      if (!frame.passedGate) return;
      gates.push_back(ms);
      if (ms > worstGate) {
        worstGate = ms;
        if (const StageManager* flow = StageManager::Instance()) worst = flow->lastShowTimes;
      }
      if (frame.stage == 10) rss10 = StatusMiB("VmRSS");
      if (frame.stage == 50) rss50 = StatusMiB("VmRSS");
    });
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    engine::Graphics::SetBackend(nullptr);

    state.counters["stages_cleared"] = result.stagesCleared;
    state.counters["won"] = result.won ? 1 : 0;
    state.counters["sim_per_wall"] = result.seconds / wall;
    state.counters["frame_p50_ms"] = Percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frame_max_ms"] = Percentile(frames, 1.0);
    state.counters["frame_first_ms"] = frames.empty() ? 0.0 : frames.front();
    state.counters["frame_max_after_first_ms"] = worstFrame;
    state.counters["frame_max_after_first_index"] = worstFrameIndex;
    state.counters["gate_p50_ms"] = Percentile(gates, 0.5);
    state.counters["gate_max_ms"] = worstGate;
    state.counters["gate_max_clear_ms"] = worst.clear;
    state.counters["gate_max_build_ms"] = worst.build;
    state.counters["gate_max_mountains_ms"] = worst.mountains;
    state.counters["gate_max_activate_ms"] = worst.activate;
    state.counters["gate_max_save_ms"] = worst.save;
    state.counters["rss_stage10_MiB"] = rss10;
    state.counters["rss_stage50_MiB"] = rss50;
    state.counters["rss_end_MiB"] = StatusMiB("VmRSS");
    state.counters["rss_peak_MiB"] = StatusMiB("VmHWM");
    state.SetLabel(Autoplay::Describe(result));
    engine::Engine::Reset();
  }
}
// Seed 4, which wins the chapter with the mech's own hit points, with and without the recording
// backend (which changes the run's course); seed 1 with its hit points kept full.
BENCHMARK(BM_AutoplayChapter)
    ->Args({4, 0, 0})
    ->Args({4, 1, 0})
    ->Args({1, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
