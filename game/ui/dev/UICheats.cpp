/*
 * Hides the listed objects on waking and passes the cheat actions to the player's profile. The
 * handlers start tasks without awaiting them, so they return before the work ends.
 */
#include "game/ui/dev/UICheats.h"

#include "engine/core/Debug.h"
#include "game/online/MyProfile.h"
#include "game/ui/popups/UINetworkWait.h"

void UICheats::Awake() {
  for (const auto& go : toDisable)
    if (go) go->SetActive(false);
}

void UICheats::AddCurrency() {
  if (MyProfile* profile = MyProfile::Instance()) profile->AddCurrency().Forget();
}

void UICheats::RemoveProfile() { Reset().Forget(); }

engine::Task<void> UICheats::Reset() {
  MyProfile* profile = MyProfile::Instance();
  if (!profile) co_return;
  if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  try {
    co_await profile->RemoveProfile();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // The error ends here, so the wait screen below is still taken down.
    engine::Debug::LogError(std::string("UICheats: the profile reset failed: ") + e.what());
  }
  // Looked up again because the screen may have changed during the await.
  if (UINetworkWait::IsShown()) UINetworkWait::Instance()->Toggle(false);
}
