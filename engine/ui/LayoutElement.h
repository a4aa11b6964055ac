#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Overrides the sizes an element reports to its parent's layout group (priority 1, above the
// element's own graphic); -1 leaves a size to the others. ignoreLayout takes the element out of
// its parent's layout.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return enabled() && ignoreLayout_; }
  void set_ignoreLayout(bool value);
  float minWidth() const override { return minWidth_; }
  void set_minWidth(float value) { Set(minWidth_, value); }
  float minHeight() const override { return minHeight_; }
  void set_minHeight(float value) { Set(minHeight_, value); }
  float preferredWidth() const override { return preferredWidth_; }
  void set_preferredWidth(float value) { Set(preferredWidth_, value); }
  float preferredHeight() const override { return preferredHeight_; }
  void set_preferredHeight(float value) { Set(preferredHeight_, value); }
  float flexibleWidth() const override { return flexibleWidth_; }
  void set_flexibleWidth(float value) { Set(flexibleWidth_, value); }
  float flexibleHeight() const override { return flexibleHeight_; }
  void set_flexibleHeight(float value) { Set(flexibleHeight_, value); }
  int layoutPriority() const override { return layoutPriority_; }
  void set_layoutPriority(int value);

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Set(float& field, float value);
  void SetDirty();

  bool ignoreLayout_ = false;
  float minWidth_ = -1.f, minHeight_ = -1.f;
  float preferredWidth_ = -1.f, preferredHeight_ = -1.f;
  float flexibleWidth_ = -1.f, flexibleHeight_ = -1.f;
  int layoutPriority_ = 1;
};

}  // namespace engine
