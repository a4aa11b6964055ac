#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Routine.h"
#include "game/data/EquipType.h"
#include "game/foundation/utils/TimeSpan.h"

namespace engine {
class ScrollRect;
class Transform;
}

namespace Ferrovane::Utils {

// Shared static helpers: number and time texts, digests as hex, rarity names, small list helpers.
// Texts use fixed separators ("," for thousands, "." for decimals) whatever the locale.
// Main thread only.
class Utils {
 public:
  using Dictionary = std::map<std::string, std::string>;

  // "#,0.##": thousands separators and at most two decimals, halves rounded away from zero
  // after taking the number to 15 significant digits.
  static std::string GetFormattedNumber(double number);
  // "N0": thousands separators, no decimals.
  static std::string GetFormattedNumber(int number);
  static std::string GetFormattedNumber(unsigned number);

  // Durations given in milliseconds.
  static std::string FormatTime(std::int64_t remaining, bool useSeconds);
  static std::string FormatTimeSimple(std::int64_t remaining);
  static std::string FormatWarTime(std::int64_t remaining);
  static std::string FormatTimeHours(int hours);
  static std::string FormattedTimeSpan(TimeSpan ts, bool fulltext);
  static std::string GetFormattedTimeSpan(TimeSpan ts);

  static std::string RarityString(int rarity);
  static EquipType ItemClassToEquipType(std::string_view itemClass);

  // Digests of the text's bytes as lower-case hex.
  static std::string SHA512(std::string_view input);
  static std::string SHAString(std::string_view stringToHash);
  static std::string Md5String(std::string_view stringToHash);

  // "key:value" pairs joined by ","; an empty map gives "".
  static std::string SerializeDictionary(const Dictionary& d);
  // The reverse; a repeated key gives an empty map.
  static Dictionary DeserializeDictionary(std::string_view s);

  static bool ValidateCustomId(std::string_view id);
  static std::string GetDeviceID();
  static std::string GetSocialType() { return "Google Play"; }
  static float ClampAngle(float angle, float min, float max);
  static int ChildCountActive(const engine::Transform& t);
  static int GetLeaguePromotion(int currentDivision, int playerCount, int playerPos, int totalPoints);

  // A routine that slides the scroll view's content to the horizontal position `target` in a
  // third of a second of real time, with the view's own dragging off until it ends (also when it
  // is stopped part way). Start it on a behaviour: owner->StartRoutine(AnimateScroller(view, x)).
  static engine::Routine AnimateScroller(engine::ScrollRect* scrollRect, float target);

  // Leaving the application is the platform's business; kept for the callers.
  static void Quit() {}

  template <class T>
  static std::string JoinStringList(const std::vector<T>& list, char separator) {
    return fmt::format("{}", fmt::join(list, std::string_view(&separator, 1)));
  }

  template <class T>
  static T SafeNew() {
    return T();
  }

  template <class T>
  static std::vector<T> SafeNewArray(int size) {
    return std::vector<T>(size > 0 ? static_cast<std::size_t>(size) : 0);
  }

  template <class T>
  static void SafeAddToList(std::vector<T>& container, T item) {
    container.push_back(std::move(item));
  }

  // A key already present takes the new value. `capacity` is not used.
  template <class Map, class K, class V>
  static void SafeAddToDictionary(Map& container, K&& key, V&& value, int /*capacity*/) {
    container.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
  }
};

}  // namespace Ferrovane::Utils
