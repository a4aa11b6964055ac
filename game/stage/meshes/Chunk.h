#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Vector3Int.h"
#include "game/stage/meshes/MeshBuilderBase.h"

namespace engine {
class Mesh;
}

namespace Gridwell {

// A box of on/off cells and the mesh built from them. Cell (x, y, z) is block (x × sy + y) × sz + z.
// Chunks are owned through std::shared_ptr: a build shares the chunk and its block array with the
// worker, and writing a block while a build still reads the array gives the chunk a copy first.
class Chunk : public std::enable_shared_from_this<Chunk> {
 public:
  // Larger chunks are refused: their vertex counts would overflow the builders' ints.
  static constexpr long long kMaxCells = 1LL << 24;

  // An empty chunk. A negative side or more than kMaxCells cells logs an error and gives an
  // empty 0 × 0 × 0 chunk.
  Chunk(engine::Vector3Int pos, engine::Vector3Int size);
  ~Chunk();
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  engine::Vector3Int size() const { return size_; }
  engine::Vector3Int position() const { return position_; }  // world position of cell (0, 0, 0)
  const std::vector<bool>& blocks() const { return *blocks_; }
  std::shared_ptr<const std::vector<bool>> sharedBlocks() const { return blocks_; }

  // The built mesh: none until the first build; later builds clear and refill it.
  std::shared_ptr<engine::Mesh> mesh;
  // `mesh` holds the result of the latest build.
  bool ready = false;

  bool Contains(engine::Vector3Int cell) const;
  bool GetBlock(engine::Vector3Int cell) const;  // false outside
  // Makes cell `pos` (relative to the chunk) solid, or empty. Outside the chunk: logged, ignored.
  void SetBlock(engine::Vector3Int pos, bool solid = true);

  // ready = false, the mesh released, a running build aborted.
  void Dispose();
  // A build was started and has not ended.
  bool building() const { return build_ != nullptr; }

  // The routine that builds the mesh with builder T (CubeMeshBuilder, PlaneMeshBuilder or
  // PerlinMeshBuilder) on a worker thread and hands the result over on the main thread. Run it
  // as a routine of the owning component; stopping the routine aborts the build.
  template <class T>
  engine::Routine GenerateMesh() {
    return Build(weak_from_this().lock(), std::make_shared<T>(*this));
  }

 private:
  static engine::Routine Build(std::shared_ptr<Chunk> self, std::shared_ptr<MeshBuilderBase> builder);
  int Index(engine::Vector3Int cell) const { return (cell.x * size_.y + cell.y) * size_.z + cell.z; }

  engine::Vector3Int size_;
  engine::Vector3Int position_;
  std::shared_ptr<std::vector<bool>> blocks_;
  std::shared_ptr<MeshBuilderBase> build_;
};

}  // namespace Gridwell
