/*
 * Keeps a list of time-stamped world positions and turns it into a polyline for the frame.
 * SampleAll walks the registry that the constructor joins and the destructor leaves; Sample drops
 * expired points first and then may add the current position. Drawing and bounds both go through
 * StripPoints, so they cover the same points, including a live head that is never stored.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

TrailRenderer::TrailRenderer() { RenderRegistry<TrailRenderer>::Add(this); }

TrailRenderer::~TrailRenderer() { RenderRegistry<TrailRenderer>::Remove(this); }

void TrailRenderer::AddPosition(Vector3 position) {
  points_.push_back(Point{position, Time::time});
  hadPoints_ = true;
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("TrailRenderer '" + name() + "': position " + std::to_string(index) + " is out of range");
    return Vector3::zero();
  }
  return points_[static_cast<std::size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
  std::vector<Vector3> positions;
  positions.reserve(points_.size());
  for (const Point& p : points_) positions.push_back(p.position);
  return positions;
}

void TrailRenderer::Sample(float now) {
  // The comparison is strict: with time_ at 5, a point recorded at 2 goes once now passes 7.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
  if (emitting_ && isActiveAndEnabled()) {
    const Vector3 here = transform().position();
    // Distance is measured from the last stored point, not the last frame's position, so slow
    // movement adds up: at 0.04 a sample, the default 0.1 is reached on the third.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_) {
      points_.push_back(Point{here, now});
      hadPoints_ = true;
    }
  }
  // hadPoints_ keeps a trail that has recorded nothing yet from destroying its object.
  if (autodestruct_ && hadPoints_ && points_.empty()) Destroy(gameObject());
}

void TrailRenderer::SampleAll() {
  // Sampling runs no callback; an autodestruct only queues the destroy.
  for (TrailRenderer* trail : RenderRegistry<TrailRenderer>::Members())
    if (!trail->destroyed() && trail->gameObject().activeInHierarchy()) trail->Sample(Time::time);
}

std::vector<Vector3> TrailRenderer::StripPoints() const {
  std::vector<Vector3> strip = GetPositions();
  const Vector3 head = transform().position();
  if (emitting_ && (strip.empty() || strip.back() != head)) strip.push_back(head);
  return strip;
}

Bounds TrailRenderer::bounds() const {
  const std::vector<Vector3> strip = StripPoints();
  Bounds box(strip.empty() ? transform().position() : strip.front(), Vector3::zero());
  for (const Vector3& p : strip) box.Encapsulate(p);
  return box;
}

void TrailRenderer::CollectDraws(FrameDrawList& frame) const {
  std::vector<Vector3> strip = StripPoints();
  // The division by n - 1 below also relies on this.
  if (strip.size() < 2) return;
  PolylineDraw draw;
  draw.objectName = gameObject().name();
  draw.layer = gameObject().layer();
  draw.material = sharedMaterial();
  const std::size_t n = strip.size();
  for (std::size_t i = 0; i < n; ++i) {
    // For three points this gives 1, 0.5 and 0, so the oldest takes the end width and colour.
    const float fromHead = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);  // 0 at the head
    draw.widths.push_back(Mathf::Lerp(startWidth_, endWidth_, fromHead) * widthMultiplier_);
    draw.colors.push_back(Color::Lerp(startColor_, endColor_, fromHead));
  }
  draw.points = std::move(strip);
  frame.trails.push_back(std::move(draw));
}

}  // namespace engine
