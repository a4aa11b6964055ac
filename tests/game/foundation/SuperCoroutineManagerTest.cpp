/*
 * Runs a coroutine manager through fixed quarter-second engine frames and checks when its entries
 * step, wait, end and get removed. Small routines and an owner component append strings to one
 * shared list, and the tests compare that list in order, so it records who ran before whom. The
 * fixture resets the engine, empties the list and fetches the manager before a test body starts.
 * The test then adds routines under an owner, runs frames, and reads the list and the manager's
 * count.
 */
#include "game/foundation/utils/SuperCoroutineManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using engine::GameObject;
using Ferrovane::SuperCoroutine::Enumerator;
using Ferrovane::SuperCoroutine::SuperCoroutineManager;

namespace {

std::vector<std::string> events;

// Notes its per-frame callbacks so the manager's steps can be placed among them.
class Owner : public engine::Behaviour {
 public:
  void Update() override { events.push_back(name() + ".Update"); }
  void LateUpdate() override { events.push_back(name() + ".LateUpdate"); }
};

// Flips a flag when the routine's frame is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// The label is taken by value because a coroutine copies its parameters into its frame, while a
// reference could dangle once the call has returned. The body starts only on the first step, so
// the guard exists from then on and goes with the frame.
Enumerator Steps(std::string label, int count, bool* frameDestroyed = nullptr) {
  bool unused = false;
  // The fallback flag is declared before the guard, so it is still alive when the guard's
  // destructor writes to it.
  FrameGuard guard{frameDestroyed ? frameDestroyed : &unused};
  for (int i = 0; i < count; ++i) {
    events.push_back(label + std::to_string(i));
    co_yield nullptr;
  }
}

Enumerator Waits(std::string label, float seconds) {
  for (int i = 0;; ++i) {
    events.push_back(label + std::to_string(i) + "@" + std::to_string(engine::Time::unscaledTime));
    co_yield seconds;
  }
}

class SuperCoroutineManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events.clear();
    engine::SceneManager::RegisterScene(0, "start", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(1, "menu", [](engine::Scene&) {});
    manager = SuperCoroutineManager::Instance();
  }
  void TearDown() override { engine::Engine::Reset(); }

  static Owner* MakeOwner(const std::string& name) { return GameObject::Create(name)->AddComponent<Owner>(); }
  // Frames of a quarter second: exact in binary, so waits land on whole frames.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Step(0.25f);
  }

  SuperCoroutineManager* manager = nullptr;
};

TEST_F(SuperCoroutineManagerTest, IsOnePersistentManagerThatOutlivesSceneLoads) {
  EXPECT_EQ(manager->gameObject().name(), "_SuperCoroutineManager");
  EXPECT_EQ(&manager->gameObject().scene(), &engine::SceneManager::persistentScene());
  engine::SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(SuperCoroutineManager::Instance(), manager);
}

TEST_F(SuperCoroutineManagerTest, StepsEntriesOncePerFrameAfterTheUpdates) {
  Owner* owner = MakeOwner("o");
  manager->Add(owner, Steps("step", 2));
  EXPECT_TRUE(events.empty()) << "nothing runs inside Add";
  // The third frame is needed for the count below: frames 1 and 2 log step0 and step1, and only
  // the next resume leaves the loop and finishes the routine, without logging anything.
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"o.Update", "o.LateUpdate", "step0",  //
                                              "o.Update", "o.LateUpdate", "step1",  //
                                              "o.Update", "o.LateUpdate"}));
  EXPECT_EQ(manager->count(), 0) << "a finished routine leaves the list";
}

TEST_F(SuperCoroutineManagerTest, WaitsRunOnUnscaledTime) {
  engine::Time::timeScale = 0.f;
  Owner* owner = MakeOwner("o");
  manager->Add(owner, Waits("w", 0.5f));
  // Real time still advances 0.25 a frame at a time scale of 0. The first step comes in frame 1 at
  // 0.25, and waits of 0.5 bring the next ones in frames 3 and 5.
  Frames(5);
  std::vector<std::string> steps;
  for (const auto& e : events)
    if (e[0] == 'w') steps.push_back(e);
  EXPECT_EQ(steps, (std::vector<std::string>{"w0@" + std::to_string(0.25f), "w1@" + std::to_string(0.75f),
                                             "w2@" + std::to_string(1.25f)}));
}

TEST_F(SuperCoroutineManagerTest, EntriesGoWithTheirOwner) {
  bool frameDestroyed = false;
  Owner* owner = MakeOwner("o");
  manager->Add(owner, Steps("step", 100, &frameDestroyed), "Method");
  // One step has to run first, because the guard is built only when the routine's body begins.
  Frames(1);
  engine::DestroyImmediate(owner->gameObject());
  Frames(1);
  EXPECT_EQ(manager->count(), 0);
  EXPECT_TRUE(frameDestroyed);
}

