#pragma once

#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One raw change reported by a device: a key, a finger or the mouse.
struct InputEvent {
  enum class Type { KeyDown, KeyUp, FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseUp, MouseMove };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;  // KeyDown, KeyUp
  int id = 0;                   // finger id, or mouse button
  Vector2 position;             // fingers and the mouse, screen pixels

  static InputEvent Key(Type type, KeyCode key) { return {type, key, 0, {}}; }
  static InputEvent Pointer(Type type, int id, Vector2 position) { return {type, KeyCode::None, id, position}; }
};

// Where Input gets its events: the window, or a test's injector. Input polls it once per frame,
// in the engine's Input phase, and applies the events in order.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that happened since the previous poll.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
