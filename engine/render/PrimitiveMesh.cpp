/*
 * Generates the simple shapes in code and keeps each finished mesh for the life of the process.
 * Round shapes are profiles that Turn sweeps around the y axis, while the cube is laid out face by
 * face; both collect their data in a MeshArrays, which settles the winding of each triangle from
 * the normals. Get caches by type and Capsule by rounded length, in plain maps without a lock. A
 * build that returns null stays uncached in effect, so the next request tries again.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 16;
// Steps from pole to equator, 15 degrees each, so a hemisphere has 7 rows.
constexpr int kCapRings = 6;
// A power of two, so a whole number of steps converts to an exact float length.
constexpr float kCapsuleStep = 1.f / 32.f;
constexpr float kMaxStraight = 64.f;

// One row of a turned profile: a ring at `radius` and height `y` with the normal (nr, ny) in the
// profile plane.
struct ProfileRow {
  float radius;
  float y;
  float nr;
  float ny;
};

struct MeshArrays {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  // Adds the triangle wound so that it faces along its vertices' normals; drops slivers (poles).
  void Triangle(int a, int b, int c) {
    // The corners' positions and normals must already be in the arrays, because both the area test
    // and the winding read them.
    const Vector3 pa = vertices[a], pb = vertices[b], pc = vertices[c];
    const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // At a pole the whole ring collapses to a point, so one triangle of each quad has no area. The
    // threshold is not zero because sin(pi) in floats is only nearly 0.
    if (face.sqrMagnitude() < 1e-12f) return;
    const Vector3 outward = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, outward) < 0.f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  // Moves the vertex data out, so a MeshArrays can be built only once.
  std::shared_ptr<const Mesh> Build(const std::string& name) {
    auto mesh = Mesh::Create(name);
    if (!mesh) return nullptr;
    mesh->set_vertices(std::move(vertices));
    mesh->set_normals(std::move(normals));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(triangles);
    return mesh;
  }
};

// Turns each strip of rows around the y axis, joining consecutive rows of a strip.
void Turn(MeshArrays& out, const std::vector<std::vector<ProfileRow>>& strips) {
  for (const auto& strip : strips) {
    // Indices start after the vertices of earlier strips. Strips share no vertices, which keeps
    // the edge between them hard.
    const int first = static_cast<int>(out.vertices.size());
    for (std::size_t r = 0; r < strip.size(); ++r) {
      const ProfileRow& row = strip[r];
      // Runs one past the last segment: the seam is stored twice, with u = 0 and u = 1, so the
      // texture does not run backwards across the last quad.
      for (int s = 0; s <= kSegments; ++s) {
        const float angle = 2.f * Mathf::PI * static_cast<float>(s) / kSegments;
        const float c = std::cos(angle), sn = std::sin(angle);
        out.vertices.push_back({row.radius * c, row.y, row.radius * sn});
        out.normals.push_back(Vector3{row.nr * c, row.ny, row.nr * sn}.normalized());
        out.uv.push_back({static_cast<float>(s) / kSegments, 0.5f + row.y});
      }
    }
    const int ring = kSegments + 1;
    for (std::size_t r = 0; r + 1 < strip.size(); ++r)
      for (int s = 0; s < kSegments; ++s) {
        // With first = 0, r = 1 and s = 2 the quad is a = 19, b = 20 and, one ring of 17 further
        // on, c = 36, d = 37.
        const int a = first + static_cast<int>(r) * ring + s, b = a + 1, c = a + ring, d = c + 1;
        out.Triangle(a, b, c);
        out.Triangle(b, d, c);
      }
  }
}

// A hemisphere's rows from the pole to the equator (top) or the equator to the pole (bottom).
std::vector<ProfileRow> Hemisphere(bool top, float yOffset) {
  std::vector<ProfileRow> rows;
  for (int i = 0; i <= kCapRings; ++i) {
    // t runs from 0 at the top pole to 1 at the bottom one. For the top half, i = 3 gives t =
    // 0.25, which is 45 degrees, so radius and height are both about 0.354 before the offset.
    const float t = static_cast<float>(top ? i : kCapRings + i) / (2.f * kCapRings);
    const float theta = t * Mathf::PI;
    const float s = std::sin(theta), c = std::cos(theta);
    rows.push_back({0.5f * s, yOffset + 0.5f * c, s, c});
  }
  return rows;
}

std::shared_ptr<const Mesh> MakeCube() {
  MeshArrays out;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.f, -1.f}) {
      // u and v are the two axes that span the face. Each face has its own four vertices, so its
      // normals stay flat.
      const Vector3 n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      const int first = static_cast<int>(out.vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of the corner picks the side along u and bit 1 the side along v, so corners 1 and
        // 2 are the diagonal that both triangles share.
        const float cu = (corner & 1) ? 0.5f : -0.5f, cv = (corner & 2) ? 0.5f : -0.5f;
        out.vertices.push_back(n * 0.5f + u * cu + v * cv);
        out.normals.push_back(n);
        out.uv.push_back({cu + 0.5f, cv + 0.5f});
      }
      out.Triangle(first, first + 1, first + 2);
      out.Triangle(first + 1, first + 3, first + 2);
    }
  return out.Build("Cube");
}

std::shared_ptr<const Mesh> MakeSphere() {
  MeshArrays out;
  std::vector<ProfileRow> rows = Hemisphere(true, 0.f);
  std::vector<ProfileRow> bottom = Hemisphere(false, 0.f);
  // Skips the bottom half's first row, since the top half already ends on the same equator.
  rows.insert(rows.end(), bottom.begin() + 1, bottom.end());
  Turn(out, {rows});
  return out.Build("Sphere");
}

std::shared_ptr<const Mesh> MakeCylinder() {
  MeshArrays out;
  // The rim rows appear twice at the same place, once with the cap's normal and once with the
  // side's, so the lighting breaks sharply there.
  Turn(out, {{{0.f, 0.5f, 0.f, 1.f}, {0.5f, 0.5f, 0.f, 1.f}},
             {{0.5f, 0.5f, 1.f, 0.f}, {0.5f, -0.5f, 1.f, 0.f}},
             {{0.5f, -0.5f, 0.f, -1.f}, {0.f, -0.5f, 0.f, -1.f}}});
  return out.Build("Cylinder");
}

std::shared_ptr<const Mesh> MakeCapsule(float straight) {
  MeshArrays out;
  std::vector<ProfileRow> rows = Hemisphere(true, straight * 0.5f);
  std::vector<ProfileRow> bottom = Hemisphere(false, -straight * 0.5f);
  // Both equators are kept here, as the quads between them form the straight part. At length 0
  // they coincide and Triangle drops those quads.
  rows.insert(rows.end(), bottom.begin(), bottom.end());
  Turn(out, {rows});
  return out.Build("Capsule");
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh::Get(PrimitiveType type) {
  static auto* meshes = new std::map<PrimitiveType, std::shared_ptr<const Mesh>>;  // outlives exit
  auto& mesh = (*meshes)[type];
  if (mesh) return mesh;
  switch (type) {
    case PrimitiveType::Cube:
      mesh = MakeCube();
      break;
    case PrimitiveType::Sphere:
      mesh = MakeSphere();
      break;
    case PrimitiveType::Cylinder:
      mesh = MakeCylinder();
      break;
    case PrimitiveType::Capsule:
      // Goes through the other cache, so this and Capsule(1.f) return the same mesh.
      mesh = Capsule(1.f);
      break;
  }
  return mesh;
}

std::shared_ptr<const Mesh> PrimitiveMesh::Capsule(float straight) {
  static auto* meshes = new std::map<long, std::shared_ptr<const Mesh>>;  // outlives exit
  const float clamped = std::isfinite(straight) ? Mathf::Clamp(straight, 0.f, kMaxStraight) : 0.f;
  // The whole step count is the cache key: 1.02 gives 32.64, rounds to 33 and builds a capsule
  // with a straight part of 1.03125.
  const long steps = std::lround(clamped / kCapsuleStep);
  auto& mesh = (*meshes)[steps];
  if (!mesh) mesh = MakeCapsule(static_cast<float>(steps) * kCapsuleStep);
  return mesh;
}

}  // namespace engine
