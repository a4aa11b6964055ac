/*
 * Checks where layout groups put their children and how fitters size an object to its content. A
 * test sets up a component on a group of fixed size, adds children, runs the canvas update and
 * compares rectangles on the screen; one test forces the rebuild instead and reads the result
 * without an update. Screen y points up while the groups fill from the top by default, so later
 * rows and children have smaller y values. Several tests change a setting or a child and update
 * again, which also checks that the change itself starts a new layout.
 */
#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

// A group object 400 x 300 at the screen's origin with children of the given sizes.
class LayoutTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("Canvas");
    group = Element("Group", canvas->transform(), Rect(0, 0, 400, 300));
  }

  // The children become siblings in the order of the list, and that is the order in which the
  // groups place them. A size given here lasts only on an axis that the group does not control.
  std::vector<RectTransform*> Children(const std::vector<Vector2>& sizes) {
    std::vector<RectTransform*> made;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      RectTransform* child = RectTransform::Create("Child" + std::to_string(i), group);
      child->set_sizeDelta(sizes[i]);
      made.push_back(child);
    }
    return made;
  }

  // Screen rectangle of an element.
  static Rect ScreenRect(const RectTransform& rt) {
    // Corners 0 and 2 are the lower left and the upper right, which is enough for elements that
    // are not rotated.
    const auto c = rt.GetWorldCorners();
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }

  static void Update() { engine::CanvasUpdate::PerformUpdate(); }

  engine::Canvas* canvas = nullptr;
  RectTransform* group = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingAndSpacing) {
  auto* layout = Add<engine::HorizontalLayoutGroup>(group);
  // The order is left, right, top, bottom, as the expected preferred sizes below show.
  layout->set_padding({10, 20, 30, 40});
  layout->set_spacing(5);
  // With control and expansion off, the children keep their own sizes and the group only moves
  // them.
  layout->set_childControlWidth(false);
  layout->set_childControlHeight(false);
  layout->set_childForceExpandWidth(false);
  layout->set_childForceExpandHeight(false);
  const auto kids = Children({{50, 20}, {60, 30}, {70, 40}});
  Update();
  // Upper left: x from the left padding, tops at the top padding (300 - 30).
  EXPECT_EQ(ScreenRect(*kids[0]), Rect(10, 250, 50, 20));
  // x is 10 + 50 + 5 = 65. The tops are aligned at 270, so the child of height 30 starts at y 240.
  EXPECT_EQ(ScreenRect(*kids[1]), Rect(65, 240, 60, 30));
  EXPECT_EQ(ScreenRect(*kids[2]), Rect(130, 230, 70, 40));
  EXPECT_FLOAT_EQ(layout->preferredWidth(), 10 + 50 + 5 + 60 + 5 + 70 + 20);
  // Across the row only the tallest child counts: 30 + 40 + 40 = 110.
  EXPECT_FLOAT_EQ(layout->preferredHeight(), 30 + 40 + 40);
}

TEST_F(LayoutTest, ChildAlignmentPlacesTheRowInsideTheGroup) {
  struct Case {
    TextAnchor alignment;
    Rect first;  // screen rect of the first of two 100 x 50 children
  };
  // The row is 200 wide, so half of the free 200 puts it at x 100 and all of it at x 200. In the
  // middle, y is (300 - 50) / 2 = 125.
  const Case cases[] = {
      {TextAnchor::UpperLeft, Rect(0, 250, 100, 50)},     {TextAnchor::UpperCenter, Rect(100, 250, 100, 50)},
      {TextAnchor::MiddleCenter, Rect(100, 125, 100, 50)}, {TextAnchor::LowerRight, Rect(200, 0, 100, 50)},
  };
  auto* layout = Add<engine::HorizontalLayoutGroup>(group);
  layout->set_childControlWidth(false);
  layout->set_childControlHeight(false);
  layout->set_childForceExpandWidth(false);
  layout->set_childForceExpandHeight(false);
  const auto kids = Children({{100, 50}, {100, 50}});
  for (const Case& c : cases) {
    // The same group is used for all cases, so a new alignment has to move the children by itself.
    layout->set_childAlignment(c.alignment);
    Update();
    EXPECT_EQ(ScreenRect(*kids[0]), c.first) << "alignment " << static_cast<int>(c.alignment);
  }
}

