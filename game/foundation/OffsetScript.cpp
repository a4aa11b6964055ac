/*
 * Moves a texture offset along one direction while the renderer is visible. Start finds the
 * renderer, and Update keeps the running offset and writes it to the material.
 */
#include "game/foundation/OffsetScript.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"

namespace {

engine::Vector2 Direction(OffsetScript::RotationAxis axis) {
  switch (axis) {
    case OffsetScript::RotationAxis::x:
      return engine::Vector2::up();
    case OffsetScript::RotationAxis::y:
      return engine::Vector2::right();
    default:
      return engine::Vector2::zero();
  }
}

}  // namespace

void OffsetScript::Start() {
  renderer_ = GetComponent<engine::Renderer>();
  if (!renderer_) engine::Debug::LogError("OffsetScript on '" + name() + "' has no Renderer to scroll");
}

void OffsetScript::Update() {
  if (!renderer_ || !renderer_->isVisible()) return;
  offset_ += engine::Time::deltaTime * scrollSpeed;
  // Restarts at exactly 0 and drops the overshoot: 0.995 plus 0.01 gives 0, not 0.005. The test on
  // -1 serves a negative scrollSpeed.
  if (offset_ >= 1.f || offset_ <= -1.f) offset_ = 0.f;
  if (auto material = renderer_->material()) material->set_mainTextureOffset(Direction(axis) * offset_);
}
