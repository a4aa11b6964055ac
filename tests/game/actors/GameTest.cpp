/*
 * Checks the run session: how it mirrors xp into the saved run, when it stores or deletes that
 * run, and which displays it switches. StartScene builds a session with a living mech inside a
 * numbered scene, and the tests then change one condition at a time and step, pause or quit the
 * engine. Results are read from GameProgress, the stored preferences and the recorded RunHooks
 * calls. All of these are static, so what one test leaves there would reach the next unless it is
 * reset.
 */
#include "game/actors/Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/stage/StageManager.h"
#include "tests/game/actors/ActorFixtures.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using actors_test::FakeMech;

class GameTest : public profile_test::ProfileStateTest {
 protected:
  void SetUp() override {
    ProfileStateTest::SetUp();
    // Both keep static state, so they are cleared before a test as well as relying on the last
    // one's teardown.
    TimeScale::Reset();
    RunHooks::Reset();
    GameProgress::runState = [] { return GameProgress::RunState{{}, 300, false}; };
  }
  void TearDown() override {
    // Callbacks set by the tests capture their locals, which are gone by now, so they are dropped
    // before the base class tears down.
    RunHooks::Reset();
    ProfileStateTest::TearDown();
  }

  // The scene `index` active, holding a run session with a living mech at stage 4.
  void StartScene(int index) {
    engine::SceneManager::RegisterScene(index, index == 2 ? "game" : "menu", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(index);
    // The step sits between loading the scene and creating the objects. It also means that the
    // Game has not had its first step when StartScene returns.
    engine::Engine::Step(1.f / 60.f);
    game = engine::GameObject::Create("Game")->AddComponent<Game>();
    mech = engine::GameObject::Create("Mech")->AddComponent<FakeMech>();
    game->SetPlayer(mech);
    engine::GameObject::Create("StageManager")->AddComponent<StageManager>()->currentStage = 4;
  }

  static void LoadProfile() {
    PlayerProfile::SetData(profile_test::ProfileFixture());
    PlayerProfile::chapter = 3;
    PlayerProfile::set_currentChapter(2);
  }

  static bool RunSaved() { return engine::PlayerPrefs::HasKey(GameProgress::kSavedGameKey); }

  Game* game = nullptr;
  FakeMech* mech = nullptr;
};

TEST_F(GameTest, XpKeepsItsFractionAndMirrorsTruncatedXpAndScIntoTheRun) {
  StartScene(2);
  game->data->xpToSCRatio = 0.2f;
  std::vector<std::string> calls;
  RunHooks::xpBarUpdate = [&] { calls.push_back("bar"); };
  RunHooks::tokensCollected = [&](int sc) { calls.push_back("tokens " + std::to_string(sc)); };
  // The session keeps 10.9, but the run gets whole numbers: xp is cut to 10, and 10.9 * 0.2 = 2.18
  // is cut to 2. The bar is told before the tokens.
  game->set_xp(10.9f);
  EXPECT_FLOAT_EQ(game->xp(), 10.9f);
  EXPECT_EQ(GameProgress::xp, 10);
  EXPECT_EQ(GameProgress::SC, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"bar", "tokens 2"}));

  RunHooks::Reset();  // no heads-up display: the run still counts
  game->set_xp(26.f);
  EXPECT_EQ(GameProgress::SC, 5);
  // A value the ratio could not give: 40 xp would make 8, so seeing 7 proves that a restore shows
  // the stored tokens and does not compute them again.
  GameProgress::SC = 7;
  int shown = -1;
  RunHooks::tokensCollected = [&](int sc) { shown = sc; };
  game->RestoreFromSavedGame(40);
  EXPECT_FLOAT_EQ(game->xp(), 40.f);
  EXPECT_EQ(GameProgress::xp, 26);  // a restore does not write the run's values
  EXPECT_EQ(shown, 7);
}

