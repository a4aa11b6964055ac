#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 value);
  Vector3 size() const { return size_; }
  void set_size(Vector3 value);

 protected:
  Vector3 shapeCenter() const override { return center_; }
  void ShapeBody(CollisionBody& body, Vector3 lossyScale) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
