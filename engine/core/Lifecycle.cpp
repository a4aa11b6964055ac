/*
 * Takes behaviours through their callbacks from Awake to OnDestroy and takes destroyed objects
 * apart. Sync compares an object's state with flags kept on each behaviour and makes only the
 * calls that close the gap; MarkEnabled updates the lists that the frame steps walk. Callbacks can
 * destroy objects, so loops around them hold Ref handles and test them again. DestroyNow makes
 * handles read null at once, while Bury parks the memory until FreeGraveyard, so code still
 * running in a destroyed behaviour keeps valid memory. The shared State has no lock, so calls
 * belong on one thread.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {

// The handle lets a target that was destroyed some other way while queued read as null and be
// skipped by FlushDestroyQueue.
struct QueuedDestroy {
  Ref<Object> target;
  float dueTime;
};

// Each list in update order: executionOrder, then creation.
struct State {
  BehaviourList enabled;       // between OnEnable and OnDisable
  BehaviourList starting;      // enabled, Start not run yet
  BehaviourList updating;      // enabled, and the class has its own Update
  BehaviourList lateUpdating;  // enabled, and the class has its own LateUpdate
  std::uint64_t nextSequence = 1;
  int buildDepth = 0;
  std::vector<Ref<GameObject>> heldBack;  // touched while a build scope was open
  std::vector<QueuedDestroy> destroyQueue;
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  std::vector<std::unique_ptr<Component>> deadComponents;
};

// Never destroyed: objects still alive at exit must not outlive the state they report to.
State& state() {
  static State* s = new State;
  return *s;
}

// Takes a snapshot, so that callbacks run by the caller can change the hierarchy without
// disturbing its loop.
void CollectTree(GameObject& root, std::vector<Ref<GameObject>>& objects) {
  root.ForEachInHierarchy([&](GameObject& go) { objects.emplace_back(go); });
}

std::vector<Ref<Behaviour>> BehavioursOf(const std::vector<Ref<GameObject>>& objects) {
  std::vector<Ref<Behaviour>> found;
  for (const auto& go : objects)
    if (go)
      for (Behaviour* b : go->GetComponents<Behaviour>()) found.emplace_back(b);
  return found;
}

GameObject& TopRoot(GameObject& go) {
  Transform* root = go.transform().root();
  return root->gameObject();
}

// Wakes what was held back during a build, roots in scene order.
void ReleaseHeldBack() {
  // Taken out of the state first: the callbacks that Sync makes may open a build scope and fill
  // heldBack again.
  std::vector<Ref<GameObject>> held = std::move(state().heldBack);
  state().heldBack.clear();
  std::vector<GameObject*> roots;
  // Several held-back objects under one root give a single entry, so that root's tree is synced
  // once.
  for (const auto& go : held)
    if (go && std::find(roots.begin(), roots.end(), &TopRoot(*go)) == roots.end()) roots.push_back(&TopRoot(*go));
  std::vector<Ref<GameObject>> ordered;
  for (Scene* scene : SceneManager::GetAllScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (std::find(roots.begin(), roots.end(), root) != roots.end()) ordered.emplace_back(root);
  for (const auto& root : ordered)
    if (root) Lifecycle::Sync(*root);
}

}  // namespace

Lifecycle::BuildScope::BuildScope() { ++state().buildDepth; }

Lifecycle::BuildScope::~BuildScope() {
  // The depth is already 0 when the release begins, so its Sync calls wake behaviours instead of
  // holding them back again.
  if (--state().buildDepth == 0) ReleaseHeldBack();
}

const std::shared_ptr<ObjectLife>& Lifecycle::LifeOf(const Behaviour& behaviour) { return behaviour.life(); }

void Lifecycle::LogException(Behaviour& behaviour, const char* callback, const char* what) {
  Debug::LogError("Exception in " + TypeNameOf(typeid(behaviour)) + "." + callback + " on '" +
                  behaviour.gameObject().name() + "': " + what);
}

void Lifecycle::Register(Behaviour& behaviour, int executionOrder, unsigned callbacks) {
  behaviour.executionOrder_ = executionOrder;
  behaviour.callbacks_ = callbacks;
  behaviour.sequence_ = state().nextSequence++;
  // Outside a frame -1 matches no frame number, so RunStartAndUpdate does not put off Start.
  behaviour.bornFrame_ = Engine::isInFrame() ? Time::frameCount : -1;
}

bool Lifecycle::Overrides(const Behaviour& b, unsigned callbacks) { return (b.callbacks_ & callbacks) != 0; }

// Delist finds the entries by the same order and sequence, so neither may change while the
// behaviour is listed. A behaviour enabled again after its Start stays off `starting`.
void Lifecycle::Enlist(Behaviour& b) {
  State& s = state();
  s.enabled.Insert(b, b.executionOrder_, b.sequence_);
  if (!b.started_) s.starting.Insert(b, b.executionOrder_, b.sequence_);
  if (b.callbacks_ & kUpdateCallback) s.updating.Insert(b, b.executionOrder_, b.sequence_);
  if (b.callbacks_ & kLateUpdateCallback) s.lateUpdating.Insert(b, b.executionOrder_, b.sequence_);
}

void Lifecycle::Delist(Behaviour& b) {
  State& s = state();
  for (BehaviourList* list : {&s.enabled, &s.starting, &s.updating, &s.lateUpdating})
    list->Remove(b.executionOrder_, b.sequence_);
}

// Runs before OnEnable or OnDisable, so a Sync made from inside that callback finds the change
// already recorded and does not repeat it.
void Lifecycle::MarkEnabled(Behaviour& b, bool enabled) {
  b.enableNotified_ = enabled;
  if (enabled) {
    Enlist(b);
  } else {
    Delist(b);
  }
}

void Lifecycle::Sync(GameObject& root) {
  if (state().buildDepth > 0) {
    state().heldBack.emplace_back(root);
    return;
  }
  std::vector<Ref<GameObject>> objects;
  CollectTree(root, objects);
  for (const auto& b : BehavioursOf(objects))
    if (b) Sync(*b);
}

void Lifecycle::Sync(Behaviour& b) {
  if (b.destroying_) return;
  GameObject& go = b.gameObject();
  if (state().buildDepth > 0) {
    state().heldBack.emplace_back(go);
    return;
  }
  if (go.activeInHierarchy()) {
    b.activeSeen_ = true;
    if (!b.awoken_) {
      // Set before the call, so an Awake that leads back to Sync is not entered twice. Awake
      // depends on the object being active, not on enabled_.
      b.awoken_ = true;
      Call(b, "Awake", [&] { b.Awake(); });
      if (b.destroyed() || b.destroying_) return;
    }
  }
  // Worked out after Awake, which may have changed either part: if it deactivates the object, `on`
  // is false and OnEnable is not called.
  bool on = b.enabled_ && go.activeInHierarchy();
  if (on && !b.enableNotified_) {
    MarkEnabled(b, true);
    Call(b, "OnEnable", [&] { b.OnEnable(); });
  } else if (!on && b.enableNotified_) {
    MarkEnabled(b, false);
    Call(b, "OnDisable", [&] { b.OnDisable(); });
  }
  if (b.destroyed()) return;
  // Disabling just the behaviour leaves its routines running; they stop when the object turns
  // inactive, once per active spell.
  if (!go.activeInHierarchy() && b.activeSeen_) {
    b.activeSeen_ = false;
    b.routines_.StopAll();
  }
}

// OnDestroy once, for a behaviour that woke: a destroy that starts inside another one's callbacks
// (a child's OnDestroy destroying its parent) reaches the same behaviours again.
void Lifecycle::NotifyDestroy(Behaviour& b) {
  if (!b.awoken_ || b.destroyNotified_) return;
  b.destroyNotified_ = true;
  Call(b, "OnDestroy", [&] { b.OnDestroy(); });
}

// Works in passes over the whole tree: each OnDisable comes before the first OnDestroy, and
// handles into the tree stay readable until those callbacks are over. A nested call on an object
// already being destroyed returns at once.
void Lifecycle::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  std::vector<Ref<GameObject>> objects;
  CollectTree(object, objects);
  for (const auto& go : objects) go->destroying_ = true;  // every one reads inactive from here on

  std::vector<Ref<Behaviour>> behaviours = BehavioursOf(objects);
  for (const auto& b : behaviours) {
    if (b && b->enableNotified_) {
      MarkEnabled(*b, false);
      Call(*b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (b && b->activeSeen_) {  // the OnDisable may have destroyed it
      b->activeSeen_ = false;
      b->routines_.StopAll();
    }
  }
  for (const auto& b : behaviours)
    if (b) NotifyDestroy(*b);
  // A callback may have destroyed an ancestor at once, and this tree with it.
  if (object.destroyed()) return;

  // What the callbacks added to the tree goes with it.
  objects.clear();
  CollectTree(object, objects);
  for (const auto& go : objects) {
    for (const auto& component : go->components_) {
      component->destroying_ = true;
      if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
        Delist(*b);
        // Stopped again because callbacks that ran after the first stop, OnDestroy among them, may
        // have started more.
        b->routines_.StopAll();
        b->invokes_.CancelInvoke();
      }
      component->MarkDestroyed();
    }
    go->destroying_ = true;
    go->MarkDestroyed();
  }
  auto& siblings = object.Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != siblings.end()) {
    // Ownership moves to the graveyard before the emptied slot is erased; erasing first would free
    // the object while callers may still be using it.
    Bury(std::move(*it));
    siblings.erase(it);
  }
}

void Lifecycle::DestroyNow(Component& component) {
  if (component.destroying_ || component.gameObject().destroying_) return;
  if (dynamic_cast<Transform*>(&component)) {
    Debug::LogError("Can't destroy the Transform of '" + component.gameObject().name() +
                    "'; destroy the GameObject instead");
    return;
  }
  // Set before the callbacks, so a component that destroys itself in OnDisable or OnDestroy
  // returns at the first check, and Sync leaves it alone.
  component.destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    if (b->enableNotified_) {
      MarkEnabled(*b, false);
      Call(*b, "OnDisable", [&] { b->OnDisable(); });
    }
    NotifyDestroy(*b);
    b->routines_.StopAll();
    b->invokes_.CancelInvoke();
  }
  component.MarkDestroyed();
  auto& components = component.gameObject().components_;
  auto it = std::find_if(components.begin(), components.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it != components.end()) {
    Bury(std::move(*it));
    components.erase(it);
  }
}

void Lifecycle::QueueDestroy(Object& target, float delaySeconds) {
  // The due time is fixed here: at time 10 a delay of 2 gives 12, and a delay of -2 counts as 0
  // and gives 10.
  state().destroyQueue.push_back({Ref<Object>(target), Time::time + std::max(delaySeconds, 0.f)});
}

void Lifecycle::FlushDestroyQueue() {
  auto& queue = state().destroyQueue;
  for (;;) {
    // Due items leave the queue before any is destroyed, because callbacks may add to it. With due
    // times 5, 9, 5 at time 6, both fives go in queued order and 9 stays; the loop then looks
    // again for new arrivals.
    std::vector<QueuedDestroy> due;
    auto notDue = std::stable_partition(queue.begin(), queue.end(),
                                        [](const QueuedDestroy& q) { return q.dueTime <= Time::time; });
    std::move(queue.begin(), notDue, std::back_inserter(due));
    queue.erase(queue.begin(), notDue);
    if (due.empty()) return;
    for (const auto& item : due)
      if (item.target) DestroyImmediate(item.target.get());
  }
}

void Lifecycle::FreeGraveyard() {
  // Moved out first: freeing may not touch the lists being cleared.
  auto objects = std::move(state().deadObjects);
  auto components = std::move(state().deadComponents);
  state().deadObjects.clear();
  state().deadComponents.clear();
}

void Lifecycle::Bury(std::unique_ptr<GameObject> object) {
  object->MarkDestroyed();
  state().deadObjects.push_back(std::move(object));
}

void Lifecycle::Bury(std::unique_ptr<Component> component) {
  component->destroying_ = true;
  component->MarkDestroyed();
  state().deadComponents.push_back(std::move(component));
}

// The walks reach what was made before they began: a behaviour made meanwhile waits.
void Lifecycle::RunStartAndUpdate() {
  State& s = state();
  // One bound serves both walks, so a behaviour made during a Start gets neither Start nor Update
  // in this pass.
  const std::uint64_t madeBefore = s.nextSequence;
  s.starting.Walk(madeBefore, [&](Behaviour& b) {
    // Behaviours made earlier in this frame (input, physics) wait for the next one.
    if (b.bornFrame_ == Time::frameCount) return;
    // Set even for a class without its own Start, since Update and LateUpdate wait for it. Leaving
    // the list before the call means a Start that throws is not tried again.
    b.started_ = true;
    s.starting.Remove(b.executionOrder_, b.sequence_);
    if (b.callbacks_ & kStartCallback) Call(b, "Start", [&] { b.Start(); });
  });
  s.updating.Walk(madeBefore, [](Behaviour& b) {
    if (b.started_) Call(b, "Update", [&] { b.Update(); });
  });
}

void Lifecycle::RunLateUpdate() {
  // The bound is read late enough to include behaviours made during Update; the started_ test
  // keeps those from running before their Start.
  state().lateUpdating.Walk(state().nextSequence, [](Behaviour& b) {
    if (b.started_) Call(b, "LateUpdate", [&] { b.LateUpdate(); });
  });
}

// Does not test started_, so it also reaches enabled behaviours whose Start is still to come.
void Lifecycle::ForEachEnabled(const char* callback, const std::function<void(Behaviour&)>& fn) {
  state().enabled.Walk(state().nextSequence, [&](Behaviour& b) { Call(b, callback, [&] { fn(b); }); });
}

// Makes no OnDisable or OnDestroy calls. The sequence counter runs on, so later behaviours still
// get unused numbers.
void Lifecycle::Reset() {
  for (BehaviourList* list : {&state().enabled, &state().starting, &state().updating, &state().lateUpdating})
    list->Clear();
  state().destroyQueue.clear();
  state().heldBack.clear();
  FreeGraveyard();
}

}  // namespace engine
