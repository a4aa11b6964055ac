/*
 * Renders canvases offscreen and reads pixels or batch counts back to check sorting, clipping,
 * fading, batching and text alignment. A test builds its canvas and elements first, then a capture
 * draws them and returns the image that is sampled. Positions are pixels from the bottom left, and
 * a child's rect is relative to its parent.
 */
#include "GlTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Rect;
using gltest::Describe;
using gltest::Near;
using gltest::Pixel;

class GlBackendCanvas : public gltest::OffscreenTest {
 protected:
  engine::Image* Box(const std::string& name, engine::Transform& parent, Rect rect, Color color) {
    auto* image = gltest::Element(name, parent, rect)->gameObject().AddComponent<engine::Image>();
    image->set_color(color);
    return image;
  }
};

TEST_F(GlBackendCanvas, HigherSortingOrdersDrawOnTopWithoutACamera) {
  auto* top = gltest::MakeCanvas("Top", 5);
  auto* bottom = gltest::MakeCanvas("Bottom", 0);
  // The higher order is created first, so drawing in creation order would leave green on top. The
  // boxes overlap from 40 to 120, and (30, 30) lies in the green one alone.
  Box("Red", top->transform(), Rect(40, 40, 100, 100), Color::red());
  Box("Green", bottom->transform(), Rect(20, 20, 100, 100), Color::green());
  const auto shot = Capture();
  EXPECT_TRUE(Near(Pixel(*shot, 90, 90), Color::red())) << "the overlap shows the higher order";
  EXPECT_TRUE(Near(Pixel(*shot, 30, 30), Color::green()));
  EXPECT_TRUE(Near(Pixel(*shot, 5, 5), Color::black())) << "no camera: the screen is cleared";
}

TEST_F(GlBackendCanvas, MasksClipTheirChildrenAndGroupsFadeThem) {
  auto* canvas = gltest::MakeCanvas("Canvas");
  auto* mask = gltest::Element("Mask", canvas->transform(), Rect(50, 50, 40, 40));
  mask->gameObject().AddComponent<engine::RectMask2D>();
  // The child spans 10 to 130 on screen and the mask 50 to 90, so the samples at 45 and 95 lie
  // within the child but outside the mask.
  Box("Inside", *mask, Rect(-40, -40, 120, 120), Color::white());
  auto* group = gltest::Element("Group", canvas->transform(), Rect(0, 200, 60, 60));
  group->gameObject().AddComponent<engine::CanvasGroup>()->set_alpha(0.5f);
  Box("Faded", *group, Rect(0, 0, 60, 60), Color::white());
  const auto shot = Capture();
  EXPECT_TRUE(Near(Pixel(*shot, 70, 70), Color::white()));
  EXPECT_TRUE(Near(Pixel(*shot, 45, 70), Color::black())) << "cut outside the mask";
  EXPECT_TRUE(Near(Pixel(*shot, 95, 95), Color::black())) << "cut outside the mask";
  EXPECT_TRUE(Near(Pixel(*shot, 30, 230), {0.5f, 0.5f, 0.5f, 1.f}, 3)) << Describe(Pixel(*shot, 30, 230));
}

TEST_F(GlBackendCanvas, ImagesThatFollowEachOtherShareOneDrawUntilALabelOrAnotherTextureComes) {
  auto* canvas = gltest::MakeCanvas("Canvas");
  auto& root = canvas->transform();
  for (int i = 0; i < 20; ++i) Box("Plain" + std::to_string(i), root, Rect(5.f * i, 0, 4, 4), Color::white());
  Capture();
  EXPECT_EQ(backend().stats().canvasBatches, 1);

  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  Box("Sprite", root, Rect(0, 10, 4, 4), Color::white())->set_sprite(engine::Sprite::Create(texture, Rect(0, 0, 2, 2)));
  auto* label = gltest::Element("Label", root, Rect(0, 20, 100, 30))->gameObject().AddComponent<engine::Text>();
  label->set_text("Hi");
  Box("After", root, Rect(0, 60, 4, 4), Color::white());
  Capture();
  // Draw order has to be kept, so the last plain box can't join the first twenty even though it
  // needs the same state: the sprite and the label lie between them.
  EXPECT_EQ(backend().stats().canvasBatches, 4) << "plain, sprite, glyphs, plain";
}

TEST_F(GlBackendCanvas, LabelsFollowTheirAlignmentAndColour) {
  auto* canvas = gltest::MakeCanvas("Canvas");
  const Rect area(10, 100, 160, 40);
  auto* label = gltest::Element("Label", canvas->transform(), area)->gameObject().AddComponent<engine::Text>();
  label->set_text("<color=#00ff00>III</color>");
  label->set_fontSize(30);
  label->set_alignment(engine::TextAnchor::MiddleRight);
  const auto shot = Capture();
  int left = 0, right = 0, green = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 10; x < 170; ++x) {
      const engine::Color32 c = shot->GetPixel32(x, y);
      // Skips the background and the faint edges of the glyphs, so only well covered pixels are
      // counted.
      if (c.g < 100) continue;
      (x < 90 ? left : right)++;
      if (c.r < 40 && c.b < 40) ++green;
    }
  EXPECT_EQ(left, 0) << "right-aligned";
  // Needed beside the other two checks: if no text were drawn, left would be 0 and green would
  // equal right as well.
  EXPECT_GT(right, 30);
  // The left half is empty, so both counters cover the same pixels, and equality means each of
  // them is pure green.
  EXPECT_EQ(green, right) << "coloured by the tag";
}

}  // namespace
