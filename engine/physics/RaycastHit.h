#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast met: the point on the collider's surface, the surface normal
// there, how far the ray (or the sphere's centre) travelled, and the collider with its
// rigid body and transform (the rigid body's when it has one).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<Transform> transform;
};

}  // namespace engine
