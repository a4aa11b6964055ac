#pragma once

#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

// Triangles for mesh colliders, with Bullet's bounding-volume tree built once and shared by
// every collider that uses the mesh.
class TriangleMesh {
 public:
  struct Vertex {
    float x, y, z;
  };

  // Null, with a logged error, when the data is unusable: no triangle, an index count that is
  // not a multiple of 3, an index out of range or a vertex that is not finite.
  static std::shared_ptr<const TriangleMesh> Create(std::vector<Vertex> vertices,
                                                    std::vector<int> indices);
  ~TriangleMesh();
  TriangleMesh(const TriangleMesh&) = delete;
  TriangleMesh& operator=(const TriangleMesh&) = delete;

  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  btBvhTriangleMeshShape* shape() const { return shape_.get(); }

 private:
  TriangleMesh(std::vector<Vertex> vertices, std::vector<int> indices);

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
