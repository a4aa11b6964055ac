/*
 * Drives one tab's look and its click. Awake records the icon's resting position and colour, from
 * which SetSelected works, so Awake must come first. The lock is worked out on enabling and kept
 * as the overlay's active state, which the click then reads.
 */
#include "game/ui/menu/UIBottomBarButton.h"

#include "engine/core/GameObject.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/menu/UIScreenManager.h"

void UIBottomBarButton::Awake() {
  img = GetComponent<engine::Image>();
  if (btnIcon) {
    origPos = btnIcon->transform().localPosition();
    origCol = btnIcon->color();
  }
  if (btnText) btnText->set_enabled(false);
}

void UIBottomBarButton::OnEnable() { UpdateLockedStatus(); }

void UIBottomBarButton::SetSelected(bool selected) {
  if (lineL) lineL->set_enabled(selected);
  if (lineR) lineR->set_enabled(selected);
  if (btnText) btnText->set_enabled(selected);
  if (!btnIcon) return;
  engine::Transform& icon = btnIcon->transform();
  // Set from the resting position, not the current one, so selecting twice does not raise the icon
  // twice.
  icon.set_localPosition(selected ? origPos + engine::Vector3(0.f, kRaise, 0.f) : origPos);
  const float scale = selected ? kSelectedScale : 1.f;
  icon.set_localScale({scale, scale, scale});
  btnIcon->set_color(selected ? engine::Color::white() : origCol);
}

void UIBottomBarButton::UpdateLockedStatus() {
  if (!locked) return;
  // An unloaded profile does not lock the tab, since its empty list says nothing yet. The result
  // is a snapshot: call this again when the items change while the tab is enabled.
  const bool lock = screenType == ScreenType::Equip && PlayerProfile::loaded && PlayerProfile::items.empty();
  if (locked->activeSelf() != lock) locked->SetActive(lock);
}

void UIBottomBarButton::OnClickButton() {
  // A tab without an overlay object can never be locked.
  if (locked && locked->activeSelf()) return;
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
  if (UIScreenManager* screens = UIScreenManager::Instance()) screens->ShowScreen(screenType);
}
