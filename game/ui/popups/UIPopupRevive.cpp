/*
 * Counts down in the popup and sells a revive for HC. A tap is checked against the local balance
 * first; with a loaded profile the backend's reply then sets the new balance, and without one the
 * price is taken locally. Both paths end in Revived, which revives the player, hides the popup and
 * saves the run. While the backend call is out, reviving_ blocks a second purchase and closing.
 */
#include "game/ui/popups/UIPopupRevive.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/actors/Game.h"
#include "game/actors/Player.h"
#include "game/data/Const.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/MusicManager.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/BackendUtils.h"
#include "game/online/json/ScriptReplies.h"
#include "game/stage/StageManager.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/popups/UINetworkWait.h"

namespace {

// Judged by the main menu, through which OnClickRevive shows that popup: a menu that is active in
// the hierarchy and enabled counts as open.
bool InsufficientHCOpen() {
  UIMainMenu* menu = UIMainMenu::Instance();
  return menu && menu->gameObject().activeInHierarchy() && menu->enabled();
}

}  // namespace

void UIPopupRevive::OnEnable() {
  timer = Const::REVIVE_POPUP_DURATION;
  if (reviveCost) reviveCost->set_text("x" + std::to_string(Const::REVIVE_COST_IN_HC));
}

void UIPopupRevive::Update() {
  timer = std::max(timer - engine::Time::unscaledDeltaTime, 0.f);
  // Rounds up, so 4.2 s left shows 5 and 0 appears only when the time is used up.
  if (countdown) countdown->set_text(std::to_string(static_cast<int>(std::ceil(timer))));
}

void UIPopupRevive::OnClickRevive() {
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::UIButtonBuy);
  if (reviving_) return;
  if (PlayerProfile::hc < Const::REVIVE_COST_IN_HC) {
    if (UIMainMenu* menu = UIMainMenu::Instance()) menu->ShowPopupOnly(PopupType::InsufficientHC);
    return;
  }
  if (!PlayerProfile::loaded) {
    PlayerProfile::hc -= Const::REVIVE_COST_IN_HC;
    Revived();
    return;
  }
  Revive().Forget();
}

engine::Task<void> UIPopupRevive::Revive() {
  reviving_ = true;
  if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  try {
    const auto reply = co_await BackendUtils::ExecuteScript<Ferrovane::Json::SimpleCurrencyResponse>("revive");
    if (reply.success) {
      PlayerProfile::hc = reply.virtualCurrency.HC;
      if (UITopBar* bar = UITopBar::Instance()) bar->OnRefreshButton(TopBarButtonType::HC, true);
      Revived();
    }
  } catch (const engine::OperationCanceledException&) {
    reviving_ = false;
    throw;
  } catch (const std::exception& e) {
    // After a failure other than a cancellation the popup stays open, so the player can tap again.
    engine::Debug::LogWarning(std::string("UIPopupRevive: the revive failed: ") + e.what());
  }
  reviving_ = false;
  if (UINetworkWait::IsShown()) UINetworkWait::Instance()->Toggle(false);
}

void UIPopupRevive::Revived() {
  if (PlayerProfile::gameSecurity) PlayerProfile::gameSecurity->revives -= 1;
  Game* game = Game::Instance();
  if (auto* mech = game ? dynamic_cast<Player*>(game->player()) : nullptr) mech->Revive(false);
  // Hides the object directly, because OnClickClose would go on to end the run with ShowMatchOver.
  gameObject().SetActive(false);
  if (MusicManager* music = MusicManager::Instance()) music->Play(TrackType::Game);
  if (StageManager* stages = StageManager::Instance()) GameProgress::SaveGame(stages->currentStage - 1);
}

void UIPopupRevive::OnClickClose() {
  if (InsufficientHCOpen()) return;
  if (reviving_) {
    engine::Debug::Log("UIPopupRevive: the revive call is out; close ignored");
    return;
  }
  UIPopup::OnClickClose();
  if (Game* game = Game::Instance()) game->ShowMatchOver();
}
