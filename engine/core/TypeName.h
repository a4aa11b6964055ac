#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The plain class name of a type: no namespace, e.g. "AssetManager" for game::AssetManager.
std::string TypeNameOf(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = TypeNameOf(typeid(T));
  return name;
}

}  // namespace engine
