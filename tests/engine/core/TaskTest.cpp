/*
 * Runs Task coroutines against hand-stepped frames and checks when they suspend, resume, fault,
 * cancel and are destroyed. The usual path starts with a TaskCompletionSource handing its task to
 * a coroutine that awaits it. Completing the source then only queues the coroutine, and a later
 * Frame() or Frames() call resumes it, so a suspended task has to be given frames before its
 * result is read. Coroutines record progress with Note(), and Trace() returns those lines in
 * order, so the order of steps within a frame is compared as one list. LogCapture does the same
 * job for failures that no awaiter receives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"
#include "tests/engine/core/RoutineTestSupport.h"

namespace {

using namespace engine;
using routinetest::Flag;
using routinetest::FrameGuard;
using routinetest::Host;
using routinetest::MakeFlag;
using routinetest::Note;
using routinetest::Trace;
using Lines = std::vector<std::string>;

class TaskTest : public routinetest::FrameTest {};

// Builds the exception without throwing it, so it can be handed to SetException() or
// FromException(). The tests later look for this same message in what() or in the log.
std::exception_ptr Failure(const std::string& message) {
  return std::make_exception_ptr(std::runtime_error(message));
}

// The two notes bracket the await: a trace that holds "before" without "after" shows that the
// coroutine is suspended there.
Task<int> AddOne(Task<int> input) {
  Note("before");
  int value = co_await input;
  Note("after");
  co_return value + 1;
}

// Yields before its first note, so starting it adds nothing to the trace. It has no end of its own
// and marks the routine step of every frame it lives through.
Routine NoteEachFrame() {
  while (true) {
    co_await NextFrame{};
    Note("routine");
  }
}

TEST_F(TaskTest, StartsAtOnceAndRunsUpToItsFirstSuspension) {
  TaskCompletionSource<int> source;
  Task<int> waiting = AddOne(source.task());
  EXPECT_EQ(Trace(), Lines{"before"});
  EXPECT_FALSE(waiting.IsCompleted());
  // Reading a pending task throws instead of blocking, which would hang the thread that has to run
  // the frames.
  EXPECT_THROW(waiting.Result(), std::logic_error);

  // Awaiting a task that has already completed goes on without suspending.
  Task<int> ready = AddOne(Task<int>::FromResult(41));
  EXPECT_TRUE(ready.IsCompletedSuccessfully());
  EXPECT_EQ(ready.Result(), 42);
}

TEST_F(TaskTest, ACompletionResumesTheAwaiterInTheQueuePassNeverInline) {
  Host& host = MakeHost();
  // Adds the "Update" and "LateUpdate" lines to the trace, the fixed points against which the
  // resumption is placed.
  host.traceFrames = true;
  host.StartRoutine(NoteEachFrame());
  TaskCompletionSource<int> source;
  Task<int> task = AddOne(source.task());
  host.onUpdate = [&source](Host&) {
    // Update also runs in the second Frame() below. Without this check the source would be
    // completed twice, which logs an error and puts an extra "set" in the trace.
    if (Time::frameCount != 1) return;
    source.SetResult(1);
    Note("set");
  };

  Frame();
  // After the routines of step 6, before LateUpdate.
  EXPECT_EQ(Trace(), (Lines{"before", "Update", "set", "routine", "after", "LateUpdate"}));
  EXPECT_EQ(task.Result(), 2);

  // Completed between frames: the next frame's queue pass resumes it.
  Trace().clear();
  TaskCompletionSource<int> later;
  Task<int> second = AddOne(later.task());
  later.SetResult(5);
  // SetResult() has returned and "after" is still absent, so completing a source outside a frame
  // does not run its awaiter either.
  EXPECT_EQ(Trace(), Lines{"before"});
  Frame();
  EXPECT_EQ(Trace(), (Lines{"before", "Update", "routine", "after", "LateUpdate"}));
  EXPECT_EQ(second.Result(), 6);
}

TEST_F(TaskTest, ACompletionFromAnotherThreadResumesOnTheMainThread) {
  TaskCompletionSource<int> source;
  std::thread::id resumedOn;
  // The inputs are parameters and not captures because parameters are stored in the coroutine
  // frame. Captures would live in the lambda object, a temporary that is gone when the body
  // resumes in Frame().
  Task<int> task = [](Task<int> input, std::thread::id* on) -> Task<int> {
    int value = co_await input;
    *on = std::this_thread::get_id();
    co_return value * 2;
  }(source.task(), &resumedOn);

  // The thread completes its own copy of the source, and copies share one task. Joining before the
  // check makes the completion certain, so the task can only be pending because its continuation
  // waits for the main thread's queue.
  std::thread worker([source]() mutable { source.SetResult(21); });
  worker.join();
  EXPECT_FALSE(task.IsCompleted());
  Frame();
  EXPECT_EQ(task.Result(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

// Turns each way a task can end into a string, so a test can see what the await threw. The
// exceptions are caught inside, so the returned task itself completes successfully. Cancellation
// has its own handler, placed first, so that it gives "canceled" and not the exception's message.
Task<std::string> Outcome(Task<int> task) {
  try {
    co_await task;
    co_return "no exception";
  } catch (const OperationCanceledException&) {
    co_return "canceled";
  } catch (const std::exception& e) {
    co_return e.what();
  }
}

// The exception leaves the body after a resumption, when the original caller is long gone, so it
// can only reach others through the returned task.
Task<int> ThrowsAfter(Task<void> gate) {
  co_await gate;
  throw std::runtime_error("late failure");
}

Task<int> ThrowsAtOnce() {
  throw std::runtime_error("early failure");
  // Not reached, but a co_return in the body is what makes this function a coroutine. Without it
  // the exception would leave the call itself instead of being stored in the task.
  co_return 0;
}

// One way for a Task<int> to fail, with what its awaiter and its Result() must then show.
struct FailureCase {
  // Becomes the last part of the test name, so it must be unique in the table and made of letters
  // and digits.
  const char* name;
  // Makes the failing task; `gate` opens once its awaiter has suspended.
  std::function<Task<int>(TaskCompletionSource<int>& source, TaskCompletionSource<void>& gate)> make;
  // What Outcome() must return: the exception's message, or "canceled".
  const char* outcome;
  // True if the failing task must end canceled, false if it must end faulted. It also picks the
  // exception type expected from Result().
  bool canceled;
};

// Cases that ignore the gate have failed before Outcome() starts to await them, while the others
// fail with Outcome() already suspended. Both routes must give the same kind of result.
const FailureCase kFailures[] = {
    {"SourceFailedBeforeTheAwait",
     [](auto& source, auto&) {
       source.SetException(Failure("backend down"));
       return source.task();
     },
     "backend down", false},
    {"SourceFailsWhileAwaited",
     [](auto& source, auto& gate) {
       // The source has failed by the time s.task() is awaited, so that await throws without
       // suspending. The exception then leaves this coroutine and reaches Outcome(), which has
       // been waiting on the outer task.
       return [](TaskCompletionSource<int> s, Task<void> g) -> Task<int> {
         co_await g;
         s.SetException(Failure("late reply"));
         co_return co_await s.task();
       }(source, gate.task());
     },
     "late reply", false},
    {"ThrowsAfterAwait", [](auto&, auto& gate) { return ThrowsAfter(gate.task()); }, "late failure", false},
    {"ThrowsAtOnce", [](auto&, auto&) { return ThrowsAtOnce(); }, "early failure", false},
    {"SourceCanceled",
     [](auto& source, auto& gate) {
       // The cancellation arrives here as an exception thrown by the await. Letting it escape must
       // leave the outer task canceled and not faulted.
       return [](TaskCompletionSource<int> s, Task<void> g) -> Task<int> {
         co_await g;
         s.SetCanceled();
         co_return co_await s.task();
       }(source, gate.task());
     },
     "canceled", true},
};

class TaskFailure : public TaskTest, public ::testing::WithParamInterface<FailureCase> {};

// Outcome() has to start before the gate opens, otherwise the gated cases would not fail under a
// waiting observer. The three frames leave room for the completion to pass from the gate to the
// failing task and on to the outcome.
TEST_P(TaskFailure, ReachesTheAwaiterAndResult) {
  const FailureCase& c = GetParam();
  TaskCompletionSource<int> source;
  TaskCompletionSource<void> gate;
  Task<int> failing = c.make(source, gate);
  Task<std::string> outcome = Outcome(failing);
  gate.SetResult();
  Frames(3);
  ASSERT_TRUE(outcome.IsCompleted());
  EXPECT_EQ(outcome.Result(), c.outcome);
  EXPECT_EQ(failing.IsCanceled(), c.canceled);
  EXPECT_EQ(failing.IsFaulted(), !c.canceled);
  // Holds for canceled tasks too: a cancellation is also kept as an exception.
  EXPECT_NE(failing.Exception(), nullptr);
  if (c.canceled) {
    EXPECT_THROW(failing.Result(), OperationCanceledException);
  } else {
    EXPECT_THROW(failing.Result(), std::runtime_error);
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, TaskFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Handles nothing, so whatever ends the gate also ends this task.
Task<void> Passes(Task<void> gate) { co_await gate; }

// Each block ends before the log is checked, because dropping the last handle is what settles that
// nobody will observe the failure.
TEST_F(TaskTest, FailuresNobodyObservesAreLoggedButCancellationsAreNot) {
  LogCapture log;
  {
    TaskCompletionSource<void> source;
    // After Forget() no handle is left to await, so the failure passed on by Passes() can only
    // show up in the log.
    Passes(source.task()).Forget();
    source.SetException(Failure("forgotten failure"));
    Frame();
  }
  EXPECT_TRUE(log.Contains("forgotten failure", LogLevel::Error));
  {
    Task<void> failed = Task<void>::FromException(Failure("dropped failure"));
  }
  EXPECT_TRUE(log.Contains("dropped failure", LogLevel::Error));
  // One error for each block. The source's own task in the first block was awaited by Passes(), so
  // its failure is not reported a second time.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  log.Clear();
  {
    TaskCompletionSource<void> source;
    Passes(source.task()).Forget();
    source.SetCanceled();
    Task<void> awaited = Task<void>::FromException(Failure("awaited failure"));
    Task<std::string> outcome = [](Task<void> t) -> Task<std::string> {
      try {
        co_await t;
      } catch (const std::exception& e) {
        co_return e.what();
      }
      co_return "";
    }(awaited);
    // The awaited task had already faulted, so the coroutine ran to its end inside the call and
    // can be read before any frame.
    EXPECT_EQ(outcome.Result(), "awaited failure");
    Frame();
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A component whose task touches the component after it resumes: resuming it once the
// component is gone would be a use after free (caught under AddressSanitizer).
class Worker : public Host {
 public:
  int resumed = 0;
  // A member coroutine keeps only the raw this pointer across the await, and the lines after it
  // write through that pointer.
  Task<void> Work(Task<void> gate, Flag frameDestroyed) {
    // Lives in the coroutine frame and sets the flag when that frame is destroyed, whether the
    // body finished or was dropped while suspended.
    FrameGuard guard(std::move(frameDestroyed));
    co_await gate;
    ++resumed;
    Note("resumed");
  }
};

// The two ways a task gets its owner: by being created while the component's Update runs, or
// through BindTo() afterwards.
enum class Binding { CreatedInUpdate, BoundExplicitly };

class TaskBinding : public TaskTest, public ::testing::WithParamInterface<Binding> {};

// An empty trace together with a set frameDestroyed flag shows that the frame was torn down while
// suspended, without running the rest of Work().
TEST_P(TaskBinding, ATaskOfADestroyedComponentNeverResumes) {
  Worker& worker = *GameObject::Create("Worker")->AddComponent<Worker>();
  TaskCompletionSource<void> gate;
  Flag frameDestroyed = MakeFlag();
  Task<void> task;
  if (GetParam() == Binding::CreatedInUpdate) {
    worker.onUpdate = [&](Host&) {
      // Update may run more than once, and a second Work() would replace the task under test.
      if (!task) task = worker.Work(gate.task(), frameDestroyed);
    };
    Frame();
  } else {
    task = worker.Work(gate.task(), frameDestroyed);
    task.BindTo(worker);
  }
  ASSERT_TRUE(task);
  // Created outside the component's callbacks, so it is not bound to the worker and survives to
  // see the cancellation.
  Task<std::string> observer = [](Task<void> t) -> Task<std::string> {
    try {
      co_await t;
      co_return "completed";
    } catch (const OperationCanceledException&) {
      co_return "canceled";
    }
  }(task);

  // The component goes first and the gate opens second: the completion then finds an awaiter whose
  // owner is already gone.
  DestroyImmediate(worker.gameObject());
  gate.SetResult();
  Frames(3);
  EXPECT_EQ(Trace(), Lines{});
  EXPECT_TRUE(*frameDestroyed);
  EXPECT_TRUE(task.IsCanceled());
  ASSERT_TRUE(observer.IsCompleted());
  EXPECT_EQ(observer.Result(), "canceled");
}

INSTANTIATE_TEST_SUITE_P(Bindings, TaskBinding, ::testing::Values(Binding::CreatedInUpdate, Binding::BoundExplicitly),
                         [](const auto& info) {
                           return std::string(info.param == Binding::CreatedInUpdate ? "CreatedInUpdate"
                                                                                     : "BoundExplicitly");
                         });

TEST_F(TaskTest, ATaskOfALiveComponentResumesInItsScope) {
  Worker& worker = *GameObject::Create("Worker")->AddComponent<Worker>();
  TaskCompletionSource<void> gate;
  auto owner = worker.life();
  bool inScope = false;
  Task<void> task;
  {
    // The scope covers only the creation of the task and is closed before the gate opens. A match
    // after the await therefore means the resumption entered the owner's scope again.
    OwnerScope scope(owner);
    task = [](Task<void> g, std::shared_ptr<ObjectLife> expected, bool* seen) -> Task<void> {
      co_await g;
      *seen = OwnerScope::Current() == expected;
    }(gate.task(), owner, &inScope);
  }
  gate.SetResult();
  Frame();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(inScope);
}

// Covers two kinds of waiting: one task is held by a delay, the other is already queued to resume.
// No frame runs before the reset, so neither can finish by itself.
TEST_F(TaskTest, EngineResetDestroysSuspendedTasks) {
  Flag frameDestroyed = MakeFlag();
  TaskCompletionSource<void> never;
  Task<void> delayed = [](Flag destroyed) -> Task<void> {
    FrameGuard guard(std::move(destroyed));
    co_await Delay(60'000);
  }(frameDestroyed);
  Task<void> queued = [](Task<void> gate) -> Task<void> { co_await gate; }(never.task());
  never.SetResult();  // its continuation now waits in the queue

  Engine::Reset();
  EXPECT_TRUE(*frameDestroyed);
  EXPECT_TRUE(delayed.IsCanceled());
  EXPECT_TRUE(queued.IsCanceled());
}

TEST_F(TaskTest, TheFirstCompletionWins) {
  TaskCompletionSource<int> source;
  LogCapture log;
  source.SetResult(1);
  source.SetResult(2);
  source.SetException(Failure("too late"));
  EXPECT_FALSE(source.TrySetResult(3));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_EQ(source.task().Result(), 1);
  // SetResult(2) and SetException() each log an error because they come too late. The two Try
  // calls report the same thing through their return value and log nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TaskTest, TheFirstCompletionWinsAcrossThreads) {
  // The outcome of a race depends on timing, so it is repeated with a fresh source each round.
  for (int round = 0; round < 20; ++round) {
    TaskCompletionSource<int> source;
    std::atomic<int> winners{0};
    std::atomic<int> winner{-1};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
      // Each thread completes its own copy of the source, all racing for the one shared task. The
      // counters are captured by reference and stay valid because the threads are joined within
      // the round.
      threads.emplace_back([source, i, &winners, &winner]() mutable {
        if (source.TrySetResult(i)) {
          ++winners;
          winner = i;
        }
      });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(winners, 1);
    EXPECT_EQ(source.task().Result(), winner);
  }
}

// The only source dies at the end of the block while Outcome() is suspended. The task must then
// fault, since otherwise its awaiter would wait forever.
TEST_F(TaskTest, AnAbandonedSourceFaultsItsTask) {
  Task<std::string> outcome;
  {
    TaskCompletionSource<int> source;
    outcome = Outcome(source.task());
  }
  Frame();
  ASSERT_TRUE(outcome.IsCompleted());
  EXPECT_NE(outcome.Result().find("abandoned"), std::string::npos);
}

// The sources complete in the order 2, 0, 1, yet the results follow the order of the input: 10,
// 20, 30.
TEST_F(TaskTest, WhenAllGivesTheResultsInOrderOnceAllComplete) {
  std::vector<TaskCompletionSource<int>> sources(3);
  std::vector<Task<int>> tasks;
  for (auto& source : sources) tasks.push_back(source.task());
  Task<std::vector<int>> all = WhenAll(tasks);

  sources[2].SetResult(30);
  sources[0].SetResult(10);
  Frames(2);
  EXPECT_FALSE(all.IsCompleted());
  sources[1].SetResult(20);
  Frames(2);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));

  // With nothing to wait for, the result is complete at once and needs no frame.
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
  EXPECT_TRUE(WhenAll().IsCompletedSuccessfully());
}

// "First" means first in the argument list, not first in time: signal fails before number, but
// "number lost" is thrown. The earlier cancellation of text does not count, because a fault
// outranks it.
TEST_F(TaskTest, WhenAllWaitsForEveryTaskThenThrowsTheFirstFault) {
  TaskCompletionSource<int> number;
  TaskCompletionSource<void> signal;
  TaskCompletionSource<std::string> text;
  Task<void> all = WhenAll(number.task(), signal.task(), text.task());

  text.SetCanceled();
  signal.SetException(Failure("signal lost"));
  Frames(2);
  EXPECT_FALSE(all.IsCompleted()) << "a failure must not end WhenAll before the others";
  number.SetException(Failure("number lost"));
  Frames(2);
  ASSERT_TRUE(all.IsFaulted());
  try {
    all.Result();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "number lost");
  }

  // Cancellations alone cancel it.
  TaskCompletionSource<void> canceled;
  Task<void> some = WhenAll(std::vector<Task<void>>{canceled.task(), Task<void>::CompletedTask()});
  canceled.SetCanceled();
  Frames(2);
  EXPECT_TRUE(some.IsCanceled());
}

TEST_F(TaskTest, AnEmptyTaskIsRejected) {
  Task<int> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty.IsCompleted(), std::logic_error);
  // The await on the empty task throws inside the try block of Outcome(), so the coroutine
  // finishes during the call and no frame is needed.
  Task<std::string> outcome = Outcome(empty);
  ASSERT_TRUE(outcome.IsCompleted());
  EXPECT_NE(outcome.Result().find("empty Task"), std::string::npos);
}

}  // namespace
