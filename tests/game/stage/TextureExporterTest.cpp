/*
 * Checks the conversion between a StageImage and its text form: two size bytes and RGB pixels,
 * gzipped and then Base64 encoded. Each direction is first tested against the helpers in
 * stagetest, and only then are the two run against each other, since a mistake shared by both
 * would survive a round trip. Bad images and bad texts must yield no result and log the reason.
 * The last test loads a mix of good and broken texts through AssetManager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/AssetManager.h"
#include "game/stage/StageLegend.h"
#include "game/stage/TextureExporter.h"
#include "tests/game/stage/StageTestSupport.h"

using engine::Color32;
using engine::LogLevel;
using stagetest::Bytes;

namespace {

// Gives the three channels different patterns, so that swapped channels or shifted pixels show up.
// The casts wrap at 256: pixel 40 has green 280 - 256 = 24. Alpha stays 255 because the text does
// not carry it and decoding fills in 255.
StageImage Sample(int w, int h) {
  StageImage image;
  image.name = "sample";
  image.width = w;
  image.height = h;
  for (int i = 0; i < w * h; ++i)
    image.pixels.emplace_back(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i), 255);
  return image;
}

// A stage the image rules accept: ground, with the exit at the top row's centre.
StageImage Room(int w, int h) {
  StageImage image{"room", w, h, std::vector<engine::Color32>(static_cast<std::size_t>(w * h), StageLegend::ground)};
  // Rows count from the bottom, so the top row starts at (h - 1) * w. For 11 x 3 the exit is pixel
  // 22 + 5 = 27.
  image.pixels[static_cast<std::size_t>((h - 1) * w + w / 2)] = StageLegend::exit;
  return image;
}

// Width, height, then pixel bytes 0, 1, 2, ...
Bytes Raw(int w, int h, std::size_t pixelBytes) {
  // The size bytes are written independently of pixelBytes, so callers can also make data whose
  // length contradicts its size.
  Bytes raw{static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h)};
  for (std::size_t i = 0; i < pixelBytes; ++i) raw.push_back(static_cast<std::uint8_t>(i));
  return raw;
}

TEST(TextureExporterTest, DecodesTheLayoutBottomRowFirst) {
  const auto image = TextureExporter::FromBase64String(stagetest::Text(Raw(2, 3, 2 * 3 * 3)));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 3);
  ASSERT_EQ(image->pixels.size(), 6u);
  EXPECT_EQ(image->GetPixel(0, 0), Color32(0, 1, 2, 255));  // the first pixel is the bottom left
  EXPECT_EQ(image->GetPixel(1, 0), Color32(3, 4, 5, 255));
  EXPECT_EQ(image->GetPixel(0, 1), Color32(6, 7, 8, 255));  // the next row up
  // Pixel 2 * 2 + 1 = 5 starts at pixel byte 15.
  EXPECT_EQ(image->GetPixel(1, 2), Color32(15, 16, 17, 255));
}

TEST(TextureExporterTest, EncodesSizeBytesThenRgbRowsFromTheBottom) {
  const StageImage image = Sample(3, 2);
  const auto text = TextureExporter::ToBase64String(image);
  ASSERT_TRUE(text);
  const Bytes raw = stagetest::Gunzip(stagetest::FromBase64(*text));
  // Two size bytes and three for each of the six pixels make 20, so no alpha is written.
  ASSERT_EQ(raw.size(), 2u + 3u * 6u);
  EXPECT_EQ(raw[0], 3);
  EXPECT_EQ(raw[1], 2);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    EXPECT_EQ(raw[2 + 3 * i], image.pixels[i].r);
    EXPECT_EQ(raw[3 + 3 * i], image.pixels[i].g);
    EXPECT_EQ(raw[4 + 3 * i], image.pixels[i].b);
  }
}

TEST(TextureExporterTest, RoundTripsEverySizeUpTo255) {
  // Covers both ends of what a size byte can hold, and the largest image, whose 195077 raw bytes
  // must still be accepted.
  for (auto [w, h] : {std::pair{1, 1}, {11, 60}, {255, 1}, {1, 255}, {255, 255}}) {
    const StageImage image = Sample(w, h);
    const auto text = TextureExporter::ToBase64String(image);
    ASSERT_TRUE(text) << w << "x" << h;
    const auto back = TextureExporter::FromBase64String(*text);
    ASSERT_TRUE(back) << w << "x" << h;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, image.pixels) << w << "x" << h;
  }
}

// A side has to fit in one byte and be at least 1; 256 would wrap to 0. The pixel count must also
// equal width times height, or the data would contradict its own size bytes.
TEST(TextureExporterTest, RefusesToEncodeWhatTheSizeBytesCannotHold) {
  StageImage mismatched = Sample(2, 2);
  mismatched.pixels.pop_back();
  const std::vector<std::pair<StageImage, std::string>> cases = {
      {Sample(300, 2), "300 x 2"}, {Sample(256, 1), "256 x 1"}, {Sample(1, 256), "1 x 256"},
      {StageImage{"empty", 0, 0, {}}, "0 x 0"}, {mismatched, "3 pixels for 2 x 2"},
  };
  for (const auto& [image, message] : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(TextureExporter::ToBase64String(image)) << message;
    EXPECT_TRUE(log.Contains(message, LogLevel::Error)) << message;
  }
}

TEST(TextureExporterTest, RejectsBadTextWithTheReason) {
  // The gzip format allows several members in a row, but a stage text must hold exactly one, so
  // the second counts as data that follows.
  Bytes twoMembers = stagetest::Gzip(Raw(1, 1, 3));
  const Bytes second = stagetest::Gzip(Raw(1, 1, 3));
  twoMembers.insert(twoMembers.end(), second.begin(), second.end());
  // Half a stream still begins with a valid header, so the failure appears only when the input
  // runs out.
  Bytes cut = stagetest::Gzip(Raw(4, 4, 48));
  cut.resize(cut.size() / 2);
  struct Case {
    std::string name;
    std::string text;
    std::string reason;
  };
  // The cases follow the layers of the format: Base64, gzip, size bytes, pixel count. A 2 x 2
  // image needs 2 + 3 * 4 = 14 bytes, so 11 pixel bytes make 13 and 13 make 15. The oversized data
  // starts with the bytes 1 and 1, yet the reason expected is the overall limit, not a mismatch
  // with 1 x 1.
  const std::vector<Case> cases = {
      {"empty", "", "not valid Base64"},
      {"bad letters", "ab$d", "not valid Base64"},
      {"unpadded", "abc", "not valid Base64"},
      {"whitespace", stagetest::Text(Raw(1, 1, 3)) + "\n", "not valid Base64"},
      {"padding inside", "ab==abcd", "not valid Base64"},
      {"not gzip", stagetest::Base64(Raw(1, 1, 3)), "not a valid gzip stream"},
      {"cut short", stagetest::Base64(cut), "cut short"},
      {"two streams", stagetest::Base64(twoMembers), "data follows"},
      {"no size", stagetest::Text(Bytes{7}), "no size bytes"},
      {"zero width", stagetest::Text(Raw(0, 3, 0)), "both sides must be at least 1"},
      {"zero height", stagetest::Text(Raw(3, 0, 0)), "both sides must be at least 1"},
      {"short pixels", stagetest::Text(Raw(2, 2, 11)), "needs 14 bytes, but holds 13"},
      {"long pixels", stagetest::Text(Raw(2, 2, 13)), "needs 14 bytes, but holds 15"},
      {"oversized", stagetest::Text(Bytes(300000, 1)), "exceeds 195077 bytes"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(TextureExporter::FromBase64String(c.text)) << c.name;
    EXPECT_TRUE(log.Contains(c.reason, LogLevel::Error)) << c.name;
  }
}

TEST(TextureExporterTest, AssetManagerKeepsTheGoodStagesAndNamesTheBadOne) {
  engine::Engine::Reset();
  auto* object = engine::GameObject::Create("assets");
  auto* assets = object->AddComponent<AssetManager>();
  engine::LogCapture log;
  // The broken entry sits between the good ones, so a load that stopped at the first failure would
  // lose "good_b". It holds 2 + 5 = 7 bytes where 14 are needed.
  assets->LoadStageTextures({{"good_a", *TextureExporter::ToBase64String(Room(2, 2))},
                             {"broken", stagetest::Text(Raw(2, 2, 5))},
                             {"good_b", *TextureExporter::ToBase64String(Room(11, 3))}});
  EXPECT_TRUE(log.Contains("\"broken\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("needs 14 bytes", LogLevel::Error));
  ASSERT_EQ(assets->stageTextures.size(), 2u);
  // The text carries no name, so the image takes its key and not the "room" it was built with.
  EXPECT_EQ(assets->stageTextures.at("good_a")->name, "good_a");
  EXPECT_EQ(assets->stageTextures.at("good_b")->width, 11);
  EXPECT_FALSE(assets->stageTextures.contains("broken"));
  engine::Engine::Reset();
}

}  // namespace
