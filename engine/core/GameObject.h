#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Collider;
class Scene;
class Transform;

// The class's `static constexpr int executionOrder` (lower updates first), 0 when it has none.
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::executionOrder; }) {
    return T::executionOrder;
  } else {
    return 0;
  }
}

// The frame's and the trigger contacts' callbacks a behaviour class overrides: the engine calls
// only those. An override it cannot see (a private one) counts as one.
enum FrameCallback : unsigned {
  kStartCallback = 1u,
  kUpdateCallback = 2u,
  kLateUpdateCallback = 4u,
  kTriggerEnterCallback = 8u,
  kTriggerStayCallback = 16u,
  kTriggerExitCallback = 32u,
};

template <class T>
constexpr unsigned FrameCallbacksOf() {
  using Plain = void (Behaviour::*)();
  using Contact = void (Behaviour::*)(Collider&);
  unsigned own = 0;
  if (!requires { requires std::is_same_v<decltype(&T::Start), Plain>; }) own |= kStartCallback;
  if (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) own |= kUpdateCallback;
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; }) own |= kLateUpdateCallback;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Contact>; }) own |= kTriggerEnterCallback;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Contact>; }) own |= kTriggerStayCallback;
  if (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Contact>; }) own |= kTriggerExitCallback;
  return own;
}

// A scene object: a Transform, a layer, a tag, an active flag; owns its components and children.
// Made with GameObject::Create; it goes into the active scene (or under `parent`).
class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  // The first object named `name` that is active in the hierarchy, over every loaded scene (the
  // persistent one last), roots in order, each hierarchy in pre-order; null when there is none.
  static GameObject* Find(std::string_view name);
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  int layer() const { return layer_; }
  void set_layer(int layer);  // 0..31; anything else logs an error and changes nothing
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors, and not being destroyed.
  bool activeInHierarchy() const;
  // Runs Awake/OnEnable or OnDisable of the subtree at once when activeInHierarchy changes.
  void SetActive(bool value);

  // Adds a component made with `args`. It wakes at once when the object is active (during a
  // scene or template build: when the build ends). A Transform subclass replaces the Transform.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first in sibling order; inactive objects are
  // skipped unless includeInactive.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its parent, up to the root.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Calls fn(GameObject&) for this object and every descendant in pre-order.
  template <class F> void ForEachInHierarchy(F&& fn) const;

 private:
  friend class Component;
  friend class Lifecycle;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;

  explicit GameObject(std::string name);
  // Makes a component of type T with this object as its owner (see Component's constructor).
  class ConstructionScope {
   public:
    explicit ConstructionScope(GameObject& owner);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    static GameObject* Current();

   private:
    GameObject* previous_;
  };
  bool CanAddComponent() const;
  void Attach(std::unique_ptr<Component> component, int executionOrder, unsigned callbacks);
  bool ReplaceTransform(std::unique_ptr<Transform> replacement);
  // The list that owns this object: its parent's children or its scene's roots.
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;
  GameObject* parentObject() const { return parent_; }
  void SetSceneRecursive(Scene& scene);
  bool VisibleToLookups(bool includeInactive) const { return includeInactive || activeInHierarchy(); }

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;  // its destruction has begun
};

// Destroys a GameObject (with its children) or a component at the end of the frame, or after
// `delaySeconds` of scaled time. Null or already destroyed targets are ignored.
void Destroy(Object* target, float delaySeconds = 0.f);
inline void Destroy(Object& target, float delaySeconds = 0.f) { Destroy(&target, delaySeconds); }
// Destroys at once: OnDisable (if it was enabled and active) then OnDestroy of every component
// that woke, children included; handles read null afterwards.
void DestroyImmediate(Object* target);
inline void DestroyImmediate(Object& target) { DestroyImmediate(&target); }

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  if (!CanAddComponent()) return nullptr;
  std::unique_ptr<T> component;
  {
    ConstructionScope scope(*this);
    component = std::make_unique<T>(std::forward<Args>(args)...);
  }
  T* raw = component.get();
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (!ReplaceTransform(std::move(component))) return nullptr;
  } else {
    Attach(std::move(component), ExecutionOrderOf<T>(), FrameCallbacksOf<T>());
  }
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* match = dynamic_cast<T*>(c.get()); match && !c->destroying_) return match;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* match = dynamic_cast<T*>(c.get()); match && !c->destroying_) found.push_back(match);
  return found;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& fn) const {
  fn(const_cast<GameObject&>(*this));
  for (const auto& child : children_) child->ForEachInHierarchy(fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!VisibleToLookups(includeInactive)) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  ForEachInHierarchy([&](GameObject& go) {
    if (!go.VisibleToLookups(includeInactive)) return;
    for (T* c : go.GetComponents<T>()) found.push_back(c);
  });
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parent_)
    if (go->VisibleToLookups(includeInactive))
      if (T* found = go->GetComponent<T>()) return found;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const {
  return gameObject().GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject().GetComponentInParent<T>();
}

}  // namespace engine
