#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// A builder registered under a resource path (what an editor would have saved as a prefab).
// The builder makes a root object (GameObject::Create) with its components and children and
// returns it; every Instantiate runs it again for a fresh tree.
class Template : public Object {
 public:
  using Builder = std::function<GameObject*()>;
  Template(std::string name, std::string path, Builder builder)
      : Object(std::move(name)), path_(std::move(path)), builder_(std::move(builder)) {}

  const std::string& path() const { return path_; }

 private:
  friend class Instantiation;
  friend class Resources;
  std::string path_;
  Builder builder_;
};

// Builds a fresh tree from a template. The root is named after the builder's root with "(Clone)"
// appended. Its components wake (for an active result) after the builder returns and the root
// has its place, so a builder can wire fields that Awake reads. A null template logs an error
// and gives null.
GameObject* Instantiate(const Template* original);
// Under `parent`, keeping the builder's local placement (or its world one with
// instantiateInWorldSpace).
GameObject* Instantiate(const Template* original, Transform* parent, bool instantiateInWorldSpace = false);
// At a world position and rotation, optionally under a parent.
GameObject* Instantiate(const Template* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
