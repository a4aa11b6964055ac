/*
 * Keeps the menu's manager reachable as an instance and passes tooltip calls to popupMini, doing
 * nothing when there is none. It also decides who pauses on a back press that closed no popup.
 */
#include "game/ui/popups/UIPopupManagerMain.h"

#include "engine/core/GameObject.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupMini.h"

void UIPopupManagerMain::Awake() {
  instance_ = this;
  UIPopupManager::Awake();
}

void UIPopupManagerMain::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UIPopupManagerMain::ShowPopupMini(const std::string& tx, std::optional<engine::Vector3> center, float time,
                                       Pivot x, Pivot y, bool fadeout, const std::string& titleStr, bool border,
                                       bool putOnTop, bool fitInScreen) {
  if (popupMini) popupMini->Show(tx, center, time, x, y, fadeout, titleStr, border, putOnTop, fitInScreen);
}

void UIPopupManagerMain::HidePopupMini() {
  if (popupMini && popupMini->gameObject().activeSelf()) popupMini->gameObject().SetActive(false);
}

bool UIPopupManagerMain::LeavesPauseToOthers() const {
  const UIPopupManagerGame* run = UIPopupManagerGame::Instance();
  // A disabled run manager gets no Update, so this one then has to do the pausing itself.
  return run && run->isActiveAndEnabled();
}
