/*
 * Turns the screen size into a scale factor and hands it to the root canvas on the same object.
 * The setters reject or clamp bad values, so the divisions by the reference resolution never meet
 * a zero.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

bool Positive(float v) { return v > 0.f && std::isfinite(v); }

}  // namespace

void CanvasScaler::set_scaleFactor(float value) {
  if (!Positive(value)) {
    Debug::LogError("CanvasScaler '" + name() + "': scale factor " + std::to_string(value) + " is not above 0; ignored");
    return;
  }
  scaleFactor_ = value;
}

void CanvasScaler::set_referenceResolution(Vector2 value) {
  if (!Positive(value.x) || !Positive(value.y)) {
    Debug::LogError("CanvasScaler '" + name() + "': reference resolution " + std::to_string(value.x) + " x " +
                    std::to_string(value.y) + " is not above 0; ignored");
    return;
  }
  referenceResolution_ = value;
}

void CanvasScaler::set_matchWidthOrHeight(float value) {
  matchWidthOrHeight_ = std::isnan(value) ? 0.f : Mathf::Clamp01(value);
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  const float byWidth = screenWidth / referenceResolution_.x;
  const float byHeight = screenHeight / referenceResolution_.y;
  // With an 800 x 600 reference on a 1600 x 900 screen the ratios are 2 and 1.5. Expand takes 1.5,
  // so the canvas is at least the reference size on both axes; Shrink takes 2, so it is at most
  // that size.
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand: return Mathf::Min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return Mathf::Max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  const float logWidth = std::log2(byWidth);
  const float logHeight = std::log2(byHeight);
  // Blending logarithms balances opposite ratios: 2 and 0.5 at a match of 0.5 give logs 1 and -1,
  // so the factor is 1, where a plain average gives 1.25.
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  const float factor =
      ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // A screen with a zero side can yield an unusable factor; the canvas then keeps its last one.
  if (Positive(factor)) canvas->set_scaleFactor(factor);
  canvas->set_referencePixelsPerUnit(referencePixelsPerUnit_);
}

}  // namespace engine
