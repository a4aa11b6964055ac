/*
 * Draws a FrameDrawList with OpenGL: meshes as instanced batches, sprites, trails, lines and
 * canvases as streamed triangles, particles as points. Create builds the programs, buffers and
 * glyph texture once; Draw then runs each frame, first the cameras, at a reduced size when the
 * quality setting asks for it, then the canvases at full size on top. The helpers share OpenGL
 * state, so a step that changes depth writes, the scissor or the framebuffer has to leave them the
 * way the next one expects. Uploads are cached in meshes_ and textures_ and swept from time to
 * time.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/WorldGeometry.h"

namespace engine {

namespace {

constexpr int kTransparentQueue = 2500;
constexpr int kSweepPeriod = 120;  // frames between frees of uploads whose asset is gone

// Eight floats in the order DrawParticles appends them to pointData_ and Build describes them to
// points_.
struct PointVertex {
  float x, y, z, size, r, g, b, a;
};

const Material* MaterialOf(const MeshDraw& draw) { return draw.material.get(); }
const Shader* ShaderOf(const MeshDraw& draw) { return draw.material ? draw.material->shader() : Shader::ErrorShader(); }

// The matrix's upper 3 x 3 inverse-transposed (columns), for normals; its determinant's sign
// tells whether it mirrors.
float NormalMatrix(const Matrix4x4& m, float out[9]) {
  const Vector3 a{m[0], m[1], m[2]}, b{m[4], m[5], m[6]}, c{m[8], m[9], m[10]};
  // Cross products of the columns divided by the determinant give the inverse transpose without a
  // full inversion. For a scale of (2, 1, 1) they are (1, 0, 0), (0, 2, 0) and (0, 0, 2) with
  // determinant 2, so the x normal is halved and the others keep their length.
  const Vector3 bc = Vector3::Cross(b, c), ca = Vector3::Cross(c, a), ab = Vector3::Cross(a, b);
  const float det = Vector3::Dot(a, bc);
  // A flattened matrix has no inverse; the undivided cross products keep the result finite and
  // still give the normal of the flat plane.
  const float inv = std::fabs(det) > 1e-20f ? 1.f / det : 1.f;
  const Vector3 cols[3] = {bc * inv, ca * inv, ab * inv};
  for (int i = 0; i < 3; ++i) {
    out[i * 3 + 0] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
  return det;
}

// Transform and colour are left out because they travel per instance; what is compared here is
// fixed for a whole draw call.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
  return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && a.bendsWorld == b.bendsWorld;
}

// Pixel rectangle of a float rect, clamped to the target.
struct PixelRect {
  GLint x = 0, y = 0;
  GLsizei width = 0, height = 0;
};
// Rounds the edges, not the size, so rects that share an edge meet without a gap or overlap. On a
// target 25 wide, 10.5 to 30.5 becomes 11 to 31, is clamped to 25 and leaves a width of 14; a rect
// wholly outside ends up with width or height 0.
PixelRect Pixels(const Rect& r, int targetWidth, int targetHeight) {
  const int x0 = std::clamp(static_cast<int>(std::floor(r.xMin() + 0.5f)), 0, targetWidth);
  const int y0 = std::clamp(static_cast<int>(std::floor(r.yMin() + 0.5f)), 0, targetHeight);
  const int x1 = std::clamp(static_cast<int>(std::floor(r.xMax() + 0.5f)), 0, targetWidth);
  const int y1 = std::clamp(static_cast<int>(std::floor(r.yMax() + 0.5f)), 0, targetHeight);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

Vector3 GlRenderBackend::LightDirection() { return Vector3{0.3f, -1.f, 0.6f}.normalized(); }

GlRenderBackend::GlRenderBackend(GlContext& context)
    : context_(context),
      gl_(context.gl()),
      meshProgram_(gl_),
      vertexProgram_(gl_),
      pointProgram_(gl_),
      meshes_(gl_),
      textures_(gl_),
      canvasBatcher_(atlas_) {}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlContext& context, std::string& error) {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(context));
  // On failure the half-built backend is destroyed here, which frees whatever Build had already
  // created.
  if (!backend->Build(error)) return nullptr;
  return backend;
}

// Build can fail before these names exist, hence the checks. The context must still be current.
GlRenderBackend::~GlRenderBackend() {
  if (instanceBuffer_) gl_.DeleteBuffers(1, &instanceBuffer_);
  if (glyphTexture_) gl_.DeleteTextures(1, &glyphTexture_);
}

bool GlRenderBackend::Build(std::string& error) {
  if (!meshProgram_.Build("mesh", GlShaderSources::MeshVertex().c_str(), GlShaderSources::MeshFragment().c_str(),
                          error) ||
      !vertexProgram_.Build("vertex", GlShaderSources::VertexVertex().c_str(),
                            GlShaderSources::VertexFragment().c_str(), error) ||
      !pointProgram_.Build("point", GlShaderSources::PointVertex().c_str(), GlShaderSources::PointFragment().c_str(),
                           error))
    return false;
  const GlProgram& m = meshProgram_;
  mesh_ = {m.Uniform("uViewProjection"), m.Uniform("uTexTransform"), m.Uniform("uTexture"), m.Uniform("uLit"),
           m.Uniform("uLightDirection"), m.Uniform("uBendType"),     m.Uniform("uBendK"),   m.Uniform("uBendPivot")};
  const GlProgram& v = vertexProgram_;
  vertex_ = {v.Uniform("uViewProjection"), v.Uniform("uTexture"), v.Uniform("uBendType"), v.Uniform("uBendK"),
             v.Uniform("uBendPivot")};
  const GlProgram& p = pointProgram_;
  point_ = {p.Uniform("uViewProjection"), p.Uniform("uTexture"), p.Uniform("uPixelScale"), p.Uniform("uRound"),
            p.Uniform("uBendType"),       p.Uniform("uBendK"),   p.Uniform("uBendPivot")};
  for (const auto& [program, texture] :
       {std::pair{&meshProgram_, mesh_.texture}, std::pair{&vertexProgram_, vertex_.texture},
        std::pair{&pointProgram_, point_.texture}}) {
    // glUniform calls write to the program in use, so it is selected first. The samplers stay on
    // unit 0, the one BindTexture binds to.
    program->Use();
    gl_.Uniform1i(texture, 0);
  }
  const Vector3 light = LightDirection();
  meshProgram_.Use();
  gl_.Uniform3f(mesh_.lightDirection, light.x, light.y, light.z);

  gl_.GenBuffers(1, &instanceBuffer_);
  stream_ = std::make_unique<GlStreamBuffer>(
      gl_, static_cast<GLsizei>(sizeof(StreamVertex)),
      std::vector<GlStreamBuffer::Attribute>{
          {0, 3, offsetof(StreamVertex, x)}, {1, 2, offsetof(StreamVertex, u)}, {2, 4, offsetof(StreamVertex, r)}});
  points_ = std::make_unique<GlStreamBuffer>(
      gl_, static_cast<GLsizei>(sizeof(PointVertex)),
      std::vector<GlStreamBuffer::Attribute>{
          {0, 3, offsetof(PointVertex, x)}, {1, 1, offsetof(PointVertex, size)}, {2, 4, offsetof(PointVertex, r)}});
  gl_.GenTextures(1, &glyphTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, glyphTexture_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Samples read as white with the coverage in alpha, so the vertex program can treat glyphs like
  // an ordinary texture.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};  // coverage is alpha
  gl_.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  int first = 0, end = 0;
  // TexImage2D has just sent the whole atlas, so the rows marked dirty until now are taken and
  // dropped; otherwise GlyphTexture would send them again.
  atlas_.TakeDirtyRows(first, end);

  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.CullFace(GL_BACK);
  if (gl_.GetError() != GL_NO_ERROR) {
    error = "OpenGL reported an error while the backend was set up";
    return false;
  }
  return true;
}

void GlRenderBackend::Draw(const FrameDrawList& frame) {
  // A refused frame changes nothing: the counters stay and a requested capture waits for the next
  // frame.
  if (!context_.BeginFrame(frame.screenWidth, frame.screenHeight)) return;
  screenWidth_ = frame.screenWidth;
  screenHeight_ = frame.screenHeight;
  ++stats_.frames;
  stats_.drawCalls = stats_.meshBatches = stats_.meshInstances = stats_.canvasBatches = 0;
  atlas_.BeginFrame();

  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, screenWidth_, screenHeight_);
  // Clear obeys the scissor and the depth mask, so both are opened up before it.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.DepthMask(GL_TRUE);
  gl_.ClearColor(0.f, 0.f, 0.f, 1.f);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginWorld();
  for (const CameraView& view : frame.cameras) DrawCamera(frame, view);
  EndWorld();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawCanvases(frame);

  if (captureRequested_) {
    // Read before EndFrame, because a swap leaves the back buffer's contents undefined.
    capture_ = ReadScreen(screenWidth_, screenHeight_);
    captureRequested_ = false;
  }
  if (gl_.GetError() != GL_NO_ERROR) {
    // glErrors counts frames with errors, not single errors, and only the first is logged. The
    // loop then empties the remaining flags so they are not blamed on the next frame.
    if (stats_.glErrors++ == 0) Debug::LogError("OpenGL reported an error while drawing a frame");
    while (gl_.GetError() != GL_NO_ERROR) {
    }
  }
  context_.EndFrame();
  stats_.meshUploads = meshes_.uploads();
  stats_.textureUploads = textures_.uploads();
  if (stats_.frames % kSweepPeriod == 0) ReleaseUnusedUploads();
}

void GlRenderBackend::ReleaseUnusedUploads() {
  meshes_.Sweep();
  textures_.Sweep();
}

void GlRenderBackend::BeginWorld() {
  worldScale_ = QualitySettings::worldRenderScale();
  // Stays null when the world goes straight to the screen; DrawCamera and EndWorld test it to tell
  // the two cases apart.
  worldTarget_ = nullptr;
  stats_.worldWidth = screenWidth_;
  stats_.worldHeight = screenHeight_;
  if (worldScale_ >= 1.f) return;
  // 1920 x 1080 at 0.75 gives 1440 x 810; the minimum of 1 keeps a tiny scale from asking for an
  // empty texture.
  const int width = std::max(1, static_cast<int>(screenWidth_ * worldScale_));
  const int height = std::max(1, static_cast<int>(screenHeight_ * worldScale_));
  if (!worldTexture_ || worldTexture_->width() != width || worldTexture_->height() != height) {
    worldTexture_ = std::make_shared<RenderTexture>(width, height, 24);
    worldTexture_->set_name("World");
  }
  worldTarget_ = textures_.Target(worldTexture_);
  if (!worldTarget_) return;  // drawn at full resolution instead
  stats_.worldWidth = width;
  stats_.worldHeight = height;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, worldTarget_->framebuffer);
  gl_.Viewport(0, 0, width, height);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::EndWorld() {
  if (!worldTarget_) return;
  // A blit is cut by the scissor as well. Only colour is copied: GL_LINEAR is not allowed for
  // depth, and the canvases draw without a depth test.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_->framebuffer);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BlitFramebuffer(0, 0, worldTarget_->width, worldTarget_->height, 0, 0, screenWidth_, screenHeight_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
  worldTarget_ = nullptr;
}

void GlRenderBackend::DrawCamera(const FrameDrawList& frame, const CameraView& view) {
  int width = screenWidth_, height = screenHeight_;
  Rect pixelRect = view.pixelRect;
  if (!view.targetTexture && worldTarget_) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, worldTarget_->framebuffer);
    width = worldTarget_->width;
    height = worldTarget_->height;
    // The view's rect is in screen pixels and is brought down to the smaller target. Half of a
    // 1365 wide screen is a 682 wide target, while the rect ends at 682.5 and rounds to 683;
    // Pixels clamps it back to 682.
    pixelRect = Rect(pixelRect.x * worldScale_, pixelRect.y * worldScale_, pixelRect.width * worldScale_,
                     pixelRect.height * worldScale_);
  } else if (view.targetTexture) {
    const GlRenderTarget* target = textures_.Target(view.targetTexture);
    if (!target) return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    width = target->width;
    height = target->height;
  } else {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const PixelRect r = Pixels(pixelRect, width, height);
  if (r.width <= 0 || r.height <= 0) return;
  cameraRect_ =
      Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height));
  gl_.Viewport(r.x, r.y, r.width, r.height);
  // The viewport does not limit Clear; the scissor does, so a camera clears just its own
  // rectangle.
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Scissor(r.x, r.y, r.width, r.height);
  gl_.DepthMask(GL_TRUE);
  const Color bg = view.backgroundColor;
  gl_.ClearColor(bg.r, bg.g, bg.b, bg.a);
  switch (view.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      gl_.Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  const WorldBendState& bend = frame.bend;
  // Type 0 means no bend, so a curvature of 0 is handled as if the bend were disabled.
  bendType_ = bend.enabled && bend.curvature != 0.f ? static_cast<int>(bend.bendType) : 0;
  const float k = bend.curvature * WorldBend::kCurvatureScale;
  // Curvature and pivot are the same for the whole camera and are set here in each program; the
  // type varies per draw and is left to SetBend.
  for (const auto& [program, kLoc, pivotLoc] : {std::tuple{&meshProgram_, mesh_.bendK, mesh_.bendPivot},
                                                std::tuple{&vertexProgram_, vertex_.bendK, vertex_.bendPivot},
                                                std::tuple{&pointProgram_, point_.bendK, point_.bendPivot}}) {
    program->Use();
    gl_.Uniform1f(kLoc, k);
    gl_.Uniform3f(pivotLoc, bend.pivot.x, bend.pivot.y, bend.pivot.z);
  }

  gl_.Enable(GL_DEPTH_TEST);
  // Opaque meshes go first and fill the depth buffer; everything after them is tested against it
  // but does not write to it.
  DrawMeshes(frame, view, true);
  DrawMeshes(frame, view, false);
  DrawWorldGeometry(frame, view);
  DrawParticles(frame, view);
  gl_.Disable(GL_SCISSOR_TEST);
}

// Gathers neighbouring compatible draws into batches and their instance data into one shared
// buffer, then issues one instanced call per batch.
void GlRenderBackend::DrawMeshes(const FrameDrawList& frame, const CameraView& view, bool opaque) {
  order_.clear();
  for (std::size_t i : view.meshes)
    if ((frame.meshes[i].renderQueue <= kTransparentQueue) == opaque) order_.push_back(i);
  if (order_.empty()) return;
  // Opaque draws may go in any order within a queue: grouping them by material and mesh makes
  // the batches. Transparent ones keep the frame's back-to-front order.
  if (opaque)
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
      const MeshDraw &x = frame.meshes[a], &y = frame.meshes[b];
      if (x.renderQueue != y.renderQueue) return x.renderQueue < y.renderQueue;
      // std::less gives a full order even for unrelated pointers, where a plain < need not. Equal
      // draws keep the frame's order, as the sort is stable.
      if (x.material != y.material) return std::less<>()(x.material.get(), y.material.get());
      if (x.mesh != y.mesh) return std::less<>()(x.mesh.get(), y.mesh.get());
      return x.subMesh < y.subMesh;
    });

  instances_.clear();
  batches_.clear();
  for (std::size_t i : order_) {
    const MeshDraw& draw = frame.meshes[i];
    Instance instance;
    std::copy(draw.localToWorld.values.begin(), draw.localToWorld.values.end(), instance.model);
    const bool mirrored = NormalMatrix(draw.localToWorld, instance.normal) < 0.f;
    const Color c = draw.color;
    instance.color[0] = c.r;
    instance.color[1] = c.g;
    instance.color[2] = c.b;
    instance.color[3] = c.a;
    // A batch covers a run of instances_: draws A, A, B give one batch with first 0 and count 2
    // and one with first 2 and count 1. A change of mirroring starts a new batch because the front
    // face is fixed for a whole call.
    if (batches_.empty() || batches_.back().mirrored != mirrored ||
        !SameBatch(frame.meshes[batches_.back().draw], draw))
      batches_.push_back({i, instances_.size(), 0, mirrored});
    ++batches_.back().count;
    instances_.push_back(instance);
  }

  meshProgram_.Use();
  const Matrix4x4 viewProjection = view.projection * view.worldToCamera;
  gl_.UniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, viewProjection.values.data());
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
  // Transparent meshes leave the depth buffer alone, so they do not hide what is drawn behind them
  // later.
  gl_.DepthMask(opaque ? GL_TRUE : GL_FALSE);
  for (const MeshBatch& batch : batches_) DrawMeshBatch(frame.meshes[batch.draw], batch);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(0);
}

void GlRenderBackend::DrawMeshBatch(const MeshDraw& draw, const MeshBatch& batch) {
  const GlMesh* mesh = meshes_.Get(draw.mesh);
  if (!mesh || draw.subMesh < 0 || draw.subMesh >= static_cast<int>(mesh->parts.size())) return;
  const GlMeshPart& part = mesh->parts[static_cast<std::size_t>(draw.subMesh)];
  if (part.count == 0) return;
  const Material* material = MaterialOf(draw);
  const Shader* shader = ShaderOf(draw);
  Vector2 scale = Vector2::one(), offset = Vector2::zero();
  std::shared_ptr<const Texture> texture;
  if (material) {
    texture = material->mainTexture();
    scale = material->mainTextureScale();
    offset = material->mainTextureOffset();
  }
  BindTexture(textures_.Get(texture));
  gl_.Uniform4f(mesh_.texTransform, scale.x, scale.y, offset.x, offset.y);
  gl_.Uniform1i(mesh_.lit, shader->lit() ? 1 : 0);
  SetBend(mesh_.bendType, draw.bendsWorld);
  SetBlend(shader->blendMode());
  if (part.mode == GL_TRIANGLES) {
    gl_.Enable(GL_CULL_FACE);
    // Fronts wind clockwise on screen; a mirroring matrix turns them around.
    gl_.FrontFace(batch.mirrored ? GL_CCW : GL_CW);
  } else {
    gl_.Disable(GL_CULL_FACE);
  }
  gl_.BindVertexArray(mesh->vao);
  // VertexAttribPointer captures the buffer bound at the time, and Get may just have bound a
  // vertex buffer while uploading.
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // OpenGL 3.3 has no base instance for draw calls, so the attribute pointers themselves are moved
  // to the batch's first instance. They live in the mesh's vertex array and are set again for each
  // batch. Locations 4 to 7 take the model matrix, 8 to 10 the normal matrix and 11 the colour.
  const std::size_t base = batch.firstInstance * sizeof(Instance);
  const GLsizei stride = sizeof(Instance);
  const GLuint first = GlMeshCache::kFirstInstanceAttribute;
  for (GLuint column = 0; column < 4; ++column)
    gl_.VertexAttribPointer(
        first + column, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
  for (GLuint column = 0; column < 3; ++column)
    gl_.VertexAttribPointer(
        first + 4 + column, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
  gl_.VertexAttribPointer(first + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  gl_.DrawElementsInstanced(part.mode, part.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(part.offset),
                            static_cast<GLsizei>(batch.count));
  ++stats_.drawCalls;
  ++stats_.meshBatches;
  stats_.meshInstances += static_cast<int>(batch.count);
}

void GlRenderBackend::DrawWorldGeometry(const FrameDrawList& frame, const CameraView& view) {
  world_.Clear();
  for (std::size_t i : view.sprites) WorldGeometry::AddSprite(world_, frame.sprites[i]);
  WorldGeometry::Viewer viewer;
  viewer.position = view.position;
  // The last element is 1 in an orthographic projection and 0 in a perspective one.
  viewer.orthographic = view.projection(3, 3) == 1.f;
  // The third row of the view matrix is the camera's z axis in world space.
  viewer.back = Vector3{view.worldToCamera(2, 0), view.worldToCamera(2, 1), view.worldToCamera(2, 2)}.normalized();
  for (std::size_t i : view.trails) WorldGeometry::AddPolyline(world_, frame.trails[i], viewer);
  for (std::size_t i : view.lines) WorldGeometry::AddPolyline(world_, frame.lines[i], viewer);
  if (world_.empty()) return;
  gl_.DepthMask(GL_FALSE);
  DrawStream(world_, view.projection * view.worldToCamera, false);
  gl_.DepthMask(GL_TRUE);
}

void GlRenderBackend::DrawParticles(const FrameDrawList& frame, const CameraView& view) {
  if (view.particles.empty()) return;
  pointData_.clear();
  for (std::size_t i : view.particles) {
    const ParticleDraw& draw = frame.particles[i];
    const Color tint = WorldGeometry::Tint(draw.material.get());
    for (const ParticleVertex& p : draw.particles) {
      const Color c = p.color * tint;
      pointData_.insert(pointData_.end(), {p.position.x, p.position.y, p.position.z, p.size, c.r, c.g, c.b, c.a});
    }
  }
  if (pointData_.empty()) return;
  pointProgram_.Use();
  const Matrix4x4 viewProjection = view.projection * view.worldToCamera;
  gl_.UniformMatrix4fv(point_.viewProjection, 1, GL_FALSE, viewProjection.values.data());
  // Pixels covered by one unit at distance 1. With a height of 1080 and a vertical field of view
  // of 90 degrees, projection(1, 1) is 1 and the result is 540.
  gl_.Uniform1f(point_.pixelScale, cameraRect_.height * 0.5f * view.projection(1, 1));
  points_->Upload(pointData_.data(), pointData_.size() * sizeof(float), {});
  // Without this OpenGL ignores any size the vertex shader writes.
  gl_.Enable(GL_PROGRAM_POINT_SIZE);
  gl_.DepthMask(GL_FALSE);
  GLint first = 0;
  // Walks the draws in the order they were appended above, so that first stays in step: groups of
  // 10 and 5 points are drawn from 0 and from 10.
  for (std::size_t i : view.particles) {
    const ParticleDraw& draw = frame.particles[i];
    const auto count = static_cast<GLsizei>(draw.particles.size());
    if (count == 0) continue;
    const Material* material = draw.material.get();
    const auto texture = material ? material->mainTexture() : nullptr;
    BindTexture(textures_.Get(texture));
    gl_.Uniform1i(point_.round, texture ? 0 : 1);
    SetBend(point_.bendType, material && material->shader()->bendsWorld());
    SetBlend(material ? material->shader()->blendMode() : BlendMode::AlphaBlend);
    gl_.DrawArrays(GL_POINTS, first, count);
    ++stats_.drawCalls;
    first += count;
  }
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_PROGRAM_POINT_SIZE);
}

void GlRenderBackend::DrawCanvases(const FrameDrawList& frame) {
  if (frame.canvases.empty()) return;
  canvasBatcher_.Build(frame.canvases);
  const StreamGeometry& geometry = canvasBatcher_.geometry();
  if (geometry.empty()) return;
  gl_.Viewport(0, 0, screenWidth_, screenHeight_);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  // Canvas coordinates are screen pixels with the origin at the bottom left: on 1920 x 1080, the
  // point (960, 540) lands at the centre.
  const Matrix4x4 screen =
      Matrix4x4::Ortho(0.f, static_cast<float>(screenWidth_), 0.f, static_cast<float>(screenHeight_), -1.f, 1.f);
  const int before = stats_.drawCalls;
  DrawStream(geometry, screen, true);
  stats_.canvasBatches = stats_.drawCalls - before;
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Enable(GL_DEPTH_TEST);
}

void GlRenderBackend::DrawStream(const StreamGeometry& geometry, const Matrix4x4& viewProjection, bool screenClip) {
  vertexProgram_.Use();
  gl_.UniformMatrix4fv(vertex_.viewProjection, 1, GL_FALSE, viewProjection.values.data());
  stream_->Upload(geometry.vertices().data(), geometry.vertices().size() * sizeof(StreamVertex), geometry.indices());
  gl_.Disable(GL_CULL_FACE);
  for (const StreamBatch& batch : geometry.batches()) {
    if (batch.indexCount == 0) continue;
    BindTexture(batch.key.glyphs ? GlyphTexture() : textures_.Get(batch.key.texture));
    SetBend(vertex_.bendType, batch.key.bendsWorld);
    SetBlend(batch.key.blend);
    // World geometry keeps the scissor of its camera; canvases set it per batch, and switch it off
    // when there is no clip so the previous batch's rectangle does not linger.
    if (screenClip) {
      if (batch.key.clip) {
        const PixelRect r = Pixels(*batch.key.clip, screenWidth_, screenHeight_);
        if (r.width <= 0 || r.height <= 0) continue;
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(r.x, r.y, r.width, r.height);
      } else {
        gl_.Disable(GL_SCISSOR_TEST);
      }
    }
    stream_->Bind();
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
  }
}

void GlRenderBackend::SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      gl_.Disable(GL_BLEND);
      return;
    case BlendMode::AlphaBlend:
      gl_.Enable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 stores 0.5 + 0.5
      // * 0.5 = 0.75, where the colour factors would give 0.5.
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
    case BlendMode::Additive:
      gl_.Enable(GL_BLEND);
      // Adds light but leaves the target's alpha as it was.
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      return;
  }
}

void GlRenderBackend::SetBend(GLint typeLocation, bool bendsWorld) {
  // The location must belong to the program in use. A draw that does not bend gets type 0 whatever
  // the camera's setting.
  gl_.Uniform1i(typeLocation, bendsWorld ? bendType_ : 0);
}

void GlRenderBackend::BindTexture(GLuint texture) {
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, texture);
}

GLuint GlRenderBackend::GlyphTexture() {
  int first = 0, end = 0;
  if (atlas_.TakeDirtyRows(first, end)) {
    gl_.BindTexture(GL_TEXTURE_2D, glyphTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // end is exclusive: first 10 and end 14 send 4 rows, starting 10 * kSize bytes into the atlas.
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::kSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                      atlas_.pixels().data() + static_cast<std::size_t>(first) * GlyphAtlas::kSize);
  }
  return glyphTexture_;
}

std::shared_ptr<Texture2D> GlRenderBackend::ReadScreen(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Blending leaves varying alpha in the framebuffer; 255 makes the image opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  auto image = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
  image->LoadRawTextureData(pixels);
  image->set_name("Screen");
  return image;
}

}  // namespace engine
