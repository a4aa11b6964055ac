/*
 * Checks what images, raw images, masks and labels hand to the renderer for given settings. Most
 * tests change one graphic and inspect its own draw items through a helper that applies pending
 * canvas updates first. The tests of sort order, alpha, clipping and masks build a whole frame
 * instead, because those results depend on canvases and parents. Positions are screen pixels with
 * y pointing up, and fills are mostly judged by their area or bounding box, so the way they are
 * cut into triangles may change.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <variant>

#include "UITestSupport.h"
#include "engine/core/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::Vector2;

class GraphicTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("Canvas");
  }

  // What one graphic draws, in screen pixels.
  static std::vector<engine::CanvasDrawItem> Draw(const engine::Graphic& g, engine::GraphicDrawContext context = {}) {
    // Updates run before the draw, so properties and sizes set just before the call show in the
    // items.
    engine::CanvasUpdate::PerformUpdate();
    std::vector<engine::CanvasDrawItem> items;
    g.PopulateDraw(items, context);
    return items;
  }

  // Returns a reference into the item, so callers keep the item list in a local variable while
  // they read it. For an item that holds text, std::get throws and the test fails.
  static const engine::UIGeometry& Geometry(const engine::CanvasDrawItem& item) {
    return std::get<engine::UIGeometry>(item.content);
  }

  // Total area of the triangles.
  static float Area(const engine::UIGeometry& g) {
    float area = 0.f;
    // Takes the indices three at a time and passes over an incomplete group at the end; an empty
    // mesh gives 0.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const Vector2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                    c = g.vertices[g.indices[i + 2]].position;
      // Half the absolute cross product, so the winding of a triangle does not matter: (0, 0),
      // (200, 0), (0, 100) gives 10000. Overlapping triangles count twice, so a mesh that covers a
      // spot twice comes out too large.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }

  // The sprite covers its whole texture, so UVs from 0 to 1 are also fractions of the sprite. A
  // zero border leaves nothing to slice.
  static std::shared_ptr<engine::Sprite> MakeSprite(int w, int h, engine::Vector4 border = engine::Vector4::zero()) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    return engine::Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f},
                                  100.f, border);
  }

  Image* MakeImage(Rect screen) { return Add<Image>(Element("Image", canvas->transform(), screen)); }

  engine::Canvas* canvas = nullptr;
};

TEST_F(GraphicTest, FillAmountIsKeptWithinZeroToOne) {
  Image* image = MakeImage(Rect(0, 0, 100, 20));
  image->set_type(Image::Type::Filled);
  // Values outside the range are pulled to the nearer end, infinity included: -2 becomes 0 and 7
  // becomes 1.
  const std::pair<float, float> cases[] = {{0.35f, 0.35f}, {0.f, 0.f}, {1.f, 1.f}, {-2.f, 0.f}, {7.f, 1.f},
                                           {std::numeric_limits<float>::infinity(), 1.f}};
  for (const auto& [set, kept] : cases) {
    image->set_fillAmount(set);
    EXPECT_FLOAT_EQ(image->fillAmount(), kept) << "set " << set;
  }
  image->set_fillAmount(0.6f);
  Step(3);  // drawing and layout leave it alone
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);

  engine::LogCapture log;
  // NaN compares false with both limits, so clamping has no nearer end to choose. The value is
  // refused with an error, and the 0.6 set before stays.
  image->set_fillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
  EXPECT_TRUE(log.Contains("fill amount is NaN", engine::LogLevel::Error));
}

TEST_F(GraphicTest, BarFillsDrawTheirPartFromTheOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    Rect drawn;  // screen box of the fill of 0.25 on a 200 x 100 image at (0, 0)
  };
  // A quarter of the width of 200 is 50, so the bar from the far side starts at 200 - 50 = 150. A
  // quarter of the height of 100 is 25, and from the top the bar starts at 75.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, Rect(0, 0, 50, 100)},
      {Image::FillMethod::Horizontal, 1, Rect(150, 0, 50, 100)},
      {Image::FillMethod::Vertical, 0, Rect(0, 0, 200, 25)},
      {Image::FillMethod::Vertical, 1, Rect(0, 75, 200, 25)},
  };
  Image* image = MakeImage(Rect(0, 0, 200, 100));
  image->set_sprite(MakeSprite(8, 4));
  image->set_type(Image::Type::Filled);
  image->set_fillAmount(0.25f);
  for (const Case& c : cases) {
    image->set_fillMethod(c.method);
    image->set_fillOrigin(c.origin);
    const auto items = Draw(*image);
    // Ends the test when nothing is drawn, since the lines below read the first item.
    ASSERT_EQ(items.size(), 1u);
    const auto& g = Geometry(items[0]);
    // The boxes start from the first vertex and not from zero, because a box that included (0, 0)
    // would be wrong for the bars starting at 150 or 75.
    Vector2 min = g.vertices[0].position, max = min, uvMax = g.vertices[0].uv, uvMin = uvMax;
    for (const auto& v : g.vertices) {
      min = Vector2::Min(min, v.position);
      max = Vector2::Max(max, v.position);
      uvMin = Vector2::Min(uvMin, v.uv);
      uvMax = Vector2::Max(uvMax, v.uv);
    }
    EXPECT_EQ(Rect::MinMaxRect(min.x, min.y, max.x, max.y), c.drawn) << "origin " << c.origin;
    // One axis of the UV box spans 0.25 and the other 1, so the product is 0.25 for both
    // directions. A full sprite squeezed into the bar would give 1.
    EXPECT_NEAR((uvMax - uvMin).x * (uvMax - uvMin).y, 0.25f, 1e-5f);  // the same part of the sprite
    EXPECT_EQ(g.texture, image->sprite()->texture());
  }
}

TEST_F(GraphicTest, RadialFillsCoverTheirShareOfASquare) {
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  };
  const Case cases[] = {
      {Image::FillMethod::Radial360, 0, true, 0.125f}, {Image::FillMethod::Radial360, 2, false, 0.25f},
      {Image::FillMethod::Radial360, 1, true, 0.5f},   {Image::FillMethod::Radial360, 3, true, 1.f},
      {Image::FillMethod::Radial180, 0, true, 0.5f},   {Image::FillMethod::Radial180, 3, false, 1.f},
      {Image::FillMethod::Radial90, 0, true, 0.5f},    {Image::FillMethod::Radial90, 2, false, 1.f},
  };
  // A square and a wide image: the share is of the area, whatever the shape.
  Image* image = MakeImage(Rect(100, 100, 200, 200));
  image->set_type(Image::Type::Filled);
  // On the wide image equal angles do not cover equal areas. A true 45 degree sweep from the
  // vertical would cover 1250 of its 20000 pixels, while a fill of 0.125 has to cover 2500.
  for (const Rect screen : {Rect(100, 100, 200, 200), Rect(100, 100, 200, 100)}) {
    Place(image->rectTransform(), screen);
    for (const Case& c : cases) {
      image->set_fillMethod(c.method);
      image->set_fillOrigin(c.origin);
      image->set_fillClockwise(c.clockwise);
      image->set_fillAmount(c.amount);
      const auto items = Draw(*image);
      ASSERT_EQ(items.size(), 1u);
      // For 0.125 this expects 5000 on the square and 2500 on the wide image. The margin of one
      // square pixel absorbs float rounding.
      EXPECT_NEAR(Area(Geometry(items[0])), c.amount * screen.width * screen.height, 1.f)
          << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
          << " height " << screen.height;
    }
  }
  // An empty fill yields no draw item at all, not an item with an empty mesh.
  image->set_fillAmount(0.f);
  EXPECT_TRUE(Draw(*image).empty());
}

TEST_F(GraphicTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
  Image* image = MakeImage(Rect(0, 0, 200, 200));
  image->set_type(Image::Type::Filled);
  image->set_fillMethod(Image::FillMethod::Radial360);
  image->set_fillOrigin(static_cast<int>(Image::Origin360::Top));
  // The direction is left unset, so the first half also depends on clockwise being the default.
  image->set_fillAmount(0.25f);
  // From the top, a clockwise quarter is the top-right quarter of the square.
  const auto clockwise = Draw(*image);
  // The centre at (100, 100) belongs to the fan, so the limit itself has to pass; the small margin
  // is for rounding.
  for (const auto& v : Geometry(clockwise.at(0)).vertices) {
    EXPECT_GE(v.position.x, 100 - 1e-3f);
    EXPECT_GE(v.position.y, 100 - 1e-3f);
  }
  image->set_fillClockwise(false);
  const auto counter = Draw(*image);
  // Turning the other way from the top fills the left side, so no vertex may lie to the right of
  // the centre.
  for (const auto& v : Geometry(counter.at(0)).vertices) EXPECT_LE(v.position.x, 100 + 1e-3f);
}

TEST_F(GraphicTest, SlicedImageKeepsItsBordersWhenStretched) {
  Image* image = MakeImage(Rect(0, 0, 300, 100));
  image->set_sprite(MakeSprite(40, 40, {10, 10, 10, 10}));
  image->set_type(Image::Type::Sliced);
  const auto sliced = Draw(*image);
  const auto& g = Geometry(sliced.at(0));
  // The borders cut the image into a 3 x 3 grid, which is nine quads of two triangles each, or 54
  // indices.
  EXPECT_EQ(g.indices.size(), 9u * 6u);
  EXPECT_NEAR(Area(g), 300 * 100, 1e-2f);
  // The UV check runs only for a vertex at exactly (10, 10). Without this flag the test would pass
  // if no such vertex existed.
  bool hasInnerCorner = false;
  // The border keeps its 10 pixels on the screen although the image is stretched to 300 x 100, and
  // 10 of the sprite's 40 pixels give a UV of 0.25.
  for (const auto& v : g.vertices)
    if (v.position == Vector2(10, 10)) {
      hasInnerCorner = true;
      EXPECT_EQ(v.uv, Vector2(0.25f, 0.25f));
    }
  EXPECT_TRUE(hasInnerCorner);
  // The left and right borders of 10 each are the least width that keeps both whole.
  EXPECT_FLOAT_EQ(image->minWidth(), 20);

  image->set_fillCenter(false);
  const auto hollow = Draw(*image);
  // Only the middle quad goes, which leaves 8 x 6 = 48 indices.
  EXPECT_EQ(Geometry(hollow.at(0)).indices.size(), 8u * 6u);
}

TEST_F(GraphicTest, NativeSizeAndPreservedAspect) {
  Image* image = MakeImage(Rect(0, 0, 300, 100));
  image->set_sprite(MakeSprite(64, 32));
  EXPECT_FLOAT_EQ(image->preferredWidth(), 64);
  image->set_preserveAspect(true);  // 2:1 inside 3:1, centred by the pivot (0, 0 here)
  // The height of 100 is the limit, so the 2:1 sprite is drawn 200 wide and 100 of the 300 pixels
  // stay empty.
  const auto fitted = Draw(*image);
  EXPECT_NEAR(Area(Geometry(fitted.at(0))), 200 * 100, 1e-2f);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform().rect().size(), Vector2(64, 32));

  auto* raw = Add<engine::RawImage>(Element("Raw", canvas->transform(), Rect(0, 0, 10, 10)));
  raw->set_texture(std::make_shared<engine::Texture2D>(128, 64));
  // Half of the 128 texels across are shown, so the native width is 64 while the height stays 64.
  raw->set_uvRect(Rect(0, 0, 0.5f, 1));
  raw->SetNativeSize();
  EXPECT_EQ(raw->rectTransform().rect().size(), Vector2(64, 64));
  const auto rawItems = Draw(*raw);
  // Vertex 2 is the upper right corner of the quad, so this check depends on the order of the
  // vertices.
  EXPECT_EQ(Geometry(rawItems.at(0)).vertices[2].uv, Vector2(0.5f, 1));
}

TEST_F(GraphicTest, CanvasesReachTheFrameInSortOrderWithAlphaAndClip) {
  engine::Canvas* top = MakeCanvas("Top", 5);
  Add<Image>(Element("Badge", top->transform(), Rect(0, 0, 10, 10)));
  engine::RectTransform* panel = Element("Panel", canvas->transform(), Rect(100, 100, 200, 200));
  // The panel has a mask and a group but no graphic, so it adds no item of its own to the frame.
  Add<engine::RectMask2D>(panel);
  Add<engine::CanvasGroup>(panel)->set_alpha(0.5f);
  auto* inside = Add<Image>(Element("Row", *panel, Rect(50, 150, 300, 100)));
  inside->set_color({1, 0, 0, 0.8f});
  auto* hidden = Add<Image>(Element("Hidden", *panel, Rect(0, 0, 10, 10)));
  hidden->set_enabled(false);

  const engine::FrameDrawList frame = engine::Graphics::BuildFrame();
  ASSERT_EQ(frame.canvases.size(), 2u);
  EXPECT_EQ(frame.canvases[0].name, "Canvas");
  EXPECT_EQ(frame.canvases[1].name, "Top");
  const auto& items = frame.canvases[0].items;
  // Only the row is left, since the disabled image is skipped.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].source, "Canvas/Panel/Row");
  ASSERT_TRUE(items[0].clipRect.has_value());
  // The clip is the panel's whole rectangle and not its overlap with the row, which sticks out to
  // the left and right.
  EXPECT_EQ(*items[0].clipRect, Rect(100, 100, 200, 200));
  // The colour's alpha of 0.8 times the group's 0.5 gives 0.4, already written into the vertices.
  EXPECT_FLOAT_EQ(Geometry(items[0]).vertices[0].color.a, 0.4f);

  // A disabled canvas leaves the frame entirely and does not stay as an empty entry, so only Top
  // remains.
  canvas->set_enabled(false);
  EXPECT_EQ(engine::Graphics::BuildFrame().canvases.size(), 1u);
}

TEST_F(GraphicTest, MaskClipsChildrenAndMayHideItsGraphic) {
  engine::RectTransform* view = Element("View", canvas->transform(), Rect(0, 0, 100, 100));
  Add<Image>(view);
  auto* mask = Add<engine::Mask>(view);
  Add<Image>(Element("Item", *view, Rect(0, 0, 10, 10)));
  // The view's image is no longer drawn, but its rectangle goes on clipping the child.
  mask->set_showMaskGraphic(false);
  // The items are copied out, since the frame they come from is a temporary that ends with this
  // statement.
  const auto items = engine::Graphics::BuildFrame().canvases.at(0).items;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].source, "Canvas/View/Item");
  EXPECT_EQ(items[0].clipRect, std::optional<Rect>(Rect(0, 0, 100, 100)));
}

TEST_F(GraphicTest, LabelDrawsItsRunsScaledToTheScreen) {
  canvas->set_scaleFactor(2.f);
  // Brings the root rectangle in line with the new scale before the label is placed in it.
  canvas->UpdateRootRect();
  auto* text = Add<engine::Text>(Element("Label", canvas->transform(), Rect(10, 20, 100, 30)));
  text->set_fontSize(12);
  text->set_alignment(engine::TextAnchor::MiddleRight);
  text->set_text("x<size=20><color=#00ff0080>y</color></size>");
  // The context hands in an alpha of 0.5 and no clip, as a parent would, so the label is tested
  // without building a frame.
  const auto items = Draw(*text, {0.5f, std::nullopt, "Canvas/Label"});
  ASSERT_EQ(items.size(), 1u);
  const auto& label = std::get<engine::UIText>(items[0].content);
  // Rectangle and font sizes are doubled by the scale factor: (10, 20, 100, 30) becomes (20, 40,
  // 200, 60), and the sizes 12 and 20 become 24 and 40.
  EXPECT_EQ(label.rect, Rect(20, 40, 200, 60));
  EXPECT_EQ(label.alignment, Vector2(1, 0.5f));
  // One run for each stretch of equal style, "x" and "y"; the tags themselves make no runs.
  ASSERT_EQ(label.runs.size(), 2u);
  EXPECT_FLOAT_EQ(label.runs[0].fontSize, 24);
  EXPECT_FLOAT_EQ(label.runs[1].fontSize, 40);
  // The colour's alpha 80 in hex is 128 / 255, about 0.502, and the context halves it to about
  // 0.251, which is why the check has a margin.
  EXPECT_NEAR(label.runs[1].color.a, 0.25f, 1e-3f);
}

}  // namespace
