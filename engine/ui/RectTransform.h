#pragma once

#include <array>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The Transform of a UI element: a rectangle placed by anchors in its parent's rectangle.
//
// The anchors (0..1 in the parent's rect) give a reference rectangle; `sizeDelta` is how much
// larger the element is than it, and `anchoredPosition` is the offset of the element's pivot from
// the anchors' point (the anchors' rectangle taken at the pivot). The local position follows:
// setting any of these moves the element, a parent's change of size moves and resizes its
// children, and a move made through the plain Transform (localPosition, position, SetParent
// keeping the world position) is read back as a new anchoredPosition.
//
// Added with AddComponent<RectTransform>() (it replaces the plain Transform) or made with
// RectTransform::Create. Screen-space canvases lay their elements out in screen pixels, so world
// corners are screen coordinates.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;

  // A new scene object with a RectTransform, under `parent` when given.
  static RectTransform* Create(std::string name, Transform* parent = nullptr);

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 value);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 value);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 value);
  Vector2 anchoredPosition() const { return Synced().anchoredPosition_; }
  void set_anchoredPosition(Vector2 value);
  Vector3 anchoredPosition3D() const;
  void set_anchoredPosition3D(Vector3 value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 value);
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 value);

  // The rectangle in local space: its origin is the pivot.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // Sets the size along one axis, keeping the anchors (sizeDelta takes up the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one edge of its parent at `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's RectTransform, or null.
  RectTransform* parentRect() const;
  // Brings this element and everything under it in line with changes made through the plain
  // Transform or the hierarchy (the UI does this before layout, drawing and hit tests).
  void ForceUpdateRectTransforms();

 private:
  // Brings the ancestors and this element up to date.
  const RectTransform& Synced() const;
  RectTransform& Sync();
  void Update(const RectTransform* parent);
  void UpdateChildren();
  void UpdateTree();  // every descendant, parents first
  void Changed();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.f, 100.f};

  // What the last update derived and wrote.
  bool initialized_ = false;
  Vector2 size_;
  Vector2 appliedPivot_{0.5f, 0.5f};
  Vector3 appliedLocal_;
};

}  // namespace engine
