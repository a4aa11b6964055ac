/*
 * Checks colours held as floats and as bytes, and the conversions between them. Float arithmetic
 * may leave the range 0 to 1, and the clamping happens in Lerp() or on the way to bytes. Byte
 * results are rounded to the nearest value, which is what lets every byte pass through float and
 * back unchanged.
 */
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

struct ByteCase {
  float channel;
  int expected;
};

TEST(ColorConversion, ToBytesClampsAndRoundsToNearest) {
  // The cases near a boundary tell rounding from truncation: 0.998 * 255 = 254.49 gives 254, while
  // 0.999 * 255 = 254.745 gives 255. NaN must be handled apart, since converting it to an integer
  // is undefined.
  const ByteCase cases[] = {{0.f, 0},           {1.f, 255},   {0.5f, 128},  {0.498f, 127},
                            {0.998f, 254},      {0.999f, 255}, {1.2f, 255},  {-0.1f, 0},
                            {std::nanf(""), 0}, {2.f / 255.f, 2}};
  for (const auto& c : cases) {
    const Color32 bytes(Color(c.channel, 0.f, 0.f, c.channel));
    EXPECT_EQ(bytes.r, c.expected) << c.channel;
    EXPECT_EQ(bytes.a, c.expected) << c.channel;
  }
}

TEST(ColorConversion, EveryByteSurvivesARoundTrip) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    // Green runs against red and blue, so swapping it with either would show up.
    const Color32 original(b, static_cast<std::uint8_t>(255 - v), b, 255);
    const Color asFloat = original.ToColor();
    EXPECT_FLOAT_EQ(asFloat.r, v / 255.f);
    EXPECT_EQ(Color32(static_cast<Color>(original)), original) << v;
  }
}

TEST(ColorMath, LerpClampsAndArithmeticIsPerChannel) {
  const Color a(0.f, 0.f, 0.f, 1.f);
  const Color b(1.f, 0.5f, 0.25f, 0.f);
  EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(Color::Lerp(a, b, 2.f), b);
  EXPECT_EQ(Color::Lerp(a, b, -1.f), a);
  // Unclamped values go past the ends: alpha is 1 + (0 - 1) * 2 = -1.
  EXPECT_EQ(Color::LerpUnclamped(a, b, 2.f), Color(2.f, 1.f, 0.5f, -1.f));
  EXPECT_EQ(Color::white() * Color(0.5f, 0.2f, 0.1f, 1.f), Color(0.5f, 0.2f, 0.1f, 1.f));
  // Alpha takes part in the arithmetic like the other channels, so doubling an opaque grey gives
  // alpha 2.
  EXPECT_EQ(2.f * Color::gray(), Color(1.f, 1.f, 1.f, 2.f));
  EXPECT_EQ(Color::red() + Color::blue(), Color(1.f, 0.f, 1.f, 2.f));
  EXPECT_NE(Color::red(), Color::green());
}

TEST(ColorMath, GrayscaleWeightsAndNamedColours) {
  // White gives 1 because the three weights add up: 0.299 + 0.587 + 0.114.
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.f);
  EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
  EXPECT_FLOAT_EQ(Color::green().grayscale(), 0.587f);
  EXPECT_FLOAT_EQ(Color::blue().grayscale(), 0.114f);
  EXPECT_EQ(Color::clear().a, 0.f);
  EXPECT_EQ(Color::black().a, 1.f);
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
}

TEST(ColorMath, ByteLerpRoundsAndIndexingChecksRange) {
  const Color32 a(0, 100, 255, 0);
  const Color32 b(255, 101, 0, 255);
  // Halves round up: 127.5 becomes 128 and 100.5 becomes 101.
  EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(128, 101, 128, 128));
  EXPECT_EQ(Color32::Lerp(a, b, 5.f), b);
  // Each channel is clamped after extrapolating: red 510 becomes 255, green is 102 and blue -255
  // becomes 0. Without the clamp the bytes would wrap around.
  EXPECT_EQ(Color32::LerpUnclamped(a, b, 2.f), Color32(255, 102, 0, 255));
  Color c;
  c[2] = 0.75f;
  EXPECT_EQ(c.b, 0.75f);
  EXPECT_THROW(c[4], std::out_of_range);
  EXPECT_THROW(a[-1], std::out_of_range);
}

}  // namespace
}  // namespace engine
