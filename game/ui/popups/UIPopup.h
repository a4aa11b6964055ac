#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/ui/popups/PopupType.h"

// A popup of a canvas, open exactly while its object is active. Subclasses carry their side
// effects (pausing, resuming) in their own enable and disable handlers.
class UIPopup : public engine::Behaviour {
 public:
  PopupType popupType = PopupType::None;
  // Run once when the popup closes through OnClickClose, then cleared.
  std::function<void()> OnCloseCallback;

  // The close button, the back key and HidePopup: plays the close sound, hides the popup and
  // runs the close callback once.
  virtual void OnClickClose();
};
