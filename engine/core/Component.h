#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a GameObject. Components are made only through GameObject::AddComponent<T>(args...),
// which owns them; gameObject() is valid from the constructor on.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  // A component reads and writes the name of its object.
  const std::string& name() const;
  void set_name(std::string name);
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Shortcuts to the object's lookups (defined in GameObject.h).
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 protected:
  Component();

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* gameObject_;
  bool destroying_ = false;  // its destruction has begun
};

}  // namespace engine

// The lookup shortcuts above are defined there.
#include "engine/core/GameObject.h"
