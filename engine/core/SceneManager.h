#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Scene builders, loaded scenes and the active scene. Loads and unloads take effect at the end
// of the frame (Engine::Step step 11). The persistent scene ("DontDestroyOnLoad") is always there,
// is never unloaded and is not counted by sceneCount().
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Replaces any builder with the same index or name. Builders survive Engine::Reset.
  static void RegisterScene(int buildIndex, std::string name, Builder build);

  // Single mode: every non-persistent scene is destroyed, then the new one is built and made
  // active. An unknown scene logs an error and loads nothing.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  // Null (and an error) for an unknown scene. Additive keeps the active scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error) when the scene is not loaded, or is the last loaded one.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

  static Scene& GetActiveScene();
  // False (and an error) unless the scene is loaded and not the persistent one.
  static bool SetActiveScene(Scene& scene);
  static Scene* GetSceneByName(std::string_view name);  // a loaded scene, or null
  static Scene* GetSceneByBuildIndex(int buildIndex);    // a loaded scene, or null
  static Scene* GetSceneAt(int index);                   // among the loaded scenes, or null
  static int sceneCount();
  // Every loaded scene in load order, then the persistent scene.
  static std::vector<Scene*> GetAllScenes();
  static Scene& persistentScene();

  // Called after a scene is built and woken, before any of its Start.
  static CallbackList<Scene&, LoadSceneMode>& sceneLoaded();
  static CallbackList<Scene&>& sceneUnloaded();

  // The scene that new root objects go into: the scene being built, else the active one.
  static Scene& TargetScene();

  // Moves the root of the object (a GameObject or a component's object) to the persistent scene.
  static void DontDestroyOnLoad(Object* target);

 private:
  friend class Engine;
  static void ProcessPending();  // end of frame
  static void Reset();
  static void EnsureStarted();
  static std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, const std::string& name, const Builder& build,
                                                   LoadSceneMode mode);
  static void RunLoad(int buildIndex, const std::string& name, const Builder& build, LoadSceneMode mode,
                      AsyncOperation& operation);
  static void RunUnload(Scene& scene, AsyncOperation& operation);
  static void UnloadNow(Scene& scene);
};

inline void DontDestroyOnLoad(Object* target) { SceneManager::DontDestroyOnLoad(target); }
inline void DontDestroyOnLoad(Object& target) { SceneManager::DontDestroyOnLoad(&target); }

// The first component of type T over every loaded scene (the persistent one last), roots in
// order, each hierarchy in pre-order. Inactive objects are skipped unless includeInactive.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* scene : SceneManager::GetAllScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (Scene* scene : SceneManager::GetAllScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
  return found;
}

}  // namespace engine
