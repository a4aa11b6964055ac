/*
 * Translates one SDL event at a time into zero or one engine event appended to the caller's list.
 * Pointer events pass through `ToScreen`, which uses the sizes last given to `SetSizes`, so those
 * must follow the window's size. Keys go through a fixed table. Between events it remembers
 * whether the left button is held and where the pointer last was, which decides between finger and
 * mouse motion and lets a cancel carry a position.
 */
#include "engine/render/gl/SdlInputTranslator.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// The left button is absent because `Translate` handles it before asking; -1 makes the caller drop
// the button.
int MouseButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

// Built on the first call and shared afterwards. Two SDL keys, Escape and the back key, give the
// same engine key.
const std::unordered_map<SDL_Keycode, KeyCode>& KeyTable() {
  static const std::unordered_map<SDL_Keycode, KeyCode> table = [] {
    std::unordered_map<SDL_Keycode, KeyCode> t = {
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},           {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},    {SDLK_SPACE, KeyCode::Space},
        {SDLK_DELETE, KeyCode::Delete},       {SDLK_UP, KeyCode::UpArrow},        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_LEFT, KeyCode::LeftArrow},    {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},     {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    };
    // These loops need the digits, letters and function keys to be consecutive and in the same
    // order in both enumerations: i = 3 maps SDLK_3 to Alpha0 + 3.
    for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 26; ++i) t[SDLK_a + i] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    return t;
  }();
  return table;
}

}  // namespace

KeyCode SdlInputTranslator::KeyOf(SDL_Keycode key) {
  const auto& table = KeyTable();
  const auto it = table.find(key);
  return it == table.end() ? KeyCode::None : it->second;
}

// Sizes below 1 become 1, so `ToScreen` never divides by zero.
void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

Vector2 SdlInputTranslator::ToScreen(int x, int y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  // The half moves to the centre of the window point, and y is flipped. With an 800x600 window and
  // a 1600x1200 drawable, (0, 0) becomes (1, 1199) and y = 599 becomes 1.
  return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(windowHeight_ - y) - 0.5f) * sy};
}

void SdlInputTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 at = ToScreen(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (down == fingerDown_) return;  // a release after a cancel, or a doubled press
        fingerDown_ = down;
        lastPosition_ = at;
        out.push_back(InputEvent::Pointer(down ? Type::FingerDown : Type::FingerUp, 0, at));
      } else if (const int button = MouseButtonOf(event.button.button); button >= 0) {
        out.push_back(InputEvent::Pointer(down ? Type::MouseDown : Type::MouseUp, button, at));
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      const Vector2 at = ToScreen(event.motion.x, event.motion.y);
      // Kept because the focus event has no position of its own for the cancel.
      lastPosition_ = at;
      out.push_back(InputEvent::Pointer(fingerDown_ ? Type::FingerMove : Type::MouseMove, 0, at));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return;
      const KeyCode key = KeyOf(event.key.keysym.sym);
      if (key == KeyCode::None) return;
      out.push_back(InputEvent::Key(event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, key));
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && fingerDown_) {
        // Cleared here so that the button's later release matches the state and is dropped,
        // leaving the cancel as the end of the touch.
        fingerDown_ = false;
        out.push_back(InputEvent::Pointer(Type::FingerCancel, 0, lastPosition_));
      }
      return;
    default:
      return;
  }
}

}  // namespace engine
