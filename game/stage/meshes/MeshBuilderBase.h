#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "game/stage/meshes/Direction.h"
#include "game/stage/meshes/ThreadedProcess.h"

namespace engine {
class Mesh;
}

namespace Gridwell {

class Chunk;

// Builds the quads of a chunk's solid cells on a worker thread into plain arrays; the main thread
// then moves them into an engine mesh. The block array is shared with the chunk (read only here),
// every other array is the builder's own and is sized once from sizeEstimate.
class MeshBuilderBase : public ThreadedProcess {
 public:
  // Main thread: takes the chunk's size, its position less (0.5, 0, 0.5), its block array
  // (shared) and a zeroed face byte per cell.
  explicit MeshBuilderBase(const Chunk& chunk);

  // Per cell the Direction flags of its faces to draw: each side whose neighbour is outside the
  // chunk or empty; 4 vertices per flag go into sizeEstimate.
  virtual void SetFaces();
  // Main thread, once the work is done: `copy` cleared (or a new mesh) filled with the built
  // arrays, normals and tangents; 32-bit indices above 65,000 vertices. Empty when nothing was
  // built. The builder's arrays are moved out.
  virtual std::shared_ptr<engine::Mesh> GetMesh(std::shared_ptr<engine::Mesh> copy);

  static constexpr int kMaxVertices16 = 65000;
  // The texture corners of every quad's a, b, c and d.
  static constexpr engine::Vector2 v1{0.f, 0.f};
  static constexpr engine::Vector2 v2{1.f, 0.f};
  static constexpr engine::Vector2 v3{0.f, 1.f};
  static constexpr engine::Vector2 v4{1.f, 1.f};

  std::vector<std::uint8_t> faces;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uvs;
  engine::Vector3Int size;
  engine::Vector3 position;  // the corner of cell (0, 0, 0)
  std::vector<int> triangles;
  std::shared_ptr<const std::vector<bool>> blocks;
  int sizeEstimate = 0;
  int vertexIndex = 0;
  int trianglesIndex = 0;

 protected:
  int CellIndex(int x, int y, int z) const { return (x * size.y + y) * size.z + z; }
  // Inside the chunk and solid.
  bool IsSolid(int x, int y, int z) const;
  // The flags of the sides of cell (x, y, z) whose neighbour is outside or empty.
  std::uint8_t OpenSides(int x, int y, int z) const;
  // Sizes the arrays from sizeEstimate: 4 vertices and 6 indices per quad.
  void Allocate();
  // Writes one quad: vertices a, b, c, d, triangles a c b and c d b, texture corners v1..v4.
  void AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d);
  // Calls draw(x, y, z, cornerP) for every cell with faces to draw, in index order, and zeroes
  // the face byte of empty cells. Stops early (false) once the build is aborted.
  template <class Draw>
  bool ForEachCellWithFaces(Draw&& draw);
};

template <class Draw>
bool MeshBuilderBase::ForEachCellWithFaces(Draw&& draw) {
  for (int x = 0; x < size.x; ++x) {
    if (aborted()) return false;
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z) {
        const int index = CellIndex(x, y, z);
        if (!(*blocks)[static_cast<std::size_t>(index)]) {
          faces[static_cast<std::size_t>(index)] = 0;
          continue;
        }
        const std::uint8_t cellFaces = faces[static_cast<std::size_t>(index)];
        if (cellFaces == 0) continue;
        const engine::Vector3 corner = position + engine::Vector3(static_cast<float>(x), static_cast<float>(y),
                                                                  static_cast<float>(z));
        draw(x, y, z, cellFaces, corner);
      }
  }
  return true;
}

}  // namespace Gridwell
