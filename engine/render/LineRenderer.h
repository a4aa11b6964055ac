#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A strip through given points: in world space, or in its object's space when !useWorldSpace.
// Width and colour run from start (first point) to end (last point).
class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; negative counts log an error.
  void set_positionCount(int count);
  // Out-of-range indices log an error and change nothing.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  bool useWorldSpace() const { return useWorldSpace_; }
  void set_useWorldSpace(bool value) { useWorldSpace_ = value; }
  bool loop() const { return loop_; }
  void set_loop(bool value) { loop_ = value; }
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

  Bounds bounds() const override;
  void CollectDraws(FrameDrawList& frame) const override;

 private:
  std::vector<Vector3> WorldPoints() const;

  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1.f;
  float endWidth_ = 1.f;
  float widthMultiplier_ = 1.f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
};

}  // namespace engine
