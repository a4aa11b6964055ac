#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace RunAndGunCharacter {

// The events one kit component listens to, dropped together when it goes. An event of a
// component that is gone already is skipped.
class EventSubscriptions {
 public:
  explicit EventSubscriptions(const engine::Component& owner) : owner_(owner) {}

  // Listens to `source->*event`. A missing source is logged and nothing is listened to.
  template <class S, class... Args, class F>
  void Add(S* source, engine::CallbackList<Args...> S::*event, F&& listener) {
    if (!source) {
      engine::Debug::LogWarning(engine::TypeNameOf(typeid(owner_)) + " on '" + owner_.name() + "': no " +
                                engine::TypeName<S>() + " to listen to");
      return;
    }
    engine::CallbackList<Args...>& list = source->*event;
    const int id = list.Add(std::forward<F>(listener));
    removers_.push_back([from = engine::Ref<engine::Component>(source), &list, id] {
      if (from) list.Remove(id);
    });
  }

  void RemoveAll() {
    for (const auto& remove : removers_) remove();
    removers_.clear();
  }

 private:
  const engine::Component& owner_;
  std::vector<std::function<void()>> removers_;
};

}  // namespace RunAndGunCharacter
