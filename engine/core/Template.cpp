/*
 * Builds live trees from templates. The three Instantiate overloads all pass through
 * Instantiation::Run, which runs the builder, then names and places the root while a BuildScope
 * holds waking back, and returns the root after that scope has closed. When a builder throws,
 * whatever it had already made is found by instance id and destroyed, and the caller gets null.
 */
#include "engine/core/Template.h"

#include <exception>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LogText.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

// Runs a template's builder with waking held back until the root has its place.
class Instantiation {
 public:
  static GameObject* Run(const Template* original, Transform* parent, bool worldSpace, const Vector3* position,
                         const Quaternion* rotation) {
    if (!original) {
      Debug::LogError("Instantiate: the template is null");
      return nullptr;
    }
    // Declared outside the scope because waking happens as the scope closes: an Awake may destroy
    // the root, and the Ref then reads as null instead of dangling.
    Ref<GameObject> root;
    {
      Lifecycle::BuildScope holdWaking;
      root = Build(*original);
      if (!root) return nullptr;
      root->set_name((root->name().empty() ? original->name() : root->name()) + "(Clone)");
      // The parent goes first: position and rotation are world values, turned into local ones
      // through whichever parent is set at that moment.
      if (parent) root->transform().SetParent(parent, worldSpace);
      if (position) root->transform().SetPositionAndRotation(*position, *rotation);
    }
    return root.get();  // null when its own Awake destroyed it
  }

 private:
  static GameObject* Build(const Template& original) {
    // Marks the newest id before the builder runs, so a higher id means the object was made since.
    const int before = Object::lastInstanceId();
    GameObject* root = nullptr;
    try {
      root = original.builder_();
    } catch (...) {
      Debug::LogError("Instantiate: the builder of '" + original.path() +
                      "' failed: " + detail::ExceptionText(std::current_exception()));
      DestroyMadeAfter(before);
      return nullptr;
    }
    if (!root || root->destroyed()) Debug::LogError("Instantiate: the builder of '" + original.path() + "' made no object");
    return root && !root->destroyed() ? root : nullptr;
  }

  // Destroys the half-built trees of a failed builder (still asleep: waking is held back), that
  // is every object newer than `id` whose parent is older.
  static void DestroyMadeAfter(int id) {
    // Collected first and destroyed afterwards, so the hierarchy does not change while it is
    // walked.
    std::vector<Ref<GameObject>> made;
    for (Scene* scene : SceneManager::GetAllScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        root->ForEachInHierarchy([&](GameObject& go) {
          const Transform* parent = go.transform().parent();
          // With id 10, a new root 11 with child 12 adds only 11; a new 13 hung under the older 7
          // is added too.
          if (go.GetInstanceID() > id && (!parent || parent->gameObject().GetInstanceID() <= id)) made.emplace_back(go);
        });
      }
    }
    for (const auto& go : made)
      if (go) DestroyImmediate(go.get());
  }
};

GameObject* Instantiate(const Template* original) { return Instantiation::Run(original, nullptr, false, nullptr, nullptr); }

GameObject* Instantiate(const Template* original, Transform* parent, bool instantiateInWorldSpace) {
  return Instantiation::Run(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(const Template* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return Instantiation::Run(original, parent, false, &position, &rotation);
}

}  // namespace engine
