#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Glyphs of TrueType fonts rasterized on demand (stb_truetype) into one square 8-bit coverage
// image that the backend uploads when its revision changes.
//
// Fonts: a label's font name `N` is read from `<fontFolder>/N.ttf` (styles from N-Bold.ttf,
// N-Oblique.ttf, N-BoldOblique.ttf when present); an empty name, or a font that is missing or
// unreadable (logged once), uses the default family (DejaVu Sans from the system's package).
// When not even that can be read (logged once), text is not drawn.
class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kMinPixels = 1;
  static constexpr int kMaxPixels = 300;

  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, pixels from its top-left corner
    float left = 0.f;                         // bitmap's left edge from the pen, pixels
    float top = 0.f;                          // bitmap's top edge above the baseline, pixels
    float advance = 0.f;                      // pen move, pixels
  };
  struct Metrics {
    float ascent = 0.f;   // above the baseline
    float descent = 0.f;  // below it (negative)
    float lineGap = 0.f;
    float lineHeight() const { return ascent - descent + lineGap; }
  };

  explicit GlyphAtlas(std::string fontFolder = kDefaultFontFolder(), std::string defaultFamily = kDefaultFamily());
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The face for a font name and style, -1 when no font can be read.
  int Face(const std::string& name, bool bold, bool italic);
  Metrics FaceMetrics(int face, int pixels) const;
  // Null when the atlas is full (logged once; it empties at the next BeginFrame). A code point
  // the font lacks gets the font's missing-glyph box.
  const Glyph* Find(int face, int pixels, char32_t codepoint);
  float Kerning(int face, int pixels, char32_t left, char32_t right) const;

  // Called once per frame before any layout: empties an atlas that filled up.
  void BeginFrame();

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t revision() const { return revision_; }
  // The rows written since the last call ([first, end), from the top); false when none.
  bool TakeDirtyRows(int& first, int& end);
  std::size_t glyphCount() const { return glyphs_.size(); }
  static int ClampPixels(float fontSize);

  static std::string kDefaultFontFolder();
  static std::string kDefaultFamily();

 private:
  struct Font;

  int LoadFace(const std::string& path);
  std::string StylePath(const std::string& family, bool bold, bool italic) const;
  bool Place(int width, int height, int& x, int& y);
  void Clear();
  void MarkDirty(int first, int end);

  std::string fontFolder_;
  std::string defaultFamily_;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::map<std::string, int> faceByPath_;   // -1: could not be read
  std::map<std::string, int> faceByStyle_;  // name + style -> face
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::uint8_t> pixels_;
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
  int dirtyFirst_ = 0, dirtyEnd_ = kSize;
  bool full_ = false;
  bool warnedFull_ = false;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
