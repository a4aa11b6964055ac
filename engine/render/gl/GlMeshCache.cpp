/*
 * Turns meshes into vertex arrays that the backend can draw, keeping one set of OpenGL objects per
 * mesh. Get looks up the entry, decides whether it is out of date and calls Upload, which
 * interleaves the vertices, joins the sub-mesh indices and records the attribute layout. Sweep and
 * the destructor give the objects back through Free, so the context must still be current then.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cstddef>

namespace engine {

namespace {

// Twelve packed floats, 48 bytes; Upload describes these fields to attributes 0 to 3 in this
// order.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

GLenum ModeOf(MeshTopology topology) {
  switch (topology) {
    case MeshTopology::Lines:
      return GL_LINES;
    case MeshTopology::LineStrip:
      return GL_LINE_STRIP;
    case MeshTopology::Points:
      return GL_POINTS;
    case MeshTopology::Triangles:
      break;
  }
  return GL_TRIANGLES;
}

std::vector<Vertex> Interleave(const Mesh& mesh) {
  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  std::vector<Vertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = vertices[i];
    v = Vertex{{positions[i].x, positions[i].y, positions[i].z}, {0.f, 0.f, 0.f}, {0.f, 0.f}, {1.f, 1.f, 1.f, 1.f}};
    if (i < normals.size()) {
      v.normal[0] = normals[i].x;
      v.normal[1] = normals[i].y;
      v.normal[2] = normals[i].z;
    }
    if (i < uv.size()) {
      v.uv[0] = uv[i].x;
      v.uv[1] = uv[i].y;
    }
    if (i < colors.size()) {
      v.color[0] = colors[i].r;
      v.color[1] = colors[i].g;
      v.color[2] = colors[i].b;
      v.color[3] = colors[i].a;
    }
  }
  return vertices;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.mesh);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh || mesh->vertexCount() == 0) return nullptr;
  auto [it, fresh] = entries_.try_emplace(mesh.get());
  Entry& entry = it->second;
  // owner_before compares control blocks, so a new mesh at a freed mesh's address counts as stale
  // even when the revisions happen to match.
  const bool stale = fresh || entry.source.owner_before(mesh) || mesh.owner_before(entry.source);
  if (stale || entry.revision != mesh->revision()) {
    entry.source = mesh;
    entry.revision = mesh->revision();
    Upload(*mesh, entry.mesh);
  }
  return &entry.mesh;
}

void GlMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.mesh);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& out) {
  ++uploads_;
  // A re-upload keeps the names and only replaces the buffers' contents.
  if (!out.vao) {
    gl_.GenVertexArrays(1, &out.vao);
    gl_.GenBuffers(1, &out.vbo);
    gl_.GenBuffers(1, &out.ebo);
  }
  const std::vector<Vertex> vertices = Interleave(mesh);
  std::vector<GLuint> indices;
  out.parts.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    // Sub-meshes share one index buffer: with 6 and then 3 indices, the second part's offset is 6
    // * 4 = 24 bytes.
    const std::vector<int>& part = mesh.GetIndices(s);
    out.parts.push_back(
        {ModeOf(mesh.GetTopology(s)), static_cast<GLsizei>(part.size()), indices.size() * sizeof(GLuint)});
    indices.insert(indices.end(), part.begin(), part.end());
  }
  gl_.BindVertexArray(out.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, out.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while out.vao is bound.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ebo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  const GLint sizes[] = {3, 3, 2, 4};
  const std::size_t offsets[] = {offsetof(Vertex, position), offsetof(Vertex, normal), offsetof(Vertex, uv),
                                 offsetof(Vertex, color)};
  for (GLuint a = 0; a < 4; ++a) {
    gl_.EnableVertexAttribArray(a);
    gl_.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[a]));
  }
  // Divisor 1 advances these once per instance. Their pointers are left to the backend, which sets
  // them for each batch before drawing.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
    gl_.EnableVertexAttribArray(a);
    gl_.VertexAttribDivisor(a, 1);
  }
  gl_.BindVertexArray(0);
}

void GlMeshCache::Free(GlMesh& mesh) {
  // Zero marks an entry that was never uploaded; the reset below makes a second call do nothing.
  if (!mesh.vao) return;
  gl_.DeleteVertexArrays(1, &mesh.vao);
  gl_.DeleteBuffers(1, &mesh.vbo);
  gl_.DeleteBuffers(1, &mesh.ebo);
  mesh = GlMesh{};
}

}  // namespace engine
