#pragma once

#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

// The frame's input: touches, keys, mouse buttons and named buttons. The engine samples the
// source once per frame in its Input phase (step 2), so every read within a frame agrees.
//
// A press and its release (or a finger's down and up) never fall into one frame: a transition
// that arrives after another one of the same key or finger in the same frame waits for the next
// frame, so GetKeyDown/GetKeyUp and the Began/Ended phases are each seen once.
// Touches also drive mouse button 0 (held while any finger is down) and mousePosition (the
// first touch), so code that reads the primary pointer works on a phone and on a desktop.
// Main thread only.
class Input {
 public:
  // The device the engine samples; null samples nothing. The source stays set across
  // Engine::Reset; its owner must clear it before destroying it.
  static void SetSource(InputSource* source);
  static InputSource* source();

  // Touches of this frame in the order the fingers went down; Ended and Canceled ones are
  // listed for the frame in which they ended.
  static int touchCount();
  // An index outside 0..touchCount()-1 logs an error and gives a default touch.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool anyKey();
  static bool anyKeyDown();

  // Buttons 0 (primary), 1 (secondary), 2 (middle) ... 6; others log an error and read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();

  // Named buttons: "Fire1" (Mouse0, LeftControl), "Fire2" (Mouse1, LeftAlt), "Fire3" (Mouse2,
  // LeftShift), "Jump" (Space), "Submit" (Return, KeypadEnter), "Cancel" (Escape). An unknown
  // name logs an error (once per name) and reads false.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // "Horizontal" (Right/D minus Left/A) and "Vertical" (Up/W minus Down/S): -1, 0 or 1.
  static float GetAxisRaw(std::string_view name);

  // Samples the source for a new frame. The engine calls it; it is public for tools that run
  // frames of their own.
  static void Update();

 private:
  static void Install();
};

}  // namespace engine
