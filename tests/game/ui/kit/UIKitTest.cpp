/*
 * Widgets are built by the kit on a fresh canvas, stepped so that layout and start-up run, and
 * then clicked or measured through the UI harness by hierarchy path. The paths and child names
 * such as "Window/ButtonClose" are therefore part of what is tested, and renaming a child in the
 * kit breaks these tests. Sound is checked through the fixture's list of played effects, which
 * grows over a whole test, so the counts are cumulative.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/UITestHarness.h"
#include "game/ui/kit/UIKit.h"
#include "tests/game/ui/GameUITestSupport.h"

namespace {

using engine::UITestHarness;

class UIKitTest : public gameuitest::GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    canvas = UIKit::Canvas("Canvas");
  }
  engine::Canvas* canvas = nullptr;
};

TEST_F(UIKitTest, AButtonPlaysItsSoundBeforeItsListenersAndOnlyWhenItClicks) {
  engine::Button* buy = UIKit::Button("Buy", canvas->transform(), "BUY", Sfx::UIButtonBuy);
  UIKit::Place(buy->rectTransform(), {0.5f, 0.5f}, {0.f, -300.f}, {300.f, 120.f});
  engine::Button* quiet = UIKit::Button("Quiet", canvas->transform(), "", Sfx::None);
  UIKit::Place(quiet->rectTransform(), {0.5f, 0.5f}, {0.f, 300.f}, {300.f, 120.f});
  std::vector<std::size_t> soundsBeforeListener;
  // Notes how many sounds had been played when the listener ran; a 1 for the first click proves
  // that the sound came first, where 0 would mean the listener did.
  buy->onClick().AddListener([&] { soundsBeforeListener.push_back(Played().size()); });
  int quietClicks = 0;
  quiet->onClick().AddListener([&] { ++quietClicks; });
  ui.Step();

  EXPECT_EQ(UITestHarness::TextOf("Canvas/Buy"), "BUY");
  // An empty caption creates no text child at all, not an empty one.
  EXPECT_EQ(UITestHarness::Find("Canvas/Quiet/Text"), nullptr);
  ASSERT_TRUE(ui.Click("Canvas/Buy"));
  EXPECT_EQ(Played(), std::vector<std::string>{"UIButtonBuy"});
  EXPECT_EQ(soundsBeforeListener, std::vector<std::size_t>{1});

  ASSERT_TRUE(ui.Click("Canvas/Quiet"));
  EXPECT_EQ(quietClicks, 1);
  EXPECT_EQ(Played().size(), 1u);

  buy->set_interactable(false);
  // The result is ignored on purpose: what matters is that neither the sound count nor the
  // listener count moves.
  ui.Click("Canvas/Buy");
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_EQ(soundsBeforeListener.size(), 1u);
}

TEST_F(UIKitTest, ABarFillsFromTheLeftByItsAmount) {
  engine::Image* fill = UIKit::Bar("Xp", canvas->transform(), 0.25f);
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("Canvas/Xp/Fill"), 0.25f);
  EXPECT_EQ(fill->type(), engine::Image::Type::Filled);
  EXPECT_EQ(fill->fillMethod(), engine::Image::FillMethod::Horizontal);
  EXPECT_EQ(fill->fillOrigin(), static_cast<int>(engine::Image::OriginHorizontal::Left));
  // An amount above 1 is clamped, so 1.7 reads back as a full bar.
  fill->set_fillAmount(1.7f);
  EXPECT_FLOAT_EQ(UITestHarness::FillOf("Canvas/Xp/Fill"), 1.f);
}

TEST_F(UIKitTest, APopupFrameCoversTheScreenAndItsBackdropTakesTouchesMeantForWhatLiesBeneath) {
  engine::Button* beneath = UIKit::Button("Beneath", canvas->transform(), "UNDER");
  // Low enough to fall outside the popup's window, so the backdrop alone covers it, as the topmost
  // check further down confirms.
  UIKit::Place(beneath->rectTransform(), {0.5f, 0.5f}, {0.f, -800.f}, {400.f, 150.f});
  int clicks = 0;
  beneath->onClick().AddListener([&] { ++clicks; });
  UIKit::Frame frame = UIKit::PopupFrame("Popup", canvas->transform(), "TITLE");
  int closes = 0;
  frame.close->onClick().AddListener([&] { ++closes; });
  ui.Step();

  EXPECT_EQ(UITestHarness::TextOf("Canvas/Popup/Window/Title"), "TITLE");
  // The close button sits at the window's top-right corner.
  const engine::Vector2 close = UITestHarness::ScreenCentre(frame.close->gameObject());
  const engine::Vector2 window = UITestHarness::ScreenCentre(frame.window->gameObject());
  EXPECT_GT(close.x, window.x + 300.f);
  EXPECT_GT(close.y, window.y + 400.f);

  // Aims at the covered button's place on screen; the touch lands on the backdrop and the listener
  // stays silent.
  ui.Click(*UITestHarness::Find("Canvas/Beneath"));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UITestHarness::TopmostAt(UITestHarness::ScreenCentre(beneath->gameObject()))->name(), "Backdrop");
  ASSERT_TRUE(ui.Click("Canvas/Popup/Window/ButtonClose"));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Played().empty());  // closing plays the popup's close sound, not a click

  // With the popup hidden, the same click reaches the button, which shows that the backdrop had
  // been what blocked it.
  frame.root->gameObject().SetActive(false);
  ui.Click(*UITestHarness::Find("Canvas/Beneath"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIKitTest, AScrollListStacksItsRowsFromTheTopAndGrowsToFitThem) {
  engine::ScrollRect* list = UIKit::ScrollList("List", canvas->transform(), 20.f);
  UIKit::Place(list->rectTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {800.f, 600.f});
  for (const char* name : {"A", "B", "C"}) {
    engine::Image* row = UIKit::Image(name, *list->content());
    // Every row gets the same position, so any spacing between them has to come from the list's
    // own layout.
    UIKit::Place(row->rectTransform(), {0.5f, 1.f}, {0.f, 0.f}, {700.f, 300.f});
  }
  ui.Step();
  // Three rows of 300 and two gaps of 20 make 940, taller than the 600 of the list itself, so the
  // content is sized by its rows and not by the viewport.
  EXPECT_FLOAT_EQ(list->content()->rect().height, 3 * 300.f + 2 * 20.f);
  const float top = UITestHarness::ScreenCentre(*UITestHarness::Find("Canvas/List/Viewport/Content/A")).y;
  const float next = UITestHarness::ScreenCentre(*UITestHarness::Find("Canvas/List/Viewport/Content/B")).y;
  // Centre to centre is one row plus one gap: 300 + 20.
  EXPECT_FLOAT_EQ(top - next, 320.f);
  // The list is centred at y 960 and 600 high, so its top is at 1260; the first row's centre lies
  // half a row lower, at 1110.
  EXPECT_FLOAT_EQ(top, 960.f + 300.f - 150.f);  // the first row's top at the viewport's top
}

}  // namespace
