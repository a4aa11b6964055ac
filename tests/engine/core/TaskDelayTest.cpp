/*
 * Checks that Delay and CancelAfter follow real time and not scaled frame time, and how a
 * cancellation reaches the code that awaits. Frame moves a manual clock, so no test really sleeps.
 * Wait turns the outcome into a string, so a finished delay and a canceled one can be told apart
 * through Result. A delay that is pending when it is canceled resumes its awaiter in a later
 * frame, never inside Cancel.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Debug.h"
#include "engine/core/Task.h"
#include "tests/engine/core/RoutineTestSupport.h"

namespace {

using namespace engine;

class TaskDelayTest : public routinetest::FrameTest {
 protected:
  // Steps 0.25 s frames with `realSeconds` of real time each until `task` completes; the
  // frame it completed in, or 0 if not within `limit` frames.
  template <class T>
  int FramesUntil(const Task<T>& task, double realSeconds, int limit = 16) {
    // Counts from 1, which leaves 0 free to mean that the limit was reached.
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(0.25f, realSeconds);
      if (task.IsCompleted()) return frame;
    }
    return 0;
  }
};

// "done" or "canceled", once the delay has passed.
Task<std::string> Wait(int milliseconds, CancellationToken token = {}) {
  // Runs up to the first real suspension as soon as it is called, so a delay of zero gives a
  // completed task before any frame.
  try {
    co_await Delay(milliseconds, token);
    co_return "done";
  } catch (const OperationCanceledException&) {
    co_return "canceled";
  }
}

struct DelayCase {
  const char* name;
  int milliseconds;
  float timeScale;
  double realSecondsPerFrame;
  int completesAtFrame;  // 0: not within 16 frames; -1: at once
};

// The delay ends in the frame where the real time adds up: 1000 ms at 0.25 s per frame takes 4
// frames, at 0.5 s it takes 2, and at 0 s it never ends. A time scale of 0 makes no difference.
const DelayCase kDelays[] = {
    {"OneSecond", 1000, 1.f, 0.25, 4},
    {"RunsWhilePaused", 1000, 0.f, 0.25, 4},
    {"FollowsRealTimeNotFrameTime", 1000, 1.f, 0.5, 2},
    {"WaitsForRealTime", 1000, 1.f, 0.0, 0},
    {"ZeroCompletesAtOnce", 0, 1.f, 0.25, -1},
};

class TaskDelay : public TaskDelayTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TaskDelay, CompletesOnRealTime) {
  const DelayCase& c = GetParam();
  Time::timeScale = c.timeScale;
  Task<std::string> waiting = Wait(c.milliseconds);
  if (c.completesAtFrame < 0) {
    ASSERT_TRUE(waiting.IsCompleted());
  } else {
    EXPECT_EQ(FramesUntil(waiting, c.realSecondsPerFrame), c.completesAtFrame);
  }
  if (waiting.IsCompleted()) {
    EXPECT_EQ(waiting.Result(), "done");
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, TaskDelay, ::testing::ValuesIn(kDelays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskDelayTest, CancelingADelayThrowsIntoItsAwaiterInTheNextQueuePass) {
  CancellationTokenSource source;
  // Ten seconds is far more than the two frames here add up to, so only the cancellation can
  // complete the task.
  Task<std::string> waiting = Wait(10'000, source.token());
  Frame();
  source.Cancel();
  EXPECT_FALSE(waiting.IsCompleted()) << "the awaiter must not resume inside Cancel";
  Frame();
  ASSERT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(waiting.Result(), "canceled");
  EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(TaskDelayTest, ADelayOnAnAlreadyCanceledTokenEndsAtOnce) {
  CancellationTokenSource source;
  source.Cancel();
  // No frame is stepped: the task is canceled as soon as Delay returns, and Result throws.
  Task<void> delay = Delay(1000, source.token());
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_THROW(delay.Result(), OperationCanceledException);
}

TEST_F(TaskDelayTest, CancelingFromAnotherThreadResumesOnTheMainThread) {
  CancellationTokenSource source;
  Task<std::string> waiting = Wait(10'000, source.token());
  // The thread cancels through its own copy of the source, which shares its state with the
  // original. The join makes sure that the request is in place before the frame runs.
  std::thread([source]() mutable { source.Cancel(); }).join();
  Frame();
  ASSERT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(waiting.Result(), "canceled");
}

TEST_F(TaskDelayTest, CancelAfterCancelsOnRealTimeAndALaterCallReplacesTheTimer) {
  CancellationTokenSource source;
  Task<std::string> waiting = Wait(10'000, source.token());
  source.CancelAfter(500);
  // At 0.25 s per frame the first timer would cancel in frame 2. Completion in frame 4 shows that
  // only the 1000 ms timer is left.
  source.CancelAfter(1000);
  Time::timeScale = 0.f;
  EXPECT_EQ(FramesUntil(waiting, 0.25), 4);
  EXPECT_EQ(waiting.Result(), "canceled");

  CancellationTokenSource now;
  // Zero cancels within the call, without waiting for a frame.
  now.CancelAfter(0);
  EXPECT_TRUE(now.IsCancellationRequested());
}

TEST_F(TaskDelayTest, TokenCallbacksRunOnceUnlessDisposed) {
  CancellationTokenSource source;
  CancellationToken token = source.token();
  int kept = 0;
  int disposed = 0;
  CancellationRegistration keep = token.Register([&kept] { ++kept; });
  CancellationRegistration drop = token.Register([&disposed] { ++disposed; });
  drop.Dispose();
  {
    LogCapture log;
    CancellationRegistration throwing = token.Register([] { throw std::runtime_error("callback broke"); });
    source.Cancel();
    // A second Cancel runs no callback again, so kept stays at 1. The exception from the throwing
    // callback is logged and doesn't leave Cancel.
    source.Cancel();
    EXPECT_TRUE(log.Contains("callback broke", LogLevel::Error));
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(disposed, 0);
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

  int late = 0;
  CancellationRegistration afterwards = token.Register([&late] { ++late; });
  EXPECT_EQ(late, 1) << "registering on a canceled token runs the callback at once";

  // A token without a source can never be canceled, which is what Wait gets by default.
  CancellationToken none;
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
}

TEST_F(TaskDelayTest, ANegativeDelayIsLoggedAndDoesNotWait) {
  LogCapture log;
  Task<void> delay = Delay(-5);
  EXPECT_TRUE(delay.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("negative", LogLevel::Error));
}

}  // namespace
