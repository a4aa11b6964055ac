/*
 * Turns a block array into vertex, texture and index arrays, then hands them to an engine mesh. On
 * the worker, SetFaces counts the vertices, Allocate sizes the arrays once, and AddQuad fills them
 * through two running cursors. GetMesh comes last, on the main thread, and empties the vertex and
 * texture arrays, so a builder serves one build.
 */
#include "game/stage/meshes/MeshBuilderBase.h"

#include <bit>

#include "engine/render/Mesh.h"
#include "game/stage/meshes/Chunk.h"

namespace Gridwell {

// Subtracting half a cell in x and z centres cells on whole coordinates: for a chunk at (3, 0, 2),
// cell (0, 0, 0) spans x 2.5 to 3.5, y 0 to 1 and z 1.5 to 2.5.
MeshBuilderBase::MeshBuilderBase(const Chunk& chunk)
    : faces(chunk.blocks().size(), 0),
      size(chunk.size()),
      position(static_cast<engine::Vector3>(chunk.position()) - engine::Vector3(0.5f, 0.f, 0.5f)),
      blocks(chunk.sharedBlocks()) {}

bool MeshBuilderBase::IsSolid(int x, int y, int z) const {
  // Each coordinate is tested because the flat index wraps: in a 4 × 1 × 4 chunk, (0, 0, 4) gives
  // index 4, which is cell (1, 0, 0).
  if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) return false;
  return (*blocks)[static_cast<std::size_t>(CellIndex(x, y, z))];
}

std::uint8_t MeshBuilderBase::OpenSides(int x, int y, int z) const {
  std::uint8_t sides = 0;
  if (!IsSolid(x, y, z - 1)) sides |= Flag(Direction::South);
  if (!IsSolid(x, y, z + 1)) sides |= Flag(Direction::North);
  if (!IsSolid(x, y - 1, z)) sides |= Flag(Direction::Down);
  if (!IsSolid(x, y + 1, z)) sides |= Flag(Direction::Up);
  if (!IsSolid(x - 1, y, z)) sides |= Flag(Direction::West);
  if (!IsSolid(x + 1, y, z)) sides |= Flag(Direction::East);
  return sides;
}

void MeshBuilderBase::SetFaces() {
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z) {
        const std::size_t index = static_cast<std::size_t>(CellIndex(x, y, z));
        faces[index] = (*blocks)[index] ? OpenSides(x, y, z) : 0;
        // This adds to the running total, so a second call would double it. A lone solid cell has
        // 6 open sides and adds 24.
        sizeEstimate += 4 * std::popcount(faces[index]);
      }
}

void MeshBuilderBase::Allocate() {
  vertices.assign(static_cast<std::size_t>(sizeEstimate), engine::Vector3::zero());
  uvs.assign(static_cast<std::size_t>(sizeEstimate), engine::Vector2::zero());
  // Four vertices need six indices, hence half times three: 24 vertices give 36 indices.
  triangles.assign(static_cast<std::size_t>(sizeEstimate) / 2 * 3, 0);
}

void MeshBuilderBase::AddQuad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d) {
  // There is no bounds check here: SetFaces must have counted this quad before Allocate ran.
  const auto at = static_cast<std::size_t>(vertexIndex);
  vertices[at] = a;
  vertices[at + 1] = b;
  vertices[at + 2] = c;
  vertices[at + 3] = d;
  uvs[at] = v1;
  uvs[at + 1] = v2;
  uvs[at + 2] = v3;
  uvs[at + 3] = v4;
  const int ia = vertexIndex, ib = vertexIndex + 1, ic = vertexIndex + 2, id = vertexIndex + 3;
  const auto t = static_cast<std::size_t>(trianglesIndex);
  triangles[t] = ia;
  triangles[t + 1] = ic;
  triangles[t + 2] = ib;
  triangles[t + 3] = ic;
  triangles[t + 4] = id;
  triangles[t + 5] = ib;
  vertexIndex += 4;
  trianglesIndex += 6;
}

std::shared_ptr<engine::Mesh> MeshBuilderBase::GetMesh(std::shared_ptr<engine::Mesh> copy) {
  std::shared_ptr<engine::Mesh> mesh = copy ? std::move(copy) : engine::Mesh::Create("Gridwell chunk");
  if (!mesh) return nullptr;  // off the main thread (logged by the engine)
  mesh->Clear();
  // The mesh is already cleared, so a chunk without faces yields an empty mesh, not null.
  if (vertexIndex == 0) return mesh;
  // Must precede set_triangles, since 16-bit indices cannot address vertices past 65,535.
  if (vertexIndex > kMaxVertices16) mesh->set_indexFormat(engine::IndexFormat::UInt32);
  // Cuts the arrays to what was written; a walk that stopped early leaves zeroed entries behind
  // the cursors.
  vertices.resize(static_cast<std::size_t>(vertexIndex));
  uvs.resize(static_cast<std::size_t>(vertexIndex));
  triangles.resize(static_cast<std::size_t>(trianglesIndex));
  mesh->set_vertices(std::move(vertices));
  mesh->set_uv(std::move(uvs));
  mesh->set_triangles(triangles);
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  return mesh;
}

}  // namespace Gridwell
