/*
 * Runs the real game scene and drives StageManager through whole runs: start, gates, resume,
 * switching off and finishing. Each test first sets the static profile and prefs, then calls Load,
 * since the scene's start reads them to choose between an offline run, the tutorial and waiting in
 * the menu. From there OnStartGame begins or resumes a run and OnNextStage moves the window of
 * built stages, which the tests read back through Window and Names. Profile, prefs, progress and
 * the tutorial flag are static, so the fixture resets them before and after each test.
 */
#include "game/stage/StageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/CameraManager.h"
#include "game/actors/Drop.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/RunHooks.h"
#include "game/actors/TutorialManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/TimeScale.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/stage/StageExit.h"
#include "game/stage/StageTester.h"
#include "game/stage/StageTextures.h"
#include "game/ui/hud/UIPerfect.h"
#include "game/ui/hud/UIStageClear.h"
#include "tests/game/actors/ActorFixtures.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using engine::Vector3;

// The shipped game scene with its shipped chapter (50 stages) and no enemy kinds yet.
class StageFlowTest : public actors_test::RunTest {
 protected:
  // Fresh resets the prefs without a path, so the reset that points them at the temporary folder
  // has to come after it. The fixed random seed makes each test draw the same numbers on every
  // run.
  void SetUp() override {
    RunTest::SetUp();
    Fresh();
    engine::PlayerPrefs::ResetForTests(prefs_.path());
    engine::Random::InitState(7);
    game::RegisterAssetTemplates();
    game::RegisterScenes();
  }
  void TearDown() override {
    Fresh();
    RunTest::TearDown();
  }
  profile_test::TempFolder prefs_;

  // Static state outlives the engine's scene, so it would leak from one test to the next. The
  // tutorial flag is left at true on purpose: a test that expects false then proves that the start
  // of the scene cleared it.
  static void Fresh() {
    engine::PlayerPrefs::ResetForTests();
    PlayerProfile::ResetForTests();
    GameProgress::Reset();
    StageManager::isTutorial = true;
  }

  // A signed-in player past the tutorial, whose run draws its images from `seed`.
  static void SignedIn(std::int64_t seed) {
    PlayerProfile::loaded = true;
    // This pref is what separates a returning player from a new one. With a loaded profile and a
    // seed but no pref, the scene starts the tutorial instead of waiting in the menu.
    engine::PlayerPrefs::SetInt("tutorial", 1);
    Security(seed);
  }
  static void Security(std::int64_t seed) {
    Ferrovane::Json::GameSecurity wire;
    wire.key = "run-key";
    wire.randomSeed = seed;
    // Two revives differ from the single one an offline run gives itself, so the two sources can't
    // be confused.
    wire.revives = 2;
    PlayerProfile::gameSecurity.emplace(wire);
  }

  // The profile must be set up before this call, because the start of the scene already decides
  // which kind of run it is.
  StageManager& Load() {
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
    Step(2);  // the load, then the scene's start
    return *StageManager::Instance();
  }

  // Keeps the order of the list, so a comparison checks the sequence of the stages as well as
  // which ones exist.
  static std::vector<int> Window() {
    std::vector<int> numbers;
    for (const auto& stage : StageManager::Instance()->stages) numbers.push_back(stage->stageNumber);
    return numbers;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& stage : StageManager::Instance()->stages) names.push_back(stage->name);
    return names;
  }
  // Null when the stage has no exit or one of another type.
  static StageExit* Gate(const Stage& stage) { return dynamic_cast<StageExit*>(stage.exit.get()); }
  // Empty when nothing is saved, so comparing it with a number fails the check instead of reading
  // a missing save.
  static std::optional<int> SavedStage() {
    const auto saved = GameProgress::GetSavedGame();
    return saved ? std::optional<int>(saved->stage) : std::nullopt;
  }
};