TEST_F(SuperCoroutineManagerTest, AnInactiveOwnerEndsOnlyEntriesWithoutAMethod) {
  Owner* owner = MakeOwner("o");
  manager->Add(owner, Steps("plain", 100));
  manager->Add(owner, Steps("named", 100), "Named");
  Frames(1);
  owner->gameObject().SetActive(false);
  events.clear();
  Frames(2);
  // The owner's own callbacks are missing too, since an inactive object gets no updates. The named
  // entry carries on from where it was.
  EXPECT_EQ(events, (std::vector<std::string>{"named1", "named2"}));
  EXPECT_EQ(manager->count(), 1);
}

TEST_F(SuperCoroutineManagerTest, CancelRemovesTheFirstEntryOfThatOwnerAndMethod) {
  Owner* a = MakeOwner("a");
  Owner* b = MakeOwner("b");
  manager->Add(a, Steps("a-keep", 100), "Keep");
  manager->Add(a, Steps("a-drop", 100), "Drop");
  manager->Add(a, Steps("a-drop2-", 100), "Drop");
  manager->Add(b, Steps("b-drop", 100), "Drop");
  // Two entries match this owner and method, and only the earlier one goes. Cancelling before the
  // first frame means a-drop never logs at all.
  manager->Cancel(a, "Drop");
  manager->Cancel(a, "Unknown");
  Frames(1);
  std::vector<std::string> steps;
  for (const auto& e : events)
    if (e.find("Update") == std::string::npos) steps.push_back(e);
  EXPECT_EQ(steps, (std::vector<std::string>{"a-keep0", "a-drop2-0", "b-drop0"}));
}

TEST_F(SuperCoroutineManagerTest, RemoveAllAndRemoveMatchOwnerAndKind) {
  Owner* a = MakeOwner("a");
  Owner* b = MakeOwner("b");
  manager->Add(a, Steps("a-plain", 100));
  manager->Add(a, Steps("a-named", 100), "N");
  const auto bNode = manager->Add(b, Steps("b-plain", 100));
  manager->Add(b, Steps("b-plain2-", 100));

  // The flag picks a kind rather than widening the match: true takes the entries that have a
  // method and leaves a-plain, while false further down takes those without one.
  manager->RemoveAll(a, true);
  manager->Remove(bNode);
  Frames(1);
  std::vector<std::string> steps;
  for (const auto& e : events)
    if (e.find("Update") == std::string::npos) steps.push_back(e);
  EXPECT_EQ(steps, (std::vector<std::string>{"a-plain0", "b-plain2-0"}));

  manager->RemoveAll(a, false);
  EXPECT_EQ(manager->count(), 1);
}

// Edits the manager's list from inside its own step.
Enumerator RemovesItself(SuperCoroutineManager* manager, Owner* owner, SuperCoroutineManager::Node* self) {
  events.push_back("self0");
  // The handle comes in through a pointer because it exists only after Add has returned. The body
  // first reads it in frame 1, when the test has already assigned it. The frame must stay usable
  // up to the yield, although its entry is gone.
  manager->Remove(*self);
  manager->Add(owner, Steps("added", 1));
  co_yield nullptr;
  events.push_back("self1");
}

TEST_F(SuperCoroutineManagerTest, AStepMayRemoveItsOwnEntryAndAddOthers) {
  Owner* owner = MakeOwner("o");
  SuperCoroutineManager::Node self;
  self = manager->Add(owner, RemovesItself(manager, owner, &self));
  manager->Add(owner, Steps("next", 100));
  Frames(2);
  std::vector<std::string> steps;
  for (const auto& e : events)
    if (e.find("Update") == std::string::npos) steps.push_back(e);
  // The added entry steps in the same pass, after those before it.
  EXPECT_EQ(steps, (std::vector<std::string>{"self0", "next0", "added0", "next1"}));
}

Enumerator Throws() {
  events.push_back("before");
  co_yield nullptr;
  throw std::runtime_error("broken routine");
}

TEST_F(SuperCoroutineManagerTest, AFailingRoutineIsLoggedAndRemoved) {
  engine::LogCapture log;
  Owner* owner = MakeOwner("o");
  manager->Add(owner, Throws());
  manager->Add(owner, Steps("other", 100));
  // The throw comes on the second step, in frame 2. The other routine must still be listed after
  // one more frame.
  Frames(3);
  EXPECT_TRUE(log.Contains("broken routine", engine::LogLevel::Error));
  EXPECT_EQ(manager->count(), 1);
}

}  // namespace
