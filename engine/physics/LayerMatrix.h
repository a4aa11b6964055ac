#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which pairs of the 32 object layers may touch. Every pair collides until told otherwise.
class LayerMatrix {
 public:
  static constexpr int kLayerCount = 32;

  static bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

  // Layers outside 0..31 are logged and left alone.
  void SetIgnored(int a, int b, bool ignore);
  bool IsIgnored(int a, int b) const;
  bool Collides(int a, int b) const { return !IsIgnored(a, b); }
  void Reset() { ignored_.fill(0); }

 private:
  std::array<std::uint32_t, kLayerCount> ignored_{};
};

}  // namespace engine
