#pragma once

#include <map>

#include "engine/core/SceneManager.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace gameuitest {

// Both canvases with their managers and a few popups each, in the menu scene (index 1) or, for
// a run, in the game scene (index 2, so the run counts as on).
class PopupTest : public GameUITest {
 protected:
  void Load(int sceneIndex) {
    engine::SceneManager::RegisterScene(sceneIndex, sceneIndex == 2 ? "game" : "menu", [this](engine::Scene&) {
      engine::Canvas* menuCanvas = UIKit::Canvas("MenuCanvas", 10);
      menu = menuCanvas->gameObject().AddComponent<UIPopupManagerMain>();
      for (PopupType type : {PopupType::BuyEnergy, PopupType::TimeRewards, PopupType::InsufficientHC})
        popups[type] = game::AddPopup(*menu, menuCanvas->transform(), type, EnumText::Name(type));
      run = game::BuildRunPopups(UIKit::Canvas("GameCanvas", 5)->transform());
      for (const auto& popup : run->popupsList) popups[popup->popupType] = popup.get();
    });
    engine::SceneManager::LoadScene(sceneIndex);
    ui.Step();
  }

  bool Open(PopupType type) const { return popups.at(type)->gameObject().activeSelf(); }

  UIPopupManagerMain* menu = nullptr;
  UIPopupManagerGame* run = nullptr;
  std::map<PopupType, UIPopup*> popups;
};

}  // namespace gameuitest
