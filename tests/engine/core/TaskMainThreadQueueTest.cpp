/*
 * Checks that work posted from any thread runs on the main thread, in order, in one pass per
 * frame, and that results from workers come back the same way. Tests post, step a frame and
 * compare the trace. The pass lies after Update and the routines and before LateUpdate.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "tests/engine/core/RoutineTestSupport.h"

namespace {

using namespace engine;
using routinetest::Host;
using routinetest::Note;
using routinetest::Trace;
using Lines = std::vector<std::string>;

class TaskMainThreadQueueTest : public routinetest::FrameTest {};

// Waits before its first note, so starting it leaves the trace empty until a frame runs.
Routine NoteEachFrame() {
  while (true) {
    co_await NextFrame{};
    Note("routine");
  }
}

TEST_F(TaskMainThreadQueueTest, PostsFromAnyThreadRunInOrderInTheQueuePass) {
  Host& host = MakeHost();
  host.traceFrames = true;
  host.StartRoutine(NoteEachFrame());
  MainThreadQueue::Post([] { Note("first"); });
  // Joined before the next post, which fixes the order of the three items and keeps the test free
  // of races.
  std::thread([] {
    MainThreadQueue::Post([] { Note(MainThreadQueue::IsMainThread() ? "second on main" : "second elsewhere"); });
  }).join();
  MainThreadQueue::Post([] { Note("third"); });
  EXPECT_TRUE(Trace().empty());

  Frame();
  EXPECT_EQ(Trace(), (Lines{"Update", "routine", "first", "second on main", "third", "LateUpdate"}));
}

TEST_F(TaskMainThreadQueueTest, WhatAnItemPostsWaitsForTheNextPassAndFailuresAreLogged) {
  // Posts before it throws, so the test shows both that "inner" is kept for the next frame and
  // that the failure doesn't stop "next" from running in this one.
  MainThreadQueue::Post([] {
    Note("outer");
    MainThreadQueue::Post([] { Note("inner"); });
    throw std::runtime_error("item broke");
  });
  MainThreadQueue::Post([] { Note("next"); });
  LogCapture log;
  Frame();
  EXPECT_EQ(Trace(), (Lines{"outer", "next"}));
  EXPECT_TRUE(log.Contains("item broke", LogLevel::Error));
  Frame();
  EXPECT_EQ(Trace(), (Lines{"outer", "next", "inner"}));
}

TEST_F(TaskMainThreadQueueTest, IsMainThreadTellsTheThreadsApart) {
  EXPECT_TRUE(MainThreadQueue::IsMainThread());
  bool onWorker = true;
  std::thread([&onWorker] { onWorker = MainThreadQueue::IsMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

// Turns either outcome into text: the value plus the thread it resumed on, or the message of the
// exception that crossed over from the worker.
Task<std::string> Describe(Task<int> work) {
  try {
    int value = co_await work;
    co_return std::to_string(value) + (MainThreadQueue::IsMainThread() ? " on main" : " elsewhere");
  } catch (const std::exception& e) {
    co_return e.what();
  }
}

TEST_F(TaskMainThreadQueueTest, RunHandsAWorkersResultBackToTheMainThread) {
  // The workers wait until both awaiters have suspended, so neither result is ready when awaited.
  std::promise<void> go;
  // Shared, because both workers wait on the same signal and a plain future can be waited on and
  // read by one owner only.
  std::shared_future<void> started = go.get_future().share();
  std::thread::id workerThread;
  auto answer = [&workerThread, started] {
    started.wait();
    // Written by the worker and read by the test only after JoinWorkers, so the two accesses can't
    // overlap.
    workerThread = std::this_thread::get_id();
    return 6 * 7;
  };
  auto breakDown = [started]() -> int {
    started.wait();
    throw std::runtime_error("worker broke");
  };
  Task<std::string> result = Describe(MainThreadQueue::Run(answer));
  Task<std::string> failure = Describe(MainThreadQueue::Run(breakDown));
  go.set_value();
  MainThreadQueue::JoinWorkers();
  // Both workers have finished, yet the awaiter is still suspended: it resumes only in the queue
  // pass of the next frame.
  EXPECT_FALSE(result.IsCompleted());

  Frame();
  ASSERT_TRUE(result.IsCompleted());
  EXPECT_EQ(result.Result(), "42 on main");
  EXPECT_NE(workerThread, std::this_thread::get_id());
  ASSERT_TRUE(failure.IsCompleted());
  EXPECT_EQ(failure.Result(), "worker broke");
}

}  // namespace
