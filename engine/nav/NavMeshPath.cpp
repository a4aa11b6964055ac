/*
 * Adds up the straight distances between neighbouring corners; with fewer than two corners the
 * result is 0.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::length() const {
  float total = 0.f;
  for (size_t i = 1; i < corners_.size(); ++i) total += Vector3::Distance(corners_[i - 1], corners_[i]);
  return total;
}

}  // namespace engine
