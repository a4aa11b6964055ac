#pragma once

#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Material;
class Mesh;

// Immediate drawing and the seam to the backend. Main thread only.
class Graphics {
 public:
  // Draws the mesh in this frame only (the frame's Render phase; a call between frames goes to the
  // next one): for every camera, or only for `camera` when given. A null mesh or a sub-mesh out of
  // range logs an error and draws nothing.
  static void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                       std::shared_ptr<const Material> material, int layer, Camera* camera = nullptr,
                       int subMesh = 0, bool castShadows = true, bool receiveShadows = true);
  static void DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                       std::shared_ptr<const Material> material, int layer, Camera* camera = nullptr,
                       int subMesh = 0);

  // The backend that draws each frame (not owned; null detaches). Engine::Reset detaches it.
  static void SetBackend(RenderBackend* backend);
  static RenderBackend* backend();

  // The UI's canvases reach the frame through these; sources survive Engine::Reset.
  static int AddCanvasSource(CanvasDrawSource source);
  static void RemoveCanvasSource(int id);

  // What a frame would draw now (pending immediate draws included, and kept). Renderers'
  // isVisible is not touched.
  static FrameDrawList BuildFrame();
  // Step 10 of the frame: with a backend, builds the frame, updates isVisible and hands the frame
  // over; then drops the frame's immediate draws.
  static void RenderFrame();

  // Detaches the backend and drops pending immediate draws.
  static void Reset();
};

}  // namespace engine
