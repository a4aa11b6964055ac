#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/EnumText.h"
#include "game/ui/kit/UIKit.h"
#include "game/ui/popups/UIPopup.h"
#include "game/ui/popups/UIPopupManager.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupMini.h"

namespace game {

// Registers the template "Canvas_Blocker": the network-wait overlay, a full-screen canvas above
// every other that takes all touches, made inactive.
void RegisterPopupTemplates();

// A hidden popup of type `type` (a UIPopup, or the given popup class) on a frame of the UI kit
// under `parent`, listed on `manager`; its close button closes it.
template <class Popup = UIPopup>
Popup* AddPopup(UIPopupManager& manager, engine::Transform& parent, PopupType type, const std::string& title) {
  UIKit::Frame frame = UIKit::PopupFrame("Popup" + EnumText::Name(type), parent, title);
  Popup* popup = frame.root->gameObject().AddComponent<Popup>();
  popup->popupType = type;
  frame.close->onClick().AddListener([popup] { popup->OnClickClose(); });
  manager.popupsList.emplace_back(popup);
  frame.root->gameObject().SetActive(false);
  return popup;
}

// The run canvas's popup manager on `canvas`, with each run popup (types 0 to 6, in order) in a
// "Popups" layer (RunPopupTemplates.cpp).
UIPopupManagerGame* BuildRunPopups(engine::Transform& canvas);
// The menu's resume offer, listed on `manager`.
void AddResumeProgressPopup(UIPopupManager& manager, engine::Transform& parent);

// The tooltip bubble under `parent`, hidden: its text, title, border, backgrounds, the eight
// arrows and, as the tenth graphic, its outline (whose corners the screen fit reads).
UIPopupMini* BuildPopupMini(engine::Transform& parent);

}  // namespace game
