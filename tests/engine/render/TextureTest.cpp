/*
 * Checks textures on the CPU side: pixel storage by format, raw data, wrap modes and PNG encoding,
 * along with sprites cut from a texture and render texture creation. Row 0 is the bottom row
 * throughout, while a PNG stores its top row first, so encoding and loading must flip the image.
 * Refused calls are checked by the logged error and by what is left behind: the old pixels, an
 * empty texture or a null sprite.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

class TextureTest : public rendertest::RenderTest {};

TEST_F(TextureTest, PixelsReadBackInTheirFormat) {
  Texture2D rgb(3, 2, TextureFormat::RGB24);
  Texture2D rgba(3, 2, TextureFormat::RGBA32);
  for (Texture2D* t : {&rgb, &rgba}) t->SetPixel32(2, 1, Color32(10, 20, 30, 40));
  EXPECT_EQ(rgb.GetPixel32(2, 1), Color32(10, 20, 30, 255));  // no alpha channel: opaque
  EXPECT_EQ(rgba.GetPixel32(2, 1), Color32(10, 20, 30, 40));
  // Six pixels take 3 bytes each in RGB24 and 4 each in RGBA32, with no padding at the end of a
  // row.
  EXPECT_EQ(rgb.GetRawTextureData().size(), 18u);
  EXPECT_EQ(rgba.GetRawTextureData().size(), 24u);
  // Wrap modes apply to reads and not to writes. Clamping or repeating (5, 5) would land on (2,
  // 1), the very pixel checked next, and turn it red.
  rgb.SetPixel(5, 5, Color::red());  // outside: ignored
  EXPECT_EQ(rgb.GetPixels32()[5], Color32(10, 20, 30, 255));  // row 1, column 2
}

TEST_F(TextureTest, RawDataFillsRowsFromTheBottomAndMustHaveTheRightLength) {
  Texture2D t(2, 2, TextureFormat::RGB24);
  // Two rows of two pixels with 3 bytes each: values 1 and 2 form the bottom row, 3 and 4 the top
  // one.
  const std::vector<std::uint8_t> bottomThenTop{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  ASSERT_TRUE(t.LoadRawTextureData(bottomThenTop));
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(2, 2, 2, 255));
  EXPECT_EQ(t.GetPixel32(0, 1), Color32(3, 3, 3, 255));

  LogCapture capture;
  // One byte short of 12. The filler value 9 would show up in the pixel below if part of the data
  // were copied before the refusal.
  EXPECT_FALSE(t.LoadRawTextureData(std::vector<std::uint8_t>(11, 9)));
  EXPECT_TRUE(capture.Contains("11 bytes for a 2x2 texture that needs 12", LogLevel::Error));
  EXPECT_EQ(t.GetPixel32(0, 1), Color32(3, 3, 3, 255));
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
  EXPECT_TRUE(capture.Contains("3 colours for a 2x2 texture", LogLevel::Error));
}

// A read at column x under the given mode, and the column inside the 3-pixel row it must resolve
// to.
struct WrapCase {
  TextureWrapMode mode;
  int x;
  int expectedColumn;
};

class TextureWrapTest : public TextureTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextureWrapTest, ReadsOutsideFollowTheWrapMode) {
  Texture2D t(3, 1, TextureFormat::RGB24);
  // Each pixel stores its own column number in red, so the value read back tells which column was
  // used.
  for (int x = 0; x < 3; ++x) t.SetPixel32(x, 0, Color32(static_cast<std::uint8_t>(x), 0, 0, 255));
  t.set_wrapMode(GetParam().mode);
  EXPECT_EQ(t.GetPixel32(GetParam().x, 0).r, GetParam().expectedColumn);
}

// Repeat takes x modulo 3 with a result that is never negative, so -1 gives column 2. Mirror runs
// 0, 1, 2, 2, 1, 0 and repeats the edge columns, so 3 gives 2, while 5 and -1 give 0.
INSTANTIATE_TEST_SUITE_P(Wrap, TextureWrapTest,
                         ::testing::Values(WrapCase{TextureWrapMode::Clamp, -2, 0}, WrapCase{TextureWrapMode::Clamp, 7, 2},
                                           WrapCase{TextureWrapMode::Repeat, 4, 1},
                                           WrapCase{TextureWrapMode::Repeat, -1, 2},
                                           WrapCase{TextureWrapMode::Mirror, 3, 2},
                                           WrapCase{TextureWrapMode::Mirror, 5, 0},
                                           WrapCase{TextureWrapMode::Mirror, -1, 0}));

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndPutsTheTopRowFirst) {
  Texture2D t(2, 3, TextureFormat::RGBA32);
  // Red varies with the column and green with the row, so a flipped or swapped axis would change
  // the pixels compared below.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      t.SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 50), 7, 200));
  const std::vector<std::uint8_t> png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());

  int w = 0, h = 0, n = 0;
  // Decoded with stb_image directly, so the row order in the file is checked independently of
  // LoadImage, whose own flip could hide a missing one. The buffer belongs to the caller and is
  // released below.
  stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(Color32(raw[0], raw[1], raw[2], raw[3]), t.GetPixel32(0, 2));  // the file's first pixel: top left
  stbi_image_free(raw);

  // Starts at 1x1 to show that loading replaces the size as well as the pixels.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.width(), 2);
  EXPECT_EQ(back.height(), 3);
  EXPECT_EQ(back.format(), TextureFormat::RGBA32);
  EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST_F(TextureTest, BadImagesAndSizesAreRefused) {
  LogCapture capture;
  Texture2D t(2, 2);
  t.SetPixel32(0, 0, Color32(1, 2, 3, 4));
  // The data begins like a PNG but cannot be decoded; the old size and pixels must survive the
  // failed load.
  EXPECT_FALSE(t.LoadImage(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3}));
  EXPECT_TRUE(capture.Contains("LoadImage", LogLevel::Error));
  EXPECT_EQ(t.width(), 2);
  EXPECT_EQ(t.GetPixel32(0, 0), Color32(1, 2, 3, 4));

  // An invalid size logs an error and leaves an empty texture instead of throwing. The given
  // height of 5 doesn't help: reads return a default colour and encoding returns no bytes.
  Texture2D empty(0, 5);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_TRUE(empty.GetPixels32().empty());
  EXPECT_EQ(empty.GetPixel32(1, 1), Color32());
  EXPECT_TRUE(empty.EncodeToPNG().empty());
  EXPECT_TRUE(capture.Contains("0x5 is not a valid size", LogLevel::Error));
}

TEST_F(TextureTest, SpriteIsARegionOfItsTexture) {
  auto atlas = std::make_shared<Texture2D>(64, 32);
  auto icon = Sprite::Create(atlas, Rect(16, 8, 32, 16), {0.5f, 0.f}, 100.f, {}, "Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name(), "Icon");
  // The region divided by the texture size: 16/64, 8/32, 32/64 and 16/32. The pivot is given as a
  // fraction of the region but read back in pixels, so 0.5 of 32 is 16.
  EXPECT_EQ(icon->uvRect(), Rect(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_EQ(icon->pivot(), Vector2(16.f, 0.f));

  LogCapture capture;
  // The region would end at x = 40 + 32 = 72, past the texture's width of 64, so it is refused
  // rather than cut to fit.
  EXPECT_EQ(Sprite::Create(atlas, Rect(40, 0, 32, 16)), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(TextureTest, RenderTextureIsCreatedOnlyWithAValidDescription) {
  RenderTexture view(512, 256, 24);
  EXPECT_TRUE(view.Create());
  EXPECT_TRUE(view.IsCreated());
  view.Release();
  EXPECT_FALSE(view.IsCreated());

  LogCapture capture;
  // One fault each, a height of zero and an unsupported depth, so that each message can be matched
  // to its cause.
  RenderTexture flat(300, 0, 24);
  RenderTexture odd(8, 8, 8);
  EXPECT_FALSE(flat.Create());
  EXPECT_FALSE(odd.Create());
  EXPECT_TRUE(capture.Contains("300x0 is not a valid size", LogLevel::Error));
  EXPECT_TRUE(capture.Contains("8 depth bits are not supported", LogLevel::Error));
}

}  // namespace
