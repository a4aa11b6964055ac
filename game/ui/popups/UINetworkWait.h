#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

// The full-screen overlay that takes every touch while a backend call is out. Made once (the one
// placed in a loaded scene, else from the resource "Canvas_Blocker") and kept across scene loads.
class UINetworkWait : public engine::Behaviour {
 public:
  static constexpr const char* kResource = "Canvas_Blocker";

  // The overlay, made on first use; null (logged) only when no scene holds one and the
  // resource is missing or holds none.
  static UINetworkWait* Instance();
  // Whether the overlay exists and is on; never makes one.
  static bool IsShown();

  // Shows or hides the overlay; no nesting count, the last call wins.
  void Toggle(bool active);

 private:
  static inline engine::Ref<UINetworkWait> _instance;
};
