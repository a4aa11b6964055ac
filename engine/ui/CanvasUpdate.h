#pragma once

#include <optional>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Canvas;
class Graphic;

// A graphic in draw order with what its ancestors do to it.
struct CanvasGraphic {
  Graphic* graphic = nullptr;
  std::optional<Rect> clip;  // masks above it, screen pixels
  CanvasGroup::Effect effect;
  bool drawn = true;  // false for a mask's hidden graphic
};

// A canvas that draws in an order of its own, with its graphics back to front.
struct CanvasBatch {
  Canvas* canvas = nullptr;
  std::vector<CanvasGraphic> graphics;
};

// The UI's per-frame work, installed with the first canvas or event system:
//  - in the Input phase (after input is sampled): scalers and root canvases follow the screen,
//    rect transforms catch up with hierarchy changes, layout groups whose children changed and
//    marked layouts rebuild; then the current event system handles the touches;
//  - in the Render phase: the same update, then every canvas's draw list for the backend.
class CanvasUpdate {
 public:
  static void Install();
  static void PerformUpdate();
  // Canvases bottom first (sortingOrder, then hierarchy order), each with its graphics in
  // hierarchy order (later siblings on top). Only active, enabled canvases and graphics.
  static std::vector<CanvasBatch> DrawOrder();
  // What the canvases draw now.
  static void CollectDraws(std::vector<CanvasDraw>& canvases);
};

}  // namespace engine
