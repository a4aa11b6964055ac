#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/vantorra/GameBackend.h"
#include "app/vantorra/GameStart.h"
#include "app/vantorra/RunOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GameWindow.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/core/MainThreadQueue.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/AutoplayOnline.h"
#include "game/ui/dev/DevTools.h"

namespace {

// Frames of the manual clock: each waits for the background calls of the one before, so a
// headless run takes the same steps however fast the machine answers.
int RunManualFrames(engine::Clock& clock, int frames) {
  int run = 0;
  while ((frames < 0 || run < frames) && !engine::Engine::isQuitting()) {
    engine::MainThreadQueue::JoinWorkers();
    run += engine::Engine::Run(clock, 1);
  }
  return run;
}

int RunSomeFrames(engine::Clock& clock, int frames, bool manual) {
  return manual ? RunManualFrames(clock, frames) : engine::Engine::Run(clock, frames);
}

// Runs the frames; with a screenshot wanted, the last one is read back before it is shown.
int RunFrames(engine::Clock& clock, const RunOptions& options, engine::GlRenderBackend* backend, bool manual) {
  if (options.screenshot.empty() || !backend) return RunSomeFrames(clock, options.frames, manual);
  int run = RunSomeFrames(clock, options.frames - 1, manual);
  backend->RequestCapture();
  return run + RunSomeFrames(clock, 1, manual);
}

bool SaveScreenshot(engine::GlRenderBackend& backend, const std::string& path) {
  if (!backend.lastCapture()) {  // the game quit before the last frame: draw what it shows now
    backend.RequestCapture();
    backend.Draw(engine::Graphics::BuildFrame());
  }
  const auto& shot = backend.lastCapture();
  if (!shot || !engine::Screenshot::SavePng(*shot, path)) return false;
  std::printf("vantorra: screenshot %dx%d written to %s\n", shot->width(), shot->height(), path.c_str());
  return true;
}

// The simulated milliseconds the online autoplay has played.
std::atomic<std::int64_t> playedMs{0};

std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The local server's clock for the online autoplay, which plays far faster than real time: it
// follows the game's time from the start on and never falls behind the wall clock, so the server
// sees the run take as long as it was played.
std::function<std::int64_t()> PlayedClock() {
  const std::int64_t start = WallMs();
  return [start] { return std::max(WallMs(), start + playedMs.load()); };
}

// The backend for this run: the local one, or the one --backend names.
std::unique_ptr<GameBackend> OpenBackend(const RunOptions& options) {
  std::string error;
  auto clock = options.autoplay ? PlayedClock() : std::function<std::int64_t()>{};
  auto backend = GameBackend::Open(options.backendUrl, engine::Application::persistentDataPath(), error, clock);
  if (!backend) {
    std::fprintf(stderr, "vantorra: %s\n", error.c_str());
    return nullptr;
  }
  std::printf("vantorra: backend at %s (%s)\n", backend->url().c_str(),
              backend->local() ? "in this process" : "separate");
  return backend;
}

int Finish(int frames, bool ok) {
  engine::PlayerPrefs::Save();
  std::printf("vantorra: %d frames, %.3f s of game time, active scene '%s'\n", frames,
              static_cast<double>(engine::Time::time), engine::SceneManager::GetActiveScene().name().c_str());
  engine::Engine::Reset();
  return ok ? 0 : 1;
}

int RunHeadless(const RunOptions& options) {
  if (options.width > 0) engine::Screen::SetResolution(options.width, options.height);
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::GlRenderBackend> backend;
  // Without a screenshot nothing is drawn, but renderers still learn what a camera sees.
  engine::NullRenderBackend recorder;
  engine::Graphics::SetBackend(&recorder);
  if (!options.screenshot.empty()) {
    std::string error;
    context = engine::OffscreenContext::Create(engine::Screen::width(), engine::Screen::height(), error);
    if (context) backend = engine::GlRenderBackend::Create(*context, error);
    if (!backend) {
      std::fprintf(stderr, "vantorra: cannot draw offscreen: %s\n", error.c_str());
      return 1;
    }
    engine::Graphics::SetBackend(backend.get());
  }
  gamestart::StartGame(options.scene);
  engine::ManualClock clock(options.fixedDt);
  const int frames = RunFrames(clock, options, backend.get(), true);
  const bool ok = !backend || SaveScreenshot(*backend, options.screenshot);
  engine::Graphics::SetBackend(nullptr);
  return Finish(frames, ok);
}

// The offline chapter played by the autoplay driver; 0 when the chapter was won.
int RunAutoplay(const RunOptions& options) {
  Autoplay::Options play;
  play.seed = options.seed;
  play.god = options.god;
  play.dt = options.fixedDt;
  const Autoplay::Result result = Autoplay::Run(play);
  std::printf("vantorra: autoplay %s (%d frames, %.1f s of game time)\n", Autoplay::Describe(result).c_str(), result.frames,
              result.seconds);
  engine::Engine::Reset();
  return result.won ? 0 : 1;
}

// One run of the online game by the autoplay driver, from the start scene to the menu after the
// run's "gameOver"; 0 when the run was credited. Each step is printed (and flushed) as it happens.
int RunOnlineAutoplay(const RunOptions& options) {
  engine::NullRenderBackend recorder;  // nothing drawn, but renderers learn what a camera sees
  engine::Graphics::SetBackend(&recorder);
  gamestart::StartGame("start");
  AutoplayOnline::Options play;
  play.god = options.god;
  play.dt = options.fixedDt;
  play.fallAtStage = options.fallAtStage;
  play.onFrame = [](double seconds) { playedMs = static_cast<std::int64_t>(seconds * 1000.0); };
  play.report = [](const std::string& line) {
    std::printf("vantorra: online: %s\n", line.c_str());
    std::fflush(stdout);
  };
  const AutoplayOnline::Result result = AutoplayOnline::Run(play);
  std::printf("vantorra: autoplay online %s (%d frames, %.1f s of game time)\n", AutoplayOnline::Describe(result).c_str(),
              result.frames, result.seconds);
  engine::Graphics::SetBackend(nullptr);
  engine::PlayerPrefs::Save();
  engine::Engine::Reset();
  return AutoplayOnline::Succeeded(result) ? 0 : 1;
}

int RunWindowed(const RunOptions& options) {
  engine::WindowSettings settings;
  if (options.width > 0) {
    settings.width = options.width;
    settings.height = options.height;
  }
  std::string error;
  auto window = engine::GameWindow::Open(settings, error);
  if (!window) {
    std::fprintf(stderr, "vantorra: cannot open the window (%s); run with --headless\n", error.c_str());
    return 1;
  }
  window->Attach();
  gamestart::StartGame(options.scene);
  engine::RealClock clock;
  const int frames = RunFrames(clock, options, &window->backend(), false);
  const bool ok = options.screenshot.empty() || SaveScreenshot(window->backend(), options.screenshot);
  window->Detach();
  return Finish(frames, ok);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = RunOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "vantorra: %s\n%s\n", error.c_str(), RunOptions::Usage());
    return 2;
  }
  if (!options->dataDir.empty()) engine::Application::SetPersistentDataPath(options->dataDir);
  DevTools::commandLine = options->dev;
  if (options->autoplay && !options->online) return RunAutoplay(*options);  // offline: no backend
  auto backend = OpenBackend(*options);
  if (!backend) return 1;
  gamestart::UseBackend(*backend);
  const int result = options->autoplay ? RunOnlineAutoplay(*options)
                     : options->headless ? RunHeadless(*options) : RunWindowed(*options);
  backend->Close();
  return result;
}
