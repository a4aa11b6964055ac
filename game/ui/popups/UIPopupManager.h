#pragma once

#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ui/popups/UIPopup.h"

// The popups of one canvas, addressed by type (the first listed popup of a type wins). Each frame
// the back key closes the topmost closable popup, or, with none open, asks to pause the run.
class UIPopupManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<UIPopup>> popupsList;

  // Hides every listed popup.
  void Awake() override;
  void Update() override;

  // Shows the popup on top of the canvas's others and returns it; null (logged) when unlisted.
  // A popup opened from hidden starts without a close callback.
  UIPopup* ShowPopup(PopupType pType);
  template <class T>
  T* ShowPopup(PopupType pType) {
    return As<T>(ShowPopup(pType));
  }
  // The popup without showing it; null (logged) when unlisted.
  template <class T>
  T* GetPopup(PopupType pType) {
    return As<T>(Find(pType, true));
  }
  // Closes the popup through its OnClickClose when it is showing.
  bool HidePopup(PopupType pType);
  // Hides every listed popup at once: no sound, no close callback run or cleared.
  void HideAllPopups();
  bool IsShowing() const;
  bool IsShowing(PopupType popupType) const;

  // The back key closed one of this manager's popups in the current frame.
  bool UsedBackBtnThisFrame() const { return _usedBackBtnThisFrame; }
  // The back key's fall-back during a run: opens the pause popup unless it is open.
  void TryPauseGame();

 protected:
  // Whether another manager already acted on this frame's back key press.
  virtual bool BackKeyTakenElsewhere() const { return false; }
  // Whether the pause fall-back is left to another manager that sees the same press.
  virtual bool LeavesPauseToOthers() const { return false; }
  // Whether this manager acted on the back key (closed a popup or paused) in the current frame.
  bool HandledBackThisFrame() const;

 private:
  UIPopup* Find(PopupType pType, bool logMiss) const;
  bool CloseTopmost();
  template <class T>
  static T* As(UIPopup* popup) {
    if (!popup) return nullptr;
    T* typed = dynamic_cast<T*>(popup);
    if (!typed) throw std::bad_cast();
    return typed;
  }

  bool _usedBackBtnThisFrame = false;
  int handledBackFrame_ = -1;
};
