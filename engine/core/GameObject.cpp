/*
 * Builds scene objects, keeps the ownership tree and starts destruction. An object is owned by its
 * parent's child list or, for a root, by its scene; parent_ and scene_ only point back. Components
 * are constructed under a ConstructionScope that tells them their owner, then stored, and
 * behaviours are handed to Lifecycle, which also carries out activation changes and destruction.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
thread_local GameObject* constructingOwner = nullptr;
}

// Remembers the previous owner, so a component constructor that creates another object or
// component gets its own owner back afterwards. The pointer is per thread.
GameObject::ConstructionScope::ConstructionScope(GameObject& owner) : previous_(constructingOwner) {
  constructingOwner = &owner;
}
GameObject::ConstructionScope::~ConstructionScope() { constructingOwner = previous_; }
GameObject* GameObject::ConstructionScope::Current() { return constructingOwner; }

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  ConstructionScope scope(*this);
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  // The Transform is the first component, and ReplaceTransform relies on finding it at the front.
  // Scene and parent are still null here; Create sets them.
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Find(std::string_view name) {
  for (Scene* scene : SceneManager::GetAllScenes())
    for (GameObject* root : scene->GetRootGameObjects()) {
      GameObject* found = nullptr;
      root->ForEachInHierarchy([&](GameObject& go) {
        // The name is compared first because activeInHierarchy walks up through all the ancestors.
        if (!found && go.name() == name && go.activeInHierarchy()) found = &go;
      });
      if (found) return found;
    }
  return nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  if (parent && parent->gameObject().destroying_) {
    Debug::LogError("GameObject '" + name + "': its parent '" + parent->gameObject().name() +
                    "' is being destroyed; made a root object instead");
    parent = nullptr;
  }
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    GameObject& owner = parent->gameObject();
    raw->parent_ = &owner;
    raw->scene_ = owner.scene_;
    owner.children_.push_back(std::move(object));
  } else {
    Scene& scene = SceneManager::TargetScene();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
  }
  return raw;
}

void GameObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("GameObject '" + name() + "': layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* go = this; go; go = go->parent_)
    if (!go->activeSelf_ || go->destroying_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool before = activeInHierarchy();
  activeSelf_ = value;
  // Only a change in the effective state matters: under an inactive parent, switching a child on
  // or off just stores the flag and runs no callbacks.
  if (activeInHierarchy() != before) Lifecycle::Sync(*this);
}

bool GameObject::CanAddComponent() const {
  if (!destroying_) return true;
  Debug::LogError("GameObject '" + name() + "' is being destroyed; no component added");
  return false;
}

// The component is stored before Lifecycle hears of it, so callbacks run by Sync can already find
// it on the object. Registration has to come before Sync; components that are not behaviours need
// neither.
void GameObject::Attach(std::unique_ptr<Component> component, int executionOrder, unsigned callbacks) {
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
    Lifecycle::Register(*behaviour, executionOrder, callbacks);
    Lifecycle::Sync(*behaviour);
  }
}

// Only a plain Transform can be replaced: the exact type test refuses a second subclass, and the
// rejected replacement is freed on return. The new one takes over the local values and the front
// slot, while the old one goes to Lifecycle instead of being deleted here. Children belong to the
// GameObject, so the hierarchy is untouched.
bool GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  if (typeid(*transform_) != typeid(Transform)) {
    Debug::LogError("GameObject '" + name() + "' already has a " + TypeNameOf(typeid(*transform_)) +
                    "; no " + TypeNameOf(typeid(*replacement)) + " added");
    return false;
  }
  replacement->CopyLocalValues(*transform_);
  std::unique_ptr<Component> old = std::move(components_.front());
  transform_ = replacement.get();
  components_.front() = std::move(replacement);
  Lifecycle::Bury(std::move(old));
  return true;
}

// For a root object scene_ must already be set, since its list is reached through the scene.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
  return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetSceneRecursive(Scene& scene) {
  ForEachInHierarchy([&](GameObject& go) { go.scene_ = &scene; });
}

namespace {

bool IsEngineObject(Object* target, const char* what) {
  if (dynamic_cast<GameObject*>(target) || dynamic_cast<Component*>(target)) return true;
  Debug::LogError(std::string(what) + ": only GameObjects and components can be destroyed ('" + target->name() + "')");
  return false;
}

}  // namespace

void Destroy(Object* target, float delaySeconds) {
  if (!target || target->destroyed() || !IsEngineObject(target, "Destroy")) return;
  Lifecycle::QueueDestroy(*target, delaySeconds);
}

void DestroyImmediate(Object* target) {
  if (!target || target->destroyed() || !IsEngineObject(target, "DestroyImmediate")) return;
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    Lifecycle::DestroyNow(*go);
  } else {
    // The cast is sound because IsEngineObject accepts only GameObjects and components, and the
    // first kind was handled above.
    Lifecycle::DestroyNow(*static_cast<Component*>(target));
  }
}

}  // namespace engine
