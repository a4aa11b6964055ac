/*
 * Resizes an element to its reported minimum or preferred size when the layout pass calls it, one
 * axis at a time, and asks for a new pass whenever a setting changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::set_horizontalFit(FitMode value) {
  if (horizontalFit_ == value) return;
  horizontalFit_ = value;
  SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value) {
  if (verticalFit_ == value) return;
  verticalFit_ = value;
  SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
  // An unconstrained axis keeps whatever size it already has.
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = rectTransform();
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
  // The cast relies on axis 0 being horizontal and 1 vertical.
  rect.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

}  // namespace engine
