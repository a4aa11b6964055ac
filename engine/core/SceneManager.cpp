/*
 * Keeps the registered scene builders and the loaded scenes, and carries out load and unload
 * requests from one queue. The async calls only check a request and queue it; ProcessPending later
 * runs the queue in order, building new scenes and destroying the roots of old ones. All of it
 * shares one State, which EnsureStarted fills on first use and Reset empties of scenes and
 * requests. An unloaded Scene object stays allocated until Reset, so pointers held by queued
 * requests remain valid.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LogText.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

struct Registration {
  int buildIndex;
  std::string name;
  SceneManager::Builder build;
};

// One queued request. Loads and unloads share the queue so that they run in the order they were
// asked for. A load carries its own copy of the registration, so registering the scene again later
// does not change it.
struct PendingOp {
  bool load;
  Registration scene;  // load: what to build
  Scene* target;       // unload: which scene
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> operation;
};

struct State {
  std::vector<Registration> registry;
  std::vector<std::unique_ptr<Scene>> scenes;  // every scene made since the last reset
  std::vector<Scene*> loaded;                  // load order, persistent one excluded
  Scene* persistent = nullptr;
  Scene* active = nullptr;
  Scene* buildTarget = nullptr;
  std::deque<PendingOp> pending;
  CallbackList<Scene&, LoadSceneMode> sceneLoaded{"a sceneLoaded listener"};
  CallbackList<Scene&> sceneUnloaded{"a sceneUnloaded listener"};
};

State& state() {
  // Allocated once and not deleted, so it stays usable while other statics are destroyed at exit.
  static State* s = new State;
  return *s;
}

Scene& MakeScene(std::string name, int buildIndex) {
  // Each scene has its own allocation, so references to it survive growth of the vector.
  state().scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
  return *state().scenes.back();
}

// The roots as they are now; a root that a callback destroys or moves away meanwhile (into the
// persistent scene) is skipped.
void DestroyRoots(Scene& scene) {
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
  for (const auto& root : roots)
    if (root && &root->scene() == &scene) DestroyImmediate(root.get());
}

// The result points into the registry and is good only until the next RegisterScene; the load
// calls copy from it at once.
const Registration* FindRegistration(int buildIndex) {
  for (const auto& r : state().registry)
    if (r.buildIndex == buildIndex) return &r;
  Debug::LogError("SceneManager: no scene with build index " + std::to_string(buildIndex) + " is registered");
  return nullptr;
}

const Registration* FindRegistration(std::string_view name) {
  for (const auto& r : state().registry)
    if (r.name == name) return &r;
  Debug::LogError("SceneManager: no scene named '" + std::string(name) + "' is registered");
  return nullptr;
}

// Sets the scene that new root objects go into while a builder runs.
class BuildTarget {
 public:
  explicit BuildTarget(Scene& scene) : previous_(state().buildTarget) { state().buildTarget = &scene; }
  ~BuildTarget() { state().buildTarget = previous_; }
  BuildTarget(const BuildTarget&) = delete;
  BuildTarget& operator=(const BuildTarget&) = delete;

 private:
  // Put back on exit, also when the builder throws, so a nested build returns to the outer scene
  // and an outermost one to null.
  Scene* previous_;
};

// A throwing builder is logged and goes no further: the scene keeps what was built so far, and
// RunLoad still notifies the listeners and finishes the operation.
void Build(Scene& scene, const SceneManager::Builder& build) {
  Lifecycle::BuildScope holdWaking;  // closes last: the scene wakes after its builder is done
  BuildTarget target(scene);
  try {
    build(scene);
  } catch (...) {
    Debug::LogError("SceneManager: building scene '" + scene.name() +
                    "' failed: " + detail::ExceptionText(std::current_exception()));
  }
}

}  // namespace

// The untitled scene that holds objects before any load, and the persistent scene.
void SceneManager::EnsureStarted() {
  State& s = state();
  // The persistent scene doubles as the started flag; Reset sets it to null, so the next call sets
  // up both scenes again.
  if (s.persistent) return;
  s.persistent = &MakeScene("DontDestroyOnLoad", -1);
  s.persistent->loaded_ = true;
  Scene& untitled = MakeScene("", -1);
  untitled.loaded_ = true;
  s.loaded.push_back(&untitled);
  s.active = &untitled;
}

std::shared_ptr<AsyncOperation> SceneManager::QueueLoad(int buildIndex, const std::string& name,
                                                        const Builder& build, LoadSceneMode mode) {
  EnsureStarted();
  auto operation = std::make_shared<AsyncOperation>();
  operation->progress_ = 0.9f;
  state().pending.push_back({true, {buildIndex, name, build}, nullptr, mode, operation});
  return operation;
}

void SceneManager::UnloadNow(Scene& scene) {
  State& s = state();
  if (!scene.isLoaded()) return;
  // Out of the loaded list first, so that objects made by its OnDestroy callbacks land in a
  // scene that stays.
  std::erase(s.loaded, &scene);
  // The earliest loaded scene that is left takes over. With A, B and C loaded and B active,
  // unloading B makes A active. During a single load the new scene is already active, so this
  // changes nothing.
  if (s.active == &scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front();
  DestroyRoots(scene);
  scene.loaded_ = false;
  // Listeners run after the roots are destroyed and isLoaded() is false, but the Scene object they
  // receive still exists.
  s.sceneUnloaded.Invoke(scene);
}

void SceneManager::RunLoad(int buildIndex, const std::string& name, const Builder& build, LoadSceneMode mode,
                           AsyncOperation& operation) {
  State& s = state();
  Scene& scene = MakeScene(name, buildIndex);
  scene.loaded_ = true;
  s.loaded.push_back(&scene);
  if (mode == LoadSceneMode::Single) {
    s.active = &scene;  // made active first, so that objects made while the old scenes go land here
    // A copy, because UnloadNow erases from s.loaded. Loading C over A and B makes the list A, B,
    // C, and old holds A and B. An additive load skips this block and leaves the active scene as
    // it was.
    std::vector<Scene*> old(s.loaded.begin(), s.loaded.end() - 1);
    for (Scene* previous : old) UnloadNow(*previous);
  }
  Build(scene, build);
  s.sceneLoaded.Invoke(scene, mode);
  operation.Finish();
}

void SceneManager::RunUnload(Scene& scene, AsyncOperation& operation) {
  // Checked again because scenes may have gone since the request was queued. With A and B loaded,
  // unloading both passes the first check twice; A then goes, and the request for B is refused
  // here. The operation finishes either way, so nobody waits on it forever.
  if (scene.isLoaded() && state().loaded.size() == 1) {
    Debug::LogError("SceneManager: can't unload '" + scene.name() + "', the last loaded scene");
  } else {
    UnloadNow(scene);
  }
  operation.Finish();
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
  auto& registry = state().registry;
  // Drops every entry that shares the index or the name, so both stay unique. With (0, "A") and
  // (1, "B") registered, adding (0, "B") removes both. This must come before name is moved from
  // below.
  std::erase_if(registry, [&](const Registration& r) { return r.buildIndex == buildIndex || r.name == name; });
  registry.push_back({buildIndex, std::move(name), std::move(build)});
}

// Despite the plain name, this only queues the load: the current scenes stay until ProcessPending
// reaches the request.
void SceneManager::LoadScene(int buildIndex) { LoadSceneAsync(buildIndex, LoadSceneMode::Single); }
void SceneManager::LoadScene(std::string_view name) { LoadSceneAsync(name, LoadSceneMode::Single); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const Registration* r = FindRegistration(buildIndex);
  return r ? QueueLoad(r->buildIndex, r->name, r->build, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const Registration* r = FindRegistration(name);
  return r ? QueueLoad(r->buildIndex, r->name, r->build, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  EnsureStarted();
  if (&scene == state().persistent || !scene.isLoaded()) {
    Debug::LogError("SceneManager: can't unload '" + scene.name() + "': it is not a loaded scene");
    return nullptr;
  }
  if (state().loaded.size() == 1) {
    Debug::LogError("SceneManager: can't unload '" + scene.name() + "', the last loaded scene");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  // The empty registration and the mode are fillers; an unload reads only the target and the
  // operation.
  state().pending.push_back({false, {}, &scene, LoadSceneMode::Single, operation});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  if (Scene* scene = GetSceneByName(name)) return UnloadSceneAsync(*scene);
  Debug::LogError("SceneManager: can't unload '" + std::string(name) + "': it is not loaded");
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  if (Scene* scene = GetSceneByBuildIndex(buildIndex)) return UnloadSceneAsync(*scene);
  Debug::LogError("SceneManager: can't unload build index " + std::to_string(buildIndex) + ": it is not loaded");
  return nullptr;
}

Scene& SceneManager::GetActiveScene() {
  EnsureStarted();
  return *state().active;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  EnsureStarted();
  if (&scene == state().persistent || !scene.isLoaded()) {
    Debug::LogError("SceneManager: '" + scene.name() + "' can't be the active scene: it is not a loaded scene");
    return false;
  }
  state().active = &scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  EnsureStarted();
  // Names may repeat when a scene is loaded additively more than once; the one loaded first wins.
  // The persistent scene is not in this list, so it is not found.
  for (Scene* scene : state().loaded)
    if (scene->name() == name) return scene;
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  EnsureStarted();
  for (Scene* scene : state().loaded)
    if (scene->buildIndex() == buildIndex) return scene;
  return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
  EnsureStarted();
  const auto& loaded = state().loaded;
  return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[index] : nullptr;
}

int SceneManager::sceneCount() {
  EnsureStarted();
  return static_cast<int>(state().loaded.size());
}

std::vector<Scene*> SceneManager::GetAllScenes() {
  EnsureStarted();
  // Returned by value, so callers such as Reset can loop over it while callbacks change the loaded
  // list.
  std::vector<Scene*> scenes = state().loaded;
  scenes.push_back(state().persistent);
  return scenes;
}

Scene& SceneManager::persistentScene() {
  EnsureStarted();
  return *state().persistent;
}

CallbackList<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return state().sceneLoaded; }
CallbackList<Scene&>& SceneManager::sceneUnloaded() { return state().sceneUnloaded; }

Scene& SceneManager::TargetScene() {
  EnsureStarted();
  // While a builder runs its scene wins, even if another one is active, as in an additive load.
  return state().buildTarget ? *state().buildTarget : *state().active;
}

void SceneManager::ProcessPending() {
  EnsureStarted();
  auto& pending = state().pending;
  // Only what was asked before this point; loads asked for meanwhile wait for the next frame.
  size_t count = pending.size();
  for (size_t i = 0; i < count && !pending.empty(); ++i) {
    // A load that may not activate yet holds back everything queued behind it, unloads included,
    // which keeps the request order.
    if (pending.front().load && !pending.front().operation->allowSceneActivation()) return;
    // Taken off the queue before it runs, because callbacks may queue more requests or clear the
    // queue by a reset. With two requests waiting, one added by the first brings the queue to two
    // again, but count still ends the loop after the second.
    PendingOp op = std::move(pending.front());
    pending.pop_front();
    if (op.load) {
      RunLoad(op.scene.buildIndex, op.scene.name, op.scene.build, op.mode, *op.operation);
    } else {
      RunUnload(*op.target, *op.operation);
    }
  }
}

void SceneManager::Reset() {
  State& s = state();
  // A few rounds, for objects that OnDestroy callbacks make meanwhile.
  for (int round = 0; round < 4; ++round)
    for (Scene* scene : GetAllScenes()) DestroyRoots(*scene);
  s.pending.clear();
  s.loaded.clear();
  s.persistent = s.active = s.buildTarget = nullptr;
  // Runs before the scenes are freed, so objects released here can still reach their Scene.
  Lifecycle::FreeGraveyard();
  s.scenes.clear();
}

void SceneManager::DontDestroyOnLoad(Object* target) {
  GameObject* go = dynamic_cast<GameObject*>(target);
  if (auto* component = dynamic_cast<Component*>(target)) go = &component->gameObject();
  if (!go || go->destroyed()) {
    Debug::LogError("DontDestroyOnLoad: the target is not a live GameObject or component");
    return;
  }
  // The whole hierarchy moves, even when the target is a child deep inside it.
  GameObject& root = go->transform().root()->gameObject();
  Scene& persistent = persistentScene();
  if (&root.scene() == &persistent) return;
  auto& from = root.Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &root; });
  // Ownership is taken out before the erase, which would otherwise delete the object along with
  // its slot.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  persistent.roots_.push_back(std::move(owned));
  root.SetSceneRecursive(persistent);
}

}  // namespace engine
