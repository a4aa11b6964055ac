#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

// An editing aid that shows a blast radius: it removes its own object as soon as it is made, so
// it never shows in a run.
class HelperExplosionRadius : public engine::Behaviour {
 public:
  engine::Ref<engine::Renderer> _renderer;

  void Awake() override;
  void DelayedHide();
};
