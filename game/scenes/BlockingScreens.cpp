#include "game/scenes/BlockingScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/ConnectionStatus.h"
#include "game/scenes/ScreenWidgets.h"

namespace game {

namespace {

constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.06f, 0.92f};

engine::RectTransform* Screen(engine::Transform& overlay, const std::string& name, const std::string& message) {
  auto* screen = widgets::MakeArea(name, overlay, {0.f, 0.f}, {1.f, 1.f});
  widgets::MakePanel("Backdrop", *screen, kBackdrop);
  widgets::MakeLabel("Message", *screen, {0.1f, 0.45f}, {0.9f, 0.75f}, message, 56);
  screen->gameObject().SetActive(false);
  return screen;
}

}  // namespace

void BuildBlockingScreens(ConnectionStatus& monitor) {
  auto* canvas = widgets::MakeCanvas("OverlayCanvas", 1000, &monitor.transform());
  auto& overlay = canvas->transform();
  ConnectionStatus* owner = &monitor;

  auto* newVersion = Screen(overlay, "NewVersion", "A new version is available.\nPlease update to keep playing.");
  widgets::MakeButton("ButtonStore", *newVersion, {0.3f, 0.3f}, {0.7f, 0.38f}, "Update",
                      [owner] { owner->OnClickStore(); });
  auto* notConnected = Screen(overlay, "NotConnected", "No connection.\nTrying to reconnect...");
  auto* maintenance = Screen(overlay, "UnderMaintenance", "The game is under maintenance.\nPlease come back later.");
  auto* debug = Screen(overlay, "DebugPopup", "");
  auto* otherLogin = Screen(overlay, "OtherLogin", "Your account was opened on another device.");
  widgets::MakeButton("ButtonOtherLogin", *otherLogin, {0.3f, 0.3f}, {0.7f, 0.38f}, "Reconnect",
                      [owner] { owner->OnClickOtherLogin(); });
  auto* accountExist = Screen(overlay, "AccountExist", "");
  auto* banned = Screen(overlay, "Banned", "This account has been banned.");
  widgets::MakeButton("ButtonQuit", *banned, {0.3f, 0.3f}, {0.7f, 0.38f}, "Quit",
                      [owner] { owner->OnClickNoSpace(); });

  int index = 0;
  for (auto* screen : {newVersion, notConnected, maintenance, debug, otherLogin, accountExist, banned}) {
    monitor.screens[index++] = &screen->gameObject();
  }
  monitor.debugText = debug->Find("Message")->gameObject().GetComponent<engine::Text>();
  monitor.overlayCanvas = &canvas->gameObject();
  canvas->gameObject().SetActive(false);
}

}  // namespace game
