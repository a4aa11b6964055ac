#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Leaves a strip behind its moving object. In step 8 of every frame (enabled, on an active
// object, emitting) it records the object's world position when it moved at least
// minVertexDistance from the last recorded point; points older than `time` seconds of scaled time
// go. It draws the recorded points and, while emitting, the object's current position as the
// head; width and colour run from start (head) to end (oldest point). With autodestruct its object
// is destroyed once the trail, having had points, is empty.
class TrailRenderer : public Renderer {
 public:
  TrailRenderer();
  ~TrailRenderer() override;

  float time() const { return time_; }
  void set_time(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void set_minVertexDistance(float distance) { minVertexDistance_ = distance; }
  bool emitting() const { return emitting_; }
  void set_emitting(bool value) { emitting_ = value; }
  bool autodestruct() const { return autodestruct_; }
  void set_autodestruct(bool value) { autodestruct_ = value; }
  float startWidth() const { return startWidth_; }
  void set_startWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void set_endWidth(float width) { endWidth_ = width; }
  float widthMultiplier() const { return widthMultiplier_; }
  void set_widthMultiplier(float value) { widthMultiplier_ = value; }
  Color startColor() const { return startColor_; }
  void set_startColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void set_endColor(Color color) { endColor_ = color; }

  // Forgets every recorded point.
  void Clear() { points_.clear(); }
  void AddPosition(Vector3 position);
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;  // the origin (and an error) out of range
  std::vector<Vector3> GetPositions() const;

  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;

  // Ages the points and records the object's position at scaled time `now`.
  void Sample(float now);
  // Step 8 for every trail.
  static void SampleAll();

 private:
  struct Point {
    Vector3 position;
    float time = 0.f;
  };
  std::vector<Vector3> StripPoints() const;

  float time_ = 5.f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  bool autodestruct_ = false;
  bool hadPoints_ = false;
  float startWidth_ = 1.f;
  float endWidth_ = 1.f;
  float widthMultiplier_ = 1.f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
  std::vector<Point> points_;  // oldest first
};

}  // namespace engine
