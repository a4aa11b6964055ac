// Launch to a usable menu: the local backend started in the data folder, the splash and the login
// of the start scene, then frames on the real clock until the menu can be used. A first launch
// makes the account; a returning player's launch finds it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/vantorra/GameBackend.h"
#include "app/vantorra/GameStart.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderBackend.h"
#include "game/online/BackendUtils.h"
#include "game/online/FreshStart.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGiveUpSeconds = 10.0;

// One launch; the wall seconds to a usable menu, or a negative value when it never came.
double Launch(const fs::path& data) {
  engine::Engine::Reset();
  ResetToFreshStart(data);
  engine::Application::SetPersistentDataPath(data);
  const auto start = Clock::now();
  std::string error;
  auto backend = GameBackend::Open("", data, error);
  if (!backend) {
    std::fprintf(stderr, "launch: %s\n", error.c_str());
    return -1.0;
  }
  gamestart::UseBackend(*backend);
  gamestart::StartGame("start");
  engine::RealClock clock;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  while (!gamestart::MenuUsable() && elapsed() < kGiveUpSeconds) engine::Engine::Run(clock, 1);
  const double seconds = gamestart::MenuUsable() ? elapsed() : -1.0;
  engine::MainThreadQueue::JoinWorkers();
  engine::PlayerPrefs::Save();
  engine::Engine::Reset();
  BackendUtils::SetClient(nullptr);
  backend->Close();
  return seconds;
}

void BM_LaunchToMenu(benchmark::State& state) {
  const bool returning = state.range(0) != 0;
  engine::NullRenderBackend recorder;
  engine::Graphics::SetBackend(&recorder);
  const fs::path root = fs::temp_directory_path() / ("vantorra-launch-" + std::to_string(::getpid()));
  int run = 0;
  for (auto _ : state) {
    const fs::path data = root / std::to_string(returning ? 0 : run++);
    if (returning && !fs::exists(data) && Launch(data) < 0) {  // the account is made outside the measure
      state.SkipWithError("the first launch never reached the menu");
      break;
    }
    const double seconds = Launch(data);
    if (seconds < 0) {
      state.SkipWithError("the menu never became usable");
      break;
    }
    state.SetIterationTime(seconds);
  }
  engine::Graphics::SetBackend(nullptr);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
BENCHMARK(BM_LaunchToMenu)->ArgName("returning")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
