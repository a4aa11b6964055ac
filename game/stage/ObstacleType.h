#pragma once

#include <array>
#include <string_view>
#include <utility>

// The static pools of a stage's placed things.
enum class ObstacleType {
  Unkown = 0,
  Obstacle = 4,        // wall collider block
  Obstacle_water = 5,  // water collider block
  Obstacle_exit = 6,   // the exit gate
  Obstacle_pickup = 7, // ability pickup
  SuperMine = 8,
  Water_edge = 9,
};

constexpr std::array<std::pair<ObstacleType, std::string_view>, 7> EnumNames(ObstacleType) {
  return {{{ObstacleType::Unkown, "Unkown"},
           {ObstacleType::Obstacle, "Obstacle"},
           {ObstacleType::Obstacle_water, "Obstacle_water"},
           {ObstacleType::Obstacle_exit, "Obstacle_exit"},
           {ObstacleType::Obstacle_pickup, "Obstacle_pickup"},
           {ObstacleType::SuperMine, "SuperMine"},
           {ObstacleType::Water_edge, "Water_edge"}}};
}
