#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/online/AnalyticEvents.h"

// The game's analytics: each tracking operation sends one named event to the analytics service
// (parameters in chunks of at most ten per event, named "name.0", "name.1", ...) and, once logged
// in, as a player event to the backend. Fire and forget; main thread only (the maps are shared).
class MyAnalytics {
 public:
  using Parameters = nlohmann::ordered_json;  // strings, 32/64-bit integers, bools; insertion order

  static constexpr int _CAPACITY_ANALYTICS_ENGINE = 10;
  static constexpr int _CAPACITY_ANALYTICS_ENGINE_TMP = 20;

  static void SetUserId(const std::string& id);

  static void TrackAppStart();
  static void TrackPurchase(const std::string& productId, double amount, const std::string& currency,
                            const std::string& receipt = {}, const std::string& androidSignature = {});
  static void TrackBattle();
  static void TrackLevelUp(std::int64_t level);
  static void TrackCrateOpen(const std::string& mode, const std::string& crateType);
  static void TrackRewardedVideo(const std::string& type);
  static void TrackItemFused(const std::string& itemClass, int itemRarity);
  static void TrackItemLevel(const std::string& itemClass, std::int64_t level);
  static void TrackNotificationEnabled(bool en);
  // Throws std::invalid_argument (and sends nothing) when `extra` holds "name".
  static void TrackFtue(const std::string& name, const std::optional<Parameters>& extra = std::nullopt);

  // The service sink: without a map, one event without parameters; else the chunks.
  static void TrackCustomEventEngine(AnalyticEvents eventType, const std::optional<Parameters>& dic);
  // The backend sink: a player event of the logged-in player; nothing before login.
  static void TrackEventBackend(AnalyticEvents eventType, const Parameters& data);
  static const std::string& GetEventName(AnalyticEvents eventType);

 private:
  static void Send(AnalyticEvents eventType);

  static inline Parameters udic = Parameters::object();
  static inline Parameters tempUDic = Parameters::object();
  static inline std::map<AnalyticEvents, std::string> eventNames;
};
