/*
 * Clones the shared mesh lazily; if Clone returns null, the shared mesh stays and a later call
 * tries again.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
  if (mesh_ && !own_) {
    if (auto copy = mesh_->Clone()) {
      mesh_ = std::move(copy);
      own_ = true;
    }
  }
  return mesh_;
}

}  // namespace engine
