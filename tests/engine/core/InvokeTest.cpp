/*
 * Checks calls that a behaviour schedules by name, once or repeatedly: when they fall due, how
 * they fit between Update and the routines of a frame, and what ends them. Each test registers
 * methods on a host, schedules them, advances frames of known length and compares the trace of
 * notes the methods left. A name must be registered before it is scheduled, because an unknown one
 * is refused with an error. Most times are sums of powers of two, so due times and frame times
 * meet exactly.
 */
#include <gtest/gtest.h>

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
using routinetest::Host;
using routinetest::Note;
using routinetest::Trace;
using Lines = std::vector<std::string>;

class InvokeTest : public routinetest::FrameTest {
 protected:
  // A host whose method `name` notes "<name>@<Time::time>".
  Host& HostWith(std::initializer_list<std::string> names, const std::string& object = "Host") {
    // The time is cut to four characters rather than rounded, so 0.9375 is noted as 0.93 and 0.625
    // as 0.62. The closure copies the name because it runs long after this loop has ended.
    Host& host = MakeHost(object);
    for (const auto& name : names) {
      host.RegisterMethod(name, [name] { Note(name + "@" + std::to_string(Time::time).substr(0, 4)); });
    }
    return host;
  }
};

// Waits before its first note, so starting it leaves no trace until a frame has run. It has no end
// of its own.
Routine NoteEachFrame() {
  while (true) {
    co_await NextFrame{};
    Note("routine");
  }
}

TEST_F(InvokeTest, RunsOnceDueOnScaledTimeAfterUpdateAndBeforeRoutines) {
  Host& host = HostWith({"Fire"});
  host.traceFrames = true;
  host.StartRoutine(NoteEachFrame());
  host.Invoke("Fire", 0.5f);
  EXPECT_TRUE(host.IsInvoking("Fire"));

  Frame();
  // With the scale at 0 the three frames add nothing to the clock. The call due at 0.5 therefore
  // fires in the fifth frame, not the second, while Update and the routine carry on.
  Time::timeScale = 0.f;
  Frames(3);  // paused: scaled time stands still
  Time::timeScale = 1.f;
  Frames(2);
  EXPECT_EQ(Trace(), (Lines{"Update", "routine", "LateUpdate",  // t = 0.25
                            "Update", "routine", "LateUpdate",  // paused
                            "Update", "routine", "LateUpdate",  //
                            "Update", "routine", "LateUpdate",  //
                            "Update", "Fire@0.50", "routine", "LateUpdate",  // t = 0.5
                            "Update", "routine", "LateUpdate"}));
  EXPECT_FALSE(host.IsInvoking("Fire"));
}

// One schedule and the notes it must leave: frames is the number of frames run, and dt the length
// of each in seconds.
struct RepeatCase {
  const char* name;
  float first;
  float period;
  float dt;
  int frames;
  Lines expected;
};

// Due times are first, first + period, first + 2 * period and so on, whatever frame a call really
// ran in. In FirstAtOnce the call due at 0 runs at 0.25, yet the next comes at 1.00, not 1.25. In
// CatchesUpWithinAFrame the times 0, 0.125 and 0.25 all fall in the first frame, which also shows
// that a call due exactly at the frame's time is included.
const RepeatCase kRepeatCases[] = {
    {"EveryHalfSecond", 0.5f, 0.5f, 0.25f, 6, {"Tick@0.50", "Tick@1.00", "Tick@1.50"}},
    {"FirstAtOnce", 0.f, 1.f, 0.25f, 9, {"Tick@0.25", "Tick@1.00", "Tick@2.00"}},
    {"FirstLaterThanPeriod", 1.f, 0.25f, 0.25f, 6, {"Tick@1.00", "Tick@1.25", "Tick@1.50"}},
    // A frame longer than the period runs every call that fell due in it.
    {"CatchesUpWithinAFrame", 0.f, 0.125f, 0.25f, 3,
     {"Tick@0.25", "Tick@0.25", "Tick@0.25", "Tick@0.50", "Tick@0.50", "Tick@0.75", "Tick@0.75"}},
    // Due every 0.1875 s while frames end at 0.3125, 0.625 and 0.9375.
    {"KeepsTheRhythm", 0.1875f, 0.1875f, 0.3125f, 3,
     {"Tick@0.31", "Tick@0.62", "Tick@0.62", "Tick@0.93", "Tick@0.93"}},
};

