#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/online/json/ScriptReplies.h"

// The dialog of the account-exists screen: offers to load the other account that the signed-in
// game-services identity belongs to, asking once more before an unlinked current account is lost.
class UIAccountExistPopup : public engine::Behaviour {
 public:
  enum class CurrentScreen { main = 0, removeCurrent = 1 };

  static inline Ferrovane::Json::PlayerInfoSmall newAccountInfo;

  engine::Ref<engine::Text> message;
  CurrentScreen selectedOption = CurrentScreen::main;

  void OnEnable() override { ShowMain(); }

  void OnClickYesAnotherAccount();
  void OnClickNoAnotherAccount();

 private:
  void ShowMain();
};
