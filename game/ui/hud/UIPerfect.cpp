/*
 * Shows a banner with its sound and hides it after `duration` by a timed call.
 */
#include "game/ui/hud/UIPerfect.h"

#include "engine/core/GameObject.h"
#include "game/foundation/SoundFxManager.h"

void UIPerfect::Awake() {
  instance_ = this;
  RegisterMethod("Hide", [this] { Hide(); });
  Hide();
}

void UIPerfect::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void UIPerfect::Show() {
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(Sfx::Perfect);
  // Drops the hide of an earlier show, which would otherwise end this one too soon.
  CancelInvoke();
  Invoke("Hide", duration);
}

void UIPerfect::Hide() {
  CancelInvoke();
  gameObject().SetActive(false);
}
