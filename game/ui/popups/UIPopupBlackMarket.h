/*
 * Declares the market popup and the static reference behind Instance(), which is set in Awake and
 * cleared in OnDestroy.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/popups/UIButtonBlackMarket.h"
#include "game/ui/popups/UIPopup.h"

// A placeholder market of two deals with a confirmation; nothing is paid or given.
class UIPopupBlackMarket : public UIPopup {
 public:
  static UIPopupBlackMarket* Instance() { return instance_.get(); }

  engine::Ref<engine::GameObject> confirmationGO;
  engine::Ref<UIButtonBlackMarket> btnDealA;
  engine::Ref<UIButtonBlackMarket> btnDealB;
  // Set by ShowConfirmation and kept after the confirmation hides; OK acts on the latest one.
  engine::Ref<UIButtonBlackMarket> clickedBtn;

  void Awake() override;
  // Closes a confirmation left open by the previous showing.
  void OnEnable() override { HideConfirmation(); }
  void OnDestroy() override;

  void ShowConfirmation(UIButtonBlackMarket& btn);
  void HideConfirmation();
  void OnClickConfirmationOK();
  void OnClickConfirmationCancel() { HideConfirmation(); }

 private:
  static inline engine::Ref<UIPopupBlackMarket> instance_;
};
