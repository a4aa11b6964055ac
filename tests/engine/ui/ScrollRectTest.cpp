#include "engine/ui/ScrollRect.h"

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITestHarness.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

// A 300 x 300 view at the screen's origin over a content 1000 tall, hanging from the view's top.
class ScrollRectTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("Canvas");
    RectTransform* view = Element("Scroll", canvas->transform(), Rect(0, 0, 300, 300));
    Add<engine::Image>(view);
    Add<engine::RectMask2D>(view);
    content = RectTransform::Create("Content", view);
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 1000});
    content->set_anchoredPosition({0, 0});
    scroll = Add<ScrollRect>(view);
    scroll->set_content(content);
    scroll->set_horizontal(false);
    engine::UITestHarness::EnsureEventSystem();
  }

  float y() const { return content->anchoredPosition().y; }

  engine::UITestHarness ui;
  engine::Canvas* canvas = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionOneIsTheTopZeroTheBottom) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  const std::pair<float, float> cases[] = {{0.f, 700.f}, {0.5f, 350.f}, {1.f, 0.f}, {0.25f, 525.f}};
  for (const auto& [normalized, anchoredY] : cases) {
    scroll->set_verticalNormalizedPosition(normalized);
    EXPECT_NEAR(y(), anchoredY, 1e-3f) << normalized;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), normalized, 1e-5f);
  }
}

TEST_F(ScrollRectTest, FingerDragMovesTheContentAndItGlidesOnAfterTheRelease) {
  ui.Drag({150, 100}, {150, 300}, 5);
  // The drag starts after the first 40-pixel step (beyond the threshold): 160 follow the finger,
  // and the content has already glided on for the release frame.
  const float released = y();
  EXPECT_GT(released, 160.f);
  EXPECT_GT(scroll->velocity().y, 0.f);
  ui.Step();
  EXPECT_GT(y(), released);
  ui.Step(600);
  EXPECT_EQ(scroll->velocity(), Vector2::zero());
  const float rest = y();
  ui.Step(10);
  EXPECT_FLOAT_EQ(y(), rest);
  EXPECT_LE(rest, 700.f + 1e-3f);
}

TEST_F(ScrollRectTest, PullingPastTheEdgeSpringsBackOrStops) {
  ui.input().Press({150, 200});
  ui.Step();
  ui.input().Move({150, 100});  // pull the top of the content down into the view
  ui.Step();
  ui.input().Move({150, 0});
  ui.Step();
  EXPECT_LT(y(), 0.f);
  EXPECT_GT(y(), -190.f);  // elastic: less than the finger moved
  ui.input().Release({150, 0});
  ui.Step(120);
  EXPECT_NEAR(y(), 0.f, 0.5f);

  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  ui.Drag({150, 200}, {150, 0}, 4);
  EXPECT_NEAR(y(), 0.f, 1e-3f);
}

TEST_F(ScrollRectTest, KeepsGlidingWhileTheGameIsPaused) {
  ui.Drag({150, 100}, {150, 300}, 5);
  engine::Time::timeScale = 0.f;
  const float paused = y();
  ui.Step(5);
  EXPECT_GT(y(), paused);
}

TEST_F(ScrollRectTest, DisabledScrollViewIgnoresTheFinger) {
  scroll->set_enabled(false);
  ui.Drag({150, 100}, {150, 300}, 5);
  EXPECT_FLOAT_EQ(y(), 0.f);
}

TEST_F(ScrollRectTest, ButtonInTheContentClicksOnATapButNotOnADrag) {
  RectTransform* row = RectTransform::Create("Row", content);
  row->set_anchorMin({0, 1});
  row->set_anchorMax({1, 1});
  row->set_pivot({0.5f, 1});
  row->set_sizeDelta({0, 100});
  row->set_anchoredPosition({0, -150});  // screen y 50..150
  Add<engine::Image>(row);
  int clicks = 0;
  Add<engine::Button>(row)->onClick().AddListener([&] { ++clicks; });

  ui.Tap({150, 100});
  EXPECT_EQ(clicks, 1);
  ui.Drag({150, 100}, {150, 140}, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(y(), 0.f);
}

}  // namespace

namespace {

TEST_F(ScrollRectTest, OneFrameAtScaleZeroAboveTheViewLeavesTheContentWhereItWas) {
  // The view under a popup that scales in from 0: the content keeps its place in either mode.
  RectTransform* popup = Element("Popup", canvas->transform(), Rect(0, 0, 1080, 1920));
  content->parent()->SetParent(popup, false);
  for (const auto mode : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
    scroll->set_movementType(mode);
    scroll->set_verticalNormalizedPosition(0.5f);
    ASSERT_NEAR(y(), 350.f, 1e-3f);
    popup->set_localScale(engine::Vector3::zero());
    ui.Step();
    popup->set_localScale(engine::Vector3::one());
    ui.Step(120);
    EXPECT_NEAR(y(), 350.f, 1e-3f) << static_cast<int>(mode);
  }
}

TEST_F(ScrollRectTest, OnlyTheFingerThatStartedTheDragDrivesIt) {
  ui.input().Press({150, 100}, 0);
  ui.Step();
  ui.input().Move({150, 150}, 0);
  ui.Step();
  ui.input().Move({150, 200}, 0);  // 50 past the drag's start
  ui.Step();
  const float first = y();
  EXPECT_GT(first, 0.f);
  // A second finger goes down elsewhere on the view and drags the other way.
  ui.input().Press({100, 250}, 1);
  ui.Step();
  for (float to : {200.f, 150.f, 100.f}) {
    ui.input().Move({100, to}, 1);
    ui.Step();
  }
  EXPECT_NEAR(y(), first, 1e-3f);
  // The first finger still moves the list, by its own motion.
  ui.input().Move({150, 250}, 0);
  ui.Step();
  EXPECT_NEAR(y(), first + 50.f, 1e-3f);
  ui.input().Release({100, 100}, 1);
  ui.input().Release({150, 250}, 0);
  ui.Step();
}

}  // namespace
