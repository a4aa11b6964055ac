#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

// Scrolls the main texture of its renderer's material while the renderer is seen by a camera.
// The offset runs at `scrollSpeed` per second of game time and wraps to 0 once it reaches 1 (or -1).
class OffsetScript : public engine::Behaviour {
 public:
  enum class RotationAxis { x = 0, y = 1, z = 2 };

  float scrollSpeed = 0.5f;
  RotationAxis axis = RotationAxis::x;  // x: along the texture's up, y: along its right, z: still

  float offset() const { return offset_; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Renderer> renderer_;
  float offset_ = 0.f;
};
