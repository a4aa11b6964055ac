#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/FrameDrawList.h"
#include "engine/render/gl/StreamGeometry.h"

namespace engine {

class Material;

// World-space triangles of the frame's sprites and trails and lines, for one camera.
class WorldGeometry {
 public:
  // Where strips turn to face: towards the viewer's position, or along `back` (towards the
  // viewer) for an orthographic camera.
  struct Viewer {
    Vector3 position;
    Vector3 back;
    bool orthographic = false;
  };

  // The sprite's quad in its object's xy plane (see SpriteRenderer), flips mirroring its uv.
  static void AddSprite(StreamGeometry& out, const SpriteDraw& sprite);
  // A strip through the points, as wide as each point's width, turned to face the viewer;
  // loops close back to the first point. Fewer than two points draw nothing; missing widths
  // and colours repeat the last given one (1 and white when none).
  static void AddPolyline(StreamGeometry& out, const PolylineDraw& line, const Viewer& viewer);
  // The colour a material multiplies with: "_Color", else twice "_TintColor" (the particle
  // shaders' convention), white without a material.
  static Color Tint(const Material* material);
  // How a material blends (alpha blending without one) and whether it bends the world.
  static StreamBatchKey KeyOf(const Material* material, std::shared_ptr<const Texture> texture);
};

}  // namespace engine
