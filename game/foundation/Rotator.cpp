/*
 * Turns the object a little further each frame about the axis that LocalAxis picks; at speed 10, a
 * frame of 0.02 seconds adds 0.2 degrees.
 */
#include "game/foundation/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace {

engine::Vector3 LocalAxis(Rotator::Axis axis) {
  switch (axis) {
    case Rotator::Axis::x:
      return engine::Vector3::right();
    case Rotator::Axis::z:
      return engine::Vector3::forward();
    case Rotator::Axis::y:
    default:
      return engine::Vector3::up();
  }
}

}  // namespace

void Rotator::Update() {
  transform().Rotate(LocalAxis(axis), speed * engine::Time::unscaledDeltaTime, engine::Space::Self);
}
