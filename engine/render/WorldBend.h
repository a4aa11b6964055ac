#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// How the bend displaces a point, from its offset d = point - pivot:
enum class BendType {
  None = 0,        // no displacement
  DownAlongZ = 1,  // y -= k * d.z^2: the world falls away ahead of and behind the pivot
  DownAlongX = 2,  // y -= k * d.x^2
  SideAlongZ = 3,  // x += k * d.z^2: the world curves to the right ahead
  Spherical = 4,   // y -= k * (d.x^2 + d.z^2): a small round world; the game's world uses it
};

// The world-bend settings the frame is drawn with (see WorldBend).
struct WorldBendState {
  bool enabled = true;
  float curvature = 0.f;
  BendType bendType = BendType::Spherical;
  Vector3 pivot;
};

// The world-bending service: materials whose shader bends the world (ShaderSettings::bendsWorld)
// have their vertices displaced in world space by the same function as BentPosition, so that
// game code can place things (a crosshair, a label) where a world point appears.
//   k = curvature * kCurvatureScale; with d = point - pivot, each bend type moves the point as
//   listed at BendType. Off (enabled false) or curvature 0 leaves points where they are.
// The pivot is the pivot transform's position while one is set and alive, else the pivot point.
// Main thread only; Engine::Reset restores the defaults.
class WorldBend {
 public:
  static constexpr float kCurvatureScale = 0.0001f;

  static bool enabled() { return state_.enabled; }
  static void set_enabled(bool value) { state_.enabled = value; }
  static float curvature() { return state_.curvature; }
  static void set_curvature(float value);
  static BendType bendType() { return state_.bendType; }
  static void set_bendType(BendType type) { state_.bendType = type; }
  static Vector3 pivot();
  static void set_pivot(Vector3 point) { state_.pivot = point; }
  static Transform* pivotTransform() { return pivotTransform_.get(); }
  static void set_pivotTransform(Transform* transform);

  // Where the bend draws a world point, with the current bend type or a given one.
  static Vector3 BentPosition(Vector3 worldPoint);
  static Vector3 BentPosition(Vector3 worldPoint, BendType type);
  // The same displacement for explicit settings (what a backend's shader computes).
  static Vector3 Bend(Vector3 worldPoint, const WorldBendState& state);

  // The settings of this moment, with the pivot resolved.
  static WorldBendState state();
  static void Reset();

 private:
  static inline WorldBendState state_;
  static inline Ref<Transform> pivotTransform_;
};

}  // namespace engine
