#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

// Sends events to handler components. A behaviour handles events only while active and enabled;
// each handler runs in its behaviour's scope (tasks it starts bind to it) and an exception it
// throws is logged.
class ExecuteEvents {
 public:
  template <class Handler>
  static bool CanHandle(const GameObject& go) {
    for (Handler* h : go.GetComponents<Handler>())
      if (Eligible(h)) return true;
    return false;
  }

  // The object itself or its nearest ancestor that can handle the event.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
  }

  // Calls fn(handler) on every eligible handler of the object; whether there was one.
  template <class Handler, class Fn>
  static bool Execute(GameObject* go, const char* callback, Fn&& fn) {
    if (!go || go->destroyed()) return false;
    bool handled = false;
    for (Handler* h : go->GetComponents<Handler>()) {
      if (!Eligible(h)) continue;
      handled = true;
      if (auto* behaviour = dynamic_cast<Behaviour*>(h)) {
        Lifecycle::Call(*behaviour, callback, [&] { fn(*h); });
      } else {
        try {
          fn(*h);
        } catch (const std::exception& e) {
          Debug::LogError(std::string("Exception in ") + callback + " on '" + go->name() + "': " + e.what());
        }
      }
    }
    return handled;
  }

  // Execute on the nearest object, from `go` up, that handles the event; that object or null.
  template <class Handler, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* go, const char* callback, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, callback, fn);
    return target;
  }

 private:
  template <class Handler>
  static bool Eligible(Handler* h) {
    auto* component = dynamic_cast<Component*>(h);
    if (!component || component->destroyed()) return false;
    auto* behaviour = dynamic_cast<Behaviour*>(h);
    return !behaviour || behaviour->isActiveAndEnabled();
  }
};

}  // namespace engine
