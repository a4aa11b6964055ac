#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// The live components of one render type, in the order they were made. Components add
// themselves when constructed and leave when their memory goes; destroyed ones are skipped.
template <class T>
class RenderRegistry {
 public:
  static void Add(T* item) { Items().push_back(item); }
  static void Remove(T* item) { std::erase(Items(), item); }

  // Every member, destroyed ones included (their memory stays until the end of the frame): for
  // walks that make no member and run no callback, without the handles' cost.
  static const std::vector<T*>& Members() { return Items(); }

  // Handles to the members not yet destroyed; safe to walk while callbacks make or destroy some.
  static std::vector<Ref<T>> Snapshot() {
    std::vector<Ref<T>> live;
    live.reserve(Items().size());
    for (T* item : Items())
      if (!item->destroyed()) live.emplace_back(item);
    return live;
  }

 private:
  static std::vector<T*>& Items() {
    static auto* items = new std::vector<T*>;  // outlives components freed at exit
    return *items;
  }
};

}  // namespace engine
