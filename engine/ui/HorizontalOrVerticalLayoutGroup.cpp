/*
 * Lays children out in a line, treating an axis as either along the group's direction or across
 * it. CalcAlongAxis turns the children's sizes into minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis divides the group's actual size using those totals, so an axis must be
 * measured before it is placed. Both get sizes and scales from the same helpers, which keeps
 * measuring and placing consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

float HorizontalOrVerticalLayoutGroup::ScaleOf(const RectTransform& child, int axis) const {
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  return useScale ? child.localScale()[axis] : 1.f;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis) const {
  ChildSizes sizes{};
  if (controls(axis)) {
    sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
  } else {
    const float size = child.sizeDelta()[axis];
    sizes = {size, size, 0.f};
  }
  // An uncontrolled child can expand too: its cell grows, but the child keeps its own size and is
  // aligned inside the cell.
  if (expands(axis)) sizes.flexible = std::max(sizes.flexible, 1.f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
  // True when the axis runs across the group, such as width (axis 0) in a vertical group.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    const ChildSizes s = GetChildSizes(*child, axis);
    const float scale = ScaleOf(*child, axis);
    if (alongOtherAxis) {
      totalMin = std::max(s.min * scale + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred * scale + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible * scale, totalFlexible);
    } else {
      totalMin += s.min * scale + spacing_;
      totalPreferred += s.preferred * scale + spacing_;
      totalFlexible += s.flexible * scale;
    }
  }
  // Each child added a spacing, one more than there are gaps: three children of 50 with spacing 10
  // sum to 180 and need 170. An empty group added none, so nothing is taken off.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // A child may report a preferred size below its minimum; the preferred total must not fall under
  // the minimum total, as placement interpolates between them.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = rectTransform().rect().size()[axis];
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  // Works on a copy, so reversing affects placement only and leaves the group's own list in order.
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement_) std::reverse(children.begin(), children.end());

  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (RectTransform* child : children) {
      const ChildSizes s = GetChildSizes(*child, axis);
      const float scale = ScaleOf(*child, axis);
      // With an inner size of 200, a child with minimum 50 and preferred 80 gets 80, or the full
      // 200 if it is flexible.
      const float required = Mathf::Clamp(innerSize, s.min, s.flexible > 0.f ? size : s.preferred);
      const float start = GetStartOffset(axis, required * scale);
      if (controls(axis)) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell, child->sizeDelta()[axis], scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
  float flexibleMultiplier = 0.f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.f) {
    // Without flexible children the surplus shifts the whole row by the alignment; otherwise it is
    // shared, so a surplus of 100 over a flexible total of 2 gives 50 per unit.
    if (GetTotalFlexibleSize(axis) == 0.f)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
    else if (GetTotalFlexibleSize(axis) > 0.f)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // Says how far children grow from minimum to preferred: size 150 between totals of 100 and 200
  // gives 0.5. Equal totals skip the division by zero, and a group below its minimum gives 0, so
  // its children overflow.
  float minMaxLerp = 0.f;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

  for (RectTransform* child : children) {
    const ChildSizes s = GetChildSizes(*child, axis);
    const float scale = ScaleOf(*child, axis);
    const float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
    if (controls(axis)) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell, child->sizeDelta()[axis], scale);
    }
    pos += childSize * scale + spacing_;
  }
}

}  // namespace engine
