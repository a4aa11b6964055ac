/*
 * Shows one sign-in request at a time and hands its answer to the stored callback, whose presence
 * marks a request as still open.
 */
#include "game/ui/popups/UISignInDialog.h"

#include "engine/core/GameObject.h"

void UISignInDialog::Show(const std::vector<std::string>& accounts, std::function<void(int)> choose) {
  if (choose_) Answer(-1);
  for (std::size_t i = 0; i < accountLabels.size(); ++i) {
    if (!accountLabels[i]) continue;
    const bool shown = i < accounts.size();
    accountLabels[i]->transform().parent()->gameObject().SetActive(shown);
    if (shown) accountLabels[i]->set_text("Account " + std::to_string(i + 1) + "\n" + accounts[i]);
  }
  choose_ = std::move(choose);
  gameObject().SetActive(true);
}

void UISignInDialog::OnClickAccount(int index) {
  if (index < 0 || index >= static_cast<int>(accountLabels.size())) return;
  Answer(index);
}

void UISignInDialog::Answer(int choice) {
  gameObject().SetActive(false);
  // Takes the callback out of the member before calling it, so a callback that opens the dialog
  // again does not find its own request pending.
  auto choose = std::move(choose_);
  choose_ = nullptr;
  if (choose) choose(choice);
}
