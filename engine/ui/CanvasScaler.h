#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sets its root canvas's scale factor for the screen: a constant one, or one that makes the
// reference resolution fill the screen (matching its width, its height or a blend in log space;
// or expanding or shrinking to fit). The UI runs it every frame, before layout.
class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void set_uiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float value);  // ConstantPixelSize; above 0
  Vector2 referenceResolution() const { return referenceResolution_; }
  void set_referenceResolution(Vector2 value);  // both parts above 0
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void set_screenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  // 0 matches the width, 1 the height; clamped to 0..1.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void set_matchWidthOrHeight(float value);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void set_referencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

  // The factor for a screen of this size.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
  // Applies it to the canvas on this object.
  void Handle();

 private:
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.f;
  Vector2 referenceResolution_{800.f, 600.f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.f;
  float referencePixelsPerUnit_ = 100.f;
};

}  // namespace engine
