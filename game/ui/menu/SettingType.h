/*
 * Numbers the settings and pairs each value with its name.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

enum class SettingType { None = -1, Music = 0, Sfx = 1, HD = 2, Notifications = 3 };

/* The argument only selects the overload; keep the size equal to the number of enumerators. */
constexpr std::array<std::pair<SettingType, std::string_view>, 5> EnumNames(SettingType) {
  return {{{SettingType::None, "None"},
           {SettingType::Music, "Music"},
           {SettingType::Sfx, "Sfx"},
           {SettingType::HD, "HD"},
           {SettingType::Notifications, "Notifications"}}};
}
