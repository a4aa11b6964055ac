#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// One sub-mesh of an uploaded mesh: how to draw its range of the index buffer.
struct GlMeshPart {
  GLenum mode = GL_TRIANGLES;
  GLsizei count = 0;
  std::uintptr_t offset = 0;  // bytes into the index buffer
};

// A mesh in GPU memory: interleaved vertices (position, normal, uv, colour; absent arrays read
// zero normals, zero uv and white) and 32-bit indices, one part per sub-mesh.
struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  std::vector<GlMeshPart> parts;
};

// Uploads each mesh once and again only when its revision changes. Entries are keyed by the
// mesh and hold it weakly, so a mesh that is gone (or a new one at its address) never reuses
// a stale upload; Sweep frees the uploads of meshes that are gone.
class GlMeshCache {
 public:
  // Vertex attribute locations: 0-3 per vertex; the mesh program's per-instance attributes
  // follow from kFirstInstanceAttribute and are enabled in every mesh's vertex array.
  static constexpr GLuint kFirstInstanceAttribute = 4;
  static constexpr GLuint kInstanceAttributes = 8;

  explicit GlMeshCache(const GlApi& gl) : gl_(gl) {}
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null for a null mesh or one without vertices.
  const GlMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  void Sweep();

  std::size_t size() const { return entries_.size(); }
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    std::uint64_t revision = 0;
    GlMesh mesh;
  };

  void Upload(const Mesh& mesh, GlMesh& out);
  void Free(GlMesh& mesh);

  const GlApi& gl_;
  std::unordered_map<const Mesh*, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace engine