TEST_F(LayoutTest, VerticalGroupSharesSpaceByPreferredAndFlexibleSizes) {
  auto* layout = Add<engine::VerticalLayoutGroup>(group);
  layout->set_spacing(10);
  // Otherwise every child would get a share of the spare height and not just the flexible one.
  layout->set_childForceExpandHeight(false);
  // The children have no size of their own, so their heights can only come from the layout
  // elements.
  const auto kids = Children({{0, 0}, {0, 0}, {0, 0}});
  Add<engine::LayoutElement>(kids[0])->set_preferredHeight(50);
  auto* flexible = Add<engine::LayoutElement>(kids[1]);
  flexible->set_preferredHeight(30);
  flexible->set_flexibleHeight(1);
  Add<engine::LayoutElement>(kids[2])->set_preferredHeight(40);
  Update();
  // 300 - 120 preferred - 20 spacing leaves 160 for the flexible child; widths fill the group.
  EXPECT_EQ(ScreenRect(*kids[0]), Rect(0, 250, 400, 50));
  // The child gets its preferred 30 and the spare 160, 190 in all. Its top is at 300 - 50 - 10 =
  // 240, which puts its bottom at 50.
  EXPECT_EQ(ScreenRect(*kids[1]), Rect(0, 50, 400, 190));
  EXPECT_EQ(ScreenRect(*kids[2]), Rect(0, 0, 400, 40));
}

TEST_F(LayoutTest, InactiveAndIgnoringChildrenTakeNoPlaceAndChangesRelayout) {
  auto* layout = Add<engine::VerticalLayoutGroup>(group);
  layout->set_childControlHeight(false);
  layout->set_childForceExpandHeight(false);
  const auto kids = Children({{10, 100}, {10, 100}, {10, 100}});
  Add<engine::LayoutElement>(kids[0])->set_ignoreLayout(true);
  kids[1]->gameObject().SetActive(false);
  Update();
  // The third child moves up to the top edge, and the two left out leave no gap behind.
  EXPECT_FLOAT_EQ(ScreenRect(*kids[2]).yMax(), 300);

  kids[1]->gameObject().SetActive(true);  // no layout component on it: the group notices
  Update();
  EXPECT_FLOAT_EQ(ScreenRect(*kids[1]).yMax(), 300);
  EXPECT_FLOAT_EQ(ScreenRect(*kids[2]).yMax(), 200);

  // Order follows the siblings, so the third child now stands above the second. The first is still
  // ignored and takes no room.
  kids[2]->SetAsFirstSibling();
  Update();
  EXPECT_FLOAT_EQ(ScreenRect(*kids[2]).yMax(), 300);
  EXPECT_FLOAT_EQ(ScreenRect(*kids[1]).yMax(), 200);
}

