/*
 * Turns a label into positioned glyph quads in three passes. The first decodes the runs into one
 * flat list of characters with their advances, the second breaks that list into index spans and
 * measures each line's height, and the third walks the spans from the top down and emits quads.
 * Placement has to wait for the second pass because vertical alignment needs the height of the
 * whole block. The atlas is asked for the same glyphs when measuring and when drawing.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kTabSpaces = 4.f;

// A character of the label with what its run gives it.
struct Character {
  char32_t codepoint = 0;
  char32_t shown = 0;  // the glyph drawn for it (a space for a tab)
  int face = -1;
  int pixels = 0;
  Color color;
  float advance = 0.f;
};

struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // past the last character drawn on the line
  float width = 0.f;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Splits the characters into lines at newlines and, when wrapping, before the rect's edge.
std::vector<LineSpan> BreakLines(const std::vector<Character>& chars, bool wrap, float maxWidth) {
  std::vector<LineSpan> lines;
  LineSpan line;
  std::size_t lastBreak = 0;  // index after the last space of the line, 0: none
  float widthAtBreak = 0.f;   // width up to that space (excluded)
  // Closes the current line at `end` and opens the next at `next`; the two differ by one when a
  // newline or space between them is skipped.
  auto finish = [&](std::size_t end, float width, std::size_t next) {
    line.end = end;
    line.width = width;
    lines.push_back(line);
    line = LineSpan{next, next, 0.f};
    lastBreak = 0;
  };
  float width = 0.f;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Character& c = chars[i];
    if (c.codepoint == U'\n') {
      finish(i, width, i + 1);
      width = 0.f;
      continue;
    }
    if (IsSpace(c.codepoint)) {
      widthAtBreak = width;
      lastBreak = i + 1;
      width += c.advance;
      continue;
    }
    // The last condition keeps at least one character on a line, so one wider than the rect does
    // not leave an empty line before it.
    if (wrap && maxWidth > 0.f && width + c.advance > maxWidth && i > line.begin) {
      if (lastBreak > line.begin) {
        // The part of the word already measured moves down with it. With advances of 10 and a
        // width of 45, "ab cd" overflows at d: 40 - 20 - 10 = 10 is carried for c, and the first
        // line keeps width 20.
        const float carried = width - widthAtBreak - chars[lastBreak - 1].advance;
        std::size_t next = lastBreak;
        finish(lastBreak - 1, widthAtBreak, next);
        width = carried;
      } else {
        // No space to break at: this character starts the next line.
        finish(i, width, i);
        width = 0.f;
      }
    }
    width += c.advance;
  }
  // Runs even without characters, so empty text gives one empty line and a final newline adds one.
  finish(chars.size(), width, chars.size());
  // Trailing spaces take no room.
  for (LineSpan& l : lines)
    while (l.end > l.begin && IsSpace(chars[l.end - 1].codepoint)) l.width -= chars[--l.end].advance;
  return lines;
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      // Each following byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 would decode to
    // 0, below the minimum of 0x80, so it gives two replacements, one per byte.
    ok = ok && cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out.push_back(ok ? cp : kReplacement);
    // After a failure only one byte is skipped, so a valid character right behind it is still
    // found.
    i += ok ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

TextLayout::Result TextLayout::Layout(const UIText& text, GlyphAtlas& atlas) {
  std::vector<Character> chars;
  int firstFace = -1, firstPixels = GlyphAtlas::ClampPixels(text.runs.empty() ? 14.f : text.runs.front().fontSize);
  for (const UITextRun& run : text.runs) {
    const int face = atlas.Face(text.font, run.bold, run.italic);
    if (face < 0) continue;
    const int pixels = GlyphAtlas::ClampPixels(run.fontSize);
    if (firstFace < 0) firstFace = face;
    for (char32_t cp : DecodeUtf8(run.text)) {
      if (cp < 0x20 && cp != U'\n' && cp != U'\t') continue;  // other control characters show nothing
      Character c{cp, cp == U'\t' ? U' ' : cp, face, pixels, run.color, 0.f};
      if (cp != U'\n') {
        const GlyphAtlas::Glyph* glyph = atlas.Find(face, pixels, c.shown);
        c.advance = glyph ? glyph->advance * (cp == U'\t' ? kTabSpaces : 1.f) : 0.f;
      }
      chars.push_back(c);
    }
  }
  Result result;
  // With no usable face there are not even empty lines.
  if (firstFace < 0) return result;

  const std::vector<LineSpan> spans = BreakLines(chars, text.wrap, text.rect.width);
  // A NaN or infinite spacing would spread through the block height to every line's position.
  const float spacing = std::isfinite(text.lineSpacing) ? text.lineSpacing : 1.f;
  std::vector<float> ascents;
  float blockHeight = 0.f;
  for (const LineSpan& span : spans) {
    GlyphAtlas::Metrics tallest = atlas.FaceMetrics(firstFace, firstPixels);
    bool any = false;
    for (std::size_t i = span.begin; i < span.end; ++i) {
      const GlyphAtlas::Metrics m = atlas.FaceMetrics(chars[i].face, chars[i].pixels);
      // The first character replaces the default even when smaller, so the first run's font sets
      // the height only of lines without characters.
      if (!any || m.lineHeight() > tallest.lineHeight()) tallest = m;
      any = true;
    }
    ascents.push_back(tallest.ascent);
    result.lines.push_back({span.width, tallest.lineHeight() * spacing, 0});
    blockHeight += result.lines.back().height;
  }

  const float inv = 1.f / static_cast<float>(GlyphAtlas::kSize);
  const Rect& rect = text.rect;
  // For a rect from 0 to 100 and a block of 40, alignment 1 starts at 100, 0.5 at 70 and 0 at 40.
  float top = rect.yMax() - (1.f - text.alignment.y) * (rect.height - blockHeight);
  for (std::size_t l = 0; l < spans.size(); ++l) {
    Line& line = result.lines[l];
    // Only the baseline is rounded; `top` keeps its fraction, so rounding errors do not add up
    // over the lines.
    const float baseline = std::round(top - ascents[l]);
    float pen = std::round(rect.xMin() + text.alignment.x * (rect.width - line.width));
    for (std::size_t i = spans[l].begin; i < spans[l].end; ++i) {
      const Character& c = chars[i];
      const GlyphAtlas::Glyph* glyph = atlas.Find(c.face, c.pixels, c.shown);
      // A glyph missing when measured got no advance, so skipping it keeps the pen in step with
      // the line's width.
      if (!glyph) continue;
      if (glyph->width > 0 && glyph->height > 0) {
        const float x0 = pen + glyph->left, y1 = baseline + glyph->top;
        result.quads.push_back({Rect(x0, y1 - static_cast<float>(glyph->height), static_cast<float>(glyph->width),
                                     static_cast<float>(glyph->height)),
                                Rect(static_cast<float>(glyph->x) * inv, static_cast<float>(glyph->y) * inv,
                                     static_cast<float>(glyph->width) * inv, static_cast<float>(glyph->height) * inv),
                                c.color});
        ++line.glyphs;
      }
      pen += c.advance;
    }
    top -= line.height;
  }
  return result;
}

}  // namespace engine
