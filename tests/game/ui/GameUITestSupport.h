#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UITestHarness.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/kit/SpriteLibrary.h"

namespace gameuitest {

// A clean engine on the shipped content, empty stored settings in a folder of the test's own, the
// time scale released, and a sound-effects player whose one-shots the test can read.
class GameUITest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    TimeScale::Reset();
    engine::Resources::SetRoot({});
    SpriteLibrary::SetFile({});
    dir = std::filesystem::path(testing::TempDir()) /
          ("gameui-" + std::to_string(::getpid()) + "-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "prefs");
    engine::PlayerPrefs::ResetForTests(dir / "prefs");
    engine::GameObject* sounds = engine::GameObject::Create("Sounds");
    engine::DontDestroyOnLoad(sounds);
    source = sounds->AddComponent<engine::AudioSource>();
    // Each effect gets a clip named after it that sounds for the whole test, so Played() sees it.
    for (auto& [sfx, data] : sounds->AddComponent<SoundFxManager>()->sounds) {
      clips.push_back(engine::AudioClip::Create(EnumText::Name(sfx), 1.0e6f));
      data->clip = clips.back().get();
    }
    engine::UITestHarness::EnsureEventSystem();
  }
  void TearDown() override {
    engine::Engine::Reset();
    TimeScale::Reset();
    engine::PlayerPrefs::ResetForTests();
    std::filesystem::remove_all(dir);
  }

  // The sound effects played so far ("UIButtonGeneric"), oldest first.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    if (source)
      for (const auto& shot : source->oneShots()) names.push_back(shot.clip ? shot.clip->name() : "");
    return names;
  }

  std::filesystem::path dir;
  engine::Ref<engine::AudioSource> source;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  engine::UITestHarness ui;
};

}  // namespace gameuitest
