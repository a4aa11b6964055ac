#pragma once

class ObstacleData;

// A placed hazard that fires bullets: its bullets take their damage from its data.
class IHazard {
 public:
  virtual ~IHazard() = default;
  virtual const ObstacleData* hazardData() const = 0;
};
