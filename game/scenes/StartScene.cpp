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
#include "game/scenes/ScreenWidgets.h"
#include "services/AppInfo.h"

namespace game {

namespace {

void PlaceServices() {
  auto* monitorObject = engine::GameObject::Create("ConnectionStatus");
  auto* monitor = monitorObject->AddComponent<ConnectionStatus>();
  monitor->classesToRemove = {"MyProfile", "Catalog", "TitleData"};
  BuildBlockingScreens(*monitor);
  BuildAccountExistDialog(*monitor->screens[static_cast<int>(CSSreen::AccountExist)]);
  engine::GameObject::Create("EventSystem", &monitorObject->transform())->AddComponent<engine::EventSystem>();
  engine::GameObject::Create("MyProfile")->AddComponent<MyProfile>();
  engine::GameObject::Create("TitleData")->AddComponent<TitleData>();
  engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
  PlaceGameServices();
}

void PlaceSplash() {
  auto* canvas = widgets::MakeCanvas("Splash", 0);
  auto& root = canvas->transform();
  widgets::MakePanel("Backdrop", root, {0.05f, 0.06f, 0.1f, 1.f});
  widgets::MakeLabel("Title", root, {0.1f, 0.55f}, {0.9f, 0.7f}, services::AppInfo::productName(), 120);
  auto* splash = canvas->gameObject().AddComponent<SplashLoader>();
  splash->nextScene = static_cast<int>(SceneIndex::Menu);
  splash->progress = widgets::MakeFilledBar("Progress", root, {0.15f, 0.2f}, {0.85f, 0.23f});
}

}  // namespace

void BuildStartScene(engine::Scene&) {
  PlaceServices();
  PlaceSplash();
}

void PlaceGameSceneLoader(engine::Scene&) {
  auto* canvas = widgets::MakeCanvas("GameLoader", 10);
  auto* loader = canvas->gameObject().AddComponent<Loader>();
  loader->loaderFill = widgets::MakeFilledBar("Progress", canvas->transform(), {0.15f, 0.02f}, {0.85f, 0.035f});
}

}  // namespace game
