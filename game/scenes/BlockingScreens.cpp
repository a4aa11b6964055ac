/*
 * Builds the overlay of blocking messages in code and hands its parts to the monitor. One canvas
 * holds seven full-size panels, each with a message and some with a button whose click goes back
 * to the monitor. The panels go into the monitor's screens by position, along with the debug text
 * and the canvas object. Panels and canvas both start inactive, so showing a message takes
 * switching on both.
 */
#include "game/scenes/BlockingScreens.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/ConnectionStatus.h"
#include "game/ui/kit/UIKit.h"

namespace game {

namespace {

constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.06f, 0.92f};

// The label keeps the name "Message" because the builder later finds the debug text by it. The
// panel is returned inactive, so no message shows until its screen is picked.
engine::RectTransform* Screen(engine::Transform& overlay, const std::string& name, const std::string& message) {
  auto* screen = UIKit::Panel(name, overlay, kBackdrop);
  UIKit::Span(UIKit::Label("Message", *screen, message, 56)->rectTransform(), {0.1f, 0.45f}, {0.9f, 0.75f});
  screen->gameObject().SetActive(false);
  return screen;
}

// The button's box ends at 0.38 of the height, below the message that starts at 0.45, so the two
// do not overlap.
void AddButton(engine::RectTransform& screen, const std::string& name, std::string caption,
               std::function<void()> onClick) {
  engine::Button* button = UIKit::Button(name, screen, std::move(caption));
  UIKit::Span(button->rectTransform(), {0.3f, 0.3f}, {0.7f, 0.38f});
  button->onClick().AddListener(std::move(onClick));
}

}  // namespace

void BuildBlockingScreens(ConnectionStatus& monitor) {
  auto* canvas = UIKit::Canvas("OverlayCanvas", 1000, &monitor.transform());
  auto& overlay = canvas->transform();
  // The click handlers copy this pointer. The canvas hangs under the monitor's transform, so the
  // buttons go away with the object they call.
  ConnectionStatus* owner = &monitor;

  auto* newVersion = Screen(overlay, "NewVersion", "A new version is available.\nPlease update to keep playing.");
  AddButton(*newVersion, "ButtonStore", "Update", [owner] { owner->OnClickStore(); });
  auto* notConnected = Screen(overlay, "NotConnected", "No connection.\nTrying to reconnect...");
  auto* maintenance = Screen(overlay, "UnderMaintenance", "The game is under maintenance.\nPlease come back later.");
  auto* debug = Screen(overlay, "DebugPopup", "");
  auto* otherLogin = Screen(overlay, "OtherLogin", "Your account was opened on another device.");
  AddButton(*otherLogin, "ButtonOtherLogin", "Reconnect", [owner] { owner->OnClickOtherLogin(); });
  auto* accountExist = Screen(overlay, "AccountExist", "");
  auto* banned = Screen(overlay, "Banned", "This account has been banned.");
  AddButton(*banned, "ButtonQuit", "Quit", [owner] { owner->OnClickNoSpace(); });

  int index = 0;
  // The position in this list is the index in screens: newVersion is 0 and banned is 6. Reordering
  // it would make the monitor show the wrong message.
  for (auto* screen : {newVersion, notConnected, maintenance, debug, otherLogin, accountExist, banned}) {
    monitor.screens[index++] = &screen->gameObject();
  }
  monitor.debugText = debug->Find("Message")->gameObject().GetComponent<engine::Text>();
  monitor.overlayCanvas = &canvas->gameObject();
  canvas->gameObject().SetActive(false);
}

}  // namespace game
