#include <cstdio>
#include <string>
#include <vector>

#include "app/vantorra/RunOptions.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"

namespace {

int RunHeadless(const RunOptions& options) {
  game::RegisterScenes();
  game::RegisterAssetTemplates();
  game::RegisterAudioTemplates();
  engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Start));
  engine::ManualClock clock(options.fixedDt);
  const int frames = engine::Engine::Run(clock, options.frames);
  engine::PlayerPrefs::Save();
  std::printf("vantorra: %d frames, %.3f s of game time, active scene '%s'\n", frames,
              static_cast<double>(engine::Time::time), engine::SceneManager::GetActiveScene().name().c_str());
  engine::Engine::Reset();
  return 0;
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
  if (!options->headless) {
    std::fprintf(stderr, "vantorra: the window is not built yet; run with --headless\n");
    return 1;
  }
  return RunHeadless(*options);
}
