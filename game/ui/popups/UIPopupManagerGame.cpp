/*
 * Registers itself as the run's popup manager, connects the revive and results hooks to ShowPopup,
 * and leaves alone a back press that the menu's manager handled in this frame.
 */
#include "game/ui/popups/UIPopupManagerGame.h"

#include "game/actors/RunHooks.h"
#include "game/ui/popups/UIPopupManagerMain.h"

void UIPopupManagerGame::Awake() {
  instance_ = this;
  UIPopupManager::Awake();
  RunHooks::showRevive = [] {
    if (UIPopupManagerGame* popups = Instance()) popups->ShowPopup(PopupType::Revive);
  };
  RunHooks::showReachedStage = [] {
    if (UIPopupManagerGame* popups = Instance()) popups->ShowPopup(PopupType::ReachedStage);
  };
}

void UIPopupManagerGame::OnDestroy() {
  // A manager already replaced by a newer one leaves the newer one's registration and hooks in
  // place.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::showRevive = nullptr;
  RunHooks::showReachedStage = nullptr;
}

bool UIPopupManagerGame::BackKeyTakenElsewhere() const {
  const UIPopupManagerMain* menu = UIPopupManagerMain::Instance();
  return menu && menu->BackHandledThisFrame();
}
