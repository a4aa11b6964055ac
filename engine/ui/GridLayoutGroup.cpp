/*
 * Measures and places children as equal cells. The input passes report the space that the columns
 * and rows need, and the placement passes then set the children. Width has to be settled before
 * the vertical input, because an unconstrained grid derives its rows from the columns that fit in
 * the current rectangle. Positions wait for the vertical placement, since they need both cell
 * counts.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Without overflow: `per` may be INT_MAX (every cell fits when cell plus spacing is not positive).
int CeilDiv(int count, int per) { return per <= 0 ? 0 : count / per + (count % per != 0 ? 1 : 0); }

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraintCount_);
  } else {
    // Prefers a roughly square grid: 10 children give a root of 3.16, so 4 columns, while the
    // minimum stays at 1.
    preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(count)));
  }
  const float pad = static_cast<float>(padding().horizontal());
  const float step = cellSize_.x + spacing_.x;
  // A row of n cells has n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing 10
  // need 330 - 10 = 320 plus padding.
  SetLayoutInputForAxis(pad + step * static_cast<float>(minColumns) - spacing_.x,
                        pad + step * static_cast<float>(preferredColumns) - spacing_.x, -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  int minRows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    minRows = CeilDiv(count, std::max(1, CellsThatFit(0)));
  }
  const float space = static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) -
                      spacing_.y;
  SetLayoutInputForAxis(space, space, -1.f, 1);
}

int GridLayoutGroup::CellsThatFit(int axis) const {
  const float step = cellSize_[axis] + spacing_[axis];
  // A step of zero or less can't be divided by; INT_MAX makes CeilDiv return a single line.
  if (step <= 0.f) return INT_MAX;
  const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const float size = rectTransform().rect().size()[axis];
  // Adding one spacing pays for the gap that the last cell lacks: 320 wide gives 330 / 110 = 3
  // cells. The 0.001 keeps an exact fit from being floored to 2.
  return std::max(1, Mathf::FloorToInt((size - pad + spacing_[axis] + 0.001f) / step));
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first; positions of both axes follow in the vertical pass.
    for (RectTransform* child : children) {
      child->set_anchorMin({0.f, 1.f});
      child->set_anchorMax({0.f, 1.f});
      child->set_sizeDelta(cellSize_);
    }
    return;
  }
  // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
  // which std::clamp doesn't allow.
  if (count == 0) return;

  int cellsX = 1, cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellsThatFit(0);
    cellsY = CellsThatFit(1);
  }

  const bool horizontalFirst = startAxis_ == Axis::Horizontal;
  const int perMainAxis = horizontalFirst ? cellsX : cellsY;
  // Counts only the cells in use, so that alignment moves the real block: 3 children with room for
  // 5 by 4, filled horizontally, make a block of 3 by 1.
  const int actualX = horizontalFirst ? std::clamp(cellsX, 1, count) : std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  const int actualY = horizontalFirst ? std::clamp(cellsY, 1, CeilDiv(count, perMainAxis)) : std::clamp(cellsY, 1, count);

  const Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                         static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  // Relies on the order of Corner: the remainder is 1 for the right corners and the quotient is 1
  // for the lower ones.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;

  for (int i = 0; i < count; ++i) {
    int x = horizontalFirst ? i % perMainAxis : i / perMainAxis;
    int y = horizontalFirst ? i / perMainAxis : i % perMainAxis;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *children[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace engine
