#include "game/ui/menu/UIAlertItem.h"

#include "game/foundation/AlertManager.h"

void UIAlertItem::OnEnable() {
  if (type == AlertType{}) {
    UpdateAlert(false);
    return;
  }
  if (AlertManager* hub = AlertManager::Instance()) hub->Subscribe(*this);
}

void UIAlertItem::OnDisable() {
  if (type == AlertType{}) return;
  // Leaving a scene that is being torn down must not make a new hub.
  if (AlertManager* hub = AlertManager::Live()) hub->Unsubscribe(*this);
}

void UIAlertItem::UpdateAlert(bool lit) {
  engine::GameObject* badge = alert.get();
  if (badge && badge->activeSelf() != lit) badge->SetActive(lit);
}
