/*
 * Keeps the tabs in step with the shown screen: a screen type is looked up among the buttons, and
 * the result decides both the selection and the bar's visibility.
 */
#include "game/ui/menu/UIBottomBar.h"

#include "engine/core/GameObject.h"

void UIBottomBar::Awake() { instance_ = this; }

UIBottomBarButton* UIBottomBar::GetButton(ScreenType sType) const {
  for (const auto& button : buttonsList)
    if (button && button->screenType == sType) return button.get();
  return nullptr;
}

void UIBottomBar::OnSetSelectedButton(ScreenType sType) {
  UIBottomBarButton* selected = GetButton(sType);
  if (!selected) {
    gameObject().SetActive(false);
    return;
  }
  // Compares the button, not its type, so of two tabs with the same type only the first is
  // selected.
  for (const auto& button : buttonsList)
    if (button) button->SetSelected(button.get() == selected);
  gameObject().SetActive(true);
}
