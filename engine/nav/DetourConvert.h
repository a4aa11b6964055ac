#pragma once

// Conversions between the engine's types and Detour's (inside engine/nav only).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <type_traits>

#include "engine/math/Vector3.h"

namespace engine::nav {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are 32-bit");

// Detour polygon flags hold one bit per area: a polygon of area a has flag 1 << a.
constexpr int kAreaCount = 16;
constexpr unsigned short kFloorFlags = 1;  // area 0, the baked floor

struct DetourPoint {
  float v[3];
  explicit DetourPoint(Vector3 p) : v{p.x, p.y, p.z} {}
  operator const float*() const { return v; }
};

inline Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

// A filter that visits the polygons whose area is in `areaMask` (bit a for area a).
inline dtQueryFilter AreaFilter(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  return filter;
}

}  // namespace engine::nav
