/*
 * Gives the audio tests a private folder on disk, with helpers to write JSON assets into it. SetUp
 * points the engine's resources and preferences at that folder, and TearDown points them back.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"

namespace audiotest {

// A resources folder of the test's own (clips, effects, tracks, the master mixer) and empty
// stored settings in a folder of the test's own.
class AudioFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id and test name keep tests running at the same time out of each other's files.
    dir = std::filesystem::path(testing::TempDir()) / ("audio-" + std::to_string(::getpid()) + "-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an earlier run may have left under the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "prefs");
    engine::Resources::SetRoot(dir / "resources");
    engine::PlayerPrefs::ResetForTests(dir / "prefs");
    Write("AudioMixers/MasterMixer", R"({"exposedParameters": {"musicVol": 0, "sfxVol": 0}})");
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::SetRoot({});
    engine::PlayerPrefs::ResetForTests();
  }

  void Write(const std::string& path, const std::string& json) const {
    // The path is given without its extension, and missing folders are created on the way.
    const auto file = dir / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  void Clip(const std::string& name, float length) const {
    Write("Clips/" + name, "{\"length\": " + std::to_string(length) + "}");
  }

  std::filesystem::path dir;
};

}  // namespace audiotest
