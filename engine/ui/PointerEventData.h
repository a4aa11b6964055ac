#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

// The topmost raycast target under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition;
  int depth = 0;  // place in draw order over all canvases (higher is on top)
  bool isValid() const { return static_cast<bool>(gameObject); }
};

// One finger as the event system follows it from press to release, handed to the handlers.
struct PointerEventData {
  enum class InputButton { Left, Right, Middle };

  int pointerId = 0;  // the finger id
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the press began
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // under the finger now
  Ref<GameObject> pointerPress;     // got the press (and gets the click)
  Ref<GameObject> rawPointerPress;  // under the finger at the press
  Ref<GameObject> pointerDrag;      // gets the drag events
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
};

}  // namespace engine
