#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a stand-in shape for an object that has no mesh of its own (an actor without art): a
// box, sphere, capsule or cylinder around `center` in the object's space, sized like the
// matching collider: a box by `size`; a sphere by `radius`; a capsule or a cylinder by `radius`
// and `height` (caps included) along `direction` (0, 1, 2 = x, y, z). It draws like a mesh
// renderer (MeshDraw records with a shared PrimitiveMesh): with its first material, or without
// one with a shared lit "Standard" material; `color` tints either.
class ShapeRenderer : public Renderer {
 public:
  PrimitiveType shape() const { return shape_; }
  void set_shape(PrimitiveType shape) { shape_ = shape; }
  Vector3 center() const { return center_; }
  void set_center(Vector3 center) { center_ = center; }
  Vector3 size() const { return size_; }
  void set_size(Vector3 size);
  float radius() const { return radius_; }
  void set_radius(float radius);
  float height() const { return height_; }
  void set_height(float height);
  int direction() const { return direction_; }
  // 0, 1 or 2; anything else logs an error and changes nothing.
  void set_direction(int direction);
  Color color() const { return color_; }
  void set_color(Color color) { color_ = color; }

  // The mesh drawn and its matrix in the object's space.
  std::shared_ptr<const Mesh> ShapeMesh() const;
  Matrix4x4 ShapeMatrix() const;

  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;

  // The material used when the renderer has none.
  static std::shared_ptr<const Material> DefaultMaterial();

 private:
  PrimitiveType shape_ = PrimitiveType::Cube;
  Vector3 center_ = Vector3::zero();
  Vector3 size_ = Vector3::one();
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
  Color color_ = Color::white();
};

}  // namespace engine
