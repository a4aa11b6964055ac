/*
 * Rasterizes glyphs into one shared coverage image and remembers where each one lies. Face turns a
 * font name and style into an index into fonts_, which Find then uses with a pixel size and code
 * point to look up a glyph or to draw it into space reserved by Place. Changed rows gather in one
 * dirty range until TakeDirtyRows hands them over. A full atlas is not emptied at once but at the
 * next BeginFrame, so positions already given out in a frame remain correct.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Empty pixels to the right of and below each glyph, so that sampling at its edge does not pick up
// a neighbour.
constexpr int kPadding = 1;

// Packs the three values into separate bit ranges: the code point in the low 21 bits, the size in
// the next 21 and the face above. Face 1 at 16 pixels with code point 65 gives (1 << 42) + (16 <<
// 21) + 65.
std::uint64_t GlyphKey(int face, int pixels, char32_t codepoint) {
  return (static_cast<std::uint64_t>(face) << 42) | (static_cast<std::uint64_t>(pixels) << 21) |
         static_cast<std::uint64_t>(codepoint & 0x1FFFFF);
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// `info` points into `data` instead of copying it, so the bytes must stay unchanged for as long as
// the font is used.
struct GlyphAtlas::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float ScaleFor(int pixels) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels)); }
};

std::string GlyphAtlas::kDefaultFontFolder() { return std::string(VANTORRA_CONTENT_DIR) + "/fonts"; }
std::string GlyphAtlas::kDefaultFamily() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans"; }

GlyphAtlas::GlyphAtlas(std::string fontFolder, std::string defaultFamily)
    : fontFolder_(std::move(fontFolder)),
      defaultFamily_(std::move(defaultFamily)),
      pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {}

GlyphAtlas::~GlyphAtlas() = default;

// Rounds to whole pixels, then limits the range: 12.5 becomes 13, 0.2 becomes 1 and 500 becomes
// 300. NaN and both infinities give the minimum.
int GlyphAtlas::ClampPixels(float fontSize) {
  if (!std::isfinite(fontSize)) return kMinPixels;
  return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixels, kMaxPixels);
}

std::string GlyphAtlas::StylePath(const std::string& family, bool bold, bool italic) const {
  const char* suffix = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
  const std::string styled = family + suffix + ".ttf";
  // Only styled files are checked here; a missing regular file surfaces later, when LoadFace fails
  // to read it.
  if (*suffix && !std::filesystem::exists(styled)) return family + ".ttf";
  return styled;
}

// Reads each path at most once. Failures are stored as -1 too, so a bad file is not read or logged
// again.
int GlyphAtlas::LoadFace(const std::string& path) {
  auto known = faceByPath_.find(path);
  if (known != faceByPath_.end()) return known->second;
  auto font = std::make_unique<Font>();
  int face = -1;
  if (!ReadFile(path, font->data) || font->data.empty()) {
    Debug::LogError("Font file '" + path + "' cannot be read");
  } else {
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
      Debug::LogError("Font file '" + path + "' is not a TrueType font");
    } else {
      // The face number is the font's position in fonts_, which only grows, so numbers stay valid
      // even after Clear.
      face = static_cast<int>(fonts_.size());
      fonts_.push_back(std::move(font));
    }
  }
  faceByPath_[path] = face;
  return face;
}

int GlyphAtlas::Face(const std::string& name, bool bold, bool italic) {
  // The separator keeps name and style apart: bold italic `N` gives "N|bi" and regular gives "N|".
  const std::string key = name + (bold ? "|b" : "|") + (italic ? "i" : "");
  auto known = faceByStyle_.find(key);
  if (known != faceByStyle_.end()) return known->second;
  int face = -1;
  if (!name.empty()) {
    const std::string family = fontFolder_ + "/" + name;
    if (std::filesystem::exists(family + ".ttf"))
      face = LoadFace(StylePath(family, bold, italic));
    else
      Debug::LogWarning("Font '" + name + "' is not in " + fontFolder_ + "; the default font is used");
  }
  // Reached for an empty name, a missing font and one that failed to load. The result is cached
  // under the requested name, so the fallback is decided once per name and style.
  if (face < 0) face = LoadFace(StylePath(defaultFamily_, bold, italic));
  faceByStyle_[key] = face;
  return face;
}

GlyphAtlas::Metrics GlyphAtlas::FaceMetrics(int face, int pixels) const {
  if (face < 0 || face >= static_cast<int>(fonts_.size())) return {};
  const Font& font = *fonts_[static_cast<std::size_t>(face)];
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
  const float scale = font.ScaleFor(pixels);
  return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale, static_cast<float>(gap) * scale};
}

// Fills the image in rows, left to right. After a 10 x 12 glyph at (0, 0) the next starts at x =
// 11, and the next row at y = 13 if no taller glyph joins. With the cursor at 2040, a width of 10
// needs 2051 of 2048 pixels and opens a new row.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (cursorX_ + width + kPadding > kSize) {
    cursorX_ = 0;
    cursorY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (cursorY_ + height + kPadding > kSize || width + kPadding > kSize) return false;
  x = cursorX_;
  y = cursorY_;
  cursorX_ += width + kPadding;
  rowHeight_ = std::max(rowHeight_, height);
  return true;
}

// The pointer survives later insertions, since the map does not move its elements, but not a
// Clear; do not keep it beyond the next BeginFrame.
const GlyphAtlas::Glyph* GlyphAtlas::Find(int face, int pixels, char32_t codepoint) {
  if (face < 0 || face >= static_cast<int>(fonts_.size())) return nullptr;
  pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
  const std::uint64_t key = GlyphKey(face, pixels, codepoint);
  auto known = glyphs_.find(key);
  if (known != glyphs_.end()) return &known->second;
  // Glyphs already in the atlas are still found above; only new ones are refused until it is
  // emptied.
  if (full_) return nullptr;

  const Font& font = *fonts_[static_cast<std::size_t>(face)];
  const float scale = font.ScaleFor(pixels);
  const int index = stbtt_FindGlyphIndex(&font.info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(&font.info, index, &advance, &bearing);
  stbtt_GetGlyphBitmapBox(&font.info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph glyph;
  glyph.width = std::max(x1 - x0, 0);
  glyph.height = std::max(y1 - y0, 0);
  glyph.left = static_cast<float>(x0);
  // stb_truetype's y grows downwards from the baseline: a box from y0 = -9 to y1 = 2 is 11 pixels
  // high with its top 9 above the baseline.
  glyph.top = static_cast<float>(-y0);
  glyph.advance = static_cast<float>(advance) * scale;
  // A glyph with no pixels, such as a space, takes no room but is still cached for its advance.
  if (glyph.width > 0 && glyph.height > 0) {
    if (!Place(glyph.width, glyph.height, glyph.x, glyph.y)) {
      full_ = true;
      if (!warnedFull_) Debug::LogWarning("The glyph atlas is full; it is emptied in the next frame");
      warnedFull_ = true;
      return nullptr;
    }
    // The atlas width is passed as the row stride, so the glyph lands directly in place; (22, 13)
    // starts at byte 13 * 2048 + 22 = 26646.
    stbtt_MakeGlyphBitmap(&font.info, &pixels_[static_cast<std::size_t>(glyph.y) * kSize + glyph.x], glyph.width,
                          glyph.height, kSize, scale, scale, index);
    MarkDirty(glyph.y, glyph.y + glyph.height);
  }
  return &glyphs_.emplace(key, glyph).first->second;
}

float GlyphAtlas::Kerning(int face, int pixels, char32_t left, char32_t right) const {
  if (face < 0 || face >= static_cast<int>(fonts_.size())) return 0.f;
  const Font& font = *fonts_[static_cast<std::size_t>(face)];
  const int kern = stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(kern) * font.ScaleFor(std::clamp(pixels, kMinPixels, kMaxPixels));
}

void GlyphAtlas::BeginFrame() {
  if (full_) Clear();
}

// Fonts and faces are kept. All rows are marked dirty because the uploaded copy still shows the
// old glyphs.
void GlyphAtlas::Clear() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  cursorX_ = cursorY_ = rowHeight_ = 0;
  full_ = false;
  MarkDirty(0, kSize);
}

// Widens one range instead of keeping a list: rows 0 to 12 and then 30 to 40 become 0 to 40. A
// range whose first is not below its end counts as empty.
void GlyphAtlas::MarkDirty(int first, int end) {
  if (dirtyFirst_ >= dirtyEnd_) {
    dirtyFirst_ = first;
    dirtyEnd_ = end;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, first);
    dirtyEnd_ = std::max(dirtyEnd_, end);
  }
  ++revision_;
}

bool GlyphAtlas::TakeDirtyRows(int& first, int& end) {
  if (dirtyFirst_ >= dirtyEnd_) return false;
  first = dirtyFirst_;
  end = dirtyEnd_;
  dirtyFirst_ = dirtyEnd_ = 0;
  return true;
}

}  // namespace engine
