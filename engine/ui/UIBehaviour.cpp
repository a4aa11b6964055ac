/*
 * Swaps in a RectTransform on construction, so rectTransform()'s static_cast holds.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/GameObject.h"

namespace engine {

UIBehaviour::UIBehaviour() {
  if (!dynamic_cast<RectTransform*>(&transform())) gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
