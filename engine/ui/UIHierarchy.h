#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Names and orders objects the way the UI and its tests address them.
class UIHierarchy {
 public:
  // "Root/Child/Grandchild".
  static std::string PathOf(const GameObject& object);
  // The object's place over every loaded scene: scene (load order, the persistent one last),
  // then sibling indices from its root down. Earlier keys come first in hierarchy order.
  static std::vector<int> OrderKey(const GameObject& object);
  // An object by path: the first name is a root of some loaded scene (load order), the rest
  // direct children; inactive objects are found too. Null when absent.
  static GameObject* Find(std::string_view path);
  // An object by path below `root` ("Popup/ButtonClose"); an empty path is the root itself.
  static GameObject* FindUnder(const Transform& root, std::string_view path);
};

}  // namespace engine
