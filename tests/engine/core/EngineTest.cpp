/*
 * Checks the engine's frame loop: the order of steps in a frame, time, quitting, pausing,
 * resetting, routines and delayed calls. Recorders, systems and routines write to one shared log,
 * and a test compares the whole log with the lines it expects, so an extra, missing or misplaced
 * callback fails it. TakeLog also empties the log, which is how tests drop the lines of their
 * setup. Systems and reset hooks outlive an engine reset, so the fixture removes them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using namespace engine;
using coretest::Log;
using coretest::Make;
using coretest::Recorder;
using coretest::RecorderOf;
using coretest::TakeLog;
using Lines = std::vector<std::string>;

// Takes the line by value so that the coroutine keeps its own copy across frames. The first line
// is logged as soon as the routine is started, before its first wait.
Routine EveryFrame(std::string line) {
  for (;;) {
    Log().push_back(line);
    co_await NextFrame{};
  }
}

Routine AtEndOfFrame() {
  for (;;) {
    // Waiting before logging means that starting this routine writes nothing by itself.
    co_await WaitForEndOfFrame{};
    Log().push_back("EndOfFrame");
  }
}

// Removes its systems and hooks when the test ends.
class EngineTest : public coretest::CoreTest {
 protected:
  void TearDown() override {
    // Removal comes before the base TearDown because that resets the engine and would run the
    // hooks, and a hook may refer to variables of the test body that no longer exist.
    for (int id : systems_) Engine::RemoveSystem(id);
    for (int id : hooks_) Engine::RemoveResetHook(id);
    CoreTest::TearDown();
  }
  void AddSystem(FramePhase phase, std::string line, int order = 0) {
    systems_.push_back(Engine::AddSystem(phase, [line] { Log().push_back(line); }, order));
  }
  std::vector<int> systems_;
  std::vector<int> hooks_;
};

TEST_F(EngineTest, AFrameRunsItsStepsInOrder) {
  // Registered out of frame order on purpose, so that only the phase can put the lines in place.
  AddSystem(FramePhase::Render, "Render");
  AddSystem(FramePhase::PostUpdate, "PostUpdate");
  AddSystem(FramePhase::PreLateUpdate, "PreLateUpdate");
  AddSystem(FramePhase::Physics, "Physics");
  AddSystem(FramePhase::Input, "Input");
  Recorder& a = RecorderOf(Make("A"));
  a.RegisterMethod("Ping", [] { Log().push_back("Invoke"); });
  a.StartRoutine(EveryFrame("Routine"));
  a.StartRoutine(AtEndOfFrame());
  a.actions["Update"] = [](Recorder&) { MainThreadQueue::Post([] { Log().push_back("Queue"); }); };
  // Uses up A.Start, so the frame that is compared shows a Start for B alone.
  Step();
  Recorder& b = RecorderOf(Make("B"));
  b.logFrames = false;
  b.actions["LateUpdate"] = [](Recorder& self) { Destroy(self.gameObject()); };
  // A frame lasts 1/60 s, about 0.0167, so a delay of 0.01 is due in the very next one.
  a.Invoke("Ping", 0.01f);
  TakeLog();
  Step();
  // Work posted during A.Update still runs in the same frame. B asks to be destroyed in
  // LateUpdate, but its OnDisable and OnDestroy come only after EndOfFrame.
  EXPECT_EQ(TakeLog(), (Lines{"Input", "Physics", "B.Start", "A.Update", "Invoke", "Routine", "Queue",
                              "PreLateUpdate", "A.LateUpdate", "PostUpdate", "Render", "EndOfFrame", "B.OnDisable",
                              "B.OnDestroy"}));
}

TEST_F(EngineTest, BehavioursMadeEarlyInAFrameStartInTheNextOne) {
  systems_.push_back(Engine::AddSystem(FramePhase::Input, [] {
    // The check keeps the system from spawning another object in the second frame. Awake and
    // OnEnable run at once, but Start waits a frame, although Start calls come after Input within
    // a frame.
    if (!FindObjectOfType<Recorder>()) Make("Spawned");
  }));
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"Spawned.Awake", "Spawned.OnEnable"}));
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"}));
}

TEST_F(EngineTest, SystemsRunByOrderThenByRegistrationAndSurviveErrors) {
  LogCapture capture;
  AddSystem(FramePhase::Input, "late", 5);
  AddSystem(FramePhase::Input, "first", -5);
  AddSystem(FramePhase::Input, "second", -5);
  // Has the default order 0 and stands before "after", which must still run once the exception has
  // been logged.
  systems_.push_back(Engine::AddSystem(FramePhase::Input, [] { throw std::runtime_error("bad pad"); }));
  AddSystem(FramePhase::Input, "after");
  int removed = Engine::AddSystem(FramePhase::Input, [] { Log().push_back("removed"); });
  Engine::RemoveSystem(removed);
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"first", "second", "after", "late"}));
  EXPECT_TRUE(capture.Contains("bad pad", LogLevel::Error));
}

TEST_F(EngineTest, PhysicsWaitsWhileTimeStandsStill) {
  AddSystem(FramePhase::Physics, "Physics");
  Time::timeScale = 0.f;
  Step();
  Time::timeScale = 1.f;
  Step();
  // One line for two frames: the frame at time scale 0 skipped physics.
  EXPECT_EQ(TakeLog(), (Lines{"Physics"}));
}

TEST_F(EngineTest, TimeAdvancesFromTheFrameDuration) {
  struct Case {
    const char* name;
    float dt, timeScale, deltaTime;
  };
  // A frame counts for at most 1/3 s of game time, and the scale applies after that limit: 1 s at
  // scale 2 gives 1/3 * 2 = 2/3. The unscaled and real times keep the full second.
  const Case cases[] = {
      {"plain", 0.02f, 1.f, 0.02f},
      {"slowed", 0.02f, 0.5f, 0.01f},
      {"paused", 0.02f, 0.f, 0.f},
      {"long frame clamped", 1.f, 1.f, 1.f / 3.f},
      {"long frame clamped, then scaled", 1.f, 2.f, 2.f / 3.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    // Set after the reset, which puts the scale back to 1.
    Time::timeScale = c.timeScale;
    Engine::Step(c.dt);
    Engine::Step(c.dt);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.dt);
    EXPECT_FLOAT_EQ(Time::deltaTime, c.deltaTime);
    EXPECT_FLOAT_EQ(Time::time, 2 * c.deltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 2 * c.dt);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 2.0 * c.dt);
    EXPECT_EQ(Time::frameCount, 2);
  }
}

TEST_F(EngineTest, ABadFrameDurationCountsAsZero) {
  for (float dt : {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(dt);
    Engine::Reset();
    LogCapture capture;
    Engine::Step(dt);
    EXPECT_EQ(Time::deltaTime, 0.f);
    EXPECT_EQ(Time::time, 0.f);
    // The frame still runs and is counted; only its duration is dropped.
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_TRUE(capture.Contains("invalid frame duration", LogLevel::Error));
  }
}

TEST_F(EngineTest, AManualClockStepsFramesAndRealTimeSeparately) {
  ManualClock clock(0.1f);
  EXPECT_EQ(Engine::Run(clock, 3), 3);
  EXPECT_NEAR(Time::realtimeSinceStartup, 0.3, 1e-6);
  EXPECT_NEAR(Time::time, 0.3f, 1e-6f);
  // Real time jumps by 5 s and then stands still for two frames, while game time goes on by 0.1 s
  // a frame: 5.3 against 0.5.
  clock.AdvanceRealTime(5.0);
  clock.set_realtimePerFrame(0.0);
  Engine::Run(clock, 2);
  EXPECT_NEAR(Time::realtimeSinceStartup, 5.3, 1e-6);
  EXPECT_NEAR(Time::time, 0.5f, 1e-6f);
  Engine::Step(1.f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 5.3, 1e-6) << "the clock stays the source of real time";
}

TEST_F(EngineTest, QuitReachesActiveEnabledBehavioursOnceAndStopsRun) {
  Make("Active");
  Make("Inactive")->SetActive(false);
  RecorderOf(Make("Disabled")).set_enabled(false);
  // Passing true includes the inactive object. Quitter does not exist yet, so the loop is repeated
  // after it is made.
  for (Recorder* r : FindObjectsOfType<Recorder>(true)) r->logFrames = false;
  RecorderOf(Make("Quitter")).actions["Start"] = [](Recorder&) { Engine::Quit(); };
  for (Recorder* r : FindObjectsOfType<Recorder>(true)) r->logFrames = false;
  TakeLog();
  ManualClock clock;
  // Quit is called in the first frame's Start, so Run reports one frame out of ten.
  EXPECT_EQ(Engine::Run(clock, 10), 1);
  EXPECT_TRUE(Engine::isQuitting());
  // A second Quit must not send the callbacks again.
  Engine::Quit();
  EXPECT_EQ(TakeLog(), (Lines{"Active.Start", "Quitter.Start", "Active.OnApplicationQuit", "Quitter.OnApplicationQuit"}));
  Engine::Reset();
  EXPECT_FALSE(Engine::isQuitting());
}

TEST_F(EngineTest, QuitFromOnApplicationQuitIsDeliveredOnce) {
  RecorderOf(Make("A")).actions["OnApplicationQuit"] = [](Recorder&) {
    // The flag is not yet set while the callbacks are being sent, so it cannot be what stops the
    // nested Quit from sending them twice.
    EXPECT_FALSE(Engine::isQuitting());
    Engine::Quit();
  };
  Make("B");
  TakeLog();
  Engine::Quit();
  EXPECT_EQ(TakeLog(), (Lines{"A.OnApplicationQuit", "B.OnApplicationQuit"}));
  EXPECT_TRUE(Engine::isQuitting());
}

TEST_F(EngineTest, PauseIsSentWhenItChanges) {
  Make("A");
  Make("Asleep")->SetActive(false);
  TakeLog();
  Engine::SetApplicationPaused(true);
  // Repeating the same state sends nothing, and the inactive object hears of neither change.
  Engine::SetApplicationPaused(true);
  EXPECT_TRUE(Engine::isPaused());
  Engine::SetApplicationPaused(false);
  EXPECT_EQ(TakeLog(), (Lines{"A.OnApplicationPause(true)", "A.OnApplicationPause(false)"}));
}

TEST_F(EngineTest, ResetClearsTheWorldAndKeepsSystems) {
  AddSystem(FramePhase::Input, "Input");
  int resets = 0;
  // The hook holds a reference to the local counter, so it must be gone before the fixture's own
  // reset.
  hooks_.push_back(Engine::AddResetHook([&] { ++resets; }));
  Make("A");
  Time::timeScale = 0.5f;
  Step(3);
  TakeLog();
  Engine::Reset();
  EXPECT_EQ(TakeLog(), (Lines{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
  // An empty world still logs "Input", which shows that the system outlived the reset.
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"Input"}));
}

TEST_F(EngineTest, StepAndResetAreRefusedInsideAFrame) {
  LogCapture capture;
  systems_.push_back(Engine::AddSystem(FramePhase::Input, [] {
    EXPECT_TRUE(Engine::isInFrame());
    Engine::Step(1.f);
    Engine::Reset();
  }));
  Step();
  // A nested Step that was carried out would have made this 2.
  EXPECT_EQ(Time::frameCount, 1);
  EXPECT_FALSE(Engine::isInFrame());
  EXPECT_TRUE(capture.Contains("Engine::Step called from inside a frame", LogLevel::Error));
  EXPECT_TRUE(capture.Contains("Engine::Reset called from inside a frame", LogLevel::Error));
}

// Between frames too: a callback run by a call the test made may not reset the engine under it.
TEST_F(EngineTest, ResetFromACallbackBetweenFramesIsRefused) {
  struct Scenario {
    const char* callback;
    std::function<void(GameObject*)> trigger;
  };
  const Scenario scenarios[] = {
      {"OnDestroy", [](GameObject* go) { DestroyImmediate(go); }},
      {"OnDisable", [](GameObject* go) { go->SetActive(false); }},
      {"OnEnable", [](GameObject* go) { go->SetActive(true); }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.callback);
    Engine::Reset();
    GameObject* bystander = Make("Bystander");
    GameObject* go = Make("A", nullptr, false);
    // The trigger has to change something: OnEnable needs an inactive object, the other two an
    // active one. The action is attached afterwards, so only the trigger can set it off.
    if (std::string(s.callback) != "OnEnable") go->SetActive(true);
    RecorderOf(go).actions[s.callback] = [](Recorder&) { Engine::Reset(); };
    LogCapture capture;
    s.trigger(go);
    EXPECT_TRUE(capture.Contains("Engine::Reset called from inside a callback", LogLevel::Error));
    // The bystander would have been destroyed if the reset had gone through.
    EXPECT_FALSE(bystander->destroyed());
  }
}

TEST_F(EngineTest, RoutinesEndWithActivityNotWithTheEnabledFlag) {
  GameObject* go = Make("A");
  Recorder& r = RecorderOf(go);
  r.logFrames = false;
  TakeLog();
  r.StartRoutine(EveryFrame("tick"));
  // Disabling the behaviour leaves its routine running, so the next frame ticks again.
  // Deactivating the object ends the routine for good: the frame after reactivation logs nothing.
  r.set_enabled(false);
  Step();
  go->SetActive(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"tick", "A.OnDisable", "tick"}));

  LogCapture capture;
  go->SetActive(false);
  // If this routine had started, "never" would already be in the log, because the first line is
  // written at the start.
  EXPECT_FALSE(r.StartRoutine("Blink", EveryFrame("never")));
  EXPECT_TRUE(capture.Contains("inactive", LogLevel::Error));
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EngineTest, DelayedCallsKeepGoingWhileInactiveAndEndWithTheObject) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    Engine::Reset();
    GameObject* go = Make("A");
    Recorder& r = RecorderOf(go);
    r.logFrames = false;
    r.RegisterMethod("Ping", [] { Log().push_back("Ping"); });
    r.Invoke("Ping", 0.05f);
    TakeLog();
    if (destroy) {
      DestroyImmediate(go);
    } else {
      go->SetActive(false);
    }
    // Six frames make 0.1 s, well past the delay of 0.05 s, so a missing "Ping" means the call was
    // dropped and not just late.
    Step(6);
    EXPECT_EQ(TakeLog(), destroy ? (Lines{"A.OnDisable", "A.OnDestroy"}) : (Lines{"A.OnDisable", "Ping"}));
  }
}

}  // namespace
