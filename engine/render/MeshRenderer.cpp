/*
 * Turns the filter's mesh into one draw record per drawn sub-mesh and places the mesh's local
 * bounds in the world. Both paths read sharedMesh(), so drawing or measuring never gives the
 * filter its own copy.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawRecords.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::CurrentMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* mesh = CurrentMesh();
  if (!mesh) return Renderer::bounds();
  return DrawRecords::WorldBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(FrameDrawList& frame) const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return;
  const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
  const Matrix4x4 matrix = transform().localToWorldMatrix();
  const auto materials = sharedMaterials();
  const int subMeshes = mesh->subMeshCount();
  // Without materials only sub-mesh 0 is drawn, with a null material. Otherwise the shorter list
  // decides: 3 sub-meshes with 2 materials give 2 draws, and a mesh without sub-meshes gives none.
  const int count = materials.empty() ? std::min(subMeshes, 1) : std::min<int>(subMeshes, materials.size());
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<Material> material = materials.empty() ? nullptr : materials[static_cast<std::size_t>(i)];
    MeshDraw draw = DrawRecords::Mesh(mesh, i, material, matrix, gameObject().layer());
    draw.objectName = gameObject().name();
    draw.castShadows = shadowCastingMode() != ShadowCastingMode::Off;
    draw.receiveShadows = receiveShadows();
    frame.meshes.push_back(std::move(draw));
  }
}

}  // namespace engine
