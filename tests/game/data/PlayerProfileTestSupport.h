#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "game/data/AssetManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/data/VersionCheck.h"
#include "game/online/json/WireMapping.h"
#include "game/scenes/AssetTemplates.h"

namespace profile_test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::path(testing::TempDir()) / "profile-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadFixture(const std::string& name) {
  const std::string path = std::string(VANTORRA_FIXTURES_DIR) + "/data/" + name;
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << "missing fixture " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Title data as the login delivers it: text values in the fixture's order. A fixture value that
// is not a string stands for its JSON text.
inline TitleData::Entries TitleEntries(const nlohmann::ordered_json& object) {
  TitleData::Entries entries;
  for (const auto& [key, value] : object.items()) {
    entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return entries;
}

inline Ferrovane::Json::PlayerProfile ProfileFixture() {
  return Ferrovane::Json::Parse<Ferrovane::Json::PlayerProfile>(ReadFixture("getAllUserData.json"));
}

// The static profile, title data, run and session state, the stored settings (in a fresh folder)
// and an asset manager with no assets, all fresh for each test.
class ProfileStateTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    engine::PlayerPrefs::ResetForTests(prefsFolder_.path());
    // Empty editor assets: each test puts in the asset manager what it needs.
    for (const char* folder : {"Enemies", "DynamicObstacles", "Abilities", "Chapters", "Items"}) {
      fs::create_directory(resourcesFolder_.path() / folder);
    }
    for (const char* asset : {"GameData", "tutorial", "SpritesData", "ColorsData"}) {
      std::ofstream(resourcesFolder_.path() / (std::string(asset) + ".json")) << "{}";
    }
    engine::Resources::SetRoot(resourcesFolder_.path());
    game::RegisterAssetTemplates();
  }

  void TearDown() override {
    ResetAll();
    engine::PlayerPrefs::ResetForTests();
    engine::Resources::SetRoot({});
  }

  // Reads the stored settings back from disk, as the next start of the game does.
  void ReloadPrefs() { engine::PlayerPrefs::ResetForTests(prefsFolder_.path()); }

  AssetManager& Assets() { return *AssetManager::Instance(); }

  // An editor asset of type T named `name`, as the resources folder would give it.
  template <class T>
  static std::shared_ptr<T> NamedAsset(const std::string& name) {
    auto asset = std::make_shared<T>();
    asset->set_name(name);
    return asset;
  }

 private:
  static void ResetAll() {
    engine::Engine::Reset();
    TitleData::ResetForTests();
    PlayerProfile::ResetForTests();
    GameProgress::Reset();
    GameProgress::saving = false;
    GameProgress::runState = nullptr;
    ProfileSession::Reset();
    VersionCheck::checkNewVersion = nullptr;
  }

  TempFolder prefsFolder_;
  TempFolder resourcesFolder_;
};

}  // namespace profile_test
