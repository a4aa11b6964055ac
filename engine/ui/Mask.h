#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips its children, for drawing and for touches, to the rectangle of the graphic on the same
// object; showMaskGraphic false hides that graphic itself. Without a graphic it masks nothing.
class Mask : public UIBehaviour {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void set_showMaskGraphic(bool value) { showMaskGraphic_ = value; }
  bool MaskEnabled() const;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
