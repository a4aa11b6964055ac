/*
 * Fills the start scene with its services and a splash, and the menu scene with a loader. The
 * services are placed before the splash, whose SplashLoader is given the menu as its next scene.
 * Both loading components receive the fill image of a bar made by the same helper.
 */
#include "game/scenes/StartScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/Catalog.h"
#include "game/data/TitleData.h"
#include "game/online/ConnectionStatus.h"
#include "game/online/Loader.h"
#include "game/online/MyProfile.h"
#include "game/online/SplashLoader.h"
#include "game/scenes/BlockingScreens.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameServicesWidgets.h"
#include "game/scenes/StoreScreens.h"
#include "game/ui/kit/UIKit.h"
#include "services/AppInfo.h"

namespace game {

namespace {

// A progress bar over the share [min, max] of `parent`, empty at first; returns its fill.
engine::Image* ProgressBar(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                           engine::Vector2 max) {
  engine::Image* fill = UIKit::Bar(name, parent, 0.f, {0.95f, 0.7f, 0.1f, 1.f});
  // UIKit::Bar returns the fill, whose parent is the bar itself. The span goes on that parent, so
  // the fill keeps its own layout inside the bar.
  UIKit::Span(static_cast<engine::RectTransform&>(*fill->transform().parent()), min, max);
  return fill;
}

void PlaceServices() {
  auto* monitorObject = engine::GameObject::Create("ConnectionStatus");
  auto* monitor = monitorObject->AddComponent<ConnectionStatus>();
  // These are plain strings that the compiler does not check against the classes and objects of
  // the same names created below.
  monitor->classesToRemove = {"MyProfile", "Catalog", "TitleData"};
  // Must run before the next line, which dereferences the AccountExist entry of the monitor's
  // screens.
  BuildBlockingScreens(*monitor);
  BuildAccountExistDialog(*monitor->screens[static_cast<int>(CSSreen::AccountExist)]);
  // As a child of the monitor's object, the event system lives and dies with it.
  engine::GameObject::Create("EventSystem", &monitorObject->transform())->AddComponent<engine::EventSystem>();
  engine::GameObject::Create("MyProfile")->AddComponent<MyProfile>();
  engine::GameObject::Create("TitleData")->AddComponent<TitleData>();
  engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
  PlaceGameServices();
  PlaceStoreServices();
}

void PlaceSplash() {
  auto* canvas = UIKit::Canvas("Splash", 0);
  auto& root = canvas->transform();
  // The backdrop is created first so that the title and bar, as later siblings, draw over it.
  UIKit::Image("Backdrop", root, {}, {0.05f, 0.06f, 0.1f, 1.f});
  UIKit::Span(UIKit::Label("Title", root, services::AppInfo::productName(), 120)->rectTransform(), {0.1f, 0.55f},
              {0.9f, 0.7f});
  auto* splash = canvas->gameObject().AddComponent<SplashLoader>();
  splash->nextScene = static_cast<int>(SceneIndex::Menu);
  splash->progress = ProgressBar("Progress", root, {0.15f, 0.2f}, {0.85f, 0.23f});
}

}  // namespace

void BuildStartScene(engine::Scene&) {
  PlaceServices();
  PlaceSplash();
}

void PlaceGameSceneLoader(engine::Scene&) {
  auto* canvas = UIKit::Canvas("GameLoader", 10);
  auto* loader = canvas->gameObject().AddComponent<Loader>();
  // The bar is a thin strip near the bottom, from 2% to 3.5% of the canvas height. The canvas's
  // sorting order of 10 draws it over canvases with lower orders.
  loader->loaderFill = ProgressBar("Progress", canvas->transform(), {0.15f, 0.02f}, {0.85f, 0.035f});
}

}  // namespace game
