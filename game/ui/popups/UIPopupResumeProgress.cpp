/*
 * Either answer ends by closing through the base popup; confirming calls GameProgress::Reset and
 * hides the menu before it starts the run, and a hook that is not set is skipped.
 */
#include "game/ui/popups/UIPopupResumeProgress.h"

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"
#include "game/data/GameProgress.h"
#include "game/ui/menu/UIMainMenu.h"

void UIPopupResumeProgress::OnClickConfirm() {
  GameProgress::Reset();
  if (RunHooks::hideStageBanners) RunHooks::hideStageBanners();
  if (UIMainMenu* menu = UIMainMenu::Instance()) menu->gameObject().SetActive(false);
  if (RunHooks::startGame) RunHooks::startGame(true);
  UIPopup::OnClickClose();
}

void UIPopupResumeProgress::OnClickCancel() {
  GameProgress::DeleteSavedGame();
  UIPopup::OnClickClose();
}
