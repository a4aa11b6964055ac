/*
 * Climbs parent links to name or rank an object, and walks down from the scene roots to find one
 * by path.
 */
#include "engine/ui/UIHierarchy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

std::string UIHierarchy::PathOf(const GameObject& object) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(t);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->gameObject().name();
  }
  return path;
}

// Built leaf first, then reversed: child 1 of root 0 in the third scene gives {2, 0, 1}. A
// parent's key is a prefix of its children's, so comparing keys lexicographically puts the parent
// first.
std::vector<int> UIHierarchy::OrderKey(const GameObject& object) {
  std::vector<int> key;
  for (const Transform* t = &object.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  const std::vector<Scene*> scenes = SceneManager::GetAllScenes();
  const auto scene = std::find(scenes.begin(), scenes.end(), &object.scene());
  key.push_back(static_cast<int>(scene - scenes.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

GameObject* UIHierarchy::FindUnder(const Transform& root, std::string_view path) {
  if (path.empty()) return &root.gameObject();
  Transform* found = root.Find(path);
  return found ? &found->gameObject() : nullptr;
}

GameObject* UIHierarchy::Find(std::string_view path) {
  // "A/B/C" splits into root "A" and rest "B/C". Without a slash the rest is empty, and FindUnder
  // returns the root itself.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Roots may share a name, so a miss below one goes on to the next.
  for (Scene* scene : SceneManager::GetAllScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      if (root->name() == rootName)
        if (GameObject* found = FindUnder(root->transform(), rest)) return found;
  return nullptr;
}

}  // namespace engine
