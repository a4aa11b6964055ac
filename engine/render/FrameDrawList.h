#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/WorldBend.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// One mesh (one sub-mesh of it) with its world matrix and material. The material's values the
// frame used are copied out (colour, shader, queue) so a record stays true after later changes.
struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  std::shared_ptr<const Material> material;  // null: drawn with the error shader
  std::string shaderName;
  Color color = Color::white();  // the material's "_Color" (or "_TintColor" when it has only that)
  int renderQueue = 2000;
  bool bendsWorld = false;
  Matrix4x4 localToWorld;
  Bounds worldBounds;
  int layer = 0;
  std::string objectName;  // the renderer's object; empty for immediate draws
  bool immediate = false;  // from Graphics::DrawMesh
  bool castShadows = true;
  bool receiveShadows = true;
};

class Sprite;

// A sprite on a quad in its object's xy plane (size: rect / pixelsPerUnit, placed by its pivot).
struct SpriteDraw {
  std::string objectName;
  int layer = 0;
  int sortingOrder = 0;
  std::shared_ptr<const Sprite> sprite;
  std::shared_ptr<const Material> material;  // null: the default sprite material
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  Matrix4x4 localToWorld;
  Bounds worldBounds;
};

struct ParticleVertex {
  Vector3 position;  // world space
  float size = 1.f;
  Color color = Color::white();
};

struct ParticleDraw {
  std::string objectName;
  int layer = 0;
  std::shared_ptr<const Material> material;
  std::vector<ParticleVertex> particles;
};

// A trail or a line: a strip through world points with a width and colour at each.
struct PolylineDraw {
  std::string objectName;
  int layer = 0;
  std::shared_ptr<const Material> material;
  std::vector<Vector3> points;
  std::vector<float> widths;
  std::vector<Color> colors;
  bool loop = false;
};

// A camera of the frame and the draws it sees (indices into the frame's lists). Its meshes are in
// drawing order: by render queue, the transparent ones (queue above 2500) farthest first; its
// sprites by sortingOrder, then farthest first.
struct CameraView {
  std::string name;
  float depth = 0.f;
  Vector3 position;
  Matrix4x4 worldToCamera;  // OpenGL view convention: the camera looks down -z
  Matrix4x4 projection;
  Rect pixelRect;
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;
  std::shared_ptr<const RenderTexture> targetTexture;  // null: the screen
  std::vector<std::size_t> meshes;
  std::vector<std::size_t> sprites;
  std::vector<std::size_t> particles;
  std::vector<std::size_t> trails;
  std::vector<std::size_t> lines;
};

// Everything one frame draws: the cameras by depth and what each sees, then the canvases on top
// by sortingOrder. A RenderBackend receives it in the frame's Render phase.
struct FrameDrawList {
  int frameCount = 0;
  float time = 0.f;
  int screenWidth = 0;
  int screenHeight = 0;
  WorldBendState bend;
  std::vector<CameraView> cameras;
  std::vector<MeshDraw> meshes;
  std::vector<SpriteDraw> sprites;
  std::vector<ParticleDraw> particles;
  std::vector<PolylineDraw> trails;
  std::vector<PolylineDraw> lines;
  std::vector<CanvasDraw> canvases;
};

}  // namespace engine
