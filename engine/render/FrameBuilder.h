#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/FrameDrawList.h"

namespace engine {

class Camera;

// A Graphics::DrawMesh call waiting for the frame's Render phase.
struct ImmediateMeshDraw {
  MeshDraw draw;
  Ref<Camera> camera;
  bool everyCamera = true;
};

// Gathers one frame: every enabled renderer on an active object, the immediate draws, every
// camera with what it sees (its culling mask, and the view volume for meshes), the canvases.
class FrameBuilder {
 public:
  using Sources = std::vector<std::pair<int, CanvasDrawSource>>;
  // With markVisibility, each renderer's isVisible tells whether some camera saw it.
  static FrameDrawList Build(const std::vector<ImmediateMeshDraw>& immediates, const Sources& sources,
                             bool markVisibility);
};

}  // namespace engine
