/*
 * Checks the coroutine that slides a scroll view's content to a target x. While it runs, the view
 * is disabled so that dragging cannot interfere, and it is enabled again at the end or when the
 * routine is stopped. The tests start it on a separate host object and step the engine in fixed
 * frames, which makes each position predictable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/utils/Utils.h"

namespace {

using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;
using Ferrovane::Utils::Utils;

// Frames of an eighth of a second: the slide's third of a second ends in the third frame.
constexpr float kFrame = 0.125f;

// Has no behaviour of its own; it only owns the coroutine, so the slide can be stopped, or outlive
// the view, independently of the scroll view.
class Host : public engine::Behaviour {};

// A 300 x 300 view at the screen's origin over a content 1000 wide hanging from its top-left
// corner, scrolled 100 to the left.
class AnimateScrollerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    auto* canvasRect = RectTransform::Create("Canvas");
    canvasRect->gameObject().AddComponent<engine::Canvas>()->UpdateRootRect();
    auto* view = RectTransform::Create("Scroll", canvasRect);
    view->set_anchorMin({0, 0});
    view->set_anchorMax({0, 0});
    view->set_pivot({0, 0});
    view->set_sizeDelta({300, 300});
    view->gameObject().AddComponent<engine::Image>();
    content = RectTransform::Create("Content", view);
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    // A content of 1000 in a view of 300 can move 700 to the left, so the target of -600 used
    // below is within reach.
    content->set_sizeDelta({1000, 300});
    content->set_anchoredPosition({-100, 0});
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->set_content(content);
    scroll->set_vertical(false);
    host = engine::GameObject::Create("Menu")->AddComponent<Host>();
  }
  void TearDown() override { engine::Engine::Reset(); }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Step(kFrame);
  }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Host* host = nullptr;
};

TEST_F(AnimateScrollerTest, SlidesToTheTargetInAThirdOfASecondOfRealTime) {
  // A time scale of 0 freezes scaled time, so the slide finishes in that round only if it counts
  // real time.
  const float timeScales[] = {1.f, 0.f};
  for (float timeScale : timeScales) {
    SCOPED_TRACE(timeScale);
    SetUp();
    engine::Time::timeScale = timeScale;
    // A leftover speed that the slide must clear, or the view would carry on moving by itself
    // afterwards.
    scroll->set_velocity({400, 0});
    const engine::Coroutine slide = host->StartRoutine(Utils::AnimateScroller(scroll, -600));
    // The routine runs up to its first wait inside StartRoutine, so the view is already disabled
    // and at rest before any frame.
    EXPECT_FALSE(scroll->enabled());
    EXPECT_EQ(scroll->velocity(), Vector2::zero());

    // Each frame adds 0.125 / (1/3) = 0.375 of progress over a distance of 500: -100 - 0.375 * 500
    // = -287.5, then -100 - 0.75 * 500 = -475.
    std::vector<float> xs;
    std::vector<bool> dragging;
    for (int i = 0; i < 4; ++i) {
      Frames(1);
      xs.push_back(content->anchoredPosition().x);
      dragging.push_back(scroll->enabled());
      EXPECT_EQ(content->anchoredPosition().y, 0.f);
    }
    // Progress 0.375, 0.75, then past 1 (held at the goal); the view is handed back a frame later.
    EXPECT_EQ(xs, (std::vector<float>{-287.5f, -475.f, -600.f, -600.f}));
    EXPECT_EQ(dragging, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(slide.done());
  }
}

TEST_F(AnimateScrollerTest, StoppedPartWayGivesTheViewItsDraggingBack) {
  host->StartRoutine(Utils::AnimateScroller(scroll, -600));
  Frames(1);
  host->gameObject().SetActive(false);  // stops the host's routines
  EXPECT_TRUE(scroll->enabled());
  // Enough frames to finish the slide had it still been running; the content stays where the first
  // frame left it.
  Frames(3);
  EXPECT_EQ(content->anchoredPosition().x, -287.5f);
}

TEST_F(AnimateScrollerTest, ViewDestroyedPartWayEndsTheSlide) {
  const engine::Coroutine slide = host->StartRoutine(Utils::AnimateScroller(scroll, -600));
  Frames(1);
  // The host is still alive and keeps running the routine, which has to notice that its view is
  // gone and end.
  engine::DestroyImmediate(scroll->gameObject());
  Frames(1);
  EXPECT_TRUE(slide.done());
}

TEST_F(AnimateScrollerTest, MissingViewOrContentLogsAndLeavesItAlone) {
  engine::LogCapture log;
  // Done without a single frame: the check comes before the first wait.
  EXPECT_TRUE(host->StartRoutine(Utils::AnimateScroller(nullptr, -600)).done());
  EXPECT_TRUE(log.Contains("AnimateScroller: no scroll view to slide", engine::LogLevel::Error));

  scroll->set_content(nullptr);
  EXPECT_TRUE(host->StartRoutine(Utils::AnimateScroller(scroll, -600)).done());
  EXPECT_TRUE(log.Contains("AnimateScroller: the scroll view 'Scroll' has no content", engine::LogLevel::Error));
  EXPECT_TRUE(scroll->enabled());
  EXPECT_EQ(content->anchoredPosition().x, -100.f);
}

}  // namespace
