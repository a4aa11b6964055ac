/*
 * Draws only the tops of solid cells, but keeps the side flags to find the rim of the region.
 * Corners on the rim stay at a fixed height and the others are lifted by noise sampled at their x
 * and z, so cells sharing a corner compute the same point.
 */
#include "game/stage/meshes/PerlinMeshBuilder.h"

#include <cstddef>

#include "engine/math/Mathf.h"

namespace Gridwell {

namespace {

constexpr float kLift = 0.05f;  // the flat rim's height above the cell's floor

}  // namespace

void PerlinMeshBuilder::SetFaces() {
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z) {
        const std::size_t index = static_cast<std::size_t>(CellIndex(x, y, z));
        faces[index] = (*blocks)[index] ? OpenSides(x, y, z) : 0;
        // Only the top becomes a quad, so other flags must not count. ThreadFunction has to skip
        // cells without Up for the same reason, or it would write past the arrays.
        if (HasFlag(faces[index], Direction::Up)) sizeEstimate += 4;
      }
}

bool PerlinMeshBuilder::CheckCorner(int x, int y, int z) const {
  // The cell's index is tested, not its coordinates: a corner off one end of a row reads the
  // neighbouring row's cell.
  const int index = CellIndex(x, y, z);
  if (index < 0 || static_cast<std::size_t>(index) >= blocks->size()) return false;
  return !(*blocks)[static_cast<std::size_t>(index)];
}

engine::Vector3 PerlinMeshBuilder::Raised(engine::Vector3 corner, bool flat) const {
  // The noise depends on world x and z alone: with scale 5, the corner at (2.5, 1.5) samples
  // (12.5, 7.5) whichever cell asks.
  if (!flat) corner.y += perlinHeight * engine::Mathf::PerlinNoise(corner.x * perlinScale, corner.z * perlinScale);
  return corner;
}

void PerlinMeshBuilder::ThreadFunction() {
  SetFaces();
  Allocate();
  ForEachCellWithFaces([this](int x, int y, int z, std::uint8_t f, engine::Vector3 p) {
    if (!HasFlag(f, Direction::Up)) return;
    const engine::Vector3 q = p + engine::Vector3::one();
    const float h = p.y + kLift;
    const bool west = HasFlag(f, Direction::West), east = HasFlag(f, Direction::East);
    const bool south = HasFlag(f, Direction::South), north = HasFlag(f, Direction::North);
    // The diagonal cell is read only when both sides meeting at the corner are closed. Both
    // neighbours then lie inside the chunk, and so does the diagonal, which keeps CheckCorner's
    // index from wrapping here.
    AddQuad(Raised({p.x, h, p.z}, west || south || CheckCorner(x - 1, y, z - 1)),
            Raised({q.x, h, p.z}, east || south || CheckCorner(x + 1, y, z - 1)),
            Raised({p.x, h, q.z}, west || north || CheckCorner(x - 1, y, z + 1)),
            Raised({q.x, h, q.z}, east || north || CheckCorner(x + 1, y, z + 1)));
  });
}

}  // namespace Gridwell
