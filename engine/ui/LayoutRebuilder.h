#pragma once

namespace engine {

class RectTransform;

// Runs the layout of a subtree: sizes are gathered children first (horizontal), then set
// parents first (horizontal), then the same for the vertical axis.
//
// Changes that affect a layout (a size, a text, an element enabled or disabled, a layout setting)
// mark the layout root: the highest ancestor reached through parents that have an enabled layout
// group. Marked roots are rebuilt before the UI draws or hit-tests (once per frame), or at once
// with ForceRebuildLayoutImmediate. Main thread only.
class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
  // Rebuilds every marked root (shallowest first) that is still alive and active.
  static void RebuildMarked();
  static bool isRebuilding();
  // Drops the marks (Engine::Reset).
  static void Reset();
};

}  // namespace engine
