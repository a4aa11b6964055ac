#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestHarness.h"
#include "game/ui/kit/SpriteLibrary.h"

namespace screenshot_test {

// A screenshot the game took (ctest names its file in an environment variable), checked against
// where the same scene, built here at the same screen size, puts its elements.
class ScreenshotTest : public testing::Test {
 protected:
  // Loads the picture named by `variable` (the test skips when it is unset); the screen takes its size.
  void LoadShot(const char* variable, int width, int height) {
    const char* path = std::getenv(variable);
    if (!path || !*path) GTEST_SKIP() << "runs under ctest after the screenshot is taken";
    LoadPicture(path, width, height);
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Engine::Reset();
    engine::Screen::SetResolution(width, height);
  }
  // Reads the PNG at `path` into `shot` (the test skips when there is none).
  void LoadPicture(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << path << " was not taken (no virtual display?)";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(shot.LoadImage(bytes)) << path;
    ASSERT_EQ(shot.width(), width);
    ASSERT_EQ(shot.height(), height);
  }
  void TearDown() override { engine::Engine::Reset(); }

  engine::Color At(engine::Vector2 point) const {
    return shot.GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
  }
  static bool Near(engine::Color a, engine::Color b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  // Points near the top-left and bottom-right corners of the object's rectangle, clear of a glyph.
  static std::vector<engine::Vector2> Corners(const engine::GameObject& object) {
    const auto c = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
    const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    return {{c[0].x + w * 0.12f, c[2].y - h * 0.12f}, {c[2].x - w * 0.12f, c[0].y + h * 0.12f}};
  }
  // The colour the image's stand-in sprite draws with its tint.
  static engine::Color Drawn(const engine::GameObject& image) {
    const auto* graphic = image.GetComponent<engine::Image>();
    const engine::Color sprite = graphic->sprite() ? graphic->sprite()->texture()->GetPixel(2, SpriteLibrary::kSize - 3)
                                                   : engine::Color::white();
    const engine::Color tint = graphic->color();
    return {sprite.r * tint.r, sprite.g * tint.g, sprite.b * tint.b, 1.f};
  }

  // The image at `path` is drawn in its colour near two corners of its rectangle.
  void ExpectDrawn(const std::string& path) {
    SCOPED_TRACE(path);
    const engine::GameObject* image = engine::UITestHarness::Find(path);
    ASSERT_NE(image, nullptr);
    const engine::Color want = Drawn(*image);
    for (const engine::Vector2 at : Corners(*image)) {
      const engine::Color got = At(at);
      EXPECT_TRUE(Near(got, want)) << at.x << "," << at.y << ": " << got.r << " " << got.g << " " << got.b
                                   << ", want " << want.r << " " << want.g << " " << want.b;
    }
  }

  // The share of the pixels inside the object's rectangle that are in `colour`.
  double Share(const engine::GameObject& object, engine::Color colour, float tolerance = 0.1f) const {
    const auto c = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
    int in = 0, all = 0;
    for (int y = std::max(0, static_cast<int>(c[0].y)); y < std::min(shot.height(), static_cast<int>(c[2].y)); ++y)
      for (int x = std::max(0, static_cast<int>(c[0].x)); x < std::min(shot.width(), static_cast<int>(c[2].x)); ++x) {
        ++all;
        if (Near(shot.GetPixel(x, y), colour, tolerance)) ++in;
      }
    return all ? static_cast<double>(in) / all : 0.0;
  }
  // The label at `path` shows its text: some of its rectangle is in the text's colour, not all.
  void ExpectText(const std::string& path) {
    SCOPED_TRACE(path);
    const engine::GameObject* label = engine::UITestHarness::Find(path);
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->text().empty());
    const double share = Share(*label, text->color(), 0.15f);
    EXPECT_GT(share, 0.005) << "no glyph of \"" << text->text() << "\" is drawn";
    EXPECT_LT(share, 0.9) << "\"" << text->text() << "\" is a block, not glyphs";
  }

  engine::Texture2D shot{1, 1};
  engine::UITestHarness ui;
};

}  // namespace screenshot_test
