/*
 * Turns an object's position and rotation into a view and converts points between world, viewport
 * and screen. Conversions go through camera-local space, where +z is forward: ToLocal and ToWorld
 * handle the pose, HalfExtents gives the size of the view, and pixelRect maps viewport fractions
 * to pixels. Screen conversions are built by chaining the viewport ones, so both share the same
 * maths. Live cameras are found through a registry that the constructor joins and the destructor
 * leaves. The setters log and keep the old value when given one the projection could not use.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystems.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Smallest depth the perspective divide accepts. A point level with the camera, at local z 0, is
// treated as 1e-7 in front, so it lands far off screen instead of dividing by zero.
constexpr float kMinDepth = 1e-7f;

// A depth that can be divided by: tiny values keep their side of the camera.
float Divisible(float z) { return std::fabs(z) < kMinDepth ? (z < 0.f ? -kMinDepth : kMinDepth) : z; }

}  // namespace

Camera::Camera() {
  RenderSystems::EnsureInstalled();
  RenderRegistry<Camera>::Add(this);
}

Camera::~Camera() { RenderRegistry<Camera>::Remove(this); }

Camera* Camera::main() {
  for (const Ref<Camera>& c : RenderRegistry<Camera>::Snapshot())
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c.get();
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  for (const Ref<Camera>& c : RenderRegistry<Camera>::Snapshot())
    if (c->isActiveAndEnabled()) cameras.push_back(c.get());
  // A stable sort keeps cameras of equal depth in registry order, so their order does not change
  // from call to call.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return cameras;
}

void Camera::set_fieldOfView(float degrees) {
  // Written as a negated range test so that NaN is rejected too. At 0 the view would have no
  // height to divide by, and at 180 the tangent of the half angle has no finite value.
  if (!(degrees > 0.f && degrees < 180.f)) {
    Debug::LogError("Camera '" + name() + "': a field of view of " + std::to_string(degrees) +
                    " degrees is outside (0, 180)");
    return;
  }
  fieldOfView_ = degrees;
}

void Camera::set_nearClipPlane(float distance) {
  // Zero is refused along with negatives and NaN: ViewportPointToRay needs a positive near
  // distance to get two different points in perspective.
  if (!(distance > 0.f)) {
    Debug::LogError("Camera '" + name() + "': the near clip plane must be in front of the camera");
    return;
  }
  near_ = distance;
}

void Camera::set_farClipPlane(float distance) {
  if (!(distance > 0.f)) {
    Debug::LogError("Camera '" + name() + "': the far clip plane must be in front of the camera");
    return;
  }
  far_ = distance;
}

void Camera::set_orthographicSize(float size) {
  if (!(size > 0.f)) {
    Debug::LogError("Camera '" + name() + "': the orthographic size must be positive");
    return;
  }
  orthographicSize_ = size;
}

void Camera::set_aspect(float aspect) {
  // Zero cannot be set here because aspect_ uses it to mean "follow the pixel rect"; ResetAspect
  // restores that.
  if (!(aspect > 0.f) || !std::isfinite(aspect)) {
    Debug::LogError("Camera '" + name() + "': the aspect must be a positive number");
    return;
  }
  aspect_ = aspect;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetTexture_ ? targetTexture_->width() : Screen::width());
  const float h = static_cast<float>(targetTexture_ ? targetTexture_->height() : Screen::height());
  // Clamps the edges, not the size, so a rect hanging off the target is cut. With x 0.5 and width
  // 1 on an 800 pixel target, the edges become 0.5 and 1, giving pixels 400 to 800.
  const float x0 = std::clamp(rect_.xMin(), 0.f, 1.f), x1 = std::clamp(rect_.xMax(), 0.f, 1.f);
  const float y0 = std::clamp(rect_.yMin(), 0.f, 1.f), y1 = std::clamp(rect_.yMax(), 0.f, 1.f);
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

// Fractions of a pixel are dropped: a width of 266.7 gives 266.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  if (aspect_ > 0.f) return aspect_;
  const Rect r = pixelRect();
  // An empty rect gives 1, which keeps HalfExtents usable as a divisor.
  return r.height > 0.f && r.width > 0.f ? r.width / r.height : 1.f;
}

Vector2 Camera::HalfExtents() const {
  // A 60 degree field of view gives tan(30) = 0.577 as half height; at aspect 2 the half width is
  // 1.155. An orthographic size is already a half height and needs no angle.
  const float halfHeight =
      orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::ToLocal(Vector3 world) const {
  const Transform& t = transform();
  // Undoes ToWorld in reverse order: translation first, then rotation. Scale takes no part in
  // either, so local z stays a true world distance.
  return Quaternion::Inverse(t.rotation()) * (world - t.position());
}

Vector3 Camera::ToWorld(Vector3 local) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // The z flip acts on the point first, turning view space, which looks down -z, into the object's
  // +z forward. A view point at z -5 becomes local z 5.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()) *
         Matrix4x4::Scale({1.f, 1.f, -1.f});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
  const Vector2 half = HalfExtents();
  return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Vector3 local = ToLocal(position);
  const Vector2 half = HalfExtents();
  // In perspective the visible area grows with depth; in orthographic it stays the same. With both
  // half extents 1, local (2, 0, 4) gives 2 / 4 * 0.5 + 0.5 = 0.75 in x. The returned z is the
  // unadjusted depth, negative behind the camera.
  const float scale = orthographic_ ? 1.f : Divisible(local.z);
  return {local.x / (half.x * scale) * 0.5f + 0.5f, local.y / (half.y * scale) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  const Vector2 half = HalfExtents();
  // The inverse of WorldToViewportPoint: x 0.75 at depth 4 gives (1.5 - 1) * 1 * 4 = 2. In
  // perspective, depth 0 maps every viewport point to the camera's position.
  const float scale = orthographic_ ? 1.f : position.z;
  const Vector3 local{(position.x * 2.f - 1.f) * half.x * scale, (position.y * 2.f - 1.f) * half.y * scale,
                      position.z};
  return ToWorld(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  const Rect r = pixelRect();
  return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  const Rect r = pixelRect();
  // An empty rect yields 0 on that axis rather than a division by zero.
  return {r.width > 0.f ? (position.x - r.x) / r.width : 0.f, r.height > 0.f ? (position.y - r.y) / r.height : 0.f,
          position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  const Vector3 origin = ViewportToWorldPoint({position.x, position.y, near_});
  if (orthographic_) return Ray(origin, transform().forward());
  // A second point at twice the near distance lies on the same line from the eye, so the
  // difference is the ray's direction. Orthographic rays are parallel and use the forward axis
  // instead.
  const Vector3 far = ViewportToWorldPoint({position.x, position.y, near_ * 2.f});
  return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

// Tests the box's corners in camera space against the six planes of the view. True means that no
// single plane has the whole box on its outer side, so a box near a corner of the view can pass
// without overlapping it.
bool Camera::CanSee(const Bounds& worldBounds) const {
  const Vector3 lo = worldBounds.min(), hi = worldBounds.max();
  std::array<Vector3, 8> corners;
  // The bits of i choose min or max per axis: 5 is binary 101, giving hi.x, lo.y, hi.z.
  for (int i = 0; i < 8; ++i)
    corners[static_cast<std::size_t>(i)] =
        ToLocal({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  const Vector2 half = HalfExtents();
  // Each plane as "inside when >= 0"; the box is out when all corners are out of one plane.
  auto outside = [&](auto inside) {
    // A corner exactly on a plane counts as inside.
    return std::none_of(corners.begin(), corners.end(), [&](const Vector3& c) { return inside(c) >= 0.f; });
  };
  // These let one formula serve both projections: the half width at a corner is z * half.x in
  // perspective and plain half.x in orthographic. With half.x 1, a perspective corner at x -3, z 2
  // gives -3 + 2 = -1, outside the left plane.
  const float spread = orthographic_ ? 0.f : 1.f;
  const float base = orthographic_ ? 1.f : 0.f;
  auto w = [&](const Vector3& c) { return (base + spread * c.z) * half.x; };
  auto h = [&](const Vector3& c) { return (base + spread * c.z) * half.y; };
  return !(outside([&](const Vector3& c) { return c.z - near_; }) ||
           outside([&](const Vector3& c) { return far_ - c.z; }) ||
           outside([&](const Vector3& c) { return c.x + w(c); }) ||
           outside([&](const Vector3& c) { return w(c) - c.x; }) ||
           outside([&](const Vector3& c) { return c.y + h(c); }) ||
           outside([&](const Vector3& c) { return h(c) - c.y; }));
}

}  // namespace engine
