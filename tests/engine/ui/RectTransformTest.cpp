/*
 * Pins down how a RectTransform turns anchors, pivot, size and anchored position into a rectangle,
 * and how a root canvas ties those units to screen pixels. Each case builds a small hierarchy
 * under a fresh canvas, changes one input and compares local rectangles or world corners with
 * values worked out by hand. Apart from the scaled canvas, which runs a canvas update first,
 * results are read straight after the setters, so a layout that became current only on the next
 * frame would fail here.
 */
#include "engine/ui/RectTransform.h"

#include "UITestSupport.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public uitest::UITest {};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  const auto corners = canvas->rectTransform().GetWorldCorners();
  // The corners run clockwise from the bottom left: bottom left, top left, top right, bottom
  // right. Other cases rely on this order, using index 0 for the lower left and index 2 for the
  // upper right.
  EXPECT_EQ(corners[0], Vector3(0, 0, 0));
  EXPECT_EQ(corners[1], Vector3(0, 1920, 0));
  EXPECT_EQ(corners[2], Vector3(1080, 1920, 0));
  EXPECT_EQ(corners[3], Vector3(1080, 0, 0));
}

TEST_F(RectTransformTest, RootCanvasUnderAScaledMovedParentStillCoversTheScreen) {
  auto* holder = engine::GameObject::Create("Holder");
  holder->transform().set_position({-300, 40, 5});
  // An uneven scale and an offset on the parent would shift and stretch the canvas if it merely
  // inherited them. The root rectangle has to cancel both for the corners below to land on the
  // screen's edges.
  holder->transform().set_localScale({2, 0.5f, 4});
  auto* rt = engine::RectTransform::Create("Canvas", &holder->transform());
  rt->gameObject().AddComponent<engine::Canvas>()->UpdateRootRect();
  auto* child = engine::RectTransform::Create("FullScreen", rt);
  child->set_anchorMin({0, 0});
  child->set_anchorMax({1, 1});
  // With anchors at 0 and 1 the size is the parent's size plus sizeDelta, so zero makes the child
  // exactly as large as the canvas. Its corners therefore show where the canvas really lies.
  child->set_sizeDelta({0, 0});
  const auto corners = child->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-3f);
  EXPECT_NEAR(corners[0].y, 0, 1e-3f);
  EXPECT_NEAR(corners[2].x, 1080, 1e-3f);
  EXPECT_NEAR(corners[2].y, 1920, 1e-3f);
}

TEST_F(RectTransformTest, ScalerFactorFollowsTheScreen) {
  struct Case {
    engine::CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float factor;
  };
  using Mode = engine::CanvasScaler::ScreenMatchMode;
  // Width and height each give a ratio of screen to reference. For 2160x1920 against 1080x1920
  // these are 2 and 1: Expand takes the smaller, Shrink the larger, and a match of 0.5 blends
  // their logarithms, giving 2^0.5 = 1.414. For 1080x2400 the height ratio is 2400 / 1920 = 1.25,
  // which a match of 1 picks.
  const Case cases[] = {
      {Mode::MatchWidthOrHeight, 0.f, {540, 960}, 0.5f},   // same aspect: any match
      {Mode::MatchWidthOrHeight, 1.f, {540, 960}, 0.5f},
      {Mode::MatchWidthOrHeight, 0.f, {1080, 2400}, 1.f},  // a taller phone by width
      {Mode::MatchWidthOrHeight, 1.f, {1080, 2400}, 1.25f},
      {Mode::MatchWidthOrHeight, 0.5f, {2160, 1920}, 1.41421356f},  // halfway in log space
      {Mode::Expand, 0.f, {2160, 1920}, 1.f},
      {Mode::Shrink, 0.f, {2160, 1920}, 2.f},
  };
  auto* scaler = MakeCanvas("Canvas")->gameObject().AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});
  for (const Case& c : cases) {
    scaler->set_screenMatchMode(c.mode);
    scaler->set_matchWidthOrHeight(c.match);
    // The screen size is passed in as arguments, so the cases run without changing the engine's
    // own resolution.
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen.x, c.screen.y), c.factor, 1e-5f)
        << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(RectTransformTest, ScaledCanvasKeepsReferenceUnitsAndScreenCorners) {
  engine::Screen::SetResolution(540, 960);
  engine::Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});
  RectTransform* button = Element("Button", canvas->transform(), Rect(100, 200, 300, 100));
  // The scaler was added after MakeCanvas had already computed the root rectangle, so an update
  // pass comes before the factor and the corners are read.
  engine::CanvasUpdate::PerformUpdate();

  // 540 / 1080 and 960 / 1920 are both 0.5. The canvas keeps its reference size in its own units,
  // while world corners are in pixels: the button's upper right corner is (100 + 300, 200 + 100) *
  // 0.5 = (200, 150).
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->rectTransform().rect().size(), Vector2(1080, 1920));
  const auto corners = button->GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(50, 100, 0));
  EXPECT_EQ(corners[2], Vector3(200, 150, 0));
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = Element("Panel", canvas->transform(), Rect(0, 0, 400, 300));
  RectTransform* stretched = RectTransform::Create("Stretched", panel);
  stretched->set_anchorMin({0, 0});
  stretched->set_anchorMax({1, 1});
  stretched->set_sizeDelta({-20, -20});  // 10 inside on every side
  stretched->set_anchoredPosition({0, 0});
  RectTransform* corner = RectTransform::Create("Corner", panel);
  corner->set_anchorMin({1, 1});
  corner->set_anchorMax({1, 1});
  corner->set_pivot({1, 1});
  corner->set_sizeDelta({50, 40});
  corner->set_anchoredPosition({-5, -5});

  // The panel's pivot is its bottom left corner, so it grows to the right and upwards while that
  // corner stays at the origin. World corners of the children can then be read as distances inside
  // the panel.
  panel->set_sizeDelta({600, 500});

  // The stretched child gets 600 - 20 by 500 - 20. The corner child hangs by its own top right
  // from the panel's top right, so it ends at 600 - 5 and 500 - 5 while its size and
  // anchoredPosition stay untouched.
  EXPECT_EQ(stretched->rect().size(), Vector2(580, 480));
  EXPECT_EQ(stretched->GetWorldCorners()[0], Vector3(10, 10, 0));
  EXPECT_EQ(corner->GetWorldCorners()[2], Vector3(595, 495, 0));
  EXPECT_EQ(corner->position(), Vector3(595, 495, 0));  // plain Transform reads are current too
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-5, -5));
}

