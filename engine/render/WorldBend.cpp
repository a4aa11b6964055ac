/*
 * Holds one global set of bend settings and computes the displacement on the CPU. Both
 * BentPosition overloads take a snapshot from state(), which resolves the pivot, and pass it to
 * Bend, which reads nothing but its arguments.
 */
#include "engine/render/WorldBend.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystems.h"

namespace engine {

void WorldBend::set_curvature(float value) {
  // A NaN or infinity would spread into every bent coordinate, so the old value is kept.
  if (!std::isfinite(value)) {
    Debug::LogError("WorldBend: the curvature must be a finite number");
    return;
  }
  RenderSystems::EnsureInstalled();
  state_.curvature = value;
}

Vector3 WorldBend::pivot() {
  // Resolved on each call, so a moving transform carries the bend with it.
  if (Transform* t = pivotTransform_.get()) return t->position();
  return state_.pivot;
}

void WorldBend::set_pivotTransform(Transform* transform) {
  RenderSystems::EnsureInstalled();
  pivotTransform_ = transform;
}

WorldBendState WorldBend::state() {
  WorldBendState s = state_;
  s.pivot = pivot();
  return s;
}

Vector3 WorldBend::Bend(Vector3 p, const WorldBendState& s) {
  if (!s.enabled || s.curvature == 0.f) return p;
  // For example, curvature 20 gives k = 0.002, and DownAlongZ lowers a point 10 units from the
  // pivot by 0.2.
  const float k = s.curvature * kCurvatureScale;
  const Vector3 d = p - s.pivot;
  switch (s.bendType) {
    case BendType::None: break;
    case BendType::DownAlongZ: p.y -= k * d.z * d.z; break;
    case BendType::DownAlongX: p.y -= k * d.x * d.x; break;
    case BendType::SideAlongZ: p.x += k * d.z * d.z; break;
    case BendType::Spherical: p.y -= k * (d.x * d.x + d.z * d.z); break;
  }
  return p;
}

Vector3 WorldBend::BentPosition(Vector3 worldPoint) { return Bend(worldPoint, state()); }

Vector3 WorldBend::BentPosition(Vector3 worldPoint, BendType type) {
  WorldBendState s = state();
  s.bendType = type;
  return Bend(worldPoint, s);
}

void WorldBend::Reset() {
  state_ = WorldBendState{};
  pivotTransform_ = nullptr;
}

}  // namespace engine
