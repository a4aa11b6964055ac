#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Gives its object's MeshRenderer the mesh to draw. sharedMesh is the asset as given; mesh()
// makes this filter its own copy on first access.
class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void set_sharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    own_ = false;
  }
  const std::shared_ptr<Mesh>& mesh();
  void set_mesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    own_ = true;
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool own_ = false;
};

}  // namespace engine
