#pragma once

#include <memory>

#include "engine/core/ScriptableObject.h"
#include "engine/render/RuntimeAnimatorController.h"

// An animator controller as content data (resources folder "Animators"): parameters, states
// with their clip lengths, loops and events by method name, transitions and any-state
// transitions. The controller is built once when the asset loads and shared by every animator
// of its template.
class AnimatorControllerData : public engine::ScriptableObject {
 public:
  const std::shared_ptr<const engine::RuntimeAnimatorController>& controller() const { return controller_; }

  // A bad entry throws (Resources logs it and gives no asset).
  void FromJson(const nlohmann::json& json) override;

 private:
  std::shared_ptr<const engine::RuntimeAnimatorController> controller_;
};
