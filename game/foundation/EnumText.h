#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Names of enum members, for logs and for data files that name members instead of numbers.
// An enum takes part by declaring, next to itself, a function found by argument lookup:
//   constexpr std::array<std::pair<Sfx, std::string_view>, 21> EnumNames(Sfx) { return {{...}}; }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

class EnumText {
 public:
  // The member's name; a value that is no member gives its number, as a log would print it.
  template <NamedEnum E>
  static std::string Name(E value) {
    for (const auto& [member, name] : EnumNames(E{}))
      if (member == value) return std::string(name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
  }

  // The member with that exact name, if any.
  template <NamedEnum E>
  static std::optional<E> Parse(std::string_view text) {
    for (const auto& [member, name] : EnumNames(E{}))
      if (name == text) return member;
    return std::nullopt;
  }

  template <NamedEnum E>
  static bool IsMember(E value) {
    for (const auto& [member, name] : EnumNames(E{}))
      if (member == value) return true;
    return false;
  }
};
