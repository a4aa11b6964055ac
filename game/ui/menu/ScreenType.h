/*
 * Numbers the menu's screens and pairs each value with its name for lookup by text.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The menu's screens.
enum class ScreenType { None = -1, Store = 0, Equip = 1, Maps = 2, Skills = 3, Settings = 4, Fuse = 5, StageRewards = 6 };

// The argument only picks the overload by type. A new screen needs a row and a larger size here.
constexpr std::array<std::pair<ScreenType, std::string_view>, 8> EnumNames(ScreenType) {
  return {{{ScreenType::None, "None"},
           {ScreenType::Store, "Store"},
           {ScreenType::Equip, "Equip"},
           {ScreenType::Maps, "Maps"},
           {ScreenType::Skills, "Skills"},
           {ScreenType::Settings, "Settings"},
           {ScreenType::Fuse, "Fuse"},
           {ScreenType::StageRewards, "StageRewards"}}};
}
