/*
 * Stores an element's layout overrides and requests a rebuild when one changes. Setters compare
 * first, so assigning the same value each frame triggers no layout work.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::set_ignoreLayout(bool value) {
  if (ignoreLayout_ == value) return;
  ignoreLayout_ = value;
  SetDirty();
}

void LayoutElement::set_layoutPriority(int value) {
  if (layoutPriority_ == value) return;
  layoutPriority_ = value;
  SetDirty();
}

void LayoutElement::Set(float& field, float value) {
  if (field == value) return;
  field = value;
  SetDirty();
}

void LayoutElement::SetDirty() {
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace engine
