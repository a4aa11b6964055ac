#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine {

// One glyph to draw: its rectangle in screen pixels (origin bottom left) and in the atlas
// (0..1, v down from the atlas's top row).
struct GlyphQuad {
  Rect screen;
  Rect uv;
  Color color;
};

// Lays a label out: its runs one after the other, lines split at '\n' and, with wrap, at the
// last space that keeps a line inside the rect (a word wider than the rect is split where it
// overflows; spaces at a wrap are dropped). Each line is as high as its tallest run's font
// line times lineSpacing; the lines are placed in the rect by the alignment (x: 0 left, 0.5
// centre, 1 right; y: 0 bottom, 0.5 middle, 1 top), on whole pixels. Text may overflow the rect.
// A tab is four spaces wide; other control characters show nothing.
class TextLayout {
 public:
  struct Line {
    float width = 0.f;
    float height = 0.f;
    int glyphs = 0;  // drawn glyphs (not spaces)
  };
  struct Result {
    std::vector<GlyphQuad> quads;
    std::vector<Line> lines;
  };

  static Result Layout(const UIText& text, GlyphAtlas& atlas);
  // UTF-8 to code points; a malformed sequence gives U+FFFD for its first byte.
  static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace engine
