#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Material;
class Texture;

// What a screen-space canvas draws, in screen pixels with the origin at the bottom left.
// The UI layer fills these through a CanvasDrawSource (Graphics::AddCanvasSource); the render
// layer knows nothing else of the UI.

struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color color = Color::white();
};

// Triangles of an image, a filled image's visible part, a raw image or a plain rectangle.
struct UIGeometry {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;                  // three per triangle
  std::shared_ptr<const Texture> texture;    // null: plain colour
  std::shared_ptr<const Material> material;  // null: the default UI material
};

// One styled piece of a label, rich-text tags already applied.
struct UITextRun {
  std::string text;
  Color color = Color::white();
  float fontSize = 14.f;
  bool bold = false;
  bool italic = false;
};

// A label: its runs laid out inside `rect`, placed by `alignment` ((0, 0) bottom left, (0.5, 0.5)
// centre, (0, 1) top left).
struct UIText {
  Rect rect;
  Vector2 alignment{0.f, 1.f};
  std::vector<UITextRun> runs;
  bool wrap = true;
  float lineSpacing = 1.f;
  std::string font;
};

struct CanvasDrawItem {
  std::string source;  // the path of the widget that made it, for tests and debugging
  std::variant<UIGeometry, UIText> content;
  std::optional<Rect> clipRect;  // drawing outside it is cut (masks)
};

// One canvas, its items back to front.
struct CanvasDraw {
  std::string name;
  int sortingOrder = 0;
  std::vector<CanvasDrawItem> items;
};

// Adds the canvases it knows to the frame (any order: the frame sorts them by sortingOrder,
// keeping the order of equal ones).
using CanvasDrawSource = std::function<void(std::vector<CanvasDraw>& canvases)>;

}  // namespace engine
