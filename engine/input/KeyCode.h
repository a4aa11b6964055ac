#pragma once

#include <string_view>

namespace engine {

// Keys and mouse buttons. Escape is the phone's back key; Mouse0 is the primary pointer button
// (a touch or a left click).
enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  KeypadEnter,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;
inline constexpr int kMouseButtonCount = 7;

// The mouse button a Mouse0..Mouse6 key stands for, or -1.
constexpr int MouseButtonOf(KeyCode key) {
  const int index = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
  return index >= 0 && index < kMouseButtonCount ? index : -1;
}

}  // namespace engine