TEST_F(LayoutTest, GridFillsRowsThatFitTheWidth) {
  auto* grid = Add<engine::GridLayoutGroup>(group);
  grid->set_cellSize({100, 50});
  grid->set_spacing({10, 20});
  // Left 5 and top 15, which puts the first cell at x 5 and y 300 - 15 - 50 = 235.
  grid->set_padding({5, 0, 15, 0});
  const auto kids = Children({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  Update();
  // (400 - 5 + 10) / 110 = 3 columns.
  EXPECT_EQ(ScreenRect(*kids[0]), Rect(5, 235, 100, 50));
  // The third column starts at 5 + 2 x 110 = 225. The fourth child no longer fits and opens a row
  // 50 + 20 lower, at y 165.
  EXPECT_EQ(ScreenRect(*kids[2]), Rect(225, 235, 100, 50));
  EXPECT_EQ(ScreenRect(*kids[3]), Rect(5, 165, 100, 50));
  EXPECT_FLOAT_EQ(grid->preferredHeight(), 15 + 50 + 20 + 50);
}

TEST_F(LayoutTest, GridWhoseCellsTakeNoRoomPutsThemAllInOneRow) {
  // Cell plus spacing of 0 or less: every cell fits along the row (no overflow counting them).
  const Vector2 cellAndSpacing[][2] = {{{0, 0}, {0, 0}}, {{100, 50}, {-100, -50}}, {{10, 10}, {-30, -30}}};
  auto* grid = Add<engine::GridLayoutGroup>(group);
  const auto kids = Children({{1, 1}, {1, 1}, {1, 1}});
  // Cell plus spacing comes to 0, 0 and -20 here, so dividing the width by it would give infinity
  // or a negative count of columns.
  for (const auto& [cell, spacing] : cellAndSpacing) {
    grid->set_cellSize(cell);
    grid->set_spacing(spacing);
    Update();
    for (engine::RectTransform* kid : kids) {
      EXPECT_EQ(ScreenRect(*kid).y, ScreenRect(*kids[0]).y) << cell.x << " " << spacing.x;
      EXPECT_EQ(ScreenRect(*kid).size(), cell);
    }
    // The reported sizes must be ordinary numbers, as parent layouts add them up.
    EXPECT_TRUE(std::isfinite(grid->preferredWidth()) && std::isfinite(grid->preferredHeight()));
  }
}

TEST_F(LayoutTest, GridConstraintAndCornerChangeTheOrder) {
  auto* grid = Add<engine::GridLayoutGroup>(group);
  grid->set_cellSize({100, 100});
  grid->set_constraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->set_constraintCount(2);
  // The corner sets the order inside the grid: the first cell is at the right, the second to its
  // left, and the third opens the next row at the right again.
  grid->set_startCorner(engine::GridLayoutGroup::Corner::UpperRight);
  // The two columns take only 200 of the 400 pixels. This setting moves them as a block to the
  // right edge, which the start corner does not do.
  grid->set_childAlignment(TextAnchor::UpperRight);
  const auto kids = Children({{1, 1}, {1, 1}, {1, 1}});
  Update();
  EXPECT_EQ(ScreenRect(*kids[0]), Rect(300, 200, 100, 100));
  EXPECT_EQ(ScreenRect(*kids[1]), Rect(200, 200, 100, 100));
  EXPECT_EQ(ScreenRect(*kids[2]), Rect(300, 100, 100, 100));
  // Two fixed columns of 100 cannot get narrower, however wide the group is.
  EXPECT_FLOAT_EQ(grid->minWidth(), 200);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListToItsContent) {
  auto* list = Add<engine::VerticalLayoutGroup>(group);
  list->set_padding({0, 0, 8, 12});
  list->set_spacing(4);
  list->set_childControlHeight(false);
  list->set_childForceExpandHeight(false);
  // Size changes leave the pivot in place. With it on the top edge at y 300, a taller list extends
  // downwards only.
  group->set_pivot({0, 1});  // grows downwards from its top edge
  group->set_anchoredPosition({0, 300});
  Add<engine::ContentSizeFitter>(group)->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  Children({{10, 100}, {10, 100}, {10, 100}, {10, 100}, {10, 100}});
  Update();
  // This comes to 536, more than the 300 the group began with, so the fitter really replaces the
  // height.
  EXPECT_FLOAT_EQ(group->rect().height, 8 + 5 * 100 + 4 * 4 + 12);
  EXPECT_FLOAT_EQ(ScreenRect(*group).yMax(), 300);

  // Adding a child is enough to start a new layout. It brings its own 50 and one more gap of 4,
  // for a height of 590.
  RectTransform* sixth = RectTransform::Create("Child5", group);
  sixth->set_sizeDelta({10, 50});
  Update();
  EXPECT_FLOAT_EQ(group->rect().height, 8 + 5 * 100 + 50 + 5 * 4 + 12);
}

TEST_F(LayoutTest, FitterSizesALabelToItsText) {
  RectTransform* label = RectTransform::Create("Label", group);
  auto* text = Add<engine::Text>(label);
  text->set_fontSize(20);
  text->set_text("<b>Hi</b> there");
  auto* fitter = Add<engine::ContentSizeFitter>(label);
  fitter->set_horizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  Update();
  // The tags take no width. "Hi" counts as two bold characters and " there" as six plain ones,
  // with the space included.
  const float expected = 2 * 20 * engine::Text::kBoldAdvance + 6 * 20 * engine::Text::kAdvance;
  EXPECT_FLOAT_EQ(label->rect().width, expected);
  EXPECT_FLOAT_EQ(label->rect().height, 20 * engine::Text::kLineHeight);

  text->set_text("Hi\nthere");
  Update();
  // The widest line sets the width, here the five characters of "there", and the two lines
  // together set the height.
  EXPECT_FLOAT_EQ(label->rect().width, 5 * 20 * engine::Text::kAdvance);
  EXPECT_FLOAT_EQ(label->rect().height, 2 * 20 * engine::Text::kLineHeight);
}

TEST_F(LayoutTest, ForceRebuildPlacesChildrenAtOnce) {
  auto* layout = Add<engine::HorizontalLayoutGroup>(group);
  layout->set_childControlWidth(false);
  layout->set_childForceExpandWidth(false);
  const auto kids = Children({{100, 10}, {100, 10}});
  // No canvas update follows, so the positions must be final when this call returns.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
  EXPECT_FLOAT_EQ(ScreenRect(*kids[1]).xMin(), 100);
  EXPECT_FLOAT_EQ(ScreenRect(*kids[1]).height, 300);  // height controlled and expanded
}

}  // namespace
