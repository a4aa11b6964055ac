#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeName.h"

// Base of a component that exists once and is made on first use. T may declare
//   static inline std::string pathToResources = "...";  // template to instantiate; empty: bare object
//   static constexpr bool dontDestroy = true;            // keep it across scene loads
// Absent, they mean a bare object named after T that lives as long as its scene.
template <class T>
class AutoSingleton : public engine::Behaviour {
 public:
  // The live instance: the one found in the loaded scenes, else a new one. Null (and an error)
  // when the template is missing or lacks a T.
  static T* Instance() {
    if (T* live = _instance.get()) return live;
    _instance = engine::FindObjectOfType<T>();
    if (!_instance) _instance = Create();
    if (_instance && DontDestroy()) engine::DontDestroyOnLoad(_instance->gameObject());
    return _instance.get();
  }

 protected:
  AutoSingleton() = default;

  static inline engine::Ref<T> _instance;

 private:
  static std::string_view PathToResources() {
    if constexpr (requires { T::pathToResources; }) {
      using Field = std::decay_t<decltype(T::pathToResources)>;
      if constexpr (std::is_pointer_v<Field>) {
        const char* path = T::pathToResources;
        return std::string_view(path ? path : "");
      } else {
        return std::string_view(T::pathToResources);
      }
    } else {
      return {};
    }
  }

  static bool DontDestroy() {
    if constexpr (requires { T::dontDestroy; }) {
      return static_cast<bool>(T::dontDestroy);
    } else {
      return false;
    }
  }

  static T* Create() {
    const std::string_view path = PathToResources();
    if (path.empty()) return engine::GameObject::Create(engine::TypeName<T>())->template AddComponent<T>();
    engine::GameObject* root = engine::Instantiate(engine::Resources::LoadTemplate(path));
    if (!root) return nullptr;
    if (T* made = root->GetComponent<T>()) return made;
    engine::Debug::LogError("AutoSingleton: template \"" + std::string(path) + "\" has no " +
                            engine::TypeName<T>());
    engine::DestroyImmediate(root);
    return nullptr;
  }
};
