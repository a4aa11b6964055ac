/*
 * Lays one flat quad at the floor of each solid cell that has no solid cell above it. SetFaces and
 * the walk agree on one quad per flagged cell.
 */
#include "game/stage/meshes/PlaneMeshBuilder.h"

namespace Gridwell {

void PlaneMeshBuilder::SetFaces() {
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z) {
        const std::size_t index = static_cast<std::size_t>(CellIndex(x, y, z));
        const bool top = (*blocks)[index] && !IsSolid(x, y + 1, z);
        faces[index] = top ? Flag(Direction::Up) : 0;
        if (top) sizeEstimate += 4;
      }
}

void PlaneMeshBuilder::ThreadFunction() {
  SetFaces();
  Allocate();
  // No flag test is needed: Up is the only flag SetFaces stores, and cells with a zero byte are
  // skipped.
  ForEachCellWithFaces([this](int, int, int, std::uint8_t, engine::Vector3 p) {
    const engine::Vector3 q = p + engine::Vector3::one();
    AddQuad({p.x, p.y, p.z}, {q.x, p.y, p.z}, {p.x, p.y, q.z}, {q.x, p.y, q.z});
  });
}

}  // namespace Gridwell
