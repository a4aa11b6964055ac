/*
 * Switches an item from one chunk to the next and draws the current one. Generate starts a build
 * routine that runs over several frames, while Update polls the chunk's ready flag and mesh until
 * there is something to draw.
 */
#include "game/stage/meshes/ProceduralMesh.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/stage/meshes/CubeMeshBuilder.h"
#include "game/stage/meshes/PerlinMeshBuilder.h"
#include "game/stage/meshes/PlaneMeshBuilder.h"

void ProceduralMesh::Generate(std::shared_ptr<Gridwell::Chunk> newChunk) {
  // The old routine is stopped before its chunk is disposed and replaced, so two builds never run
  // from this item at once.
  StopRoutine(build_);
  build_ = {};
  if (chunk) chunk->Dispose();  // also when the same chunk is built again: its old mesh goes first
  chunk = std::move(newChunk);
  // Passing null just clears the item.
  if (!chunk) return;
  switch (meshType) {
    case MeshType::cube: build_ = StartRoutine(chunk->GenerateMesh<Gridwell::CubeMeshBuilder>()); break;
    case MeshType::plane: build_ = StartRoutine(chunk->GenerateMesh<Gridwell::PlaneMeshBuilder>()); break;
    case MeshType::perlin: build_ = StartRoutine(chunk->GenerateMesh<Gridwell::PerlinMeshBuilder>()); break;
    default:
      engine::Debug::LogWarning("ProceduralMesh '" + name() + "': mesh type " +
                                std::to_string(static_cast<int>(meshType)) + " has no builder");
  }
}

void ProceduralMesh::Update() {
  // A finished build may still have no vertices, for instance when no cell is solid; nothing is
  // drawn then.
  if (!chunk || !chunk->ready || !chunk->mesh || chunk->mesh->vertexCount() == 0) return;
  engine::Graphics::DrawMesh(chunk->mesh, id, material, 0, nullptr, 0, castShadows, false);
}

void ProceduralMesh::OnDestroy() {
  if (chunk) chunk->Dispose();
}
