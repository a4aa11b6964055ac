/*
 * Assembles the game-services widgets from UI kit pieces and connects their clicks to the
 * components that handle them. The sign-in dialog hangs under the service's own object and is
 * handed to the service before that object wakes. The settings button and the account-exists
 * dialog are added to screens that the caller passes in. The click listeners hold plain component
 * pointers, so a component has to live as long as the buttons that call it.
 */
#include "game/scenes/GameServicesWidgets.h"

#include <string>

#include "game/online/GameServicesMgr.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/menu/GameServicesButton.h"
#include "game/ui/popups/UIAccountExistPopup.h"
#include "game/ui/popups/UISignInDialog.h"
#include "services/GameServicesSignIn.h"

namespace game {

namespace {

constexpr int kSignInSortingOrder = 1100;  // above the blocking screens

engine::Button* PlacedButton(const std::string& name, engine::Transform& parent, const std::string& text,
                             engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  engine::Button* button = UIKit::Button(name, parent, text);
  UIKit::Place(button->rectTransform(), anchor, position, size);
  return button;
}

// Returns the dialog hidden, with its labels filled in account order: accountLabels[i] belongs to
// the button that reports i.
UISignInDialog* BuildSignInDialog(engine::Transform& parent) {
  engine::Canvas* canvas = UIKit::Canvas("Canvas_SignIn", kSignInSortingOrder, &parent);
  UIKit::Frame frame = UIKit::PopupFrame("SignIn", canvas->transform(), "Choose an account", {860.f, 900.f});
  auto* dialog = canvas->gameObject().AddComponent<UISignInDialog>();
  // Rows step down by 200 from y -260, so the second sits at -460; at 170 high they leave a gap of
  // 30.
  for (int i = 0; i < services::GameServicesSignIn::kAccountCount; ++i) {
    engine::Button* account = PlacedButton("ButtonAccount" + std::to_string(i + 1), *frame.window, "", {0.5f, 1.f},
                                           {0.f, -260.f - 200.f * i}, {700.f, 170.f});
    dialog->accountLabels.emplace_back(UIKit::Label("Text", account->transform(), "", 36));
    account->onClick().AddListener([dialog, i] { dialog->OnClickAccount(i); });
  }
  frame.close->onClick().AddListener([dialog] { dialog->OnClickCancel(); });
  engine::Button* cancel =
      PlacedButton("ButtonCancel", *frame.window, "Cancel", {0.5f, 0.f}, {0.f, 110.f}, {420.f, 130.f});
  cancel->onClick().AddListener([dialog] { dialog->OnClickCancel(); });
  // The canvas gets its own inactive flag, so activating the holder later does not reveal the
  // dialog.
  canvas->gameObject().SetActive(false);
  return dialog;
}

}  // namespace

void BuildGameServicesButton(engine::Transform& settings) {
  engine::Button* button = UIKit::Button("ButtonGameServices", settings, "GAME SERVICES", Sfx::None);
  // Takes the fifth row of a 170-unit grid that starts at -260: -260 - 680 = -940.
  UIKit::Place(button->rectTransform(), {0.5f, 1.f}, {0.f, -260.f - 170.f * 4}, {860.f, 140.f});
  auto* services = button->gameObject().AddComponent<GameServicesButton>();
  services->buttonBackground = button->GetComponent<engine::Image>();
  button->onClick().AddListener([services] { services->OnClickGameServices(); });
}

void PlaceGameServices() {
  engine::GameObject* holder = engine::GameObject::Create("GameServicesMgr");
  holder->SetActive(false);  // wakes with its dialog in place
  auto* services = holder->AddComponent<GameServicesMgr>();
  services->signInDialog = BuildSignInDialog(holder->transform());
  holder->SetActive(true);
}

void BuildAccountExistDialog(engine::GameObject& screen) {
  auto* dialog = screen.AddComponent<UIAccountExistPopup>();
  // A screen without a "Message" child still gets its buttons; the dialog's message is then not
  // set here.
  if (engine::Transform* message = screen.transform().Find("Message"))
    dialog->message = message->gameObject().GetComponent<engine::Text>();
  // The two buttons are 440 apart and 360 wide, which leaves 80 between them.
  engine::Button* yes = PlacedButton("ButtonYes", screen.transform(), "Yes", {0.5f, 0.f}, {-220.f, 380.f}, {360.f, 140.f});
  yes->onClick().AddListener([dialog] { dialog->OnClickYesAnotherAccount(); });
  engine::Button* no = PlacedButton("ButtonNo", screen.transform(), "No", {0.5f, 0.f}, {220.f, 380.f}, {360.f, 140.f});
  no->onClick().AddListener([dialog] { dialog->OnClickNoAnotherAccount(); });
}

}  // namespace game
