/*
 * Represents a set of badge conditions as one integer, a bit per condition. operator| joins flags
 * into a set, while operator& and HasFlags test one. EnumValues and EnumNames list the single
 * flags; their unnamed argument only selects the overload by type.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The conditions behind the menu's badges, as flags: a badge may stand for several at once.
enum class AlertType {
  // Values must stay distinct powers of two, or combined flags could not be told apart.
  hasTimeReward = 1,
  hasChapterReward = 2,
  canFuse = 4,
  canBuySkill = 8,
  hasNewItem = 16,
  canUpgrade = 32,
  hasCrate = 64,
};

constexpr AlertType operator|(AlertType a, AlertType b) {
  return static_cast<AlertType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr AlertType operator&(AlertType a, AlertType b) {
  return static_cast<AlertType>(static_cast<int>(a) & static_cast<int>(b));
}
// Whether `value` holds every flag of `flags`.
constexpr bool HasFlags(AlertType value, AlertType flags) { return (value & flags) == flags; }

// A new flag must be added here and in EnumNames, with both array sizes raised.
constexpr std::array<AlertType, 7> EnumValues(AlertType) {
  return {AlertType::hasTimeReward, AlertType::hasChapterReward, AlertType::canFuse, AlertType::canBuySkill,
          AlertType::hasNewItem,    AlertType::canUpgrade,       AlertType::hasCrate};
}

constexpr std::array<std::pair<AlertType, std::string_view>, 7> EnumNames(AlertType) {
  return {{{AlertType::hasTimeReward, "hasTimeReward"},
           {AlertType::hasChapterReward, "hasChapterReward"},
           {AlertType::canFuse, "canFuse"},
           {AlertType::canBuySkill, "canBuySkill"},
           {AlertType::hasNewItem, "hasNewItem"},
           {AlertType::canUpgrade, "canUpgrade"},
           {AlertType::hasCrate, "hasCrate"}}};
}
