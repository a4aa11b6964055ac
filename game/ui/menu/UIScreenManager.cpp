/*
 * Switches the menu between screens by activating one game object from screensList and
 * deactivating the others.
 */
#include "game/ui/menu/UIScreenManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/foundation/EnumText.h"
#include "game/ui/menu/UIBottomBar.h"

void UIScreenManager::Awake() { instance_ = this; }

void UIScreenManager::Start() { ShowScreen(ScreenType::Maps); }

void UIScreenManager::HideAllScreens() {
  for (const auto& screen : screensList)
    if (screen) screen->gameObject().SetActive(false);
}

void UIScreenManager::ShowScreen(ScreenType sType) {
  // Hiding comes before the lookup, so an unlisted type leaves no screen visible and the bottom
  // bar's selection as it was.
  HideAllScreens();
  UIScreen* screen = GetScreen<UIScreen>(sType);
  if (!screen) {
    engine::Debug::Log("could not find screenType " + EnumText::Name(sType));
    return;
  }
  if (UIBottomBar* bar = UIBottomBar::Instance()) bar->OnSetSelectedButton(sType);
  screen->gameObject().SetActive(true);
}
