/*
 * Keeps a mesh's arrays consistent as they are edited: input is tested first, then moved or copied
 * into data_, and Changed() raises the revision. Vertices come first, since per-vertex arrays are
 * measured against their count and indices must point at them. Changing the vertex count drops the
 * other per-vertex arrays, so those are set after it. New vertices leave the bounds alone; the
 * triangle and index setters or RecalculateBounds bring them up to date.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

std::string Count(std::size_t n) { return std::to_string(n); }

// A static list lets GetIndices return a reference that stays valid even when there is no sub-mesh
// to refer to.
const std::vector<int>& NoIndices() {
  static const std::vector<int> none;
  return none;
}

// The result divides the index count in CheckIndices, so it must not be 0. A line strip takes one
// index per step, so a strip of any length passes, as points do.
int IndicesPerPrimitive(MeshTopology topology) {
  switch (topology) {
    case MeshTopology::Triangles: return 3;
    case MeshTopology::Lines: return 2;
    case MeshTopology::LineStrip:
    case MeshTopology::Points: return 1;
  }
  return 1;
}

}  // namespace

// A new mesh already has one empty sub-mesh, so SetIndices on sub-mesh 0 works without calling
// set_subMeshCount first.
std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  if (!MainThreadQueue::IsMainThread()) {
    Debug::LogError("Mesh::Create '" + name + "': meshes are made on the main thread only");
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(Key{}, std::move(name));
  mesh->data_.subMeshes.resize(1);
  return mesh;
}

// Copies data_ whole instead of going through the setters, because it already passed their checks.
// The revision is not copied: the clone counts its own changes from 0.
std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = Create(name() + " (Instance)");
  if (copy) {
    copy->data_ = data_;
    copy->dynamic_ = dynamic_;
  }
  return copy;
}

// Zero entries pass because an empty array means the mesh lacks that attribute. With 4 vertices, 0
// or 4 entries are accepted and 3 are refused.
bool Mesh::CheckVertexArray(const char* what, std::size_t count) const {
  if (count == 0 || count == data_.vertices.size()) return true;
  Debug::LogError(std::string("Mesh '") + name() + "': " + what + " has " + Count(count) +
                  " entries but the mesh has " + Count(data_.vertices.size()) + " vertices; nothing changed");
  return false;
}

// Scans the indices of every sub-mesh. Without any index it gives -1, which set_vertices accepts
// for any vertex count, even none.
int Mesh::MaxIndex() const {
  int top = -1;
  for (const SubMesh& s : data_.subMeshes)
    for (int i : s.indices) top = std::max(top, i);
  return top;
}

void Mesh::set_vertices(std::vector<Vector3> vertices) {
  if (data_.indexFormat == IndexFormat::UInt16 && vertices.size() > kMaxVertices16) {
    Debug::LogError("Mesh '" + name() + "': " + Count(vertices.size()) +
                    " vertices need the 32-bit index format; nothing changed");
    return;
  }
  // Existing indices must still fit: if the highest is 7, 8 vertices pass and 7 are refused. To
  // shrink a mesh further, clear or replace its indices first.
  if (MaxIndex() >= static_cast<int>(vertices.size())) {
    Debug::LogError("Mesh '" + name() + "': the triangles use vertex " + std::to_string(MaxIndex()) +
                    " but only " + Count(vertices.size()) + " vertices were given; nothing changed");
    return;
  }
  const bool resized = vertices.size() != data_.vertices.size();
  data_.vertices = std::move(vertices);
  if (resized) {  // per-vertex arrays of the old length no longer fit
    data_.normals.clear();
    data_.tangents.clear();
    data_.uv.clear();
    data_.uv2.clear();
    data_.colors.clear();
  }
  Changed();
}

void Mesh::set_normals(std::vector<Vector3> normals) {
  if (!CheckVertexArray("normals", normals.size())) return;
  data_.normals = std::move(normals);
  Changed();
}

void Mesh::set_tangents(std::vector<Vector4> tangents) {
  if (!CheckVertexArray("tangents", tangents.size())) return;
  data_.tangents = std::move(tangents);
  Changed();
}

void Mesh::set_uv(std::vector<Vector2> uv) {
  if (!CheckVertexArray("uv", uv.size())) return;
  data_.uv = std::move(uv);
  Changed();
}

void Mesh::set_uv2(std::vector<Vector2> uv) {
  if (!CheckVertexArray("uv2", uv.size())) return;
  data_.uv2 = std::move(uv);
  Changed();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
  if (channel == 0) {
    set_uv({uvs.begin(), uvs.end()});
  } else if (channel == 1) {
    set_uv2({uvs.begin(), uvs.end()});
  } else {
    Debug::LogError("Mesh '" + name() + "': uv channel " + std::to_string(channel) + " is not supported (0 or 1)");
  }
}

void Mesh::set_colors(std::vector<Color> colors) {
  if (!CheckVertexArray("colors", colors.size())) return;
  data_.colors = std::move(colors);
  Changed();
}

std::vector<Color32> Mesh::colors32() const {
  std::vector<Color32> out;
  out.reserve(data_.colors.size());
  for (Color c : data_.colors) out.emplace_back(c);
  return out;
}

// Converts first and hands over to set_colors, so the length check and the revision step happen
// there, once.
void Mesh::set_colors32(std::span<const Color32> colors) {
  std::vector<Color> converted;
  converted.reserve(colors.size());
  for (Color32 c : colors) converted.push_back(c.ToColor());
  set_colors(std::move(converted));
}

// Only the stated format changes. The indices are held as int either way, so nothing is converted
// here.
void Mesh::set_indexFormat(IndexFormat format) {
  if (format == IndexFormat::UInt16 && data_.vertices.size() > kMaxVertices16) {
    Debug::LogError("Mesh '" + name() + "': " + Count(data_.vertices.size()) +
                    " vertices don't fit 16-bit indices; the format stays 32-bit");
    return;
  }
  data_.indexFormat = format;
  Changed();
}

void Mesh::set_subMeshCount(int count) {
  if (count < 0) {
    Debug::LogError("Mesh '" + name() + "': subMeshCount can't be negative");
    return;
  }
  // Added sub-meshes are empty triangle lists. Dropping some leaves the vertices and the bounds as
  // they were.
  data_.subMeshes.resize(static_cast<std::size_t>(count));
  Changed();
}

// SetIndices doesn't grow the list, so a mesh with one sub-mesh accepts only 0 until
// set_subMeshCount raises the count.
bool Mesh::CheckSubMesh(const char* what, int subMesh) const {
  if (subMesh >= 0 && subMesh < subMeshCount()) return true;
  Debug::LogError(std::string("Mesh '") + name() + "': " + what + ": sub-mesh " + std::to_string(subMesh) +
                  " is out of range (the mesh has " + std::to_string(subMeshCount()) + ")");
  return false;
}

// Tests the length before the values and logs only the first bad index. For triangles, 7 indices
// fail because 7 % 3 is 1; with 4 vertices, index 4 fails because the last valid one is 3. An
// empty list passes.
bool Mesh::CheckIndices(const char* what, std::span<const int> indices, MeshTopology topology) const {
  const int per = IndicesPerPrimitive(topology);
  if (indices.size() % static_cast<std::size_t>(per) != 0) {
    Debug::LogError(std::string("Mesh '") + name() + "': " + what + ": " + Count(indices.size()) +
                    " indices are not a whole number of primitives of " + std::to_string(per));
    return false;
  }
  const int count = vertexCount();
  auto bad = std::find_if(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; });
  if (bad != indices.end()) {
    Debug::LogError(std::string("Mesh '") + name() + "': " + what + ": index " + std::to_string(*bad) +
                    " is outside the " + std::to_string(count) + " vertices");
    return false;
  }
  return true;
}

// Builds a new list on each call. Sub-meshes of lines or points are skipped, since their indices
// would be misread as triangles.
std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const SubMesh& s : data_.subMeshes)
    if (s.topology == MeshTopology::Triangles) all.insert(all.end(), s.indices.begin(), s.indices.end());
  return all;
}

void Mesh::set_triangles(std::span<const int> triangles) {
  if (!CheckIndices("triangles", triangles, MeshTopology::Triangles)) return;
  // The indices are copied into a temporary before the old sub-meshes go, so the span may point
  // into this mesh's own lists.
  data_.subMeshes.assign(1, SubMesh{{triangles.begin(), triangles.end()}, MeshTopology::Triangles});
  RecalculateBounds();
  Changed();
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
  SetIndices(triangles, MeshTopology::Triangles, subMesh, calculateBounds);
}

void Mesh::SetIndices(std::span<const int> indices, MeshTopology topology, int subMesh, bool calculateBounds) {
  if (!CheckSubMesh("SetIndices", subMesh) || !CheckIndices("SetIndices", indices, topology)) return;
  data_.subMeshes[static_cast<std::size_t>(subMesh)] = SubMesh{{indices.begin(), indices.end()}, topology};
  if (calculateBounds) RecalculateBounds();
  Changed();
}

// An empty result can mean a bad sub-mesh number, which is logged, or a sub-mesh that isn't made
// of triangles, which is not.
std::vector<int> Mesh::GetTriangles(int subMesh) const {
  if (!CheckSubMesh("GetTriangles", subMesh)) return {};
  const SubMesh& s = data_.subMeshes[static_cast<std::size_t>(subMesh)];
  return s.topology == MeshTopology::Triangles ? s.indices : std::vector<int>{};
}

// The reference points into the sub-mesh itself, so callers must not keep it across a change to
// the indices or the sub-mesh count.
const std::vector<int>& Mesh::GetIndices(int subMesh) const {
  if (!CheckSubMesh("GetIndices", subMesh)) return NoIndices();
  return data_.subMeshes[static_cast<std::size_t>(subMesh)].indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
  if (!CheckSubMesh("GetTopology", subMesh)) return MeshTopology::Triangles;
  return data_.subMeshes[static_cast<std::size_t>(subMesh)].topology;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(data_.vertices.size());
  const auto& v = data_.vertices;
  for (const SubMesh& s : data_.subMeshes) {
    if (s.topology != MeshTopology::Triangles) continue;
    // Written as i + 2 < size because size() - 2 would wrap to a huge unsigned number for an empty
    // list.
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const int a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
      // Left unnormalized on purpose: a triangle with three times the area pulls the shared normal
      // three times as hard. Swapping the two edges would flip the normals.
      const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);  // length = twice the area
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
  }
  for (Vector3& n : normals) n = n.normalized();
  data_.normals = std::move(normals);
  Changed();
}

void Mesh::RecalculateTangents() {
  const std::size_t count = data_.vertices.size();
  // Both arrays are indexed by vertex below, so an empty one would be read out of range.
  if (data_.normals.size() != count || data_.uv.size() != count) {
    Debug::LogError("Mesh '" + name() + "': RecalculateTangents needs normals and uv for every vertex");
    return;
  }
  // Sums per vertex over all the triangles that share it; the final direction is worked out only
  // after the loop.
  std::vector<Vector3> tan(count), bitan(count);
  const auto& v = data_.vertices;
  const auto& uv = data_.uv;
  for (const SubMesh& s : data_.subMeshes) {
    if (s.topology != MeshTopology::Triangles) continue;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      const int a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
      const Vector3 e1 = v[b] - v[a], e2 = v[c] - v[a];
      const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
      const float det = d1.x * d2.y - d2.x * d1.y;
      if (std::fabs(det) < 1e-12f) continue;  // degenerate uv: no direction to give
      const float r = 1.f / det;
      // Solves e1 = t * d1.x + bt * d1.y and e2 = t * d2.x + bt * d2.y, so t follows growing u and
      // bt growing v. With d1 = (2, 0) and d2 = (0, 1), det is 2, t is e1 / 2 and bt is e2.
      const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
      const Vector3 bt = (e2 * d1.x - e1 * d2.x) * r;
      for (int k : {a, b, c}) {
        tan[k] += t;
        bitan[k] += bt;
      }
    }
  }
  std::vector<Vector4> tangents(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 n = data_.normals[i];
    // Takes out the part along the normal: n = (0, 0, 1) and a sum of (1, 0, 1) leave (1, 0, 0).
    Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();  // Gram-Schmidt
    // Vertices without a usable uv direction get a tangent made from the normal. If the normal
    // runs along up, that cross product is zero too and the next line settles on right.
    if (t == Vector3::zero()) t = Vector3::Cross(n, Vector3::up()).normalized();
    if (t == Vector3::zero()) t = Vector3::right();
    // w says whether the uv's v runs along n x t or against it.
    const float w = Vector3::Dot(Vector3::Cross(n, t), bitan[i]) < 0.f ? -1.f : 1.f;
    tangents[i] = Vector4(t, w);
  }
  data_.tangents = std::move(tangents);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (data_.vertices.empty()) {
    data_.bounds = Bounds();
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh spanning x 2 to 5 isn't stretched to reach
  // the origin.
  Vector3 lo = data_.vertices.front(), hi = lo;
  for (const Vector3& p : data_.vertices) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  data_.bounds.SetMinMax(lo, hi);
}

void Mesh::Clear(bool /*keepVertexLayout*/) {
  // The format lives inside data_, so it is saved before the reset. The dynamic flag lies outside
  // data_ and survives anyway.
  const IndexFormat format = data_.indexFormat;
  data_ = Data{};
  data_.indexFormat = format;
  data_.subMeshes.resize(1);
  Changed();
}

}  // namespace engine
