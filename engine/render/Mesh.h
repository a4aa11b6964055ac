#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };
enum class MeshTopology { Triangles, Lines, LineStrip, Points };

// Geometry a renderer draws: per-vertex arrays (positions, normals, tangents, two uv channels,
// colours) and index lists, one per sub-mesh. Meshes are assets shared through std::shared_ptr
// and are made on the main thread only (Mesh::Create); worker threads build plain arrays.
// Every setter checks its input: a per-vertex array must be empty or as long as the vertices,
// indices must point at vertices, and a 16-bit mesh holds at most 65535 vertices. Bad input logs
// an error and changes nothing. Triangles wind clockwise seen from their front.
class Mesh : public Object {
 public:
  static constexpr std::size_t kMaxVertices16 = 65535;

  // Null, with a logged error, off the main thread.
  static std::shared_ptr<Mesh> Create(std::string name = {});
  // A copy of every array, named "<name> (Instance)"; null off the main thread.
  std::shared_ptr<Mesh> Clone() const;

  const std::vector<Vector3>& vertices() const { return data_.vertices; }
  void set_vertices(std::vector<Vector3> vertices);
  void SetVertices(std::span<const Vector3> vertices) { set_vertices({vertices.begin(), vertices.end()}); }
  int vertexCount() const { return static_cast<int>(data_.vertices.size()); }

  const std::vector<Vector3>& normals() const { return data_.normals; }
  void set_normals(std::vector<Vector3> normals);
  void SetNormals(std::span<const Vector3> normals) { set_normals({normals.begin(), normals.end()}); }
  const std::vector<Vector4>& tangents() const { return data_.tangents; }
  void set_tangents(std::vector<Vector4> tangents);
  void SetTangents(std::span<const Vector4> tangents) { set_tangents({tangents.begin(), tangents.end()}); }
  const std::vector<Vector2>& uv() const { return data_.uv; }
  void set_uv(std::vector<Vector2> uv);
  const std::vector<Vector2>& uv2() const { return data_.uv2; }
  void set_uv2(std::vector<Vector2> uv);
  // Channel 0 is uv, 1 is uv2.
  void SetUVs(int channel, std::span<const Vector2> uvs);
  const std::vector<Color>& colors() const { return data_.colors; }
  void set_colors(std::vector<Color> colors);
  std::vector<Color32> colors32() const;
  void set_colors32(std::span<const Color32> colors);

  IndexFormat indexFormat() const { return data_.indexFormat; }
  // Switching to 16 bits while the mesh has more than 65535 vertices logs an error.
  void set_indexFormat(IndexFormat format);

  int subMeshCount() const { return static_cast<int>(data_.subMeshes.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void set_subMeshCount(int count);
  // Every sub-mesh's triangles, one list after the other.
  std::vector<int> triangles() const;
  // Makes the mesh one sub-mesh of these triangles.
  void set_triangles(std::span<const int> triangles);
  void SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true);
  void SetIndices(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds = true);
  std::vector<int> GetTriangles(int subMesh) const;
  const std::vector<int>& GetIndices(int subMesh) const;
  MeshTopology GetTopology(int subMesh) const;

  const Bounds& bounds() const { return data_.bounds; }
  void set_bounds(const Bounds& bounds) { data_.bounds = bounds; }

  // Area-weighted face normals summed per vertex and normalized.
  void RecalculateNormals();
  // From the normals and uv; logs an error when either is missing.
  void RecalculateTangents();
  void RecalculateBounds();
  // Empties every array and sub-mesh; the index format stays.
  void Clear(bool keepVertexLayout = true);
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  void UploadMeshData(bool /*markNoLongerReadable*/) { ++revision_; }

  // Rises with every change, for backends that cache uploads.
  std::uint64_t revision() const { return revision_; }

  struct Key {};  // Create makes meshes
  Mesh(Key, std::string name) : Object(std::move(name)) {}

 private:
  struct SubMesh {
    std::vector<int> indices;
    MeshTopology topology = MeshTopology::Triangles;
  };
  struct Data {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    std::vector<SubMesh> subMeshes;
    IndexFormat indexFormat = IndexFormat::UInt16;
    Bounds bounds;
  };

  bool CheckVertexArray(const char* what, std::size_t count) const;
  bool CheckIndices(const char* what, std::span<const int> indices, MeshTopology topology) const;
  bool CheckSubMesh(const char* what, int subMesh) const;
  int MaxIndex() const;
  void Changed() { ++revision_; }

  Data data_;
  bool dynamic_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
