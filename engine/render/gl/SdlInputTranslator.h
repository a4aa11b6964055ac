#pragma once

#include <SDL.h>

#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Turns SDL's mouse, keyboard and focus events into the engine's input events. The left mouse
// button is finger 0 (press, drag, release); the other buttons are mouse buttons 1 (right),
// 2 (middle), 3 and 4; mouse motion without the left button moves the mouse. Positions become
// screen pixels from the bottom-left corner (window points scaled to the drawable's pixels).
// Losing focus while the left button is held cancels finger 0. Key repeats are dropped.
class SdlInputTranslator {
 public:
  // The window's size in points and its drawable's size in pixels.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // Appends what the event means (nothing for events it does not handle).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  bool fingerDown() const { return fingerDown_; }

  // The engine's key for an SDL key; KeyCode::None for keys the engine does not know.
  static KeyCode KeyOf(SDL_Keycode key);

 private:
  Vector2 ToScreen(int x, int y) const;

  int windowWidth_ = 1, windowHeight_ = 1;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  bool fingerDown_ = false;
  Vector2 lastPosition_;
};

}  // namespace engine
