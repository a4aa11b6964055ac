/*
 * Polls the connection while enabled and mirrors it in the button's colour; a click signs out or
 * in according to the state at that moment.
 */
#include "game/ui/menu/GameServicesButton.h"

#include "engine/core/OwnerScope.h"
#include "engine/core/RoutineWaits.h"
#include "game/foundation/SoundFxManager.h"
#include "game/online/GameServicesMgr.h"

void GameServicesButton::OnEnable() {
  if (gameObject().activeInHierarchy()) updates_ = StartRoutine(UpdateLoop());
}

engine::Routine GameServicesButton::UpdateLoop() {
  while (true) {
    // Checked before the first wait, so the colour is right as soon as the button is enabled.
    UpdateInfo();
    co_await engine::WaitForSecondsRealtime{kUpdatePeriod};
  }
}

void GameServicesButton::UpdateInfo() {
  const bool now = GameServicesMgr::IsConnected();
  // Only a change gets past here, so the session is forgotten once per sign-out.
  if (now == connected) return;
  connected = now;
  if (buttonBackground) buttonBackground->set_color(connected ? connectedColor : disconnectedColor);
  // The login must not take a stale identity for a signed-in one.
  if (!connected) GameServicesMgr::ForgetSession();
}

void GameServicesButton::OnClickGameServices() {
  if (auto* sounds = SoundFxManager::Instance()) sounds->PlaySfx(Sfx::UIButtonGeneric);
  GameServicesMgr* services = GameServicesMgr::Instance();
  if (!services) return;
  if (GameServicesMgr::IsConnected()) {
    services->Logout();
    return;
  }
  // The login is tied to the services object's life, not the button's. Nothing waits for it here;
  // a later poll shows the outcome.
  const engine::OwnerScope scope(services->life());
  services->Login().Forget();
}
