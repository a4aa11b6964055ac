#pragma once

#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// An input source for tests and tools: queue what a player would do, then step the engine.
// It installs itself as Input's source while alive (the previous source comes back when it goes).
class InputInjector : public InputSource {
 public:
  InputInjector();
  ~InputInjector() override;
  InputInjector(const InputInjector&) = delete;
  InputInjector& operator=(const InputInjector&) = delete;

  // Fingers (screen pixels). A press and a release queued for the same frame are seen in two
  // consecutive frames (see Input).
  void Press(Vector2 position, int fingerId = 0);
  void Move(Vector2 position, int fingerId = 0);
  void Release(Vector2 position, int fingerId = 0);
  void Cancel(Vector2 position, int fingerId = 0);

  // A key held until KeyUp, or pressed for one frame (down in the next frame, up in the one after).
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void PressKey(KeyCode key);

  void MouseDown(int button);
  void MouseUp(int button);
  void MoveMouse(Vector2 position);

  void Poll(std::vector<InputEvent>& events) override;
  bool empty() const { return queued_.empty(); }

 private:
  void Queue(InputEvent event) { queued_.push_back(event); }

  std::vector<InputEvent> queued_;
  InputSource* previous_;
};

}  // namespace engine
