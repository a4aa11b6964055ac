#pragma once

// The exit gate of a stage as the stage builder sees it: the item the builder takes from the
// gate pool (type Obstacle_exit) must implement it.
class IStageExit {
 public:
  virtual ~IStageExit() = default;
  // The gates' labels show the number; a negative number (a tutorial stage) shows none.
  virtual void SetStageNumber(int num) = 0;
};