TEST_F(RectTransformTest, OffsetsAndEdgeHelpersAgreeWithSizeAndPosition) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = Element("Panel", canvas->transform(), Rect(0, 0, 400, 300));
  RectTransform* child = RectTransform::Create("Child", panel);
  child->set_anchorMin({0, 0});
  child->set_anchorMax({1, 1});
  // Offsets are measured from the anchors: offsetMin moves the lower left corner, offsetMax the
  // upper right. In a 400x300 panel this leaves 400 - 10 - 30 = 360 by 300 - 20 - 40 = 240.
  child->set_offsetMin({10, 20});
  child->set_offsetMax({-30, -40});
  EXPECT_EQ(child->rect().size(), Vector2(360, 240));
  EXPECT_EQ(child->GetWorldCorners()[0], Vector3(10, 20, 0));
  EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));

  // The anchors still span the panel's 400 units of width, so a width of 100 has to be reached
  // through a sizeDelta.x of 100 - 400 = -300, not by collapsing the anchors.
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(child->rect().width, 100);
  EXPECT_EQ(child->anchorMin(), Vector2(0, 0));  // anchors kept

  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[1].y, 300 - 15);
  EXPECT_FLOAT_EQ(child->rect().height, 60);
}

TEST_F(RectTransformTest, PlainTransformMovesReadBackAsAnchoredPosition) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* left = Element("Left", canvas->transform(), Rect(0, 0, 200, 200));
  RectTransform* right = Element("Right", canvas->transform(), Rect(500, 0, 200, 200));
  RectTransform* item = RectTransform::Create("Item", left);  // centred in Left by default
  item->set_sizeDelta({20, 20});
  EXPECT_EQ(item->position(), Vector3(100, 100, 0));

  // The anchor lies at Left's centre, (100, 100), so a world position of (130, 90) reads back as
  // an offset of (30, -10).
  item->set_position({130, 90, 0});
  EXPECT_EQ(item->anchoredPosition(), Vector2(30, -10));

  item->SetParent(right, false);  // local values kept: the same place in the new parent
  EXPECT_EQ(item->anchoredPosition(), Vector2(30, -10));
  // Right's centre is at (600, 100). Adding (30, -10) puts the item's centre at (630, 90), and
  // half its 20x20 size gives the lower left corner (620, 80).
  EXPECT_EQ(item->GetWorldCorners()[0], Vector3(620, 80, 0));

  item->SetParent(left, true);  // the world position stays
  // The centre stays at (630, 90), but it is now measured from Left's centre at (100, 100), hence
  // (530, -10).
  EXPECT_EQ(item->anchoredPosition(), Vector2(530, -10));
  EXPECT_EQ(item->GetWorldCorners()[0], Vector3(620, 80, 0));
}

TEST_F(RectTransformTest, UIComponentsBringTheirRectTransform) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = engine::GameObject::Create("Icon", &canvas->transform());
  // The child and the local position are set before the Image arrives, so the checks below show
  // that parent, child link and position survive when the object gets its RectTransform.
  engine::GameObject* child = engine::GameObject::Create("Child", &go->transform());
  go->transform().set_localPosition({12, 34, 0});
  auto* image = go->AddComponent<engine::Image>();
  ASSERT_NE(dynamic_cast<RectTransform*>(&go->transform()), nullptr);
  EXPECT_EQ(&image->rectTransform(), &go->transform());
  EXPECT_EQ(child->transform().parent(), &go->transform());
  EXPECT_EQ(go->transform().parent(), &canvas->transform());
  EXPECT_EQ(image->rectTransform().anchoredPosition(), Vector2(12, 34));  // the old local position
  // The canvas has its origin at the screen's centre, (540, 960), so local coordinates count from
  // there.
  EXPECT_EQ(image->rectTransform().position(), Vector3(540 + 12, 960 + 34, 0));
  go->AddComponent<engine::CanvasScaler>();  // a second UI component keeps the same one
  EXPECT_EQ(&image->rectTransform(), &go->transform());
}

TEST_F(RectTransformTest, PivotIsTheOriginOfTheLocalRect) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* item = Element("Item", canvas->transform(), Rect(100, 100, 80, 40));
  item->set_pivot({0.25f, 1.f});  // anchoredPosition stays: the rectangle moves round the pivot
  // The rectangle starts at minus pivot times size: -0.25 * 80 = -20 and -1 * 40 = -40. Added to
  // the pivot's place at (100, 100), that gives the world corner (80, 60).
  EXPECT_EQ(item->rect(), Rect(-20, -40, 80, 40));
  EXPECT_EQ(item->GetWorldCorners()[0], Vector3(80, 60, 0));
  EXPECT_EQ(item->anchoredPosition3D(), Vector3(100, 100, 0));
}

}  // namespace
