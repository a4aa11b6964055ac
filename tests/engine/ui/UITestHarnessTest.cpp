/*
 * Exercises the harness that other UI tests use to find widgets by path, read them, click them and
 * press the back key. A small popup scene is registered, loaded and stepped once before each case.
 * Lookups and clicks that fail are expected to return a neutral value or false and to log an
 * error, so the failure cases check both the result and the captured log.
 */
#include "engine/ui/UITestHarness.h"

#include "UITestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {

using engine::Rect;
using engine::UITestHarness;

// Counts the frames in which the back key went down.
class BackKeyCounter : public engine::Behaviour {
 public:
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++presses;
  }
  int presses = 0;
};

class UITestHarnessTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    engine::SceneManager::RegisterScene(7, "popups", [this](engine::Scene&) {
      engine::Canvas* canvas = MakeCanvas("Canvas", 1);
      engine::RectTransform* popup = Element("Popup", canvas->transform(), Rect(0, 0, 1080, 1920));
      Add<engine::Image>(popup);
      engine::RectTransform* close = Element("ButtonClose", *popup, Rect(900, 1700, 120, 120));
      Add<engine::Image>(close);
      // The popup pointer is captured by value because the click comes after this builder has
      // returned and its locals are gone.
      Add<engine::Button>(close)->onClick().AddListener([popup] { popup->gameObject().SetActive(false); });
      Add<engine::Text>(Element("Label", *close, Rect(0, 0, 120, 120)))->set_text("<b>X</b>");
      auto* bar = Add<engine::Image>(Element("Bar", *popup, Rect(0, 0, 500, 20)));
      bar->set_type(engine::Image::Type::Filled);
      bar->set_fillAmount(0.75f);
    });
    engine::SceneManager::LoadScene("popups");
    ui.Step();
  }

  UITestHarness ui;
};

TEST_F(UITestHarnessTest, FindsReadsAndClicksWidgetsByPath) {
  ASSERT_NE(UITestHarness::Find("Canvas/Popup/ButtonClose"), nullptr);
  // Given a transform, Find takes the path relative to it, so the canvas's own name is left out.
  EXPECT_EQ(UITestHarness::Find(UITestHarness::Find("Canvas")->transform(), "Popup/Bar")->name(), "Bar");
  EXPECT_NE(UITestHarness::Find<engine::Button>("Canvas/Popup/ButtonClose"), nullptr);
  EXPECT_EQ(UITestHarness::TextOf("Canvas/Popup/ButtonClose"), "<b>X</b>");
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("Canvas/Popup/Bar"), 0.75f);
  // The point is the button's centre, 900 + 60 and 1700 + 60. The label covers the whole button
  // and lies on top, so the click below also shows that a touch on the label reaches the button
  // above it in the hierarchy.
  EXPECT_EQ(UITestHarness::TopmostAt({960, 1760})->name(), "Label");

  EXPECT_TRUE(ui.IsShown("Canvas/Popup"));
  EXPECT_TRUE(ui.Click("Canvas/Popup/ButtonClose"));
  EXPECT_FALSE(ui.IsShown("Canvas/Popup"));
  // The button was never deactivated itself: an inactive ancestor is enough to count as not shown.
  EXPECT_FALSE(ui.IsShown("Canvas/Popup/ButtonClose"));
}

TEST_F(UITestHarnessTest, MissingOrHiddenWidgetsAreReportedNotClicked) {
  engine::LogCapture log;
  EXPECT_EQ(UITestHarness::Find("Canvas/Nope"), nullptr);
  EXPECT_TRUE(log.Contains("no object at 'Canvas/Nope'", engine::LogLevel::Error));
  EXPECT_EQ(UITestHarness::TextOf("Canvas/Popup/Bar"), "");
  EXPECT_TRUE(log.Contains("no label", engine::LogLevel::Error));
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("Canvas/Popup"), 1.f);  // an image that is not filled shows all
  // The canvas object carries no image, which is reported as -1 to keep it apart from a real fill
  // between 0 and 1.
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("Canvas"), -1.f);
  EXPECT_FALSE(ui.IsShown("Canvas/Nope"));

  UITestHarness::Find("Canvas/Popup")->SetActive(false);
  EXPECT_FALSE(ui.Click("Canvas/Popup/ButtonClose"));
  EXPECT_TRUE(log.Contains("is not shown", engine::LogLevel::Error));
}

TEST_F(UITestHarnessTest, WidgetsThePlayerCannotTouchAreReportedNotClicked) {
  // Both buttons share one counter, so a click that wrongly reached the masked one would show in
  // the total.
  int clicks = 0;
  auto* canvas = UITestHarness::Find<engine::Canvas>("Canvas");
  engine::RectTransform* view = Element("View", canvas->transform(), Rect(0, 0, 300, 300));
  Add<engine::RectMask2D>(view);
  engine::RectTransform* inside = Element("Inside", *view, Rect(0, 0, 100, 100));
  Add<engine::Image>(inside);
  Add<engine::Button>(inside)->onClick().AddListener([&] { ++clicks; });
  engine::RectTransform* outside = Element("Outside", *view, Rect(0, 400, 100, 100));  // beyond the mask
  Add<engine::Image>(outside);
  Add<engine::Button>(outside)->onClick().AddListener([&] { ++clicks; });
  // The popup's image covers the whole screen. Hiding it leaves the view's widgets as the ones to
  // receive touches.
  UITestHarness::Find("Canvas/Popup")->SetActive(false);

  EXPECT_TRUE(ui.Click("Canvas/View/Inside"));
  EXPECT_EQ(clicks, 1);
  engine::LogCapture log;
  EXPECT_FALSE(ui.Click("Canvas/View/Outside"));
  EXPECT_TRUE(log.Contains("'Canvas/View/Outside' cannot be touched", engine::LogLevel::Error));
  // Disabling the canvas component leaves the objects active, so the click that worked above now
  // fails as untouchable rather than as not shown.
  canvas->set_enabled(false);
  EXPECT_FALSE(ui.Click("Canvas/View/Inside"));
  EXPECT_TRUE(log.Contains("'Canvas/View/Inside' cannot be touched", engine::LogLevel::Error));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITestHarnessTest, BackKeyIsDownForOneFrame) {
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<BackKeyCounter>();
  ui.PressBackKey();
  // More than one frame is stepped so that a key still held down as new in the second or third
  // would raise the count above 1.
  ui.Step(3);
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
