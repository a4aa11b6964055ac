#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"

namespace Ferrovane::Utils {

// Drives the crate model's shake and open animations. The clips report their ends through the
// animation events "AnimationDone" and "VFXDone". The keys S and O fire the animator's triggers
// "shake" and "open" (testing keys).
class CrateAnimationManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  std::string shakeAnimName = "Supply_Shaking";
  std::string openAnimName = "Supply_Opening";
  bool animationDone = false;
  bool vfxDone = false;

  CrateAnimationManager();

  // Shows the crate and plays the shake from its start; clears both done flags.
  void StartShaking();
  void StartOpening();
  // Shows the crate standing still: the animator is switched off.
  void Static();
  void AnimationDone() { animationDone = true; }
  void VFXDone() { vfxDone = true; }

  void Update() override;

 private:
  // The animator, or null with an error naming the call.
  engine::Animator* Animator(const char* call) const;
};

}  // namespace Ferrovane::Utils
