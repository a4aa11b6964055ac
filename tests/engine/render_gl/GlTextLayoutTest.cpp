/*
 * Checks how text becomes positioned glyph quads: line breaking, alignment, runs of mixed style,
 * UTF-8 decoding, font fallback and a full glyph atlas. Layout takes a description of the text and
 * an atlas, which supplies the glyphs, and returns lines and quads that are inspected directly, so
 * no GL context is made. Expected widths are taken from other layouts instead of fixed numbers,
 * because the default font comes from the system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/render/gl/TextLayout.h"

namespace {

using engine::GlyphAtlas;
using engine::Rect;
using engine::TextLayout;
using engine::UIText;
using engine::UITextRun;

// Makes a label with a single run. The default alignment of (0, 1) is the top left, as y grows
// upwards.
UIText Label(std::string text, Rect rect, float size = 20.f, engine::Vector2 alignment = {0.f, 1.f}) {
  UIText label;
  label.rect = rect;
  label.alignment = alignment;
  UITextRun run;
  run.text = std::move(text);
  run.fontSize = size;
  label.runs.push_back(run);
  return label;
}

struct Box {
  // The limits start inside out so that the first quad replaces all four. Without quads they stay
  // that way, with the minimum above the maximum.
  float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
};
Box Bounds(const TextLayout::Result& result) {
  Box b;
  for (const auto& q : result.quads) {
    b.xMin = std::min(b.xMin, q.screen.xMin());
    b.xMax = std::max(b.xMax, q.screen.xMax());
    b.yMin = std::min(b.yMin, q.screen.yMin());
    b.yMax = std::max(b.yMax, q.screen.yMax());
  }
  return b;
}

class GlTextLayout : public ::testing::Test {
 protected:
  GlyphAtlas atlas;
};

TEST_F(GlTextLayout, WrapsAtSpacesInsideTheRectAndBreaksAtNewlines) {
  const auto one = TextLayout::Layout(Label("alpha beta gamma", Rect(0, 0, 1000, 100)), atlas);
  ASSERT_EQ(one.lines.size(), 1u);
  // Spaces are not counted as glyphs: 5 + 4 + 5 = 14.
  EXPECT_EQ(one.lines[0].glyphs, 14);

  // Measured from the unwrapped line, so that the break falls after the second word whatever font
  // the system supplies. The lines then hold 5 + 4 = 9 and 5 glyphs.
  const float width = one.lines[0].width * 0.6f;  // room for two words, not three
  const auto wrapped = TextLayout::Layout(Label("alpha beta gamma", Rect(0, 0, width, 100)), atlas);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].glyphs, 9);
  EXPECT_EQ(wrapped.lines[1].glyphs, 5);
  EXPECT_LE(wrapped.lines[0].width, width);

  UIText unwrapped = Label("alpha beta gamma", Rect(0, 0, width, 100));
  unwrapped.wrap = false;
  EXPECT_EQ(TextLayout::Layout(unwrapped, atlas).lines.size(), 1u);

  // Two newlines in a row make three lines, the middle one without glyphs.
  const auto broken = TextLayout::Layout(Label("a\n\nb", Rect(0, 0, 1000, 100)), atlas);
  ASSERT_EQ(broken.lines.size(), 3u);
  EXPECT_GT(broken.lines[1].height, 0.f) << "an empty line keeps its height";

  // The carriage return and the control byte must add no width either, or the comparison with four
  // spaces below would fail.
  const auto controls = TextLayout::Layout(Label("a\tb\r\x01", Rect(0, 0, 1000, 100)), atlas);
  ASSERT_EQ(controls.lines.size(), 1u);
  EXPECT_EQ(controls.lines[0].glyphs, 2) << "no boxes for a tab or control characters";
  const auto spaced = TextLayout::Layout(Label("a    b", Rect(0, 0, 1000, 100)), atlas);
  EXPECT_FLOAT_EQ(controls.lines[0].width, spaced.lines[0].width) << "a tab is four spaces";

  // There is no space to break at, so the split has to fall between letters.
  const auto word = TextLayout::Layout(Label("abcdefghij", Rect(0, 0, 40, 200)), atlas);
  EXPECT_GT(word.lines.size(), 1u) << "a word wider than the rect is split";
  for (const auto& line : word.lines) EXPECT_LE(line.width, 40.f);
}

TEST_F(GlTextLayout, PlacesTheBlockByItsAlignment) {
  const Rect rect(100, 200, 300, 100);
  for (const auto& [alignment, name] :
       {std::pair{engine::Vector2{0.f, 1.f}, "top left"}, std::pair{engine::Vector2{1.f, 0.f}, "bottom right"},
        std::pair{engine::Vector2{0.5f, 0.5f}, "centre"}}) {
    // The bounds come from the glyph quads, not from the line box, so the gaps include the font's
    // own spacing.
    const Box b = Bounds(TextLayout::Layout(Label("Hello", rect, 20.f, alignment), atlas));
    const float leftGap = b.xMin - rect.xMin(), rightGap = rect.xMax() - b.xMax;
    const float bottomGap = b.yMin - rect.yMin(), topGap = rect.yMax() - b.yMax;
    // The free room goes before the text in the alignment's share (glyph boxes sit a few
    // pixels inside the font's line box, hence the tolerances).
    EXPECT_NEAR(leftGap, alignment.x * (leftGap + rightGap), 4.f) << name;
    EXPECT_NEAR(bottomGap, alignment.y * (bottomGap + topGap), 8.f) << name;
    // The share check alone would accept centred text that sticks out equally on both sides; these
    // limits also keep it inside the rectangle, give or take a pixel.
    EXPECT_GE(leftGap, -1.f) << name;
    EXPECT_GE(rightGap, -1.f) << name;
  }
}

TEST_F(GlTextLayout, RunsKeepTheirColourAndSizeAndBoldIsWider) {
  UIText label = Label("", Rect(0, 0, 1000, 200));
  label.runs.clear();
  UITextRun small, big;
  small.text = "ab";
  small.fontSize = 16.f;
  small.color = engine::Color::red();
  big.text = "ab";
  big.fontSize = 48.f;
  big.color = engine::Color::blue();
  label.runs = {small, big};
  const auto mixed = TextLayout::Layout(label, atlas);
  // Quads follow the order of the runs: 0 and 1 are the small letters, 2 and 3 the big ones. Quads
  // 1 and 3 are therefore the same letter at 16 and 48, a ratio of 3 that leaves room for rounding
  // above the factor of 2 tested.
  ASSERT_EQ(mixed.quads.size(), 4u);
  EXPECT_EQ(mixed.quads[0].color, engine::Color::red());
  EXPECT_EQ(mixed.quads[3].color, engine::Color::blue());
  EXPECT_GT(mixed.quads[3].screen.height, mixed.quads[1].screen.height * 2.f);
  const auto alone = TextLayout::Layout(Label("ab", Rect(0, 0, 1000, 200), 16.f), atlas);
  EXPECT_GT(mixed.lines[0].height, alone.lines[0].height * 2.f) << "the tallest run sets the line";

  // The same letters are laid out with and without bold, so only the style can change the width.
  UIText bold = Label("mmmm", Rect(0, 0, 1000, 200));
  bold.runs[0].bold = true;
  EXPECT_GT(TextLayout::Layout(bold, atlas).lines[0].width,
            TextLayout::Layout(Label("mmmm", Rect(0, 0, 1000, 200)), atlas).lines[0].width);
}

TEST(GlTextLayoutUtf8, DecodesCodePointsAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // Malformed input gives one replacement character for each byte in these cases, and decoding
  // resumes at the next byte, as the z after the bad byte shows. A hex escape takes in every hex
  // digit that follows it, so a new case with a letter from a to f right after an escape needs the
  // literal split in two.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(TextLayout::DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(GlTextLayoutFonts, MissingAndBrokenFontsFallBackOrDrawNothing) {
  const std::string folder = ::testing::TempDir() + "/gl_fonts";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // atlas reads it.
  std::ofstream(folder + "/Broken.ttf") << "not a font";
  // Started before the atlas exists, so messages from its construction are caught as well.
  engine::LogCapture log;
  GlyphAtlas atlas(folder);
  const int fallback = atlas.Face("", false, false);
  ASSERT_GE(fallback, 0) << "the system's default font";
  // The same face index as the default shows that a missing font falls back to it; the broken file
  // below must do the same, but is logged as an error and not as a warning.
  EXPECT_EQ(atlas.Face("Nowhere", false, false), fallback);
  EXPECT_TRUE(log.Contains("'Nowhere' is not in", engine::LogLevel::Warning));
  EXPECT_EQ(atlas.Face("Broken", false, false), fallback);
  EXPECT_TRUE(log.Contains("is not a TrueType font", engine::LogLevel::Error));

  // The second path names a file that does not exist, which leaves this atlas with no font to fall
  // back on. Layout must still return normally, only without quads.
  GlyphAtlas fontless(folder, folder + "/Missing");
  const auto result = TextLayout::Layout(Label("text", Rect(0, 0, 100, 100)), fontless);
  EXPECT_TRUE(result.quads.empty());
  EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
}

TEST(GlTextLayoutAtlas, AFullAtlasDropsGlyphsThenStartsAgain) {
  GlyphAtlas atlas;
  const int face = atlas.Face("", false, false);
  engine::LogCapture log;
  int placed = 0;
  // Ends at the first glyph that finds no room. Each code point is new to the atlas, so each
  // success takes up more space.
  for (char32_t c = 0x4E00; c < 0x4E00 + 2000 && atlas.Find(face, GlyphAtlas::kMaxPixels, c); ++c) ++placed;
  // Fewer than 2000 means the loop stopped on a null result and not at its limit, so the atlas
  // really was full.
  ASSERT_LT(placed, 2000) << "large glyphs fill it";
  EXPECT_TRUE(log.Contains("atlas is full", engine::LogLevel::Warning));
  // Once full, the atlas refuses even this glyph at size 20 until the next frame begins.
  EXPECT_EQ(atlas.Find(face, 20, U'a'), nullptr) << "nothing more this frame";
  atlas.BeginFrame();
  EXPECT_NE(atlas.Find(face, 20, U'a'), nullptr);
  // Only the glyph just asked for is left, so the new frame cleared all the earlier ones. The face
  // index found before the reset still works.
  EXPECT_EQ(atlas.glyphCount(), 1u);
}

}  // namespace
