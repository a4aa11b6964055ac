#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/foundation/AlertType.h"

// A badge on a menu button: lit while any condition of its flags holds. While enabled it follows
// the alert hub; with no flags it stays hidden.
class UIAlertItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> alert;  // shown while the badge is lit
  AlertType type{};                       // no flag: no alert

  void OnEnable() override;
  void OnDisable() override;

  // Shows or hides the badge; the hub calls it on subscription and on each publication it watches.
  void UpdateAlert(bool lit);
};
