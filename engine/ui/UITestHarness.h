#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Vector2.h"

namespace engine {

// Drives the UI the way a player would, for tests of the engine and the game. Paths name
// objects from a scene root ("Canvas/Popup/ButtonClose", searched over every loaded scene) or,
// with a root, below it. Lookups that fail log an error and give null, "", -1 or false, so a
// test can assert on them. The harness feeds Input while it lives and steps the engine itself.
class UITestHarness {
 public:
  explicit UITestHarness(float frameSeconds = 1.f / 60.f);

  static GameObject* Find(std::string_view path);
  static GameObject* Find(const Transform& root, std::string_view path);
  template <class T>
  static T* Find(std::string_view path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // The centre of the object's rectangle in screen pixels.
  static Vector2 ScreenCentre(const GameObject& object);
  // The raycast target on top at the point (what a touch there would hit), or null.
  static GameObject* TopmostAt(Vector2 screenPoint);

  // Presses the centre of the object, steps a frame, releases there and steps another frame.
  // False (logged) when the object is missing or not shown, or when no raycast target of it or
  // under it is at its centre (a disabled canvas above it, a mask clipping it, a canvas group
  // that lets touches through); a click that lands on something on top of it still happens, as
  // it would for a player.
  bool Click(std::string_view path);
  bool Click(const GameObject& object);
  // The same at a screen point.
  void Tap(Vector2 screenPoint);
  // Presses at `from`, moves to `to` in `steps` frames, releases there and steps once more.
  void Drag(Vector2 from, Vector2 to, int steps = 5);
  // The back key (Escape) for one frame, stepping the engine through it.
  void PressBackKey();
  void Step(int frames = 1);

  // The raw text of the label on the object or under it (tags included).
  static std::string TextOf(std::string_view path);
  // The fill amount of the image on the object, or -1.
  static float FillOf(std::string_view path);
  // Whether the object exists and is active in the hierarchy.
  static bool IsShown(std::string_view path);

  // Makes sure an event system exists (clicks need one).
  static void EnsureEventSystem();

  InputInjector& input() { return input_; }

 private:
  InputInjector input_;
  float frameSeconds_;
};

}  // namespace engine