class InvokeRepeat : public InvokeTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(InvokeRepeat, CallsAtTheFirstDelayThenEveryPeriod) {
  const RepeatCase& c = GetParam();
  Host& host = HostWith({"Tick"});
  host.InvokeRepeating("Tick", c.first, c.period);
  Frames(c.frames, c.dt);
  EXPECT_EQ(Trace(), c.expected);
  // A repeating call stays scheduled after it has run, unlike a single one.
  EXPECT_TRUE(host.IsInvoking("Tick"));
}

// The case names become part of the test names, where the framework accepts letters, digits and
// underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Periods, InvokeRepeat, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, KeepsRunningWhileInactiveOrDisabledAndEndsWithTheObject) {
  Host& inactive = HostWith({"A"}, "Inactive");
  Host& disabled = HostWith({"B"}, "Disabled");
  Host& doomed = HostWith({"C"}, "Doomed");
  inactive.InvokeRepeating("A", 0.25f, 0.25f);
  disabled.InvokeRepeating("B", 0.25f, 0.25f);
  doomed.InvokeRepeating("C", 0.25f, 0.25f);
  // Scheduled calls ignore both the object's active flag and the behaviour's enabled flag;
  // destroying the object is what ends them.
  inactive.gameObject().SetActive(false);
  disabled.set_enabled(false);
  DestroyImmediate(doomed.gameObject());

  Frame();
  EXPECT_EQ(Trace(), (Lines{"A@0.25", "B@0.25"}));
  EXPECT_TRUE(inactive.IsInvoking("A"));
}

TEST_F(InvokeTest, ADeferredDestroyEndsTheCallsAtTheEndOfThatFrame) {
  Host& host = HostWith({"Tick"});
  host.InvokeRepeating("Tick", 0.25f, 0.25f);
  // The destroy is requested in the first Update, before the calls of that frame run. The object
  // still exists at that point, so one tick gets through.
  host.onUpdate = [](Host& self) { Destroy(self.gameObject()); };
  Frames(3);
  EXPECT_EQ(Trace(), Lines{"Tick@0.25"});
}

TEST_F(InvokeTest, CancelByNameLeavesTheOtherCalls) {
  Host& host = HostWith({"A", "B"});
  // The name A is scheduled twice, once singly and once repeating, and a single cancel removes
  // both.
  host.Invoke("A", 0.25f);
  host.InvokeRepeating("A", 0.25f, 0.25f);
  host.InvokeRepeating("B", 0.25f, 0.25f);
  host.CancelInvoke("A");
  EXPECT_FALSE(host.IsInvoking("A"));
  EXPECT_TRUE(host.IsInvoking("B"));
  EXPECT_TRUE(host.IsInvoking());
  Frame();
  EXPECT_EQ(Trace(), Lines{"B@0.25"});

  host.CancelInvoke();
  EXPECT_FALSE(host.IsInvoking());
  Frame();
  // The trace keeps growing across frames, so finding the same single line again means that the
  // second frame ran nothing.
  EXPECT_EQ(Trace(), Lines{"B@0.25"});
}

