/*
 * Keeps a list of points and turns it into one PolylineDraw per frame, with a width and a colour
 * worked out for each point. Both the bounds and the draw go through WorldPoints, so they agree on
 * where the line is.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::set_positionCount(int count) {
  if (count < 0) {
    Debug::LogError("LineRenderer '" + name() + "': positionCount can't be negative");
    return;
  }
  // Shrinking drops points from the end; the ones that remain keep their values.
  positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer '" + name() + "': SetPosition " + std::to_string(index) + " is outside its " +
                    std::to_string(positionCount()) + " positions");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer '" + name() + "': GetPosition " + std::to_string(index) + " is out of range");
    return Vector3::zero();
  }
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (useWorldSpace_) return positions_;
  std::vector<Vector3> world;
  world.reserve(positions_.size());
  for (const Vector3& p : positions_) world.push_back(transform().TransformPoint(p));
  return world;
}

Bounds LineRenderer::bounds() const {
  const std::vector<Vector3> points = WorldPoints();
  // With no points there is no first corner to start the box from, so the base class answers. A
  // single point gives a box of zero size.
  if (points.empty()) return Renderer::bounds();
  Bounds box(points.front(), Vector3::zero());
  for (const Vector3& p : points) box.Encapsulate(p);
  return box;
}

void LineRenderer::CollectDraws(FrameDrawList& frame) const {
  // One point makes no strip, and n - 1 below would be zero.
  if (positions_.size() < 2) return;
  PolylineDraw draw;
  draw.objectName = gameObject().name();
  draw.layer = gameObject().layer();
  draw.material = sharedMaterial();
  draw.loop = loop_;
  draw.points = WorldPoints();
  const std::size_t n = draw.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 to 1 by point index, not by distance along the line: of five points, index 2
    // gets 0.5. With widths 1 to 3 and a multiplier of 2, that point is 4 wide.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    draw.widths.push_back(Mathf::Lerp(startWidth_, endWidth_, t) * widthMultiplier_);
    draw.colors.push_back(Color::Lerp(startColor_, endColor_, t));
  }
  frame.lines.push_back(std::move(draw));
}

}  // namespace engine
