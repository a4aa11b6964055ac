#include "game/ui/popups/UIPopupBackToMenu.h"

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/popups/UIPopupManagerGame.h"

namespace {

void ClickSound() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonGeneric);
}

}  // namespace

void UIPopupBackToMenu::OnClickOK() {
  ClickSound();
  gameObject().SetActive(false);
  // The pause popup left open under the menu would take the menu's next back key.
  UIPopupManagerGame* popups = UIPopupManagerGame::Instance();
  if (UIPopup* pause = popups ? popups->GetPopup<UIPopup>(PopupType::Paused) : nullptr) pause->gameObject().SetActive(false);
  if (RunHooks::backToMenu) RunHooks::backToMenu();
}

void UIPopupBackToMenu::OnClickCancel() {
  ClickSound();
  gameObject().SetActive(false);
}
