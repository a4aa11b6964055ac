/*
 * Checks the small text bubble opened by ShowPopupMini: its arrow and alignment, its colours, when
 * it goes away and how it is pushed back inside the screen. The fixture builds one bubble under
 * the menu's popup manager, and the tests drive it through the manager and then read its parts
 * directly. Successive shows reuse that bubble, so what one show leaves behind is there when the
 * next begins. Some checks depend on this, and others make sure the leftovers are cleared.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "tests/game/ui/popups/PopupTestSupport.h"

namespace {

using engine::TextAnchor;
using engine::Vector2;

class UIPopupMiniTest : public gameuitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    Load(1);
    mini = game::BuildPopupMini(menu->transform());
    // The manager gets the same bubble that the tests inspect, so calls made through menu take
    // effect on mini.
    menu->popupMini = mini;
  }
  // Gives the index of the one active arrow, -1 for none and -2 for more than one. With arrows 0
  // and 3 active, shown goes from -1 to 0 and then to -2, and a further arrow leaves it at -2. Two
  // arrows at once can thus not pass for a valid case.
  int ShownArrow() const {
    int shown = -1;
    for (int i = 0; i < 8; ++i)
      if (mini->arrows[i]->activeSelf()) shown = shown == -1 ? i : -2;
    return shown;
  }
  // The bubble stays up for 1 second before it hides or starts to fade. Setting fit turns on the
  // check that moves it back inside the screen.
  void Show(Pivot x, Pivot y, bool fadeout, std::optional<engine::Vector3> at = std::nullopt, bool border = false,
            const std::string& title = "", bool fit = false) {
    menu->ShowPopupMini("Deals more damage", at, 1.f, x, y, fadeout, title, border, true, fit);
  }
  // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 0.95
  // gives 57 even if the product comes out just under it.
  void StepSeconds(float seconds) { ui.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

  UIPopupMini* mini = nullptr;
};

TEST_F(UIPopupMiniTest, PivotsChooseTheArrowTheAlignmentAndWhereTheBubbleHangs) {
  struct Case {
    Pivot x, y;
    int arrow;
    TextAnchor alignment;
    Vector2 pivot;
    float shiftY;
  };
  // The rows run in order on the same bubble, and the last two expect values left by the row
  // before them, so adding or moving rows can break them. The shift keeps the bubble 20 units
  // clear of its anchor: with the anchor at 900, Pivot::up puts it at 880 and Pivot::bottom at
  // 920.
  const Case cases[] = {
      {Pivot::left, Pivot::up, 0, TextAnchor::UpperLeft, {0.f, 1.f}, -20.f},
      {Pivot::right, Pivot::up, 1, TextAnchor::UpperRight, {1.f, 1.f}, -20.f},
      {Pivot::left, Pivot::bottom, 2, TextAnchor::UpperLeft, {0.f, 0.f}, 20.f},
      {Pivot::right, Pivot::bottom, 3, TextAnchor::UpperRight, {1.f, 0.f}, 20.f},
      {Pivot::center, Pivot::bottom, 4, TextAnchor::UpperCenter, {0.5f, 0.f}, 20.f},
      {Pivot::center, Pivot::up, 5, TextAnchor::UpperCenter, {0.5f, 1.f}, -20.f},
      {Pivot::left, Pivot::middle, 6, TextAnchor::UpperLeft, {0.f, 0.5f}, 0.f},
      {Pivot::right, Pivot::middle, 7, TextAnchor::UpperRight, {1.f, 0.5f}, 0.f},
      {Pivot::center, Pivot::middle, -1, TextAnchor::UpperCenter, {0.5f, 0.5f}, 0.f},
      // Not a horizontal value: alignment and pivot x stay as the last case left them.
      {Pivot::up, Pivot::up, -1, TextAnchor::UpperCenter, {0.5f, 1.f}, -20.f},
      // Not a vertical value: pivot y stays, no shift.
      {Pivot::right, Pivot::left, -1, TextAnchor::UpperRight, {1.f, 1.f}, 0.f},
  };
  const engine::Vector3 anchor{500.f, 900.f, 0.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumText::Name(c.x) + "/" + EnumText::Name(c.y));
    Show(c.x, c.y, false, anchor);
    EXPECT_EQ(ShownArrow(), c.arrow);
    EXPECT_EQ(mini->textContent->alignment(), c.alignment);
    EXPECT_EQ(mini->textFitter->alignment(), c.alignment);
    EXPECT_EQ(mini->textFitter->rectTransform().pivot(), c.pivot);
    EXPECT_FLOAT_EQ(mini->transform().position().x, anchor.x);
    EXPECT_FLOAT_EQ(mini->transform().position().y, anchor.y + c.shiftY);
  }
}

TEST_F(UIPopupMiniTest, TheArrowTakesTheBorderColourOnlyWithABorderOrATitle) {
  // A colour chosen by the test tells the default apart from the border colour in the checks
  // below.
  mini->defaultColor = {0.2f, 0.4f, 0.6f, 1.f};
  Show(Pivot::left, Pivot::up, false);
  EXPECT_EQ(mini->arrows[0]->GetComponent<engine::Image>()->color(), mini->defaultColor);
  EXPECT_FALSE(mini->titleFitter->gameObject().activeSelf());
  EXPECT_FALSE(mini->border->enabled());
  // The border flag is off here, so the title alone has to switch the arrow's colour.
  Show(Pivot::left, Pivot::up, false, std::nullopt, false, "DAMAGE");
  EXPECT_EQ(mini->arrows[0]->GetComponent<engine::Image>()->color(), mini->borderColor);
  EXPECT_EQ(mini->textTitle->text(), "DAMAGE");
  Show(Pivot::left, Pivot::up, false, std::nullopt, true);
  EXPECT_TRUE(mini->border->enabled());
  EXPECT_EQ(mini->arrows[0]->GetComponent<engine::Image>()->color(), mini->borderColor);
}

TEST_F(UIPopupMiniTest, WithoutFadingTheBubbleGoesAtOnceAfterItsTimeAndWithFadingOverHalfASecond) {
  // A timer on scaled time would stand still at a scale of 0, and the bubble would not hide.
  engine::Time::timeScale = 0.f;  // real time
  Show(Pivot::center, Pivot::up, false);
  EXPECT_EQ(mini->textContent->text(), "Deals more damage");
  // 57 frames fall just short of the full second, and the 6 that follow take it to 63, just past
  // it.
  StepSeconds(0.95f);
  EXPECT_TRUE(mini->gameObject().activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(mini->gameObject().activeSelf());

  Show(Pivot::center, Pivot::up, true);
  const float opaque = mini->bgContent->color().a;
  StepSeconds(1.05f);
  ASSERT_TRUE(mini->gameObject().activeSelf());
  // This is 1.3 seconds after the show, or 0.3 into the half-second fade. A steady fade leaves
  // about 0.4 of the alpha, inside the limits of 0.3 and 0.7. The next step reaches 1.6 seconds,
  // past the end at 1.5.
  StepSeconds(0.25f);
  EXPECT_TRUE(mini->gameObject().activeSelf());
  EXPECT_LT(mini->bgContent->color().a, opaque * 0.7f);
  EXPECT_GT(mini->bgContent->color().a, opaque * 0.3f);
  StepSeconds(0.3f);
  EXPECT_FALSE(mini->gameObject().activeSelf());

  // A new show gives the faded graphics their colours back.
  Show(Pivot::center, Pivot::up, true);
  EXPECT_FLOAT_EQ(mini->bgContent->color().a, opaque);
}

TEST_F(UIPopupMiniTest, AHeldPressHidesTheBubbleAtOnce) {
  // Fading is on, so a bubble that is gone one frame after the press has skipped both its
  // remaining time and the fade.
  Show(Pivot::center, Pivot::up, true);
  ui.Step();
  ui.input().Press({100.f, 100.f});
  ui.Step();
  EXPECT_FALSE(mini->gameObject().activeSelf());
  ui.input().Release({100.f, 100.f});
  menu->ShowPopupMini("again");
  // No frame runs between the show and the check, so HidePopupMini must switch the bubble off
  // itself.
  menu->HidePopupMini();
  EXPECT_FALSE(mini->gameObject().activeSelf());
}

TEST_F(UIPopupMiniTest, ABubblePastTheRightEdgeMovesLeftByTheExcessOnce) {
  const float width = static_cast<float>(engine::Screen::width());
  // A left pivot makes the bubble extend to the right of its anchor, and only 200 units are left
  // there.
  Show(Pivot::left, Pivot::up, false, engine::Vector3{width - 200.f, 900.f, 0.f}, false, "", true);
  ui.Step();
  const auto corners = mini->_rtBottomRightCorner->GetWorldCorners();
  // Corner 3 lies on the right side and corner 0, used further down, on the left. The bubble stops
  // 20 units from the edge, and the casts to int drop small rounding errors.
  EXPECT_EQ(static_cast<int>(corners[3].x + 20.f), static_cast<int>(width));
  // A move clears the flag, so the frames stepped below must leave the position alone.
  EXPECT_FALSE(mini->repositionInScreen);
  const float x = mini->transform().position().x;
  ui.Step(3);
  EXPECT_FLOAT_EQ(mini->transform().position().x, x);

  // Past the left edge it moves right; inside the screen it stays and keeps checking.
  Show(Pivot::right, Pivot::up, false, engine::Vector3{100.f, 900.f, 0.f}, false, "", true);
  ui.Step();
  EXPECT_EQ(static_cast<int>(mini->_rtBottomRightCorner->GetWorldCorners()[0].x - 20.f), 0);
  Show(Pivot::center, Pivot::up, false, engine::Vector3{width / 2.f, 900.f, 0.f}, false, "", true);
  ui.Step();
  EXPECT_FLOAT_EQ(mini->transform().position().x, width / 2.f);
  EXPECT_TRUE(mini->repositionInScreen);
}

}  // namespace
