/*
 * Grows an icon to full size once StartScaleIn is called; OnEnable cancels a scale-in, so the call
 * must come after activation.
 */
#include "game/ui/popups/UIAcquiredAbility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace {

constexpr float kStartScale = 0.2f;

}  // namespace

void UIAcquiredAbility::OnEnable() {
  if (img) img->set_enabled(false);
  doScaleIn = false;
}

void UIAcquiredAbility::StartScaleIn(float time) {
  lerpTime = time;
  timer = 0.f;
  doScaleIn = true;
}

void UIAcquiredAbility::Update() {
  if (!doScaleIn) return;
  if (img) img->set_enabled(true);
  // Halfway through, the scale is 0.6; a time of zero or less jumps straight to 1.
  const float c = lerpTime > 0.f ? engine::Mathf::Clamp01(timer / lerpTime) : 1.f;
  const float scale = engine::Mathf::Lerp(kStartScale, 1.f, c);
  transform().set_localScale({scale, scale, scale});
  timer += engine::Time::unscaledDeltaTime;
  if (c >= 1.f) doScaleIn = false;
}
