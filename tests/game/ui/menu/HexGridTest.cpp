/*
 * Checks the positions, sizes and total height that the honeycomb layout gives its cells. The
 * fixture builds a canvas with one fixed-size group; a test adds cells, forces a layout pass and
 * compares the result with values worked out from cell size, gaps and padding. Positions count
 * from the group's top left corner, so y is negative downwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menu/HexGrid.h"

namespace {

// The honeycomb on its own: a 500 wide group of 100 wide cells with 10/20 gaps, so 4 columns fit.
class HexGridTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    root = engine::RectTransform::Create("Grid", &canvas->transform());
    // Both anchors sit on the same point, which makes sizeDelta the group's actual size: 500 by
    // 300.
    root->set_anchorMin({0.f, 1.f});
    root->set_anchorMax({0.f, 1.f});
    root->set_sizeDelta({500.f, 300.f});
    grid = root->gameObject().AddComponent<HexGrid>();
    grid->cellSize = 100.f;
    grid->spacing = {10.f, 20.f};
    // Left, right, top and bottom: the expected values below use 5 for x, 11 for y and 11 + 13 for
    // the height.
    grid->set_padding({5, 7, 11, 13});
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Adds to the cells already there, so a test that wants a fresh group must remove the old ones
  // first. The forced rebuild places the cells at once, without a frame being stepped.
  std::vector<engine::RectTransform*> Children(int count) {
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < count; ++i) children.push_back(engine::RectTransform::Create("Cell", root));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    return children;
  }

  engine::RectTransform* root = nullptr;
  HexGrid* grid = nullptr;
};

constexpr float kH = 100.f * HexGrid::kHeightPerWidth;

TEST_F(HexGridTest, SevenCellsInFourColumnsMakeARowOfFourAndAShiftedRowOfThree) {
  const auto cells = Children(7);
  ASSERT_EQ(grid->Columns(), 4);
  const float pitch = 110.f;
  // Rows overlap by a quarter of a cell's height, so a row starts three quarters of a height plus
  // the gap of 20 below the previous one.
  const float rowStep = kH * 0.75f + 20.f;
  for (int i = 0; i < 7; ++i) {
    const int row = i < 4 ? 0 : 1;
    const int column = i < 4 ? i : i - 4;
    // Left padding 5 plus half a cell gives the first centre at 55. The second row moves by half a
    // pitch, so its first cell lies at 110, midway between 55 and 165.
    const float x = 5.f + 50.f + pitch * column + (row == 1 ? pitch * 0.5f : 0.f);
    const float y = -(rowStep * row + kH * 0.5f + 11.f);
    EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().x, x) << i;
    EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().y, y) << i;
    EXPECT_EQ(cells[i]->sizeDelta(), (engine::Vector2{100.f, kH})) << i;
    EXPECT_EQ(cells[i]->anchorMin(), (engine::Vector2{0.f, 1.f})) << i;
  }
  // A quarter height plus two row steps counts one gap too many, hence the - 20. With padding that
  // is 1.75 * kH + 20 + 24.
  const float height = kH * 0.25f + 2.f * rowStep - 20.f + 11.f + 13.f;
  EXPECT_FLOAT_EQ(grid->height, height);
  EXPECT_FLOAT_EQ(grid->preferredHeight(), height);
}

TEST_F(HexGridTest, TheAlignmentShiftsTheRowsAndANarrowGroupStacksOneCellARow) {
  struct Case {
    engine::TextAnchor alignment;
    float offset;  // of the first cell from the left alignment
  };
  // Two cells use 210 of the 500.
  for (const Case& c : {Case{engine::TextAnchor::UpperLeft, 0.f}, Case{engine::TextAnchor::MiddleCenter, 145.f},
                        Case{engine::TextAnchor::LowerRight, 290.f}}) {
    grid->set_childAlignment(c.alignment);
    engine::RectTransform* first = Children(1).front();
    engine::RectTransform::Create("Cell", root);
    // Children(1) has already laid out the first cell alone; the second pass is needed to align
    // the pair.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    EXPECT_FLOAT_EQ(first->anchoredPosition().x, 55.f + c.offset) << static_cast<int>(c.alignment);
    while (root->childCount() > 0) engine::DestroyImmediate(&root->GetChild(0)->gameObject());
  }
  // Two cells side by side need 210, more than 150, so one column is left and the rows still step
  // down by the overlapping distance.
  root->set_sizeDelta({150.f, 300.f});
  grid->set_childAlignment(engine::TextAnchor::UpperLeft);
  const auto cells = Children(3);
  ASSERT_EQ(grid->Columns(), 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(cells[i]->anchoredPosition().y, -((kH * 0.75f + 20.f) * i + kH * 0.5f + 11.f)) << i;
}

}  // namespace
