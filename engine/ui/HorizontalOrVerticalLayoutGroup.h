#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children in a row or a column with `spacing` between them. With childControl the
// group sets the children's sizes from their layout sizes (min, then preferred, then shared
// flexible space); with childForceExpand every child counts as at least 1 flexible, so the
// children fill the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void set_spacing(float value) { SetProperty(spacing_, value); }
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void set_childForceExpandWidth(bool value) { SetProperty(childForceExpandWidth_, value); }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void set_childForceExpandHeight(bool value) { SetProperty(childForceExpandHeight_, value); }
  bool childControlWidth() const { return childControlWidth_; }
  void set_childControlWidth(bool value) { SetProperty(childControlWidth_, value); }
  bool childControlHeight() const { return childControlHeight_; }
  void set_childControlHeight(bool value) { SetProperty(childControlHeight_, value); }
  bool childScaleWidth() const { return childScaleWidth_; }
  void set_childScaleWidth(bool value) { SetProperty(childScaleWidth_, value); }
  bool childScaleHeight() const { return childScaleHeight_; }
  void set_childScaleHeight(bool value) { SetProperty(childScaleHeight_, value); }
  bool reverseArrangement() const { return reverseArrangement_; }
  void set_reverseArrangement(bool value) { SetProperty(reverseArrangement_, value); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  // Sums (along the group's direction) or takes the largest (across it) of the children's sizes.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
  bool controls(int axis) const { return axis == 0 ? childControlWidth_ : childControlHeight_; }
  bool expands(int axis) const { return axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_; }
  float ScaleOf(const RectTransform& child, int axis) const;

  float spacing_ = 0.f;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool childScaleWidth_ = false;
  bool childScaleHeight_ = false;
  bool reverseArrangement_ = false;
};

}  // namespace engine
