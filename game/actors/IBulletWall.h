#pragma once

// What a collider on the obstacle layer tells a bullet that flies into it: water blocks let
// bullets pass, the exit gate sounds its own impact. A wall without it stops bullets.
class IBulletWall {
 public:
  virtual ~IBulletWall() = default;
  virtual bool isWater() const = 0;
  virtual bool isStageExit() const = 0;
};
