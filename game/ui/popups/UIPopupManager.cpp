/*
 * Looks popups up by type in one list, shows, closes or hides them, and turns an Escape press into
 * at most one action. A press first goes to the topmost open popup's own OnClickClose; with no
 * candidate it falls back to pausing the run. The frame number of an acted-on press is stored so
 * that another manager updating in the same frame can leave it alone.
 */
#include "game/ui/popups/UIPopupManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundFxManager.h"
#include "game/foundation/Utils.h"
#include "game/ui/hud/UIHUD.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerGame.h"

void UIPopupManager::Awake() { HideAllPopups(); }

UIPopup* UIPopupManager::Find(PopupType pType, bool logMiss) const {
  for (const auto& popup : popupsList)
    if (popup && popup->popupType == pType) return popup.get();
  if (logMiss) engine::Debug::Log("could not find popupType " + EnumText::Name(pType));
  return nullptr;
}

UIPopup* UIPopupManager::ShowPopup(PopupType pType) {
  UIPopup* popup = Find(pType, true);
  if (!popup) return nullptr;
  engine::GameObject& object = popup->gameObject();
  // Has to run before SetActive(true), after which a popup opened from hidden could not be told
  // apart; one already open keeps its callback.
  if (!object.activeSelf()) popup->OnCloseCallback = nullptr;  // a callback left by HideAllPopups is stale
  object.SetActive(true);
  object.transform().SetAsLastSibling();
  return popup;
}

bool UIPopupManager::HidePopup(PopupType pType) {
  UIPopup* popup = Find(pType, true);
  if (!popup || !popup->gameObject().activeSelf()) return false;
  // True only means the close was requested: an override of OnClickClose may leave the popup open.
  popup->OnClickClose();
  return true;
}

void UIPopupManager::HideAllPopups() {
  for (const auto& popup : popupsList)
    if (popup) popup->gameObject().SetActive(false);
}

bool UIPopupManager::IsShowing() const {
  for (const auto& popup : popupsList)
    if (popup && popup->gameObject().activeSelf()) return true;
  return false;
}

bool UIPopupManager::IsShowing(PopupType popupType) const {
  const UIPopup* popup = Find(popupType, false);
  return popup && popup->gameObject().activeSelf();
}

bool UIPopupManager::HandledBackThisFrame() const { return handledBackFrame_ == engine::Time::frameCount; }

void UIPopupManager::Update() {
  // Reset each frame, while handledBackFrame_ simply stops matching once frameCount moves on;
  // pausing sets only the latter.
  _usedBackBtnThisFrame = false;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // One press acts once across the managers, and not at all while a backend call is out.
  if (UINetworkWait::IsShown() || BackKeyTakenElsewhere()) return;
  // A popup that ignores its close still uses up the press, so the run is not paused behind it.
  if (CloseTopmost()) {
    _usedBackBtnThisFrame = true;
    handledBackFrame_ = engine::Time::frameCount;
    return;
  }
  if (!LeavesPauseToOthers()) TryPauseGame();
}

// The open popup with the highest sibling index, the ability choice excepted (the earliest
// listed on a tie).
bool UIPopupManager::CloseTopmost() {
  UIPopup* top = nullptr;
  for (const auto& popup : popupsList) {
    if (!popup || !popup->gameObject().activeSelf()) continue;
    // An open ability choice alone counts as nothing to close, so the press goes on to the pause
    // fall-back.
    if (popup->popupType == PopupType::Levelup || popup->popupType == PopupType::StartAbility) continue;
    if (!top || popup->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) top = popup.get();
  }
  if (!top) return false;
  top->OnClickClose();
  return true;
}

void UIPopupManager::TryPauseGame() {
  UIPopupManagerGame* run = UIPopupManagerGame::Instance();
  // The pause popup is looked up and shown on the run's manager, even when the menu's manager
  // makes this call.
  if (!Utils::InGame() || !run || run->IsShowing(PopupType::Paused)) return;
  if (UIHUD* hud = UIHUD::Instance()) {
    hud->OnClickPause();
  } else {  // no heads-up display: what its pause does, without hiding its elements
    if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
    run->ShowPopup(PopupType::Paused);
  }
  handledBackFrame_ = engine::Time::frameCount;
}
