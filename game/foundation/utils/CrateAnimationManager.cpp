/*
 * Plays a crate's shake and open states and keeps two flags for how far they have got.
 * StartShaking clears both flags and restarts the shake; the handlers registered in the
 * constructor set them again. StartOpening leaves the flags and the animator's enabled state as
 * they are, so after Static the animator stays off here until StartShaking turns it on.
 */
#include "game/foundation/utils/CrateAnimationManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Ferrovane::Utils {

CrateAnimationManager::CrateAnimationManager() {
  // The strings must match the clips' event names, or the flags stay false.
  RegisterMethod("AnimationDone", [this] { AnimationDone(); });
  RegisterMethod("VFXDone", [this] { VFXDone(); });
}

void CrateAnimationManager::StartShaking() {
  gameObject().SetActive(true);
  if (engine::Animator* animator = Animator("StartShaking")) {
    animator->set_enabled(true);
    animator->Play(shakeAnimName, 0, 0.f);
  }
  animationDone = false;
  vfxDone = false;
}

void CrateAnimationManager::StartOpening() {
  if (engine::Animator* animator = Animator("StartOpening")) animator->Play(openAnimName, 0, 0.f);
}

void CrateAnimationManager::Static() {
  if (engine::Animator* animator = Animator("Static")) animator->set_enabled(false);
  gameObject().SetActive(true);
}

void CrateAnimationManager::Update() {
  if (!anim) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) anim->SetTrigger("shake");
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) anim->SetTrigger("open");
}

engine::Animator* CrateAnimationManager::Animator(const char* call) const {
  if (!anim) engine::Debug::LogError("CrateAnimationManager on '" + name() + "' has no animator for " + call);
  return anim.get();
}

}  // namespace Ferrovane::Utils
