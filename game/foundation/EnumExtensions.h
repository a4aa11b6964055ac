#pragma once

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// An enum takes part by declaring, next to itself, a function found by argument lookup that lists
// its members:
//   constexpr std::array<AlertType, 3> EnumValues(AlertType) { return {...}; }
template <class E>
concept ListedEnum = std::is_enum_v<E> && requires(E e) { EnumValues(e); };

class EnumExtensions {
 public:
  // Every member that `value` holds as a flag ((value & member) == member), lazily and in
  // ascending order of value, cast to T. A member 0 is always included.
  template <class T, ListedEnum E>
  static auto GetFlags(E value) {
    const std::int64_t bits = static_cast<std::int64_t>(value);
    return ValuesOf<E>() |
           std::views::filter([bits](std::int64_t member) { return (bits & member) == member; }) |
           std::views::transform([](std::int64_t member) { return static_cast<T>(member); });
  }

 private:
  using Cache = std::unordered_map<std::type_index, std::vector<std::int64_t>>;

  static Cache& cachedValues() {
    static Cache cache = [] {
      Cache fresh;
      fresh.reserve(5);
      return fresh;
    }();
    return cache;
  }

  // The members of E, ascending, filled into the cache on first use.
  template <class E>
  static const std::vector<std::int64_t>& ValuesOf() {
    auto [it, added] = cachedValues().try_emplace(std::type_index(typeid(E)));
    if (added) {
      for (E member : EnumValues(E{})) it->second.push_back(static_cast<std::int64_t>(member));
      std::sort(it->second.begin(), it->second.end());
    }
    return it->second;
  }
};
