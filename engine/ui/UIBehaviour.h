#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Base of the UI components: a Behaviour on an object with a RectTransform (one replaces the
// plain Transform when the component is added).
class UIBehaviour : public Behaviour {
 public:
  RectTransform& rectTransform() const { return static_cast<RectTransform&>(transform()); }
  // Active in the hierarchy and enabled.
  bool IsActive() const { return isActiveAndEnabled(); }

 protected:
  UIBehaviour();
};

}  // namespace engine
