#pragma once

namespace engine {

// Plugs the render layer into the frame the first time any of it is used:
//   step 2 (Input, first): camera shakes are taken off,
//   step 8 (PreLateUpdate): animators advance, particles simulate, trails record,
//   step 10 (Render): camera shakes are put on, then the frame is built and drawn (Graphics),
//   Engine::Reset: the screen size, the world bend, the backend and pending immediate draws reset.
class RenderSystems {
 public:
  static void EnsureInstalled();
  // Step 8's work, in that order.
  static void AdvanceFrame();
};

}  // namespace engine
