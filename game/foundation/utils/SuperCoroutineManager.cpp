/*
 * Keeps a list of routines and steps each one that is due, once per engine post-update. Add
 * appends an entry, Step walks the list through StepEntry, and StepRoutine resumes the routine and
 * turns an exception into a log line. A routine may add or remove entries while it runs, so
 * removals during a step only mark entries dead and the walk erases them when it reaches them.
 */
#include "game/foundation/utils/SuperCoroutineManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnerScope.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Ferrovane::SuperCoroutine {

SuperCoroutineManager* SuperCoroutineManager::Instance() {
  if (SuperCoroutineManager* live = _instance.get()) return live;
  engine::GameObject* holder = engine::GameObject::Create("_SuperCoroutineManager");
  _instance = holder->AddComponent<SuperCoroutineManager>();
  engine::DontDestroyOnLoad(*holder);
  return _instance.get();
}

SuperCoroutineManager::SuperCoroutineManager() { nodes_.reserve(10); }

void SuperCoroutineManager::Awake() {
  // Keeps a manager that is already registered, and lets one placed in a scene serve as the
  // instance.
  if (!_instance) _instance = this;
  // The hook holds a Ref and tests it, so a call after the manager is gone does nothing.
  systemId_ = engine::Engine::AddSystem(engine::FramePhase::PostUpdate,
                                        [self = engine::Ref<SuperCoroutineManager>(this)] {
                                          if (self && self->isActiveAndEnabled()) self->Step();
                                        });
}

void SuperCoroutineManager::OnDestroy() {
  if (systemId_ >= 0) engine::Engine::RemoveSystem(systemId_);
  systemId_ = -1;
}

SuperCoroutineManager::Node SuperCoroutineManager::Add(engine::Behaviour* owner, Enumerator routine,
                                                       std::string method) {
  Node node;
  node.isInvoke = !method.empty();
  node.method = std::move(method);
  node.coroutine = std::make_shared<Enumerator>(std::move(routine));
  node.mono = owner;
  // Ids are random and not checked for duplicates, which is why Remove compares the owner as well.
  node.id = engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  nodes_.push_back({node});
  // The caller's copy shares the routine, but its waitTimeout is not updated as the routine runs.
  return node;
}

void SuperCoroutineManager::Remove(const Node& node) {
  RemoveWhere([&](const Node& n) { return n.id == node.id && n.mono == node.mono; }, true);
}

void SuperCoroutineManager::Cancel(engine::Behaviour* owner, std::string_view method) {
  RemoveWhere([&](const Node& n) { return n.mono == owner && n.method == method; }, true);
}

void SuperCoroutineManager::RemoveAll(engine::Behaviour* owner, bool invoke) {
  RemoveWhere([&](const Node& n) { return n.mono == owner && n.isInvoke == invoke; }, false);
}

int SuperCoroutineManager::count() const {
  return static_cast<int>(std::count_if(nodes_.begin(), nodes_.end(), [](const Entry& e) { return !e.dead; }));
}

template <class Match>
void SuperCoroutineManager::RemoveWhere(Match match, bool firstOnly) {
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (it->dead || !match(it->node)) {
      ++it;
      continue;
    }
    // While stepping, entries only get marked, so the stepping loop keeps its place.
    if (stepping_) {
      it->dead = true;
      ++it;
    } else {
      it = nodes_.erase(it);
    }
    if (firstOnly) return;
  }
}

void SuperCoroutineManager::Step() {
  stepping_ = true;
  // The size is read again on each turn, so an entry added during this walk gets its first step in
  // the same frame. After an erase the index stays, as the next entry has moved into its place.
  for (std::size_t i = 0; i < nodes_.size();) {
    if (StepEntry(i)) {
      ++i;
    } else {
      nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  stepping_ = false;
}

namespace {

// One step inside the owner's scope. False once the routine has finished or failed (logged).
bool StepRoutine(Enumerator& routine, const engine::Ref<engine::Behaviour>& owner) {
  // The text is kept until the owner scope has closed, and the owner is tested again because the
  // routine may have destroyed it. Letting the exception out would leave stepping_ true, and later
  // removals would then only mark entries.
  std::string failure;
  try {
    engine::OwnerScope scope(owner->life());
    return routine.MoveNext();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown exception";
  }
  const std::string who = owner ? owner->name() : std::string("a destroyed owner");
  engine::Debug::LogError("SuperCoroutineManager: routine of " + who + " failed: " + failure);
  return false;
}

}  // namespace

// False when the entry is to be removed.
bool SuperCoroutineManager::StepEntry(std::size_t index) {
  const Entry& entry = nodes_[index];
  if (entry.dead || !entry.node.mono || !entry.node.coroutine) return false;
  // An inactive owner ends the routine for good; activating the owner again does not resume it.
  if (!entry.node.isInvoke && !entry.node.mono->gameObject().activeInHierarchy()) return false;
  if (engine::Time::unscaledTime < entry.node.waitTimeout) return true;

  // Held here so that the routine outlives a removal of its entry during its own step.
  const std::shared_ptr<Enumerator> routine = entry.node.coroutine;
  // A copy, because an Add during the step can reallocate nodes_ and leave the entry reference
  // dangling.
  const engine::Ref<engine::Behaviour> owner = entry.node.mono;
  const bool running = StepRoutine(*routine, owner);
  // Entries added during the step were appended, so the index still names this entry.
  Entry& after = nodes_[index];
  if (!running || after.dead) return false;
  // A yield of 0.5 at time 10 holds the routine until the first frame at 10.5 or later. A yield of
  // nullptr leaves the old timeout, which has already passed, so the next frame steps it.
  if (const auto seconds = routine->Current()) after.node.waitTimeout = engine::Time::unscaledTime + *seconds;
  return true;
}

}  // namespace Ferrovane::SuperCoroutine
