#pragma once

#include <string>

#include "game/online/json/PlayerProfile.h"
#include "game/ui/menu/UIScreenManager.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {

// A player in the menu of a started game against the real backend, whose stored profile the test
// sets through the test-only script "testSetProfile".
class MenuOnlineTest : public OnlineTest {
 protected:
  void AddScripts(backend::server::ScriptRegistry& scripts) override { AddSetProfileScript(scripts); }
  void SetUp() override {
    OnlineTest::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
    Frames(5);  // the menu has shown its first screen
  }

  // Stores the fields on the server only.
  void StoreProfile(nlohmann::ordered_json fields) { Script(client(), "testSetProfile", std::move(fields)); }
  // The server's profile as "getAllUserData" gives it.
  nlohmann::json ServerProfile() { return *Script(client(), "getAllUserData").functionResult; }
  void ShowScreen(ScreenType type) {
    UIScreenManager::Instance()->ShowScreen(type);
    Frames(2);
  }
};

}  // namespace onlinetest
