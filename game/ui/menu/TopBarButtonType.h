/*
 * Numbers the top bar's counters and pairs each value with its name.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The counters of the top bar.
enum class TopBarButtonType { Level = 0, Energy = 1, SC = 2, HC = 3 };

// The argument only selects the overload; a new counter needs a row and a larger size.
constexpr std::array<std::pair<TopBarButtonType, std::string_view>, 4> EnumNames(TopBarButtonType) {
  return {{{TopBarButtonType::Level, "Level"},
           {TopBarButtonType::Energy, "Energy"},
           {TopBarButtonType::SC, "SC"},
           {TopBarButtonType::HC, "HC"}}};
}
