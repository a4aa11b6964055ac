/*
 * Packs a mesh, its material and its matrix into one MeshDraw, so that whatever reads the record
 * later needs no lookup in the material for colour, queue or shader name.
 */
#include "engine/render/DrawRecords.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// "_Color", or the particle shaders' "_TintColor" for materials without one.
Color MainColor(const Material& material) {
  if (!material.HasProperty("_Color") && material.HasProperty("_TintColor")) return material.GetColor("_TintColor");
  return material.color();
}

}  // namespace

Bounds DrawRecords::WorldBounds(const Bounds& local, const Matrix4x4& localToWorld) {
  const Vector3 lo = local.min(), hi = local.max();
  Bounds world(localToWorld.MultiplyPoint3x4(lo), Vector3::zero());
  // Bits 0, 1 and 2 of i pick hi or lo for x, y and z, so i = 5 gives (hi.x, lo.y, hi.z); corner 0
  // already started the box. A rotation can make any corner the outermost one, so all eight count.
  for (int i = 1; i < 8; ++i)
    world.Encapsulate(localToWorld.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  return world;
}

MeshDraw DrawRecords::Mesh(std::shared_ptr<const engine::Mesh> mesh, int subMesh,
                           std::shared_ptr<const Material> material, const Matrix4x4& localToWorld, int layer) {
  MeshDraw draw;
  const Shader* shader = material ? material->shader() : Shader::ErrorShader();
  draw.shaderName = shader->name();
  draw.color = material ? MainColor(*material) : Color::magenta();
  draw.renderQueue = material ? material->renderQueue() : shader->renderQueue();
  draw.bendsWorld = shader->bendsWorld();
  // Must come before the move below empties mesh, which can't be null here.
  draw.worldBounds = WorldBounds(mesh->bounds(), localToWorld);
  draw.mesh = std::move(mesh);
  draw.subMesh = subMesh;
  draw.material = std::move(material);
  draw.localToWorld = localToWorld;
  draw.layer = layer;
  return draw;
}

}  // namespace engine
