/*
 * Places the children row by row from the top left and stores the height they take. Columns turns
 * the width into a cell count; SetLayoutHorizontal then walks the children once with a running row
 * and column. The stored height is current only after that walk.
 */
#include "game/ui/menu/HexGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

int HexGrid::Columns() const {
  const float width = rectTransform().rect().width;
  const float pitch = cellSize + spacing.x;
  if (pitch <= 0.f) return 1;
  // n cells have n - 1 gaps, so one gap is added before dividing: width 450, no padding, cells of
  // 100 and gaps of 10 give 460 / 110, so 4.
  const int n = static_cast<int>(std::floor((width - padding().left - padding().right + spacing.x) / pitch));
  return n < 2 ? 1 : n;
}

void HexGrid::SetLayoutHorizontal() {
  const float w = cellSize;
  const float h = cellSize * kHeightPerWidth;
  const int n = Columns();
  const auto& children = rectChildren();
  const float width = rectTransform().rect().width;
  const float used = (w + spacing.x) * static_cast<float>(std::min(static_cast<int>(children.size()), n)) - spacing.x;
  float offset = 0.f;
  switch (childAlignment()) {
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter:
      offset = (width - used) * 0.5f;
      break;
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight:
      offset = width - used;
      break;
    default:
      break;
  }
  int column = -1;
  int row = -1;
  const auto odd = [](int r) { return r % 2 != 0; };  // row -1 counts as odd
  for (engine::RectTransform* child : children) {
    // With n = 4 the rows hold 4, 3, 4 and so on. With n = 1 an odd row's limit is 0, but the
    // column still falls back to 0, so it takes one child.
    const int rowCells = n - (odd(row) ? 1 : 0);
    column = column + 1 < rowCells ? column + 1 : 0;
    if (column == 0) ++row;
    child->set_anchorMin({0.f, 1.f});
    child->set_anchorMax({0.f, 1.f});
    child->set_sizeDelta({w, h});
    float x = padding().left + offset + w * 0.5f + (w + spacing.x) * static_cast<float>(column);
    if (odd(row)) x += (w + spacing.x) * 0.5f;
    // Rows interlock, so each starts three quarters of a cell below the last; y is negative
    // because the anchor is the top edge.
    const float y = -((h * 0.75f + spacing.y) * static_cast<float>(row) + h * 0.5f + padding().top);
    child->set_anchoredPosition({x, y});
  }
  // Two rows of height 100 with a gap of 10 and no padding give 25 + 170 - 10 = 185.
  height = h * 0.25f + (h * 0.75f + spacing.y) * static_cast<float>(row + 1) - spacing.y + padding().top +
           padding().bottom;
}
