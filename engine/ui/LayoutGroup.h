#pragma once

#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Base of the components that place their children. Subclasses compute their sizes in the
// CalculateLayoutInput passes (calling the base first, which gathers rectChildren) and place the
// children in SetLayoutHorizontal/SetLayoutVertical. The group reports the sizes it needs to its
// own parent as a layout element.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& padding() const { return padding_; }
  void set_padding(RectOffset value);
  TextAnchor childAlignment() const { return childAlignment_; }
  void set_childAlignment(TextAnchor value);

  // The active children that take part in the layout, in sibling order (as of the last
  // horizontal calculation).
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  // The same list gathered now.
  std::vector<RectTransform*> GatherChildren() const;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  void OnEnable() override;
  void OnDisable() override;

  // Marks this group's layout for a rebuild.
  void SetDirty();
  // Whether the children that take part differ from the last layout (the UI checks this every
  // frame, so activating, adding or reordering children re-runs the layout).
  bool ChildrenChanged() const { return GatherChildren() != rectChildren_; }

  // Every enabled group (for that check).
  static std::vector<LayoutGroup*> enabledGroups();

 protected:
  LayoutGroup() = default;

  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content `requiredSpaceWithoutPadding` long starts along the axis, from the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the top-left corner and places it `pos` from the left or top edge,
  // `size` long (or keeping its size).
  void SetChildAlongAxis(RectTransform& rect, int axis, float pos, float size, float scaleFactor = 1.f);
  void SetChildAlongAxis(RectTransform& rect, int axis, float pos);

  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0.f, 0.f};
  float totalPreferred_[2] = {0.f, 0.f};
  float totalFlexible_[2] = {0.f, 0.f};
};

}  // namespace engine
