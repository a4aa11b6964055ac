#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A screen marker that moves to the screen point of a world position, smoothly or at once, or by
// a clamped delta.
class UIMovable : public engine::Behaviour {
 public:
  bool moveX = true;
  bool moveY = true;
  bool showDebug = false;
  engine::Ref<engine::Text> debug;
  engine::Vector3 pos;
  engine::Vector3 origPos;
  engine::Ref<engine::RectTransform> rt;
  float width = 0.f;
  float height = 0.f;

  // Remembers its rectangle, its size and its starting position.
  void Awake() override;
  void Update() override;

  // At once to the world point's screen projection (no bend).
  void SetPos(engine::Vector3 worldPos);
  // Back to the starting screen position.
  void ResetToCenter();
  // A step of the blend towards the world point's screen projection.
  void MoveToPos(engine::Vector3 worldPos);
  // By the delta at `speed` pixels per second, kept inside the screen by the marker's size.
  void MoveDelta(engine::Vector2 delta, float speed);

 private:
  void Move();
};
