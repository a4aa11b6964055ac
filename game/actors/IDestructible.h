#pragma once

// What the mech's punch asks of an obstacle it can break. The obstacle's component implements
// it, so the punch finds it among the parents of the collider it touched.
class IDestructible {
 public:
  virtual ~IDestructible() = default;
  // One punch: one hit off the obstacle's hit points.
  virtual void DoDamage() = 0;
};

// Marks an arcade room's trigger: the mech standing in it switches to the arcade camera.
class IArcade {
 public:
  virtual ~IArcade() = default;
};
