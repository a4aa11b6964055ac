/*
 * Works in three ordered steps on the worker thread: SetFaces flags the open sides, Allocate sizes
 * the arrays from that count, and the walk writes one quad per flag, so the writes fit exactly.
 */
#include "game/stage/meshes/CubeMeshBuilder.h"

namespace Gridwell {

void CubeMeshBuilder::ThreadFunction() {
  SetFaces();
  Allocate();
  ForEachCellWithFaces([this](int, int, int, std::uint8_t cellFaces, engine::Vector3 p) {
    const engine::Vector3 q = p + engine::Vector3::one();
    // The corner order makes (c - a) × (b - a) point out of the cell; here it is x × y = +z.
    // Swapping b and c would turn the face inward.
    if (HasFlag(cellFaces, Direction::North))
      AddQuad({p.x, p.y, q.z}, {p.x, q.y, q.z}, {q.x, p.y, q.z}, {q.x, q.y, q.z});
    if (HasFlag(cellFaces, Direction::East))
      AddQuad({q.x, p.y, p.z}, {q.x, p.y, q.z}, {q.x, q.y, p.z}, {q.x, q.y, q.z});
    if (HasFlag(cellFaces, Direction::South))
      AddQuad({p.x, p.y, p.z}, {q.x, p.y, p.z}, {p.x, q.y, p.z}, {q.x, q.y, p.z});
    if (HasFlag(cellFaces, Direction::West))
      AddQuad({p.x, p.y, p.z}, {p.x, q.y, p.z}, {p.x, p.y, q.z}, {p.x, q.y, q.z});
    if (HasFlag(cellFaces, Direction::Up))
      AddQuad({p.x, q.y, p.z}, {q.x, q.y, p.z}, {p.x, q.y, q.z}, {q.x, q.y, q.z});
    if (HasFlag(cellFaces, Direction::Down))
      AddQuad({p.x, p.y, p.z}, {p.x, p.y, q.z}, {q.x, p.y, p.z}, {q.x, p.y, q.z});
  });
}

}  // namespace Gridwell
