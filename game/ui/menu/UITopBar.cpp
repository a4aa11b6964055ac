/*
 * Forwards refresh requests to the top bar's counters, either the first one of a type or the whole
 * list, and registers the bar as the shared instance while it lives.
 */
#include "game/ui/menu/UITopBar.h"

#include "engine/core/Debug.h"
#include "game/foundation/EnumText.h"

void UITopBar::Awake() { instance_ = this; }

void UITopBar::OnDestroy() {
  // Another bar may have registered since; its entry must survive this one's destruction.
  if (instance_.get() == this) instance_ = nullptr;
}

void UITopBar::OnRefreshButton(TopBarButtonType bType, bool animate) {
  for (const auto& button : topButtonsList)
    if (button && button->btnType == bType) {
      button->UpdateButton(animate);
      return;
    }
  engine::Debug::LogError("could not find buttonType " + EnumText::Name(bType));
}

void UITopBar::UpdateData(bool animate) {
  for (const auto& button : topButtonsList)
    if (button) button->UpdateButton(animate);
}