// Nothing is put into the profile here, and that makes the run offline: the stages stand after
// Load without a call to OnStartGame, and gameSecurity is filled in by the game itself.
TEST_F(StageFlowTest, AnOfflineRunStartsAtOnceWithOneReviveAndStagesZeroToTwo) {
  StageManager& flow = Load();
  EXPECT_FALSE(StageManager::isTutorial);
  ASSERT_TRUE(PlayerProfile::gameSecurity.has_value());
  EXPECT_EQ(PlayerProfile::gameSecurity->revives, 1);
  EXPECT_EQ(flow.currentStage, 0);
  EXPECT_EQ(Window(), (std::vector<int>{0, 1, 2}));
  ASSERT_NE(flow.ActiveStage(), nullptr);
  EXPECT_EQ(flow.ActiveStage(), flow.stages[0].get());
  EXPECT_EQ(flow.stages[0]->name, StageTextures::Instance()->initialStage->name);
  // Each stage starts where the one before ends.
  EXPECT_EQ(flow.stages[0]->startPosition, (Vector3{0.f, 0.f, -1.f}));
  for (std::size_t i = 1; i < flow.stages.size(); ++i) EXPECT_EQ(flow.stages[i]->startPosition, flow.stages[i - 1]->endPosition);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "game");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameProgress::kSavedGameKey)) << "an offline run is never saved";
}

TEST_F(StageFlowTest, AFirstStartOfANewProfileIsTheTutorialRunFromStageMinusFour) {
  PlayerProfile::loaded = true;
  Security(11);
  StageManager& flow = Load();
  EXPECT_TRUE(StageManager::isTutorial);
  EXPECT_EQ(flow.currentStage, -4);
  EXPECT_EQ(Window(), (std::vector<int>{-4, -3, -2}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"tutorial_1", "tutorial_2", "tutorial_3"}));
  for (const auto& stage : flow.stages) {
    StageExit* gate = Gate(*stage);
    ASSERT_NE(gate, nullptr);
    for (const auto& label : gate->stageText) EXPECT_EQ(label->text(), "") << "tutorial gates show no number";
  }
  // The start itself marks the tutorial as played, so the next load with these prefs would not be
  // a first start.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial"), 1);
  // The save holds stage 0 although the run stands at -4, so a resume never lands in the tutorial.
  EXPECT_EQ(SavedStage(), 0);
  // The first hint stands on the first stage, the others wait.
  const auto& texts = flow.tutorialManager->tutorialTexts;
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts[0]->gameObject().activeSelf());
  for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_FALSE(texts[i]->gameObject().activeSelf());
}