TEST_F(InvokeTest, BadRequestsLogAndScheduleNothing) {
  Host& host = HostWith({"Known"}, "Picky");
  struct Bad {
    const char* what;
    std::function<void()> request;
    const char* logged;
  };
  // Periods must reach a minimum above zero: catching up on 0.25 seconds in steps of 1e-30 would
  // practically never finish. A delay that is not a number can never be compared with the clock,
  // so it is refused as well.
  const Bad requests[] = {
      {"unknown name", [&] { host.Invoke("Missing", 0.25f); }, "\"Missing\" is not a registered method of \"Picky\""},
      {"unknown repeating", [&] { host.InvokeRepeating("Missing", 0.f, 1.f); }, "Missing"},
      {"zero period", [&] { host.InvokeRepeating("Known", 0.f, 0.f); }, "period"},
      {"negative period", [&] { host.InvokeRepeating("Known", 0.f, -1.f); }, "period"},
      {"tiny period", [&] { host.InvokeRepeating("Known", 0.f, 1e-30f); }, "period"},
      {"period just under the minimum", [&] { host.InvokeRepeating("Known", 0.f, InvokeSet::kMinimumPeriod * 0.99f); },
       "period"},
      {"NaN delay", [&] { host.Invoke("Known", std::numeric_limits<float>::quiet_NaN()); }, "not a number"},
  };
  for (const auto& bad : requests) {
    SCOPED_TRACE(bad.what);
    // A new capture per request keeps an earlier message from satisfying a later check.
    LogCapture log;
    bad.request();
    EXPECT_TRUE(log.Contains(bad.logged, LogLevel::Error));
    EXPECT_FALSE(host.IsInvoking());
  }
  Frames(2);
  EXPECT_TRUE(Trace().empty());
}

TEST_F(InvokeTest, TheShortestPeriodCatchesUpWithinTheFrame) {
  Host& host = MakeHost();
  int ticks = 0;
  host.RegisterMethod("Tick", [&ticks] { ++ticks; });
  host.InvokeRepeating("Tick", 0.f, InvokeSet::kMinimumPeriod);
  Frame(0.25f);
  // Calls fall due at 0, one period, two periods and so on up to 0.25, which makes one more than
  // the quotient. A period of 0.01 would give 26. The tolerance of one call allows for rounding at
  // the end.
  EXPECT_NEAR(ticks, 0.25f / InvokeSet::kMinimumPeriod + 1, 1);
}

// In the first frame all four methods run despite the exception from the first. In the second,
// Throw fails again, which makes two errors and shows that a failure does not cancel a repeating
// call. StopMe has removed itself, and Swap runs its new body.
TEST_F(InvokeTest, CallsRunInTheOwnersScopeAndSurviveEachOthersFailures) {
  Host& host = MakeHost("Host");
  auto owner = host.life();
  int stopped = 0;
  host.RegisterMethod("Throw", [] { throw std::runtime_error("call broke"); });
  host.RegisterMethod("Scope", [owner] { Note(OwnerScope::Current() == owner ? "own scope" : "wrong scope"); });
  host.RegisterMethod("StopMe", [&host, &stopped] {
    ++stopped;
    host.CancelInvoke("StopMe");
  });
  host.RegisterMethod("Swap", [&host] {
    // Replacing the running method must not pull it from under the call.
    host.RegisterMethod("Swap", [] { Note("swapped"); });
    Note("original");
  });
  host.InvokeRepeating("Throw", 0.25f, 0.25f);
  host.Invoke("Scope", 0.25f);
  host.InvokeRepeating("StopMe", 0.25f, 0.25f);
  host.InvokeRepeating("Swap", 0.25f, 0.25f);
  LogCapture log;
  Frames(2);
  EXPECT_EQ(Trace(), (Lines{"own scope", "original", "swapped"}));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("call broke", LogLevel::Error));
}

// A delay of 0 is already due when it is requested, so running it in the same pass would let this
// method reschedule itself without end. It gets one run per frame instead.
TEST_F(InvokeTest, AnInvokeMadeByACallWaitsForTheNextPass) {
  Host& host = MakeHost();
  host.RegisterMethod("Again", [&host] {
    Note("again@" + std::to_string(Time::frameCount));
    host.Invoke("Again", 0.f);
  });
  host.Invoke("Again", 0.f);
  Frames(3);
  EXPECT_EQ(Trace(), (Lines{"again@1", "again@2", "again@3"}));
}

}  // namespace
