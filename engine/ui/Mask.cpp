/*
 * Masking is in effect only while this component is active and its object's graphic is enabled.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Mask::MaskEnabled() const {
  const Graphic* graphic = GetComponent<Graphic>();
  return IsActive() && graphic && graphic->enabled();
}

}  // namespace engine
