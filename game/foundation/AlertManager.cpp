/*
 * Caches one bool per alert flag and pushes the results to the subscribed badges. Subscribe and
 * Publish both recompute flags through UpdateAlertState and ComputeState first, then read the
 * cache with GetAlert. The order matters, as GetAlert itself computes nothing.
 */
#include "game/foundation/AlertManager.h"

#include <algorithm>

#include "game/data/PlayerProfile.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/EnumExtensions.h"
#include "game/ui/menu/UIAlertItem.h"

AlertManager::AlertManager() {
  items_.reserve(4);
  alertState_.reserve(6);
}

AlertManager* AlertManager::Live() { return _instance.get(); }

void AlertManager::Subscribe(UIAlertItem& item) {
  UpdateAlertState(item.type);
  item.UpdateAlert(GetAlert(item.type));
  // A badge that subscribes again is refreshed above but not stored twice, so Unsubscribe needs to
  // erase just one entry.
  if (!IsSubscribed(item)) items_.emplace_back(&item);
}

void AlertManager::Unsubscribe(UIAlertItem& item) {
  const auto found = std::find(items_.begin(), items_.end(), &item);
  if (found != items_.end()) items_.erase(found);
}

bool AlertManager::IsSubscribed(const UIAlertItem& item) const {
  return std::find(items_.begin(), items_.end(), &item) != items_.end();
}

void AlertManager::Publish(AlertType type) {
  UpdateAlertState(type);
  // Drops the references that have become null before the list is copied.
  std::erase(items_, nullptr);
  // A refresh may hide a badge (it unsubscribes) or show another (it subscribes): walk a copy and
  // skip the badges that left meanwhile.
  const std::vector<engine::Ref<UIAlertItem>> walk = items_;
  for (const engine::Ref<UIAlertItem>& entry : walk) {
    UIAlertItem* item = entry.get();
    // The badge must hold all published flags. One watching canFuse | canUpgrade (36) is refreshed
    // by a publication of canFuse (36 & 4 == 4); one watching only canFuse is passed over when 36
    // is published (4 & 36 != 36).
    if (!item || !IsSubscribed(*item) || !HasFlags(item->type, type)) continue;
    // Reads all the badge's flags, so those outside this publication contribute their last cached
    // state.
    item->UpdateAlert(GetAlert(item->type));
  }
}

void AlertManager::UpdateAlertState(AlertType flags) {
  for (AlertType flag : EnumExtensions::GetFlags<AlertType>(flags)) alertState_[flag] = ComputeState(flag);
}

bool AlertManager::GetAlert(AlertType flags) const {
  for (AlertType flag : EnumExtensions::GetFlags<AlertType>(flags)) {
    const auto found = alertState_.find(flag);
    // A flag that was never computed has no entry and counts as false.
    if (found != alertState_.end() && found->second) return true;
  }
  return false;
}

bool AlertManager::ComputeState(AlertType flag) {
  switch (flag) {
    case AlertType::hasTimeReward:
      return PlayerProfile::timeReward.CanCollect(
          {PlayerProfile::loaded, PlayerProfile::GetSkillLevel(SkillType::Benefits), ProfileSession::backendTimestamp(),
           TitleData::timeRewardData.minTime});
    case AlertType::hasChapterReward:
      return !PlayerProfile::chapterRewards.empty();
    case AlertType::canFuse:
      return PlayerProfileStats::CanFuseItems();
    case AlertType::canBuySkill:
      return PlayerProfileStats::CanBuySkill();
    case AlertType::hasNewItem:
      return PlayerProfileStats::HasNewItem();
    case AlertType::canUpgrade:
      return PlayerProfileStats::CanUpgrade();
    case AlertType::hasCrate:
      return PlayerProfileStats::CanOpenCrate();
  }
  // Reached only by a value that is none of the named flags; it raises no alert.
  return false;
}
