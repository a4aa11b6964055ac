/*
 * Turns a shape's settings into a shared mesh and a matrix that sizes, turns and places it.
 * ShapeMesh and ShapeMatrix are a pair: bounds and CollectDraws both combine them with the
 * object's transform, so the reported box fits what is drawn. The size, radius and height setters
 * refuse non-finite input and store nothing negative, so the scale cannot mirror the mesh.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawRecords.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Carries the unit mesh's y axis onto the shape's direction (a rotation of the axes, so the
// winding stays).
Matrix4x4 AxisMatrix(int direction) {
  Matrix4x4 m = Matrix4x4::identity();
  if (direction == 1) return m;
  // The axes are swapped in a cycle, which keeps the determinant at +1. For direction 0 the mesh's
  // x, y and z axes go to z, x and y; for direction 2 they go to y, z and x.
  const Vector3 x = direction == 0 ? Vector3::forward() : Vector3::up();
  const Vector3 y = direction == 0 ? Vector3::right() : Vector3::forward();
  const Vector3 z = direction == 0 ? Vector3::up() : Vector3::right();
  m.SetColumn(0, {x.x, x.y, x.z, 0.f});
  m.SetColumn(1, {y.x, y.y, y.z, 0.f});
  m.SetColumn(2, {z.x, z.y, z.z, 0.f});
  return m;
}

}  // namespace

void ShapeRenderer::set_size(Vector3 size) {
  if (!Finite(size)) {
    Debug::LogError("ShapeRenderer.size must be finite");
    return;
  }
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

void ShapeRenderer::set_radius(float radius) {
  if (!std::isfinite(radius)) {
    Debug::LogError("ShapeRenderer.radius must be finite");
    return;
  }
  radius_ = std::max(radius, 0.f);
}

void ShapeRenderer::set_height(float height) {
  if (!std::isfinite(height)) {
    Debug::LogError("ShapeRenderer.height must be finite");
    return;
  }
  height_ = std::max(height, 0.f);
}

void ShapeRenderer::set_direction(int direction) {
  if (direction < 0 || direction > 2) {
    Debug::LogError("ShapeRenderer.direction must be 0, 1 or 2, not " + std::to_string(direction));
    return;
  }
  direction_ = direction;
}

std::shared_ptr<const Mesh> ShapeRenderer::ShapeMesh() const {
  if (shape_ != PrimitiveType::Capsule) return PrimitiveMesh::Get(shape_);
  const float diameter = 2.f * radius_;
  // The capsule is requested by the length of its straight part relative to its diameter, because
  // ShapeMatrix later scales it by the diameter. Radius 0.5 and height 2 give (2 - 1) / 1 = 1. A
  // height below the diameter gives 0, and so does a zero radius, which would otherwise divide by
  // zero.
  return PrimitiveMesh::Capsule(diameter > 0.f ? std::max(height_ - diameter, 0.f) / diameter : 0.f);
}

Matrix4x4 ShapeRenderer::ShapeMatrix() const {
  const float d = 2.f * radius_;
  Vector3 scale;
  switch (shape_) {
    case PrimitiveType::Cube:
      scale = size_;
      break;
    case PrimitiveType::Sphere:
      scale = {d, d, d};
      break;
    case PrimitiveType::Cylinder:
      scale = {d, height_, d};
      break;
    case PrimitiveType::Capsule:
      // Scaled evenly so the caps stay round; the height is already part of the mesh's
      // proportions.
      scale = {d, d, d};
      break;
  }
  const bool turned = shape_ == PrimitiveType::Cylinder || shape_ == PrimitiveType::Capsule;
  // Applies right to left: scale along the mesh's own axes, turn, then move to the center. Turning
  // before scaling would make height_ stretch the wrong axis. Cubes and spheres pass 1, which is
  // the identity, so direction_ does not affect them.
  return Matrix4x4::Translate(center_) * AxisMatrix(turned ? direction_ : 1) * Matrix4x4::Scale(scale);
}

Bounds ShapeRenderer::bounds() const {
  const auto mesh = ShapeMesh();
  if (!mesh) return Renderer::bounds();
  return DrawRecords::WorldBounds(mesh->bounds(), transform().localToWorldMatrix() * ShapeMatrix());
}

std::shared_ptr<const Material> ShapeRenderer::DefaultMaterial() {
  static auto* material = new std::shared_ptr<const Material>(
      std::make_shared<Material>(Shader::Find("Standard"), "Stand-in"));  // outlives exit
  return *material;
}

void ShapeRenderer::CollectDraws(FrameDrawList& frame) const {
  const auto mesh = ShapeMesh();
  if (!mesh) return;
  std::shared_ptr<const Material> material = sharedMaterial();
  if (!material) material = DefaultMaterial();
  MeshDraw draw =
      DrawRecords::Mesh(mesh, 0, material, transform().localToWorldMatrix() * ShapeMatrix(), gameObject().layer());
  // Multiplied into the colour the record already has, so color_ tints it instead of replacing it.
  draw.color = draw.color * color_;
  draw.objectName = gameObject().name();
  draw.castShadows = shadowCastingMode() != ShadowCastingMode::Off;
  draw.receiveShadows = receiveShadows();
  frame.meshes.push_back(std::move(draw));
}

}  // namespace engine
