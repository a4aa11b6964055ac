#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "game/foundation/AlertType.h"
#include "game/foundation/AutoSingleton.h"

class UIAlertItem;

// The hub between the menu's badges and the profile. Badges subscribe with the flags they stand
// for; code that may have changed a condition publishes its flag; the hub recomputes the flag from
// the profile and refreshes every subscribed badge that watches it. A bare object made on first
// use in a scene, gone with the scene; its states are recomputed on every subscription and
// publication.
class AlertManager : public AutoSingleton<AlertManager> {
 public:
  AlertManager();

  // The hub of the loaded scenes if there is one; never makes one.
  static AlertManager* Live();

  // Computes the item's flags, shows its badge accordingly, and keeps it (once) for publications.
  void Subscribe(UIAlertItem& item);
  void Unsubscribe(UIAlertItem& item);
  // Recomputes the flags of `type` and refreshes the badges whose flags include all of them, in
  // subscription order. Badges that subscribe or unsubscribe meanwhile are safe.
  void Publish(AlertType type);
  // Recomputes each flag of `flags` from the profile.
  void UpdateAlertState(AlertType flags);
  // Whether any flag of `flags` was last computed true.
  bool GetAlert(AlertType flags) const;

  bool IsSubscribed(const UIAlertItem& item) const;

 private:
  static bool ComputeState(AlertType flag);

  std::vector<engine::Ref<UIAlertItem>> items_;
  std::unordered_map<AlertType, bool> alertState_;
};
