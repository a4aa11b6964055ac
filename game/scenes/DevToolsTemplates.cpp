// The developer panels of the run and the menu, placed only while the developer switch is on.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/scenes/HudTemplates.h"
#include "game/ui/dev/DebugHUD.h"
#include "game/ui/dev/DevPanelsActivator.h"
#include "game/ui/dev/DevTools.h"
#include "game/ui/dev/FPSCounter.h"
#include "game/ui/dev/UICheats.h"
#include "game/ui/dev/UIPlayerCollider.h"
#include "game/ui/kit/UIKit.h"

namespace game {

namespace {

// The position is an offset from the anchor, and the size is the same for each button, so callers
// only have to space them out. The pointer is returned for callers that keep the button or its
// object.
engine::Button* DevButton(const std::string& name, engine::Transform& parent, std::string text, engine::Vector2 anchor,
                          engine::Vector2 position, std::function<void()> onClick) {
  engine::Button* button = UIKit::Button(name, parent, std::move(text));
  UIKit::Place(button->rectTransform(), anchor, position, {260.f, 90.f});
  button->onClick().AddListener(std::move(onClick));
  return button;
}

// Builds the run's debug buttons and wires them to one DebugHUD on the panel. The handlers hold a
// plain pointer to it, which works because the panel and the separate DEBUG button both hang under
// the same root.
DebugHUD* BuildDebugPanel(engine::Transform& root) {
  engine::RectTransform* panel = engine::RectTransform::Create("DebugPanel", &root);
  UIKit::Stretch(*panel);
  auto* debug = panel->gameObject().AddComponent<DebugHUD>();
  const engine::Vector2 left{0.f, 0.5f};
  // The column steps down by 110 while a button is 90 high, which leaves a gap of 20 between
  // neighbours.
  DevButton("ButtonPrevStage", *panel, "PREV", left, {150.f, 300.f}, [debug] { debug->OnPrevStage(); });
  DevButton("ButtonNextStage", *panel, "NEXT", left, {150.f, 190.f}, [debug] { debug->OnNextStage(); });
  DevButton("ButtonKillAll", *panel, "KILL ALL", left, {150.f, 80.f}, [debug] { debug->OnKillAll(); });
  DevButton("ButtonGodMode", *panel, "GOD", left, {150.f, -30.f}, [debug] { debug->OnToggleGodMode(); });
  debug->godModeText = UIKit::Label("GodMode", *panel, "", 30);
  UIKit::Place(debug->godModeText->rectTransform(), left, {150.f, -110.f}, {260.f, 50.f});
  // The label only displays text, so it must not catch touches meant for what lies behind it.
  debug->godModeText->set_raycastTarget(false);
  // HIDE and DEBUG share one position and one toggle, so the button to press stays in the same
  // spot in either state.
  debug->hideDebugBtn =
      DevButton("ButtonHideDebug", *panel, "HIDE", left, {150.f, 410.f}, [debug] { debug->OnToggleDebugButtons(); });
  // Beside the panel, so that it stays in sight while the panel is hidden.
  debug->showDebugBtn =
      DevButton("ButtonShowDebug", root, "DEBUG", left, {150.f, 410.f}, [debug] { debug->OnToggleDebugButtons(); });
  return debug;
}

}  // namespace

// Adds the debug panel, the frame counter and the collider marker to the run's canvas. With the
// developer switch off nothing is created, so the canvas stays as it was.
void BuildRunDevTools(engine::Transform& runCanvas) {
  if (!DevTools::Enabled()) return;
  engine::RectTransform* root = engine::RectTransform::Create("DevTools", &runCanvas);
  UIKit::Stretch(*root);
  // Kept inactive during the build, so that the components below do not start before their fields
  // are filled. The last line switches the finished tree on.
  root->gameObject().SetActive(false);
  auto* activator = root->gameObject().AddComponent<DevPanelsActivator>();
  // The activator is given the debug panel and the frame counter; the collider marker is not on
  // its list.
  activator->panels.emplace_back(&BuildDebugPanel(*root)->gameObject());
  engine::Text* fps = UIKit::Label("FPSCounter", *root, "", 28, engine::TextAnchor::UpperLeft);
  UIKit::Place(fps->rectTransform(), {0.f, 1.f}, {200.f, -300.f}, {360.f, 140.f});
  fps->set_raycastTarget(false);
  fps->gameObject().AddComponent<FPSCounter>()->txt = fps;
  activator->panels.emplace_back(&fps->gameObject());
  // The low alpha of 0.35 lets the player show through the marker.
  engine::Image* marker = UIKit::Image("PlayerCollider", *root, {}, {0.2f, 1.f, 0.2f, 0.35f});
  UIKit::Place(marker->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f});
  marker->set_raycastTarget(false);
  marker->gameObject().AddComponent<UIPlayerCollider>()->bg = marker;
  root->gameObject().SetActive(true);
}

// Adds the cheat buttons to the menu, and nothing at all with the developer switch off. The root
// is anchored to the bottom right corner, hence the negative x, which moves it inwards.
void BuildMenuCheats(engine::Transform& menuCanvas) {
  if (!DevTools::Enabled()) return;
  engine::RectTransform* root = engine::RectTransform::Create("Cheats", &menuCanvas);
  UIKit::Place(*root, {1.f, 0.f}, {-170.f, 400.f}, {300.f, 340.f});
  // Inactive until toDisable holds its buttons, for the same reason as in the run's tools.
  root->gameObject().SetActive(false);
  auto* cheats = root->gameObject().AddComponent<UICheats>();
  const engine::Vector2 top{0.5f, 1.f};
  DevButton("ButtonReset", *root, "RESET", top, {0.f, -50.f}, [cheats] { cheats->RemoveProfile(); });
  // The currency and level buttons are listed in toDisable; RESET is left out of it.
  cheats->toDisable.emplace_back(
      &DevButton("ButtonCurrency", *root, "+CURRENCY", top, {0.f, -160.f}, [cheats] { cheats->AddCurrency(); })->gameObject());
  cheats->toDisable.emplace_back(
      &DevButton("ButtonLevelUp", *root, "LEVEL UP", top, {0.f, -270.f}, [cheats] { cheats->LevelUp(); })->gameObject());
  root->gameObject().SetActive(true);
}

}  // namespace game
