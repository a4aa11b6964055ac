#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

// Fades, disables and lets touches through a whole subtree. Groups nest: alphas multiply and
// a false interactable or blocksRaycasts anywhere up the chain wins, up to a group that ignores
// its parents. Disabled groups have no effect.
class CanvasGroup : public UIBehaviour {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float value);  // clamped to 0..1
  bool interactable() const { return interactable_; }
  void set_interactable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void set_blocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void set_ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // The combined effect of the groups on `object` and above it.
  struct Effect {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& object);
  // Adds this group to the effect of the groups above it.
  Effect Apply(Effect above) const;

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
