/*
 * Gives layout groups their shared machinery: collecting the children to place, holding the totals
 * reported upward, and turning padding and alignment into child positions.
 * CalculateLayoutInputHorizontal refreshes the child list, SetLayoutInputForAxis stores the totals
 * behind the size getters, and GetStartOffset and SetChildAlongAxis serve the placement that
 * follows. Enabled groups sit in one process-wide list, and enabling, disabling or changing a
 * setting marks the layout for a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

std::vector<LayoutGroup*>& registry() {
  static std::vector<LayoutGroup*> groups;
  return groups;
}

bool Ignored(const RectTransform& rect) {
  std::vector<ILayoutIgnorer*> ignorers = rect.GetComponents<ILayoutIgnorer>();
  // all_of is true for an empty list, so without this test a child with no ignorer would be left
  // out. With several ignorers, one that answers false keeps the child in the layout.
  if (ignorers.empty()) return false;
  return std::all_of(ignorers.begin(), ignorers.end(), [](ILayoutIgnorer* i) { return i->ignoreLayout(); });
}

}  // namespace

// Returns a copy, so a caller's loop is not disturbed when groups are enabled or disabled during
// it.
std::vector<LayoutGroup*> LayoutGroup::enabledGroups() { return registry(); }

void LayoutGroup::OnEnable() {
  registry().push_back(this);
  SetDirty();
}

void LayoutGroup::OnDisable() {
  std::erase(registry(), this);
  rectChildren_.clear();
  SetDirty();
}

void LayoutGroup::set_padding(RectOffset value) { SetProperty(padding_, value); }
void LayoutGroup::set_childAlignment(TextAnchor value) { SetProperty(childAlignment_, value); }

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

std::vector<RectTransform*> LayoutGroup::GatherChildren() const {
  std::vector<RectTransform*> children;
  const RectTransform& self = rectTransform();
  for (int i = 0; i < self.childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(self.GetChild(i));
    if (!child || !child->gameObject().activeInHierarchy() || Ignored(*child)) continue;
    children.push_back(child);
  }
  return children;
}

void LayoutGroup::CalculateLayoutInputHorizontal() { rectChildren_ = GatherChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const Vector2 fraction = AnchorFractionFromTopLeft(childAlignment_);
  return axis == 0 ? fraction.x : fraction.y;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = rectTransform().rect().size()[axis];
  // Goes negative when the content is larger than the space, which shifts centred or end-aligned
  // content out past the start padding. With 300 available, 200 required and padding of 10 on both
  // sides, the surplus is 80, and a fraction of 0.5 starts the content at 10 + 40 = 50.
  const float surplus = available - (requiredSpaceWithoutPadding + padding);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor) {
  Vector2 anchor = rect.anchorMin();
  anchor[axis] = axis == 0 ? 0.f : 1.f;
  Vector2 anchorMax = rect.anchorMax();
  anchorMax[axis] = anchor[axis];
  rect.set_anchorMin(anchor);
  rect.set_anchorMax(anchorMax);
  Vector2 sizeDelta = rect.sizeDelta();
  sizeDelta[axis] = size;
  rect.set_sizeDelta(sizeDelta);
  Vector2 position = rect.anchoredPosition();
  const float pivot = rect.pivot()[axis];
  // Converts an edge distance to a pivot position; y is negated because it grows upward while pos
  // is measured down from the top. With pos 10, size 100, pivot 0.5 and scale 1 this gives 60 on x
  // and -60 on y.
  position[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.f - pivot) * scaleFactor;
  rect.set_anchoredPosition(position);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& rect, int axis, float pos) {
  SetChildAlongAxis(rect, axis, pos, rect.sizeDelta()[axis]);
}

}  // namespace engine
