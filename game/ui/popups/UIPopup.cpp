/*
 * Hides the popup, then hands control to its one-time callback.
 */
#include "game/ui/popups/UIPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/foundation/SoundFxManager.h"

void UIPopup::OnClickClose() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIPopupClose);
  gameObject().SetActive(false);
  if (!OnCloseCallback) return;
  // Cleared before the call, so the callback may set a new one.
  auto callback = std::move(OnCloseCallback);
  OnCloseCallback = nullptr;
  callback();
}
