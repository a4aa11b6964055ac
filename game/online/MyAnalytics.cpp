/*
 * Builds a parameter map for each tracked event and hands it to two sinks: the analytics service,
 * in chunks, and the backend, whole. Most operations fill the shared tempUDic and call Send, while
 * TrackBattle uses a map of its own and app start and purchases go to the analytics service alone.
 * The maps are static and unlocked, so calls must not overlap.
 */
#include "game/online/MyAnalytics.h"

#include <stdexcept>

#include "game/data/GameProgress.h"
#include "game/foundation/EnumText.h"
#include "game/online/BackendUtils.h"
#include "services/AnalyticsService.h"

void MyAnalytics::SetUserId(const std::string& id) { services::AnalyticsService::SetUserId(id); }

const std::string& MyAnalytics::GetEventName(AnalyticEvents eventType) {
  auto found = eventNames.find(eventType);
  // The name is made once per event type and kept. Map nodes do not move, so the returned
  // reference stays valid when more names are added.
  if (found == eventNames.end()) found = eventNames.emplace(eventType, EnumText::Name(eventType)).first;
  return found->second;
}

void MyAnalytics::TrackCustomEventEngine(AnalyticEvents eventType, const std::optional<Parameters>& dic) {
  const std::string& name = GetEventName(eventType);
  if (!dic) {
    services::AnalyticsService::CustomEvent(name);
    return;
  }
  // Chunks are built in udic rather than tempUDic, because Send still needs the full tempUDic for
  // the backend sink.
  udic = Parameters::object();
  int chunk = 0;
  const auto sendChunk = [&] {
    services::AnalyticsService::CustomEvent(name + "." + std::to_string(chunk), udic);
    ++chunk;
    udic = Parameters::object();
  };
  for (const auto& [key, value] : dic->items()) {
    udic[key] = value;
    // A full chunk goes out at once: 23 parameters give ".0" and ".1" with ten each and ".2" with
    // three.
    if (udic.size() == static_cast<std::size_t>(_CAPACITY_ANALYTICS_ENGINE)) sendChunk();
  }
  // Sends the remainder. Exactly ten parameters leave none, so no empty ".1" follows, and a map
  // that is present but empty sends no event.
  if (!udic.empty()) sendChunk();
}

void MyAnalytics::TrackEventBackend(AnalyticEvents eventType, const Parameters& data) {
  if (!BackendUtils::IsClientLoggedIn()) return;
  BackendUtils::client()->WritePlayerEvent({GetEventName(eventType), data}).Forget();
}

void MyAnalytics::Send(AnalyticEvents eventType) {
  TrackCustomEventEngine(eventType, tempUDic);
  TrackEventBackend(eventType, tempUDic);
}

void MyAnalytics::TrackAppStart() { services::AnalyticsService::CustomEvent("AppStart"); }

void MyAnalytics::TrackPurchase(const std::string& productId, double amount, const std::string& currency,
                                const std::string&, const std::string&) {
  services::AnalyticsService::Transaction(productId, amount, currency);
}

void MyAnalytics::TrackBattle() {
  Parameters battle = GameProgress::ToDictionary();
  // The collected items are reported as a count, which replaces whatever the dictionary held under
  // this key.
  battle["collectedItems"] = static_cast<int>(GameProgress::collectedItems.size());
  TrackCustomEventEngine(AnalyticEvents::battle, battle);
  TrackEventBackend(AnalyticEvents::battle, battle);
}

void MyAnalytics::TrackLevelUp(std::int64_t level) {
  // The outer braces hold a list of pairs that start with a string, which the JSON library turns
  // into an object rather than an array.
  tempUDic = {{"level", level}};
  Send(AnalyticEvents::player_level_up);
}

void MyAnalytics::TrackCrateOpen(const std::string& mode, const std::string& crateType) {
  tempUDic = {{"mode", mode}, {"crateType", crateType}};
  Send(AnalyticEvents::crate_open);
}

void MyAnalytics::TrackRewardedVideo(const std::string& type) {
  tempUDic = {{"type", type}};
  Send(AnalyticEvents::rewarded_video);
}

void MyAnalytics::TrackItemFused(const std::string& itemClass, int itemRarity) {
  tempUDic = {{"itemClass", itemClass}, {"itemRarity", itemRarity}};
  Send(AnalyticEvents::item_fusion);
}

void MyAnalytics::TrackItemLevel(const std::string& itemClass, std::int64_t level) {
  tempUDic = {{"itemClass", itemClass}, {"level", level}};
  Send(AnalyticEvents::item_level_up);
}

void MyAnalytics::TrackNotificationEnabled(bool en) {
  tempUDic = {{"notif_enabled", en}};
  Send(AnalyticEvents::notifications_enabled);
}

void MyAnalytics::TrackFtue(const std::string& name, const std::optional<Parameters>& extra) {
  Parameters event = {{"name", name}};
  if (extra) {
    for (const auto& [key, value] : extra->items()) {
      // The event is built in a local map, so a clash throws before tempUDic changes or anything
      // is sent.
      if (event.contains(key)) throw std::invalid_argument("TrackFtue: the extra parameters hold \"" + key + "\"");
      event[key] = value;
    }
  }
  tempUDic = std::move(event);
  Send(AnalyticEvents::ftue);
}
