#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// Lays its active children out as a honeycomb: rows of hexagonal cells `cellSize` wide, every odd
// row one cell shorter and shifted right by half a pitch. All the work is done in the horizontal
// pass; the height it finds is the group's preferred height.
class HexGrid : public engine::LayoutGroup {
 public:
  static constexpr float kHeightPerWidth = 1.1529412f;

  float cellSize = 100.f;
  engine::Vector2 spacing;
  float height = 0.f;  // found by the last layout pass

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override {}
  float preferredHeight() const override { return height; }

  // The number of cells of an even row that fit the width.
  int Columns() const;
};
