/*
 * Stores the ignored pairs as one 32-bit row per layer and keeps the rows symmetric.
 */
#include "engine/physics/LayerMatrix.h"

#include <string>

#include "engine/core/Debug.h"

namespace engine {

void LayerMatrix::SetIgnored(int a, int b, bool ignore) {
  if (!IsValidLayer(a) || !IsValidLayer(b)) {
    Debug::LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                    " and " + std::to_string(b));
    return;
  }
  const std::uint32_t bitA = 1u << a;
  const std::uint32_t bitB = 1u << b;
  if (ignore) {
    // Ignoring 2 and 5 sets bit 5 in row 2 and bit 2 in row 5, so IsIgnored needs to read just one
    // row.
    ignored_[a] |= bitB;
    ignored_[b] |= bitA;
  } else {
    ignored_[a] &= ~bitB;
    ignored_[b] &= ~bitA;
  }
}

bool LayerMatrix::IsIgnored(int a, int b) const {
  if (!IsValidLayer(a) || !IsValidLayer(b)) return false;
  return (ignored_[a] >> b) & 1u;
}

}  // namespace engine
