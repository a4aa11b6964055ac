#include "game/ui/popups/UIPopupManagerGame.h"

#include "game/ui/popups/UIPopupManagerMain.h"

void UIPopupManagerGame::Awake() {
  instance_ = this;
  UIPopupManager::Awake();
}

void UIPopupManagerGame::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

bool UIPopupManagerGame::BackKeyTakenElsewhere() const {
  const UIPopupManagerMain* menu = UIPopupManagerMain::Instance();
  return menu && menu->BackHandledThisFrame();
}
