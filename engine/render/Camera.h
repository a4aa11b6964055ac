#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/FrameDrawList.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A view into the world from its object's position and rotation (it looks along the object's
// +z; its scale is ignored). Screen points are in pixels from the bottom-left corner of the
// screen or of the target texture; their z is the distance along the camera's forward axis.
// Viewport points run 0..1 across the camera's rect.
class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, by depth (then creation order).
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void set_fieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  void set_nearClipPlane(float distance);
  float farClipPlane() const { return far_; }
  void set_farClipPlane(float distance);
  bool orthographic() const { return orthographic_; }
  void set_orthographic(bool value) { orthographic_ = value; }
  float orthographicSize() const { return orthographicSize_; }  // half the view's height
  void set_orthographicSize(float size);
  // Width over height: the pixel rect's unless set.
  float aspect() const;
  void set_aspect(float aspect);
  void ResetAspect() { aspect_ = 0.f; }

  // Normalized viewport rect (0..1 of the screen or target texture).
  Rect rect() const { return rect_; }
  void set_rect(Rect rect) { rect_ = rect; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  float depth() const { return depth_; }
  void set_depth(float depth) { depth_ = depth; }
  int cullingMask() const { return cullingMask_; }
  void set_cullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void set_clearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void set_backgroundColor(Color color) { backgroundColor_ = color; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void set_targetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

  // OpenGL conventions (view space looks down -z, clip depth -1..1), as a backend uses them.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // From the near plane through the point (its z is ignored).
  Ray ViewportPointToRay(Vector3 position) const;
  Ray ScreenPointToRay(Vector3 position) const;

  // Whether a world box lies at least partly inside the view (between the clip planes).
  bool CanSee(const Bounds& worldBounds) const;
  bool SeesLayer(int layer) const { return (cullingMask_ & (1 << layer)) != 0; }

 private:
  // Half the view's width and height at distance 1 (perspective) or in units (orthographic).
  Vector2 HalfExtents() const;
  Vector3 ToLocal(Vector3 world) const;
  Vector3 ToWorld(Vector3 local) const;

  float fieldOfView_ = 60.f;
  float near_ = 0.3f;
  float far_ = 1000.f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.f;
  float aspect_ = 0.f;  // 0: from the pixel rect
  Rect rect_{0.f, 0.f, 1.f, 1.f};
  float depth_ = 0.f;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.f};
  std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
