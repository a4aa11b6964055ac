#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The platform's game-services sign-in dialog on this machine: one button per local account and
// Cancel. Open exactly while its object is active; each request is answered once.
class UISignInDialog : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> accountLabels;  // one per account button

  // Shows the accounts; `choose` gets the index tapped, or -1 for Cancel. A request still open
  // is cancelled first.
  void Show(const std::vector<std::string>& accounts, std::function<void(int)> choose);
  void OnClickAccount(int index);
  void OnClickCancel() { Answer(-1); }

 private:
  void Answer(int choice);
  std::function<void(int)> choose_;
};
