#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/math/Matrix4x4.h"
#include "game/foundation/PoolItem.h"
#include "game/stage/meshes/Chunk.h"

namespace engine {
class Material;
}

// Which builder a mesh item uses.
enum class MeshType { cube = 0, plane = 1, perlin = 2 };

// A pooled item that shows one chunk at a time: it builds the chunk's mesh on a worker thread and
// draws it every frame once it is ready. Hiding or destroying the item aborts a running build.
class ProceduralMesh : public PoolItem {
 public:
  std::shared_ptr<engine::Material> material;
  MeshType meshType = MeshType::cube;
  bool castShadows = false;
  std::shared_ptr<Gridwell::Chunk> chunk;

  // Every mesh is drawn with it: the vertices are world positions.
  static constexpr engine::Matrix4x4 id = engine::Matrix4x4::identity();

  // Disposes the chunk it had (the same one too: its mesh goes), keeps `newChunk` and starts its build
  // with the builder of meshType; an unknown type starts nothing.
  void Generate(std::shared_ptr<Gridwell::Chunk> newChunk);

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Coroutine build_;
};