TEST_F(StageFlowTest, ASignedInStartWaitsInTheMenuAndAFreshRunSavesStageZero) {
  SignedIn(5);
  StageManager& flow = Load();
  EXPECT_FALSE(StageManager::isTutorial);
  EXPECT_TRUE(flow.stages.empty());
  EXPECT_FALSE(CameraManager::Instance()->gameObject().activeSelf()) << "the run's cameras are off";

  // False asks for a fresh run, true for a resume of the saved one.
  flow.OnStartGame(false);
  EXPECT_EQ(Window(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SavedStage(), 0);
  flow.OnNextStage(false);
  EXPECT_EQ(SavedStage(), 0) << "stage 1 shown: the stage before it is saved";
  flow.OnNextStage(false);
  EXPECT_EQ(SavedStage(), 1);
}

// Passing each exit of the 50-stage chapter: (previous, current, next, next + 1), never past 50.
TEST_F(StageFlowTest, TheWindowFollowsEveryExitOfTheChapterAndTheFinalExitEndsTheMatchOnce) {
  int results = 0;
  StageManager& flow = Load();
  RunHooks::showReachedStage = [&] { ++results; };
  const int total = StageTextures::Instance()->GetTotalStages();
  ASSERT_EQ(total, 50);
  // Called between frames, OnNextStage has the new stage ready when it returns, so the window can
  // be checked without a step. The loop passes 51 exits, from stage 0 to stage 50.
  for (int stage = 0; stage <= total; ++stage) {
    SCOPED_TRACE(stage);
    std::vector<int> expected;
    // Stage 25 expects 24 to 27. Near the end the upper bound cuts the list: stage 49 expects 48
    // to 50, and stage 50 only 49 and 50.
    for (int n = std::max(0, stage - 1); n <= std::min(total, stage + 2); ++n) expected.push_back(n);
    if (stage == 0) expected = {0, 1, 2};
    ASSERT_EQ(Window(), expected);
    ASSERT_EQ(flow.ActiveStage()->stageNumber, stage);
    if (stage == total - 2) {  // the final stage was just built: the world closes 30 rows beyond it
      const Vector3 end = flow.stages.back()->endPosition;
      // The edge table is keyed by whole rows, so the float position is rounded rather than cut,
      // which could land one row short.
      const int z0 = static_cast<int>(std::lround(end.z));
      for (int z = z0; z < z0 + StageManager::kClosingRows; ++z) {
        ASSERT_TRUE(flow.stageEdges.contains(z)) << z;
        // Each closing row is one tile wide, from the x where the last stage ends to the next
        // whole number.
        EXPECT_EQ(flow.stageEdges.at(z), (engine::Vector2Int{static_cast<int>(end.x), static_cast<int>(end.x) + 1}));
      }
      // The row right after the last closing row must be missing, which pins the count exactly.
      EXPECT_FALSE(flow.stageEdges.contains(z0 + StageManager::kClosingRows));
    }
    flow.OnNextStage(false);
  }
  EXPECT_EQ(results, 1);
  EXPECT_FALSE(Game::Instance()->runLive());
  // The loop left currentStage at 51. One more call must neither raise it nor show the result
  // again.
  flow.OnNextStage(false);  // the gate is passed again
  EXPECT_EQ(results, 1);
  EXPECT_EQ(flow.currentStage, total + 1);
}

TEST_F(StageFlowTest, PassingStageZerosExitGrowsTheWindowAndStageOnesDropsStageZero) {
  StageManager& flow = Load();
  Stage* first = flow.stages[0].get();
  StageExit* gate = Gate(*first);
  ASSERT_NE(gate, nullptr);
  engine::Transform* mech = Game::Instance()->playerTransform();
  auto* body = mech->GetComponent<engine::CapsuleCollider>();
  auto* bulletTrigger = mech->GetComponent<engine::SphereCollider>();
  const float gateZ = gate->transform().position().z;

  // Each refused case differs from a valid pass in one thing: here the mech is behind the gate,
  // next it is past the gate but the wrong collider leaves, and last the gate no longer belongs to
  // the current stage.
  mech->set_position({0.f, 0.f, gateZ - 0.5f});
  gate->OnTriggerExit(*body);  // left backwards
  EXPECT_EQ(flow.currentStage, 0);
  mech->set_position({0.f, 0.f, gateZ + 0.5f});
  gate->OnTriggerExit(*bulletTrigger);  // the mech's bullet trigger does not count
  EXPECT_EQ(flow.currentStage, 0);
  gate->OnTriggerExit(*body);
  EXPECT_EQ(flow.currentStage, 1);
  EXPECT_EQ(Window(), (std::vector<int>{0, 1, 2, 3}));
  gate->OnTriggerExit(*body);  // no longer the played stage's gate
  EXPECT_EQ(flow.currentStage, 1);

  // Stage 1 is still at index 1, because the first pass only added stage 3 at the end and dropped
  // nothing.
  Stage* second = flow.stages[1].get();
  mech->set_position({0.f, 0.f, Gate(*second)->transform().position().z + 0.5f});
  Gate(*second)->OnTriggerExit(*body);
  EXPECT_EQ(Window(), (std::vector<int>{1, 2, 3, 4}));
}

// A gate passed inside a frame (as the mech's trigger does) builds the stage two ahead over the
// frames after it; the next gate, passed before that build is done, completes it at once.
TEST_F(StageFlowTest, AGatePassedInAFrameBuildsTheStageTwoAheadOverTheNextFrames) {
  SignedIn(5);
  StageManager& flow = Load();
  flow.OnStartGame(false);
  bool passGate = false;
  // The system makes the call from within a frame, which is what spreads the build over later
  // frames. The exchange clears the flag as it reads it, so setting passGate once passes exactly
  // one gate.
  const int system = engine::Engine::AddSystem(engine::FramePhase::Input, [&] {
    if (std::exchange(passGate, false)) flow.OnNextStage(false);
  });
  passGate = true;
  Step();
  EXPECT_EQ(flow.currentStage, 1);
  EXPECT_EQ(flow.ActiveStage()->stageNumber, 1);
  EXPECT_EQ(Window(), (std::vector<int>{0, 1, 2})) << "stage 3 is not built in the gate's frame";
  int frames = 0;
  // The limit turns a build that never finishes into a failed check instead of an endless loop.
  while (Window().size() < 4 && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_EQ(Window(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_GT(frames, 1) << "built in steps";
  const Stage& third = *flow.stages[3];
  EXPECT_EQ(third.startPosition, flow.stages[2]->endPosition);
  ASSERT_NE(Gate(third), nullptr);
  EXPECT_TRUE(flow.stageEdges.contains(static_cast<int>(std::lround(third.startPosition.z))));

  // This pass makes stage 2 current, so stage 1 is saved, and starts on stage 4.
  passGate = true;
  Step();
  EXPECT_EQ(SavedStage(), 1) << "saved in the gate's frame";
  passGate = true;  // the next gate at once: stage 4 is finished in this frame
  Step();
  EXPECT_EQ(flow.currentStage, 3);
  // Stage 4 is already here while stage 5 is still due: finishing the old build at once does not
  // finish the new one with it.
  EXPECT_EQ(Window(), (std::vector<int>{2, 3, 4}));
  for (int i = 0; i < 600 && Window().size() < 4; ++i) Step();
  EXPECT_EQ(Window(), (std::vector<int>{2, 3, 4, 5}));
  // The system holds references to locals of this test, so it has to go before they do.
  engine::Engine::RemoveSystem(system);
}

TEST_F(StageFlowTest, AGateOpensOnlyOnThePlayedStageWithNothingLeftToClear) {
  Load();
  StageExit* gate = Gate(*StageManager::Instance()->stages[0]);
  ASSERT_NE(gate, nullptr);
  DropManager* drops = DropManager::Instance();
  // The hook outlives the test's frame (the scene's teardown refreshes the exits).
  auto enemies = std::make_shared<int>(0);
  RunHooks::enemiesAlive = [enemies] { return *enemies; };
  // The first row meets every condition and opens the gate; each other row spoils just one of
  // them, so a failure points at the condition that was ignored.
  const struct {
    bool current, held;
    int enemies;
    bool drop;
    bool open;
  } cases[] = {{true, false, 0, false, true},  {false, false, 0, false, false}, {true, true, 0, false, false},
               {true, false, 1, false, false}, {true, false, 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << c.held << c.enemies << c.drop);
    *enemies = c.enemies;
    drops->alive.clear();
    // A pooled drop is put straight into the list, so the gate sees a drop without one being
    // spawned.
    if (c.drop) drops->alive.emplace_back(dynamic_cast<Drop*>(drops->poolXP->pool[0].get()));
    EXPECT_EQ(gate->TryToActivate(c.current, c.held), c.open);
    // The blocker, the collider and both colours must change together; a closed gate with its
    // collider on could still be passed.
    EXPECT_EQ(gate->blockExit->activeSelf(), !c.open);
    EXPECT_EQ(gate->_collider->enabled(), c.open);
    EXPECT_EQ(gate->laserRay[0]->material()->GetColor("_TintColor"), c.open ? gate->openColor : gate->closedColor);
    EXPECT_EQ(gate->laserBase[0]->materials()[1]->GetColor("_Color"), c.open ? gate->openColor : gate->closedColor);
  }
  // A burst still to come holds the gate as the drops it will give.
  drops->alive.clear();
  *enemies = 0;
  // No frame is stepped after this call, so the burst is still pending and the list of drops is
  // empty when the gate is asked.
  drops->OnStartSpawnXP(drops->dropXPValue * 2.f, Vector3::zero(), 1.f);
  EXPECT_TRUE(drops->alive.empty());
  EXPECT_FALSE(gate->TryToActivate(true, false));
}

TEST_F(StageFlowTest, SwitchingTheGameOffLeavesNoStageDropBurstOrTimeScaleHoldBehind) {
  StageManager& flow = Load();
  DropManager* drops = DropManager::Instance();
  drops->OnStartSpawnXP(drops->dropXPValue * 3.f, Vector3::zero(), 0.f);
  drops->OnStartSpawnXP(drops->dropXPValue * 3.f, Vector3::zero(), 2.f);  // still to come
  TimeScale::Pause("PopupPause");
  TimeScale::SetRunFactor(0.2f);
  // One step of the switch-off is made to throw, to show that the error is logged and the rest of
  // the clearing still happens.
  RunHooks::detachAllLifebars = [] { throw std::runtime_error("the bars are gone"); };
  engine::LogCapture log;
  flow.ToggleGame(false);
  EXPECT_TRUE(log.Contains("the bars are gone", engine::LogLevel::Error));
  EXPECT_TRUE(flow.stages.empty());
  EXPECT_TRUE(flow.stageEdges.empty());
  EXPECT_FALSE(drops->HasDropsOut());
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_FLOAT_EQ(TimeScale::runFactor(), 1.f);
  // The second burst was not due yet when the game was switched off, so an empty list proves
  // something only after more frames have run.
  Step(240);
  EXPECT_TRUE(drops->alive.empty()) << "the pending burst was stopped";
}

TEST_F(StageFlowTest, AResumeReplaysTheSameImagesRestoresTheLootThenSavesTheResumedStage) {
  // The images a run of seed 21 plays up to stage 8.
  SignedIn(21);
  StageManager& flow = Load();
  flow.OnStartGame(false);
  while (flow.currentStage < 6) flow.OnNextStage(false);
  // The window is 5 to 8, so played[1] is stage 6, played[2] is stage 7 and played[3] is stage 8.
  const std::vector<std::string> played = Names();  // stages 5 to 8
  ASSERT_EQ(Window(), (std::vector<int>{5, 6, 7, 8}));

  GameProgress::SavedGame saved;
  saved.stage = 6;
  saved.SC = 420;
  saved.xp = 777;
  saved.weaponBP = 2;
  saved.collectedItems = {"w1"};
  saved.hp = 321;
  engine::PlayerPrefs::SetString(GameProgress::kSavedGameKey, saved.ToJson().dump());
  // The same seed is set anew and the progress cleared, so the images must be drawn again and the
  // loot can come only from the save.
  Security(21);
  GameProgress::Reset();
  flow.ToggleGame(false);
  flow.OnStartGame(true);

  EXPECT_EQ(Window(), (std::vector<int>{6, 7, 8}));
  // The stage a run resumes on takes the initial image instead of the one it had before; only the
  // stages after it repeat the earlier draw.
  EXPECT_EQ(Names(), (std::vector<std::string>{StageTextures::Instance()->initialStage->name, played[2], played[3]}));
  EXPECT_EQ(GameProgress::SC, 420);
  EXPECT_EQ(GameProgress::weaponBP, 2);
  EXPECT_EQ(Game::Instance()->xp(), 777.f);
  EXPECT_EQ(Game::Instance()->player()->hp(), 321);
  const auto stored = GameProgress::GetSavedGame();
  ASSERT_TRUE(stored.has_value());
  // Passing a gate saves the stage before the current one, but a resume saves the current stage
  // itself. Otherwise each resume and quit would cost a stage, here 5 instead of 6.
  EXPECT_EQ(stored->stage, 6) << "a resume and quit does not move the run back a stage";
  EXPECT_EQ(stored->SC, 420) << "saved after the loot is back";
  EXPECT_EQ(stored->hp, 321);
}

TEST_F(StageFlowTest, ASavedStageOutsideTheChapterIsRefusedAndNoStageIsBuilt) {
  SignedIn(3);
  StageManager& flow = Load();
  // A run does play stage 50 and, in the tutorial, stage -2, yet neither can be resumed; 61 lies
  // beyond the chapter.
  for (int stage : {50, 61, -2}) {
    SCOPED_TRACE(stage);
    GameProgress::SavedGame saved;
    saved.stage = stage;
    engine::PlayerPrefs::SetString(GameProgress::kSavedGameKey, saved.ToJson().dump());
    engine::LogCapture log;
    flow.OnStartGame(true);
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(flow.stages.empty());
    EXPECT_TRUE(Game::Instance()->runLive()) << "no run was won";
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(GameProgress::kSavedGameKey)) << "the saved run is kept";
  }
}

TEST_F(StageFlowTest, TheLevelIsTheTestersOrTheStageOverACheckedFrequency) {
  StageManager& flow = Load();
  Game* game = Game::Instance();
  // The test changes the level frequency, so it works on its own copy and leaves the shared data
  // alone.
  game->data = std::make_shared<GameData>(*game->data);
  // With a frequency of 10, stage 19 gives level 1 and stage 50 gives level 5. A negative stage
  // gives 0 rather than a negative level, and a frequency of 0 or less gives 0 instead of being
  // divided by.
  const struct {
    int frequency, stage, level;
  } cases[] = {{10, 0, 0}, {10, 19, 1}, {10, 50, 5}, {1, -4, 0}, {0, 30, 0}, {-3, 30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " " << c.stage);
    game->data->stageLevelFrecuency = c.frequency;
    flow.currentStage = c.stage;
    EXPECT_EQ(flow.GetCurrentLevel(), c.level);
  }
  StageTester* tester = engine::GameObject::Create("Tester")->AddComponent<StageTester>();
  tester->level = 7;
  EXPECT_EQ(flow.GetCurrentLevel(), 0) << "an inactive tester changes nothing";
  tester->active = true;
  EXPECT_EQ(flow.GetCurrentLevel(), 7);
}

// Each switch of the run (back to the menu, an offline run started again) hides the last run's
// banners before they show over the menu or the next run, and drops the level-up choice still due.
TEST_F(StageFlowTest, EverySwitchOfTheRunDropsTheLastRunsBannersAndDueLevelUps) {
  for (bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "back to the menu" : "offline run again");
    // The framework has already called SetUp and will call TearDown at the end, so tearing down
    // first keeps the pairs balanced.
    TearDown();  // each case in a fresh engine
    SetUp();
    if (signedIn) SignedIn(4);
    StageManager& flow = Load();
    if (signedIn) flow.OnStartGame(false);
    ASSERT_NE(UIStageClear::Instance(), nullptr);
    int cancelled = 0;
    // The capture takes the old hook before the new one replaces it, so calls are counted and the
    // real cancelling still happens.
    RunHooks::cancelLevelUps = [&cancelled, real = RunHooks::cancelLevelUps] {
      ++cancelled;
      real();
    };
    // No hits makes the cleared stage a perfect one, which puts the perfect banner in line behind
    // the clear banner.
    Game::Instance()->set_hitsCount(0);
    RunHooks::stageClear();
    ASSERT_TRUE(UIStageClear::Instance()->gameObject().activeSelf());
    flow.BackToMenu();
    EXPECT_GE(cancelled, 1);
    EXPECT_FALSE(UIStageClear::Instance()->gameObject().activeSelf());
    // The offline run goes on: a stage of its own cleared in these seconds is no perfect one.
    if (Game* game = Game::Instance()) game->set_hitsCount(1);
    // The perfect banner would come later than the switch, so the check waits some frames before
    // it looks.
    Step(180);
    EXPECT_FALSE(UIPerfect::Instance()->gameObject().activeSelf()) << "the perfect banner never follows";
  }
}

// A run after a finished one in the same scene is live again: quitting in it saves it.
TEST_F(StageFlowTest, ARunAfterAFinishedOneIsSavedWhenTheGameQuits) {
  SignedIn(6);
  StageManager& flow = Load();
  Game& game = *Game::Instance();
  flow.OnStartGame(false);
  game.ShowMatchOver();
  ASSERT_FALSE(game.runLive());
  flow.BackToMenu();
  flow.OnStartGame(false);
  EXPECT_TRUE(game.runLive());
  // Two exits bring the run to stage 2, for which stage 1 is the one saved.
  flow.OnNextStage(false);
  flow.OnNextStage(false);
  // The exits have already written a save. It is deleted so that the one found below can only come
  // from quitting.
  GameProgress::DeleteSavedGame();
  game.OnApplicationQuit();
  EXPECT_EQ(SavedStage(), 1);
}

}  // namespace
