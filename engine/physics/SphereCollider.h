#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`, in the object's space; the radius follows the
// largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 value);
  float radius() const { return radius_; }
  void set_radius(float value);

 protected:
  Vector3 shapeCenter() const override { return center_; }
  void ShapeBody(CollisionBody& body, Vector3 lossyScale) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
