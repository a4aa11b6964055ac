/*
 * Runs a two-step dialog whose buttons change meaning with selectedOption. Yes on the first
 * question leads to a second one when the current account is unlinked, and otherwise loads the
 * other account; No goes back from the second question, or logs out from the first.
 */
#include "game/ui/popups/UIAccountExistPopup.h"

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "game/data/PlayerProfile.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/GameServicesMgr.h"
#include "game/online/MyProfile.h"

void UIAccountExistPopup::ShowMain() {
  selectedOption = CurrentScreen::main;
  if (!message) return;
  // Escaping keeps a nickname from being read as colour tags. Levels are stored from zero, so 4 is
  // shown as 5.
  message->set_text(fmt::format(
      "Do you want to load the following data on this device?\nNickname: <color=#FFFF00>{0}</color>\nLevel: "
      "<color=#00FF00>{1}</color>\nWARNING: You will delete the data on this device by loading.",
      engine::RichText::Escape(newAccountInfo.name), newAccountInfo.level + 1));
}

void UIAccountExistPopup::OnClickYesAnotherAccount() {
  MyProfile* profile = MyProfile::Instance();
  // A missing profile counts as unlinked, so the removal question is still asked.
  if (selectedOption == CurrentScreen::main && !(profile && profile->SocialLinked())) {
    if (message) {
      message->set_text(fmt::format(
          "Are you sure to REMOVE the following account?\nNickname: <color=#FFFF00>{0}</color>, "
          "<color=#00FF00>LVL.{1}</color>",
          engine::RichText::Escape(PlayerProfile::name), PlayerProfile::level() + 1));
    }
    selectedOption = CurrentScreen::removeCurrent;
    return;
  }
  if (profile) profile->ForceSocialLogin();
  if (auto* monitor = ConnectionStatus::Instance()) monitor->HideAll(true);
}

void UIAccountExistPopup::OnClickNoAnotherAccount() {
  if (selectedOption == CurrentScreen::removeCurrent) {
    ShowMain();
    return;
  }
  if (auto* monitor = ConnectionStatus::Instance()) {
    monitor->freeze = false;
    monitor->HideAll(true);
  }
  if (auto* services = GameServicesMgr::Instance()) services->Logout();
}
