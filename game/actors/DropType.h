/*
 * Defines the loot kinds and drop states; a new kind also needs an EnumNames entry and a larger
 * array size.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

enum class DropType { None = -1, xp = 0, blueprint = 1, item = 2, heart = 3 };
enum class DropState { None = 0, Falling = 1, Attraction = 2 };

/* The argument's value is ignored; its type selects the overload. */
constexpr std::array<std::pair<DropType, std::string_view>, 5> EnumNames(DropType) {
  return {{{DropType::None, "None"},
           {DropType::xp, "xp"},
           {DropType::blueprint, "blueprint"},
           {DropType::item, "item"},
           {DropType::heart, "heart"}}};
}
