#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the active children in a grid of equal cells, filled along startAxis from startCorner.
// Without a constraint the number of columns is as many as fit in the group's width.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner() const { return startCorner_; }
  void set_startCorner(Corner value) { SetProperty(startCorner_, value); }
  Axis startAxis() const { return startAxis_; }
  void set_startAxis(Axis value) { SetProperty(startAxis_, value); }
  Vector2 cellSize() const { return cellSize_; }
  void set_cellSize(Vector2 value) { SetProperty(cellSize_, value); }
  Vector2 spacing() const { return spacing_; }
  void set_spacing(Vector2 value) { SetProperty(spacing_, value); }
  Constraint constraint() const { return constraint_; }
  void set_constraint(Constraint value) { SetProperty(constraint_, value); }
  int constraintCount() const { return constraintCount_; }
  // At least 1.
  void set_constraintCount(int value) { SetProperty(constraintCount_, value < 1 ? 1 : value); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  int CellsThatFit(int axis) const;

  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100.f, 100.f};
  Vector2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
