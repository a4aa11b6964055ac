/*
 * Keeps the list of enabled canvases and fits each root canvas to the screen. Enabling and
 * disabling a canvas adds it to and removes it from a shared registry, which is the source for
 * per-frame updates and draw ordering. Whether a canvas is a root is worked out from the hierarchy
 * on each call, so reparenting takes effect without any notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {
namespace {

std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

// The search starts at the parent object, so a canvas doesn't find itself.
Canvas* CanvasAbove(const Canvas& canvas) {
  const GameObject* parent = canvas.transform().parent() ? &canvas.transform().parent()->gameObject() : nullptr;
  return parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
}

// The local scale that gives `t` the world scale `world` under its parent (per axis; an axis
// the parent scales to 0 keeps the world value).
Vector3 LocalScaleFor(const Transform& t, Vector3 world) {
  const Transform* parent = t.parent();
  if (!parent) return world;
  const Vector3 above = parent->lossyScale();
  // A wanted world scale of 2 under a parent scaled by 4 gives a local scale of 0.5.
  Vector3 local = world;
  for (int axis = 0; axis < 3; ++axis)
    if (above[axis] != 0.f) local[axis] = world[axis] / above[axis];
  return local;
}

}  // namespace

Canvas::Canvas() { CanvasUpdate::Install(); }

void Canvas::OnEnable() { registry().push_back(this); }
void Canvas::OnDisable() { std::erase(registry(), this); }

// Returns a copy, so callers can iterate while canvases are enabled or disabled.
std::vector<Canvas*> Canvas::activeCanvases() { return registry(); }

bool Canvas::isRootCanvas() const { return CanvasAbove(*this) == nullptr; }

Canvas& Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* up = CanvasAbove(*c)) c = up;
  return const_cast<Canvas&>(*c);
}

float Canvas::scaleFactor() const { return rootCanvas().scaleFactor_; }

void Canvas::set_scaleFactor(float value) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(value > 0.f) || !std::isfinite(value)) {
    Debug::LogError("Canvas '" + name() + "': scale factor " + std::to_string(value) + " is not above 0; ignored");
    return;
  }
  scaleFactor_ = value;
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas()) return;
  const float scale = scaleFactor_;
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  RectTransform& rt = rectTransform();
  // Each setter runs only when its value differs, so a frame without changes writes nothing to the
  // transform.
  if (rt.anchorMin() != Vector2::zero()) rt.set_anchorMin(Vector2::zero());
  if (rt.anchorMax() != Vector2::zero()) rt.set_anchorMax(Vector2::zero());
  if (rt.pivot() != Vector2(0.5f, 0.5f)) rt.set_pivot({0.5f, 0.5f});
  // A 1920 pixel wide screen at scale 2 gives a width of 960 units, which the world scale of 2 set
  // below brings back to 1920.
  const Vector2 size = screen / scale;
  if (rt.sizeDelta().x != size.x || rt.sizeDelta().y != size.y) rt.set_sizeDelta(size);
  // The world scale is the factor, also under a scaled plain parent.
  const Vector3 local = LocalScaleFor(rt, {scale, scale, scale});
  if (rt.localScale() != local) rt.set_localScale(local);
  if (rt.rotation() != Quaternion::identity()) rt.set_rotation(Quaternion::identity());
  const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.f};
  if (rt.position() != centre) rt.set_position(centre);
}

}  // namespace engine
