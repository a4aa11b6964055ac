/*
 * Registers the root of the menu canvas for access through Instance() and lends it to single
 * popups during a run. Awake does its set-up only when a profile session exists, and OnDestroy
 * takes the registration and the run hook back.
 */
#include "game/ui/menu/UIMainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "game/actors/RunHooks.h"
#include "game/online/MyProfile.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UIPopupManagerMain.h"

std::function<bool()> UIMainMenu::profileSessionExists = [] { return MyProfile::Instance() != nullptr; };

void UIMainMenu::Awake() {
  if (!profileSessionExists || !profileSessionExists()) return;
  instance_ = this;
  // The run's stage-clear banner stays hidden while the menu is shown.
  RunHooks::mainMenuActive = [] { return Instance() && Instance()->gameObject().activeInHierarchy(); };
  if (loader && !loader->activeSelf()) loader->SetActive(true);
  // Taller than 16:9, compared exactly so that a 16:9 screen keeps the editor's match.
  const long long height = engine::Screen::height(), width = engine::Screen::width();
  // A 1080 by 2400 screen gives 21600 > 17280 and is matched by width alone; 1080 by 1920 gives
  // 17280 on both sides and is left as it is.
  if (height * 9 > width * 16)
    if (auto* scaler = GetComponent<engine::CanvasScaler>()) scaler->set_matchWidthOrHeight(0.f);
}

void UIMainMenu::OnDestroy() {
  // A root that never registered, or that a later one replaced, must not clear the current root's
  // hook.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::mainMenuActive = nullptr;
}

void UIMainMenu::ShowPopupOnly(PopupType popupType) {
  gameObject().SetActive(true);
  if (UITopBar* bar = UITopBar::Instance()) bar->gameObject().SetActive(false);
  UIPopupManagerMain* popups = UIPopupManagerMain::Instance();
  UIPopup* popup = popups ? popups->ShowPopup(popupType) : nullptr;
  if (!popup) return;
  // The callback can outlive the root, so it holds a Ref it can test instead of a bare pointer.
  engine::Ref<UIMainMenu> self(this);
  popup->OnCloseCallback = [self] {
    if (UITopBar* bar = UITopBar::Instance()) bar->gameObject().SetActive(true);
    if (self) self->gameObject().SetActive(false);
  };
}
