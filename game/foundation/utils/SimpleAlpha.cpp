/*
 * Supplies the alpha channel of a Graphic as the value that SimpleTween drives. Start finds the
 * graphic before the base class reads the origin through ReadValue. Without a graphic the origin
 * is 1 and writes are dropped.
 */
#include "game/foundation/utils/SimpleAlpha.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Ferrovane::Utils {

void SimpleAlpha::Start() {
  graphic_ = GetComponent<engine::Graphic>();
  if (canvas && !graphic_)
    engine::Debug::LogError("SimpleAlpha on '" + name() + "': canvas is set but the object has no Graphic to fade");
  SimpleTween::Start();
}

float SimpleAlpha::ReadValue() const {
  return graphic_ ? graphic_->color().a : 1.f;
}

void SimpleAlpha::WriteValue(const float& value) {
  if (!canvas || !graphic_) return;
  // The colour is read afresh so that changes made elsewhere to red, green and blue survive the
  // fade.
  engine::Color color = graphic_->color();
  color.a = value;
  graphic_->set_color(color);
}

float SimpleAlpha::Blend(const float& from, const float& to, float progress) const {
  return engine::Mathf::Lerp(from, to, progress);
}

float SimpleAlpha::FrameTime() const {
  return unscaled ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
}

}  // namespace Ferrovane::Utils
