#pragma once

#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

// The root of a piece of UI drawn over the screen. A root canvas covers the whole screen: its
// rectangle is the screen divided by scaleFactor, scaled back up, so its elements' world
// coordinates are screen pixels. Canvases draw in sortingOrder (higher on top), equal ones in
// hierarchy order; a canvas under another draws as part of it unless it overrides sorting. A
// disabled canvas draws and receives nothing, its nested canvases included.
class Canvas : public UIBehaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay };

  Canvas();

  RenderMode renderMode() const { return renderMode_; }
  void set_renderMode(RenderMode mode) { renderMode_ = mode; }
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int value) { sortingOrder_ = value; }
  bool overrideSorting() const { return overrideSorting_; }
  void set_overrideSorting(bool value) { overrideSorting_ = value; }

  // Screen pixels per canvas unit (a root canvas's; a nested one reads its root's). A canvas
  // scaler on the root sets it every frame. Values not above 0 log an error.
  float scaleFactor() const;
  void set_scaleFactor(float value);
  // Sprite pixels that make one canvas unit (100 by default; the scaler sets it).
  float referencePixelsPerUnit() const { return rootCanvas().referencePixelsPerUnit_; }
  void set_referencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

  // No Canvas component above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas() const;
  // Whether this canvas starts a draw order of its own (a root, or one that overrides sorting).
  bool startsSortingGroup() const { return isRootCanvas() || overrideSorting_; }

  // Makes a root canvas cover the screen at its scale factor (the UI runs it every frame).
  void UpdateRootRect();

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases on active objects, in no particular order.
  static std::vector<Canvas*> activeCanvases();

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.f;
  float referencePixelsPerUnit_ = 100.f;
};

}  // namespace engine
