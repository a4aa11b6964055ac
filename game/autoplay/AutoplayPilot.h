#pragma once

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/input/InputInjector.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Player;
class Stage;
class StageManager;

// Steers the mech through the played stage with injected joystick drags: it stands still while an
// enemy is in its line of fire (the mech then aims and fires by itself), walks towards the nearest
// enemy while none is, takes the stage's pickups, walks into its crates (the mech punches what stands before it), waits for the drops
// to come to it and walks through the open gate. Paths are searched over the window's tiles:
// inside the corridor's edges, around walls, water and hazards.
class AutoplayPilot {
 public:
  using Tile = std::pair<int, int>;  // x, z

  // One frame's steering from the scene's state (nothing when there is no played stage).
  void Steer();
  // Lets go of the joystick.
  void Release();

  // The tile a world position lies on.
  static Tile TileOf(engine::Vector3 p);
  // The cheapest path from `from` to `to` (both included), or none: 4-neighbour steps inside the edges
  // (a tile beside a wall, water or a hazard costs more)
  // between rows zMin and zMax, avoiding `blocked` (the goal itself may be blocked).
  static std::optional<std::vector<Tile>> FindPath(Tile from, Tile to, const StageManager& flow, const std::set<Tile>& blocked,
                                                   int zMin, int zMax);

 private:
  // Where to go on the played stage, and whether to stand still instead.
  std::optional<engine::Vector3> Goal(const Stage& stage, const Player& mech, bool& wait);
  // Whether the mech should stand and fire; a lock on a target out of the line of fire is let go.
  bool Fighting(const Player& mech);
  std::set<Tile> Blocked() const;
  static engine::Vector3 Along(Tile from, Tile next, engine::Vector3 at);
  std::optional<Tile> PathTo(const Stage& stage, engine::Vector3 at, engine::Vector3 goal);
  void Drag(engine::Vector2 axis);
  void AvoidIfStuck(engine::Vector3 at, Tile next);

  engine::InputInjector input_;
  bool pressed_ = false;
  int stageNumber_ = 0;
  std::set<Tile> avoid_;  // tiles that held the mech back on this stage
  engine::Vector3 stuckFrom_;
  int stuckFrames_ = 0;
  std::vector<Tile> path_;  // the last path searched
  int planAge_ = 0;
  int lettingGo_ = 0;  // frames left of walking that lets go of a lock
  int lockBlockedFrames_ = 0;  // frames the locked target has stood out of the line of fire
};
