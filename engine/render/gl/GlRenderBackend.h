#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/CanvasBatcher.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/StreamGeometry.h"

namespace engine {

// What the backend did: per frame (the last one) and in total since it was made.
struct GlRenderStats {
  int frames = 0;
  int drawCalls = 0;       // last frame
  int meshBatches = 0;     // last frame: instanced mesh draws
  int meshInstances = 0;   // last frame
  int canvasBatches = 0;   // last frame
  int meshUploads = 0;     // total
  int textureUploads = 0;  // total
  int glErrors = 0;        // total frames that ended with an OpenGL error
  int worldWidth = 0;      // last frame: the resolution the screen's cameras drew at
  int worldHeight = 0;
};

// Draws frames with OpenGL 3.3 core into the context's default framebuffer (the screen) or the
// cameras' render textures. Per camera (by depth): clear by its flags, opaque meshes (batched by
// mesh and material, instanced), transparent meshes back to front, sprites, trails and lines as
// camera-facing strips, particles as points; then every canvas on top in screen pixels
// (scissored to its masks' clip rects). Lit shaders get one directional light and an ambient
// term; shaders that bend the world bend every vertex like WorldBend::Bend. Meshes and textures
// are uploaded once and again only when their revision changes.
class GlRenderBackend : public RenderBackend {
 public:
  // The direction the light travels (down, forward, a little to the right).
  static Vector3 LightDirection();

  // Null, with the reason in `error`, when the programs cannot be built.
  static std::unique_ptr<GlRenderBackend> Create(GlContext& context, std::string& error);
  ~GlRenderBackend() override;

  void Draw(const FrameDrawList& frame) override;

  // The next frame drawn is read back before it is shown (see lastCapture).
  void RequestCapture() { captureRequested_ = true; }
  // The screen of the last frame drawn with a capture requested; null before.
  const std::shared_ptr<Texture2D>& lastCapture() const { return capture_; }
  // Reads the screen now (opaque RGBA, rows from the bottom). Of a window, only meaningful
  // between drawing and showing a frame; offscreen, it is the last frame.
  std::shared_ptr<Texture2D> ReadScreen(int width, int height);

  // Frees the uploads of meshes and textures that are gone (also done every 120 frames).
  void ReleaseUnusedUploads();

  const GlRenderStats& stats() const { return stats_; }
  GlyphAtlas& glyphAtlas() { return atlas_; }
  const GlMeshCache& meshCache() const { return meshes_; }
  const GlTextureCache& textureCache() const { return textures_; }

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
  };
  struct MeshBatch {
    std::size_t draw = 0;  // the first draw of the batch (its mesh and material)
    std::size_t firstInstance = 0;
    std::size_t count = 0;
    bool mirrored = false;
  };

  GlRenderBackend(GlContext& context);
  bool Build(std::string& error);
  void BeginWorld();
  void EndWorld();
  void DrawCamera(const FrameDrawList& frame, const CameraView& view);
  void DrawMeshes(const FrameDrawList& frame, const CameraView& view, bool opaque);
  void DrawMeshBatch(const MeshDraw& draw, const MeshBatch& batch);
  void DrawWorldGeometry(const FrameDrawList& frame, const CameraView& view);
  void DrawParticles(const FrameDrawList& frame, const CameraView& view);
  void DrawCanvases(const FrameDrawList& frame);
  void DrawStream(const StreamGeometry& geometry, const Matrix4x4& viewProjection, bool screenClip);
  void SetBlend(BlendMode mode);
  void SetBend(GLint typeLocation, bool bendsWorld);
  void BindTexture(GLuint texture);
  GLuint GlyphTexture();

  GlContext& context_;
  const GlApi& gl_;
  GlProgram meshProgram_;
  GlProgram vertexProgram_;
  GlProgram pointProgram_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlyphAtlas atlas_;
  CanvasBatcher canvasBatcher_;
  std::unique_ptr<GlStreamBuffer> stream_;
  std::unique_ptr<GlStreamBuffer> points_;
  GLuint instanceBuffer_ = 0;
  GLuint glyphTexture_ = 0;

  struct {
    GLint viewProjection, texTransform, texture, lit, lightDirection, bendType, bendK, bendPivot;
  } mesh_{};
  struct {
    GLint viewProjection, texture, bendType, bendK, bendPivot;
  } vertex_{};
  struct {
    GLint viewProjection, texture, pixelScale, round, bendType, bendK, bendPivot;
  } point_{};

  // Per frame and camera.
  int screenWidth_ = 0, screenHeight_ = 0;
  int bendType_ = 0;
  std::vector<std::size_t> order_;
  std::vector<Instance> instances_;
  std::vector<MeshBatch> batches_;
  StreamGeometry world_;
  std::vector<float> pointData_;
  Rect cameraRect_;  // the current camera's pixels (particles size by its height)
  // Below the highest quality, the screen's cameras draw here and the result is stretched over
  // the screen; null at full resolution.
  std::shared_ptr<RenderTexture> worldTexture_;
  const GlRenderTarget* worldTarget_ = nullptr;
  float worldScale_ = 1.f;

  bool captureRequested_ = false;
  std::shared_ptr<Texture2D> capture_;
  GlRenderStats stats_;
};

}  // namespace engine