// Each row after the first changes one condition of the saving case, so a failure names the
// condition that was ignored.
TEST_F(GameTest, APauseSavesOnlyALiveRunOfTheGameSceneWithAMechAlive) {
  struct Case {
    const char* name;
    int scene;
    bool dead;
    bool matchOver;
    bool pausing;
    bool saves;
  };
  const Case cases[] = {
      {"paused in a run", 2, false, false, true, true},
      {"resumed from the background", 2, false, false, false, false},
      {"mech dead", 2, true, false, true, false},
      {"menu scene active", 1, false, false, true, false},
      {"after the match is over", 2, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartScene(c.scene);
    LoadProfile();
    mech->dead = c.dead;
    if (c.matchOver) game->ShowMatchOver();
    engine::Engine::SetApplicationPaused(c.pausing);
    EXPECT_EQ(RunSaved(), c.saves);
    if (c.saves) {
      // The mech is at stage 4 and the save holds 3, one less than the current stage.
      EXPECT_EQ(GameProgress::GetSavedGame()->stage, 3);
    }
    engine::Engine::SetApplicationPaused(false);
    // The saved key would otherwise stay and make the following rows, which expect no save, fail.
    GameProgress::DeleteSavedGame();
    engine::Engine::Reset();
  }
}

TEST_F(GameTest, QuittingSavesTheLiveRunButNotAWonOne) {
  StartScene(2);
  LoadProfile();
  engine::Engine::Quit();
  EXPECT_TRUE(RunSaved());

  engine::Engine::Reset();
  StartScene(2);
  game->ShowMatchOver();  // the mech is still alive after the final exit
  // Match over has removed any save left from the first half, so a key found after the second quit
  // could only come from that quit.
  EXPECT_FALSE(RunSaved());
  engine::Engine::Quit();
  EXPECT_FALSE(RunSaved());
}

TEST_F(GameTest, MatchOverCallsTheProfileOnlyWhenLoadedShowsResultsAndDeletesTheSave) {
  StartScene(2);
  LoadProfile();
  // Stores a run first, so that its removal by the match over can be seen.
  GameProgress::SaveGame(2);
  std::vector<std::string> calls;
  RunHooks::gameOverCall = [&] { calls.push_back("gameOver"); };
  RunHooks::showReachedStage = [&] { calls.push_back("ReachedStage"); };
  game->ShowMatchOver();
  EXPECT_EQ(calls, (std::vector<std::string>{"gameOver", "ReachedStage"}));
  EXPECT_FALSE(RunSaved());

  calls.clear();
  PlayerProfile::loaded = false;  // an offline run skips the server call
  game->ShowMatchOver();
  EXPECT_EQ(calls, (std::vector<std::string>{"ReachedStage"}));
  // Removes both callbacks, so the last call finds nobody to notify.
  RunHooks::Reset();
  game->ShowMatchOver();  // without the popups and the profile it still ends
  EXPECT_FALSE(game->runLive());
}

TEST_F(GameTest, TheSceneCanvasShowsOnlyWhileTheMechLivesAndTheArrowSitsOnTheGround) {
  StartScene(2);
  game->dynamicCanvas = engine::GameObject::Create("DynamicCanvas");
  game->targetArrow = engine::GameObject::Create("TargetArrow");
  // The canvas follows the mech's state on the next step, not at the moment the flag changes, so a
  // step is needed after each change.
  mech->dead = true;
  engine::Engine::Step(1.f / 60.f);
  EXPECT_FALSE(game->dynamicCanvas->activeSelf());
  mech->dead = false;
  engine::Engine::Step(1.f / 60.f);
  EXPECT_TRUE(game->dynamicCanvas->activeSelf());

  game->HideTargetArrow();
  EXPECT_FALSE(game->targetArrow->activeSelf());
  engine::GameObject* enemy = engine::GameObject::Create("Enemy");
  // The enemy is raised to 1.7 so that the arrow's height of 0 shows it takes only x and z from
  // its target.
  enemy->transform().set_position({3.f, 1.7f, 9.f});
  game->UpdateTargetArrow(enemy->transform());
  EXPECT_TRUE(game->targetArrow->activeSelf());
  EXPECT_EQ(game->targetArrow->transform().position(), engine::Vector3(3.f, 0.f, 9.f));

  // Starts turned by 90 degrees, so the check on the identity rotation proves that a reset also
  // straightens the mech.
  mech->transform().SetPositionAndRotation({1.f, 0.f, 1.f}, engine::Quaternion::Euler(0.f, 90.f, 0.f));
  game->PlayerReset({0.f, 0.f, 12.f});
  EXPECT_EQ(mech->transform().position(), engine::Vector3(0.f, 0.f, 12.f));
  EXPECT_EQ(mech->transform().rotation(), engine::Quaternion::identity());
}

TEST_F(GameTest, TheBossBarHidesTheXpBarWhileBoundAndTheMechIsBoundToItsBar) {
  StartScene(2);
  std::vector<std::string> calls;
  RunHooks::bossLifebar = [&](IEnemy* e) { calls.push_back(e ? "bind" : "unbind"); };
  RunHooks::xpBarToggle = [&](bool on) { calls.push_back(on ? "xp on" : "xp off"); };
  actors_test::FakeEnemy* boss = engine::GameObject::Create("Boss")->AddComponent<actors_test::FakeEnemy>();
  game->RegisterBossLifebar(*boss);
  game->DeregisterBossLifebar();
  // The order matters as well as the calls: the boss bar is bound before the xp bar goes, and
  // released before it returns.
  EXPECT_EQ(calls, (std::vector<std::string>{"bind", "xp off", "unbind", "xp on"}));

  IPlayer* bound = nullptr;
  // Setting this after StartScene is early enough, because the mech's bar is bound in the
  // session's first step and not in SetPlayer.
  RunHooks::playerLifebar = [&](IPlayer* p) { bound = p; };
  engine::Engine::Step(1.f / 60.f);  // the session starts
  EXPECT_EQ(bound, static_cast<IPlayer*>(mech));
}

TEST_F(GameTest, APlayerThatIsNoMechIsRefusedAndAGoneMechReadsNull) {
  StartScene(2);
  engine::LogCapture log;
  game->SetPlayer(engine::GameObject::Create("Rock")->AddComponent<actors_test::FakeWall>());
  EXPECT_TRUE(log.Contains("is not a mech", engine::LogLevel::Error));
  // StartScene had already set a mech, so null here means that a refused object also clears the
  // earlier player.
  EXPECT_EQ(game->player(), nullptr);
  game->SetPlayer(mech);
  // The session still holds the mech it was given, yet both getters must return null once the
  // object is destroyed. The fixture's own pointer is unusable from here on.
  engine::DestroyImmediate(&mech->gameObject());
  EXPECT_EQ(game->player(), nullptr);
  EXPECT_EQ(game->playerTransform(), nullptr);
}

}  // namespace
