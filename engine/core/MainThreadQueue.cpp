#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/LogText.h"

namespace engine {

namespace {

// Captured during static initialisation, which runs on the main thread.
const std::thread::id mainThread = std::this_thread::get_id();

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> finished;
};

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
  std::mutex workersMutex;
  std::vector<Worker> workers;
};

QueueState& State() {
  // Never destroyed: workers and late posts may still reach it while statics are torn down.
  static auto* state = new QueueState;
  return *state;
}

std::vector<std::function<void()>> TakeItems() {
  auto& state = State();
  std::vector<std::function<void()>> items;
  std::lock_guard lock(state.mutex);
  items.swap(state.items);
  return items;
}

void JoinFinished(std::vector<Worker>& workers) {
  std::erase_if(workers, [](Worker& worker) {
    if (!worker.finished->load()) return false;
    worker.thread.join();
    return true;
  });
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> item) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.items.push_back(std::move(item));
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == mainThread; }

void MainThreadQueue::RunPending() {
  for (auto& item : TakeItems()) {
    try {
      item();
    } catch (...) {
      Debug::LogError("A main-thread queue item threw: " + detail::ExceptionText(std::current_exception()));
    }
    item = nullptr;  // release what it holds before the next one runs
  }
  auto& state = State();
  std::lock_guard lock(state.workersMutex);
  JoinFinished(state.workers);
}

void MainThreadQueue::JoinWorkers() {
  auto& state = State();
  std::vector<Worker> workers;
  {
    std::lock_guard lock(state.workersMutex);
    workers.swap(state.workers);
  }
  for (auto& worker : workers) worker.thread.join();
}

void MainThreadQueue::Clear() {
  JoinWorkers();
  // Dropping an item can queue more (a destroyed frame cancels its task): repeat until empty.
  for (auto items = TakeItems(); !items.empty(); items = TakeItems()) items.clear();
}

void MainThreadQueue::StartWorker(std::function<void()> body) {
  auto& state = State();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(state.workersMutex);
  JoinFinished(state.workers);
  try {
    std::thread thread([body = std::move(body), finished] {
      body();
      finished->store(true);
    });
    state.workers.push_back(Worker{std::move(thread), std::move(finished)});
  } catch (const std::system_error& e) {
    Debug::LogError(std::string("MainThreadQueue::Run: could not start a worker thread: ") + e.what());
  }
}

}  // namespace engine
