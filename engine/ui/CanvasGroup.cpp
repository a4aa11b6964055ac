/*
 * Folds the canvas groups from the hierarchy root down to an object into one effect, each group
 * modifying what it receives from above.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::set_alpha(float value) { alpha_ = std::isnan(value) ? 0.f : Mathf::Clamp01(value); }

CanvasGroup::Effect CanvasGroup::Apply(Effect above) const {
  if (!enabled()) return above;
  // Starts again from the neutral effect: alpha 0.5 under a 0.5 group gives 0.5 here, not 0.25.
  if (ignoreParentGroups_) above = Effect{};
  return {above.alpha * alpha_, above.interactable && interactable_, above.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  Effect effect;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (CanvasGroup* group : (*it)->GetComponents<CanvasGroup>()) effect = group->Apply(effect);
  return effect;
}

}  // namespace engine
