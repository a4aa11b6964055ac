/*
 * Drives coroutines on a Host component through hand-stepped frames and checks when each one
 * resumes, in what order, and when its frame is destroyed. A routine runs its first step inside
 * StartRoutine; later steps run in a pass between Update and LateUpdate, or after rendering for
 * end-of-frame waits. The test routines leave their evidence in the shared Trace, in a bool owned
 * by the test, or in a Flag that a FrameGuard sets. Expected traces therefore encode both the
 * phase order within a frame and the order among routines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/RoutineTestSupport.h"

namespace {

using namespace engine;
using routinetest::Flag;
using routinetest::FrameGuard;
using routinetest::MakeFlag;
using routinetest::Host;
using routinetest::Note;
using routinetest::Trace;
using Lines = std::vector<std::string>;

class RoutineTest : public routinetest::FrameTest {};

// Notes "<tag><i>" for each step, one step per frame, then "<tag> end".
Routine Steps(std::string tag, int steps, Flag destroyed = MakeFlag()) {
  // Lives in the coroutine frame, so the flag shows when that frame is destroyed, whether the
  // routine ended or was stopped. The tag is taken by value for a similar reason: a reference
  // could dangle after the first suspension.
  FrameGuard guard(std::move(destroyed));
  for (int i = 0; i < steps; ++i) {
    Note(tag + std::to_string(i));
    co_await NextFrame{};
  }
  Note(tag + " end");
}

// Turns any wait into something a test can poll. The flag belongs to the caller and has to outlive
// the routine, which writes through the pointer when it resumes.
template <class Wait>
Routine WaitThenFlag(Wait wait, bool* resumed) {
  co_await std::move(wait);
  *resumed = true;
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrameAfterUpdate) {
  Host& host = MakeHost();
  host.traceFrames = true;
  Coroutine routine = host.StartRoutine(Steps("r", 2));
  EXPECT_EQ(Trace(), Lines{"r0"});
  EXPECT_FALSE(routine.done());

  Frames(2);
  // Each resumed step falls between Update and LateUpdate. Two steps need two frames: r1 comes in
  // the first, and the loop runs out in the second.
  EXPECT_EQ(Trace(), (Lines{"r0", "Update", "r1", "LateUpdate", "Update", "r end", "LateUpdate"}));
  EXPECT_TRUE(routine.done());
}

// Resumes inside the routine pass and starts another routine from there, so the list of waiting
// routines grows while it is being worked through.
Routine StartsAnotherNextFrame(Host* host) {
  co_await NextFrame{};
  Note("spawn");
  host->StartRoutine(Steps("b", 1));
}

TEST_F(RoutineTest, ARoutineThatYieldsDuringTheFrameResumesInTheNextFrame) {
  // "a" starts during Update, "b" during the routine pass itself: neither resumes in that pass.
  Host& host = MakeHost();
  host.traceFrames = true;
  host.onUpdate = [](Host& self) {
    // Limits the start to the first frame; otherwise each Update would add another "a".
    if (Time::frameCount == 1) self.StartRoutine(Steps("a", 1));
  };
  host.StartRoutine(StartsAnotherNextFrame(&host));

  Frames(2);
  // In frame 1, a0 and b0 are first steps run by StartRoutine itself. Both routines then wait for
  // frame 2, even though the pass that follows Update was still to come for "a" and still under
  // way for "b".
  EXPECT_EQ(Trace(), (Lines{"Update", "a0", "spawn", "b0", "LateUpdate", "Update", "a end", "b end", "LateUpdate"}));
}

struct WaitCase {
  const char* name;
  // A factory rather than a finished routine, because the flag it writes to is a local of the test
  // body.
  std::function<Routine(bool*)> routine;
  float timeScale;
  double realSecondsPerFrame;  // each frame is 0.25 s long
  int resumesAtFrame;          // 0: not within 16 frames
};

// Comparisons with NaN are false, so a plain "now >= wake time" check would never let such a wait
// end.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The frame numbers follow from 1 s of waiting: 0.25 s per frame takes 4 frames, half speed gives
// 0.125 s and takes 8, and 0.5 s of real time takes 2. All these steps are exact in binary, so no
// rounding shifts the frame in which the sum reaches 1.
const WaitCase kWaitCases[] = {
    {"NextFrame", [](bool* r) { return WaitThenFlag(NextFrame{}, r); }, 1.f, 0.25, 1},
    {"Seconds", [](bool* r) { return WaitThenFlag(WaitForSeconds{1.f}, r); }, 1.f, 0.25, 4},
    {"SecondsAtHalfSpeed", [](bool* r) { return WaitThenFlag(WaitForSeconds{1.f}, r); }, 0.5f, 0.25, 8},
    {"SecondsStandStillWhilePaused", [](bool* r) { return WaitThenFlag(WaitForSeconds{1.f}, r); }, 0.f, 0.25, 0},
    {"SecondsIgnoreRealTime", [](bool* r) { return WaitThenFlag(WaitForSeconds{1.f}, r); }, 1.f, 0.0, 4},
    {"ZeroSecondsWaitOneFrame", [](bool* r) { return WaitThenFlag(WaitForSeconds{0.f}, r); }, 1.f, 0.25, 1},
    {"NegativeSecondsWaitOneFrame", [](bool* r) { return WaitThenFlag(WaitForSeconds{-3.f}, r); }, 1.f, 0.25, 1},
    {"NaNSecondsWaitOneFrame", [](bool* r) { return WaitThenFlag(WaitForSeconds{kNaN}, r); }, 1.f, 0.25, 1},
    {"RealtimeRunsWhilePaused", [](bool* r) { return WaitThenFlag(WaitForSecondsRealtime{1.f}, r); }, 0.f, 0.25, 4},
    {"RealtimeFollowsRealTimeOnly", [](bool* r) { return WaitThenFlag(WaitForSecondsRealtime{1.f}, r); }, 1.f, 0.5, 2},
    {"RealtimeWaitsForRealTime", [](bool* r) { return WaitThenFlag(WaitForSecondsRealtime{1.f}, r); }, 1.f, 0.0, 0},
    {"UntilAlreadyTrueWaitsForTheFirstCheck",
     [](bool* r) { return WaitThenFlag(WaitUntil{[] { return true; }}, r); }, 1.f, 0.25, 1},
    {"WhileAlreadyFalseWaitsForTheFirstCheck",
     [](bool* r) { return WaitThenFlag(WaitWhile{[] { return false; }}, r); }, 1.f, 0.25, 1},
};

class RoutineWait : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWait, ResumesAtTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Host& host = MakeHost();
  Time::timeScale = c.timeScale;
  bool resumed = false;
  host.StartRoutine(c.routine(&resumed));
  // Even waits whose condition already holds must suspend here, or the flag would be set inside
  // StartRoutine.
  ASSERT_FALSE(resumed) << "a wait must suspend";
  int resumedAt = 0;
  // Stops at the first resume and records its frame. The limit of 16 is twice the longest expected
  // wait, and a result of 0 means the wait was still pending.
  for (int frame = 1; frame <= 16 && resumedAt == 0; ++frame) {
    Frame(0.25f, c.realSecondsPerFrame);
    if (resumed) resumedAt = frame;
  }
  EXPECT_EQ(resumedAt, c.resumesAtFrame);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The routine pass comes after Update in the same frame, so a wait that is due at once could
// wrongly end there. It has to last until the next frame.
TEST_F(RoutineTest, ZeroSecondsYieldedDuringUpdateWaitsUntilTheNextFrame) {
  Host& host = MakeHost();
  bool resumed = false;
  host.onUpdate = [&resumed](Host& self) {
    if (Time::frameCount == 1) self.StartRoutine(WaitThenFlag(WaitForSeconds{0.f}, &resumed));
  };
  Frame();
  EXPECT_FALSE(resumed);
  Frame();
  EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, ConditionsAreCheckedEveryFrameInTheOwnersScope) {
  Host& host = MakeHost();
  int counter = 0;
  // Update runs before the conditions are checked, so the counter equals the frame number at each
  // check: "counter < 2" fails in frame 2 and "counter >= 3" holds in frame 3.
  host.onUpdate = [&counter](Host&) { ++counter; };
  bool scopeSeen = true;
  auto owner = host.life();
  auto checked = [&]() {
    // The && makes one check in the wrong scope stick until the end of the test.
    scopeSeen = scopeSeen && OwnerScope::Current() == owner;
    return counter >= 3;
  };
  bool untilDone = false;
  bool whileDone = false;
  host.StartRoutine(WaitThenFlag(WaitUntil{checked}, &untilDone));
  host.StartRoutine(WaitThenFlag(WaitWhile{[&counter] { return counter < 2; }}, &whileDone));

  Frame();
  EXPECT_FALSE(untilDone);
  EXPECT_FALSE(whileDone);
  Frame();
  EXPECT_FALSE(untilDone);
  EXPECT_TRUE(whileDone);
  Frame();
  EXPECT_TRUE(untilDone);
  EXPECT_TRUE(scopeSeen);
}

Routine WaitsInPlace(std::shared_ptr<bool> open, bool* resumed) {
  bool* flag = open.get();
  // This predicate holds a plain pointer, so it adds no share; the routine's own parameter keeps
  // the bool alive.
  co_await WaitUntil{[flag] { return *flag; }};
  auto closed = [open] { return !*open; };  // owns a share: named before the co_await
  co_await WaitWhile{closed};
  *resumed = true;
}

TEST_F(RoutineTest, ConditionWaitsReleaseWhatTheirPredicatesHold) {
  Host& host = MakeHost();
  auto open = std::make_shared<bool>(false);
  bool resumed = false;
  host.StartRoutine(WaitsInPlace(open, &resumed));
  Frame();
  *open = true;
  // One frame for each wait: the first ends WaitUntil, and WaitWhile, though its condition is
  // already false, still waits for its check in the second.
  Frames(2);
  ASSERT_TRUE(resumed);
  // Only the test's share is left. The parameter, the named lambda and any copy of it made for
  // waiting must all be gone once the routine has ended.
  EXPECT_EQ(open.use_count(), 1);
}

Routine EndOfFrameTwice() {
  co_await WaitForEndOfFrame{};
  Note("end of frame");
  // Begins while end-of-frame routines are being resumed, so it must not be served in the same
  // round.
  co_await WaitForEndOfFrame{};
  Note("end of frame again");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOncePerFrame) {
  Host& host = MakeHost();
  host.traceFrames = true;
  AddSystem(FramePhase::Render, [] { Note("render"); });
  host.StartRoutine(EndOfFrameTwice());

  Frames(2);
  EXPECT_EQ(Trace(), (Lines{"Update", "LateUpdate", "render", "end of frame", "Update", "LateUpdate", "render",
                            "end of frame again"}));
}

Routine SyncThrower() {
  throw std::runtime_error("broke at once");
  // Not reached, but it makes the function a coroutine. Without it the exception would leave the
  // plain call, before there was a Routine to start or await.
  co_return;
}

// Throws only after a suspension, so the exception arises in a later routine pass and not inside
// StartRoutine.
Routine LateThrower() {
  co_await NextFrame{};
  throw std::runtime_error("broke later");
}

Routine Outer(Flag innerDestroyed) {
  Note("outer");
  co_await Steps("i", 2, innerDestroyed);
  Note("outer after");
  // With zero steps the nested routine finishes without suspending, so the parent must go on in
  // the same step.
  co_await Steps("sync", 0);
  for (auto* make : {&SyncThrower, &LateThrower}) {
    try {
      // An exception that ends the nested routine is thrown again at this co_await, where the
      // parent can catch it as if from a normal call.
      co_await make();
    } catch (const std::runtime_error& e) {
      Note(std::string("caught ") + e.what());
    }
  }
  Note("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParentAndHandsBackItsException) {
  Host& host = MakeHost();
  Flag innerDestroyed = MakeFlag();
  Coroutine routine = host.StartRoutine(Outer(innerDestroyed));
  EXPECT_EQ(Trace(), (Lines{"outer", "i0"}));

  Frame();
  EXPECT_EQ(Trace(), (Lines{"outer", "i0", "i1"}));
  // The inner routine ends in frame 2 and its parent goes on in the same pass, through a
  // nested routine that ends at once and one that throws at once.
  Frame();
  EXPECT_TRUE(*innerDestroyed);
  EXPECT_EQ(Trace(), (Lines{"outer", "i0", "i1", "i end", "outer after", "sync end", "caught broke at once"}));
  // LateThrower suspended in frame 2, so its exception reaches the parent in frame 3, which then
  // finishes in the same step.
  Frame();
  EXPECT_EQ(Trace().back(), "outer end");
  EXPECT_EQ(Trace()[Trace().size() - 2], "caught broke later");
  EXPECT_TRUE(routine.done());
}

// Suspended in its nested routine for as long as the test runs, so its guard can fire only through
// a stop.
Routine WaitsOnInner(Flag outerDestroyed, Flag innerDestroyed) {
  FrameGuard guard(outerDestroyed);
  co_await Steps("inner", 100, innerDestroyed);
  Note("outer resumed");
}

TEST_F(RoutineTest, StoppingTheOuterRoutineDestroysTheNestedOne) {
  Host& host = MakeHost();
  Flag outerDestroyed = MakeFlag();
  Flag innerDestroyed = MakeFlag();
  Coroutine routine = host.StartRoutine("outer", WaitsOnInner(outerDestroyed, innerDestroyed));
  Frame();
  EXPECT_FALSE(*innerDestroyed);
  host.StopRoutine("outer");
  // No frame runs between the stop and these checks: both coroutine frames must be gone when
  // StopRoutine returns.
  EXPECT_TRUE(*outerDestroyed);
  EXPECT_TRUE(*innerDestroyed);
  EXPECT_TRUE(routine.done());
  Trace().clear();
  Frames(2);
  EXPECT_TRUE(Trace().empty());
}

// Holds only a handle, so it waits for the other routine without nesting it or taking it over.
Routine Joins(Coroutine other) {
  co_await other;
  Note("joined");
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsUntilItEnds) {
  Host& host = MakeHost();
  Coroutine finishing = host.StartRoutine(Steps("f", 2));
  Coroutine stopped = host.StartRoutine(Steps("s", 100));
  host.StartRoutine(Joins(finishing));
  host.StartRoutine(Joins(stopped));
  host.StartRoutine(Joins(Coroutine{}));  // nothing to wait for: goes on at once
  EXPECT_EQ(Trace(), (Lines{"f0", "s0", "joined"}));

  Trace().clear();
  Frames(2);
  // The joiner goes on in the very frame in which "f" ends, after "s", which was started before
  // it.
  EXPECT_EQ(Trace(), (Lines{"f1", "s1", "f end", "s2", "joined"}));

  Trace().clear();
  // A stopped routine counts as ended for those waiting on it, or the joiner would hang.
  stopped.Stop();
  Frame();
  EXPECT_EQ(Trace(), Lines{"joined"});
}

enum class Change { Deactivate, DeactivateParent, Disable, Destroy, DestroyImmediately };

struct OwnerChangeCase {
  const char* name;
  Change change;
  bool stops;
  // The last note after one frame, which tells when the routine stopped: "r0" means before the
  // routine pass, "r1" means the pass still ran.
  const char* lastStep;
};

class RoutineOwnerChange : public RoutineTest, public ::testing::WithParamInterface<OwnerChangeCase> {};

TEST_P(RoutineOwnerChange, StopsRoutinesOnlyWhenTheObjectGoesInactiveOrAway) {
  const OwnerChangeCase& c = GetParam();
  // The host sits under a parent so that one case can make it inactive without touching the host's
  // own object.
  GameObject* parent = GameObject::Create("Parent");
  Host& host = *GameObject::Create("Child", &parent->transform())->AddComponent<Host>();
  Flag destroyed = MakeFlag();
  Coroutine routine = host.StartRoutine(Steps("r", 100, destroyed));
  switch (c.change) {
    case Change::Deactivate: host.gameObject().SetActive(false); break;
    case Change::DeactivateParent: parent->SetActive(false); break;
    case Change::Disable: host.set_enabled(false); break;
    case Change::Destroy: Destroy(host.gameObject()); break;
    case Change::DestroyImmediately: DestroyImmediate(host.gameObject()); break;
  }
  Frame();
  EXPECT_EQ(*destroyed, c.stops);
  EXPECT_EQ(routine.done(), c.stops);
  EXPECT_EQ(Trace().back(), c.lastStep);
}

// Disabling the component leaves its routines running. Destroy takes effect at the end of the
// frame, so that routine still gets a step and notes r1, while DestroyImmediate allows none.
const OwnerChangeCase kOwnerChanges[] = {
    {"Deactivated", Change::Deactivate, true, "r0"},
    {"ParentDeactivated", Change::DeactivateParent, true, "r0"},
    {"Disabled", Change::Disable, false, "r1"},
    {"DestroyedAtTheEndOfTheFrame", Change::Destroy, true, "r1"},
    {"DestroyedImmediately", Change::DestroyImmediately, true, "r0"},
};

INSTANTIATE_TEST_SUITE_P(Owner, RoutineOwnerChange, ::testing::ValuesIn(kOwnerChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ReactivatingDoesNotRestartStoppedRoutines) {
  Host& host = MakeHost();
  host.StartRoutine(Steps("r", 100));
  host.gameObject().SetActive(false);
  host.gameObject().SetActive(true);
  Frames(2);
  // Deactivation ended the routine for good; a paused one would have added r1 and r2.
  EXPECT_EQ(Trace(), Lines{"r0"});
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
  Host& host = MakeHost();
  Host& other = MakeHost("Other");
  host.StartRoutine("blink", Steps("b1-", 100));
  host.StartRoutine("blink", Steps("b2-", 100));
  host.StartRoutine("walk", Steps("w-", 100));
  host.StartRoutine(Steps("u-", 100));
  other.StartRoutine("blink", Steps("o-", 100));
  Trace().clear();

  host.StopRoutine("blink");
  Frame();
  // The unnamed routine and the other host's "blink" carry on, so a stop matches on both the name
  // and the host it is called on.
  EXPECT_EQ(Trace(), (Lines{"w-1", "u-1", "o-1"}));
}

// A stop doesn't interrupt the step that is running: "after stop" is still noted, and the routine
// ends at the next co_await.
Routine StopsItself(Host* host, bool atOnce) {
  if (!atOnce) co_await NextFrame{};
  host->StopRoutine("self");
  Note("after stop");
  co_await NextFrame{};
  Note("resumed after stop");
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  // The first round stops the routine while StartRoutine is still running its first step, so the
  // name must be registered before that step begins.
  for (bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "in its first step" : "in a later step");
    Trace().clear();
    Host& host = MakeHost();
    Coroutine routine = host.StartRoutine("self", StopsItself(&host, atOnce));
    Frames(3);
    EXPECT_EQ(Trace(), Lines{"after stop"});
    EXPECT_TRUE(routine.done());
  }
}

Routine Noting(std::string line) {
  Note(line);
  co_return;
}

// Awaited from the routine named "self", so the stop hits the parent whose nested routine is
// running at that moment.
Routine StopsTheCaller(Host* host, bool waitFirst) {
  if (waitFirst) co_await NextFrame{};
  host->StopRoutine("self");
  Note("inner stopped it");
  co_return;
}

// Ways for a co_await to complete at once, or a nested routine to hand back to its parent.
enum class AtOnce { EmptyHandle, FinishedHandle, NestedThatFinishes, NestedThatStopsIt, NestedThatWaitsAndStopsIt };

Routine StopsThenAwaitsAtOnce(Host* host, AtOnce kind, Coroutine finished) {
  // Relies on the order of the enumerators: the first three kinds stop the routine here, before
  // the co_await, and the last two leave the stop to the nested routine.
  if (kind < AtOnce::NestedThatStopsIt) host->StopRoutine("self");
  switch (kind) {
    case AtOnce::EmptyHandle: co_await Coroutine{}; break;
    case AtOnce::FinishedHandle: co_await finished; break;
    case AtOnce::NestedThatFinishes: co_await Noting("inner ran"); break;
    case AtOnce::NestedThatStopsIt: co_await StopsTheCaller(host, false); break;
    case AtOnce::NestedThatWaitsAndStopsIt: co_await StopsTheCaller(host, true); break;
  }
  // Must not be noted for any kind, although none of these awaits gives the routine a wait of its
  // own to be stopped in.
  Note("ran on after the stop");
}

TEST_F(RoutineTest, AStoppedRoutineEndsAtACoAwaitThatCompletesAtOnce) {
  struct Scenario {
    const char* name;
    AtOnce kind;
    Lines expected;
  };
  // The empty list for the third case also means that a nested routine isn't started once its
  // parent is stopped, or "inner ran" would show.
  const Scenario scenarios[] = {
      {"an empty handle", AtOnce::EmptyHandle, {}},
      {"a finished handle", AtOnce::FinishedHandle, {}},
      {"a nested routine that would finish in its first step", AtOnce::NestedThatFinishes, {}},
      {"a nested routine that stops it and finishes", AtOnce::NestedThatStopsIt, {"inner stopped it"}},
      {"a nested routine that waits, stops it and finishes", AtOnce::NestedThatWaitsAndStopsIt, {"inner stopped it"}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Host& host = MakeHost();
    Coroutine finished = host.StartRoutine(Noting("finished"));
    // If this routine were still running, the finished-handle case would test an ordinary wait.
    ASSERT_TRUE(finished.done());
    Trace().clear();
    Coroutine routine = host.StartRoutine("self", StopsThenAwaitsAtOnce(&host, s.kind, finished));
    Frames(2);
    EXPECT_EQ(Trace(), s.expected);
    EXPECT_TRUE(routine.done());
  }
}

// The predicate reads the routine's frame after shutting its own object down.
Routine ShutsItsObjectDownWhileWaiting(Host* host, bool destroy, Flag destroyed) {
  FrameGuard guard(destroyed);
  // A plain pointer to the bool, which the test's own Flag keeps alive, so the predicate can ask
  // about the coroutine frame even if that frame is already gone.
  const bool* gone = destroyed.get();
  auto shutDown = [host, destroy, gone] {
    if (destroy) {
      DestroyImmediate(host->gameObject());
    } else {
      host->gameObject().SetActive(false);
    }
    Note(*gone ? "frame gone under the predicate" : "frame kept while the predicate runs");
    // Asks to keep waiting, so the routine can end only through the stop the predicate has just
    // caused.
    return false;
  };
  co_await WaitUntil{shutDown};
  Note("resumed");
}

TEST_F(RoutineTest, APredicateThatStopsItsRoutineFinishesBeforeTheFrameGoes) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroys its object" : "deactivates its object");
    Trace().clear();
    Host& host = MakeHost();
    Flag destroyed = MakeFlag();
    Coroutine routine = host.StartRoutine(ShutsItsObjectDownWhileWaiting(&host, destroy, destroyed));
    Frames(3);
    // A single line over three frames: the predicate ran once, on an intact coroutine frame, and
    // wasn't called again after the stop.
    EXPECT_EQ(Trace(), Lines{"frame kept while the predicate runs"});
    EXPECT_TRUE(*destroyed);
    EXPECT_TRUE(routine.done());
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
  Host& host = MakeHost();
  host.gameObject().SetActive(false);
  LogCapture log;
  Coroutine routine = host.StartRoutine("named", Steps("r", 1));
  // The refused start gives back an empty handle, which reports itself as done, so a caller that
  // polls done() doesn't wait forever. The Steps call did create a routine, but the empty trace
  // shows that its body didn't begin.
  EXPECT_FALSE(routine);
  EXPECT_TRUE(routine.done());
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsThatRoutineOnly) {
  Host& host = MakeHost("Thrower");
  LogCapture log;
  Coroutine failing = host.StartRoutine("late", LateThrower());
  Coroutine healthy = host.StartRoutine(Steps("h", 3));
  Frames(2);
  EXPECT_TRUE(failing.done());
  // The message has to carry the routine's name, the exception's text and the host object's name,
  // which together lead to the source of the failure.
  EXPECT_TRUE(log.Contains("late", LogLevel::Error));
  EXPECT_TRUE(log.Contains("broke later", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Thrower", LogLevel::Error));
  // The failing routine was started first and throws in frame 1; h1 in that same frame and h2 in
  // the next show that the pass goes on with the others.
  EXPECT_EQ(Trace(), (Lines{"h0", "h1", "h2"}));
  EXPECT_FALSE(healthy.done());
}

TEST_F(RoutineTest, AThrowingConditionIsLoggedAndEndsItsRoutine) {
  Host& host = MakeHost();
  LogCapture log;
  bool resumed = false;
  // The predicate throws while being checked, outside the routine's own code, yet the error must
  // still end this routine and not escape from Frame.
  Coroutine routine = host.StartRoutine(
      WaitThenFlag(WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }}, &resumed));
  Frame();
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(routine.done());
  EXPECT_TRUE(log.Contains("bad predicate", LogLevel::Error));
}

Routine NoteAfter(float seconds, std::string tag) {
  co_await WaitForSeconds{seconds};
  Note(tag);
}

TEST_F(RoutineTest, TimeWaitsResumeByWakeTimeThenByStartOrder) {
  Host& host = MakeHost();
  host.StartRoutine(NoteAfter(0.5f, "late-1"));
  host.StartRoutine(NoteAfter(0.375f, "mid"));
  host.StartRoutine(NoteAfter(0.25f, "early"));
  host.StartRoutine(NoteAfter(0.5f, "late-2"));
  host.StartRoutine(NoteAfter(0.5f, "late-3"));
  Frame();
  EXPECT_EQ(Trace(), Lines{"early"});
  Frame();
  // One frame reaches 0.25 s but not 0.375 s, so the rest fall due together in the second. "mid"
  // comes first because it was due earlier, although it started after "late-1"; equal wake times
  // keep their start order.
  EXPECT_EQ(Trace(), (Lines{"early", "mid", "late-1", "late-2", "late-3"}));
}

// Samples the current owner scope in the first step, which StartRoutine runs, after two frame
// waits, and after an end-of-frame wait, since these are resumed from different places.
Routine ScopeProbe(std::vector<bool>* matches, std::shared_ptr<ObjectLife> owner) {
  for (int i = 0; i < 3; ++i) {
    matches->push_back(OwnerScope::Current() == owner);
    co_await NextFrame{};
  }
  co_await WaitForEndOfFrame{};
  matches->push_back(OwnerScope::Current() == owner);
}

TEST_F(RoutineTest, ResumedRoutinesRunInTheirOwnersScope) {
  Host& host = MakeHost();
  std::vector<bool> matches;
  host.StartRoutine(ScopeProbe(&matches, host.life()));
  Frames(4);
  // Comparing whole vectors also checks that there were four samples, so a routine that stalled
  // partway would fail too.
  EXPECT_EQ(matches, (std::vector<bool>{true, true, true, true}));
}

}  // namespace
