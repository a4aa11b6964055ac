#include "game/autoplay/AutoplayPilot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Screen.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/Player.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/Const.h"
#include "engine/physics/Physics.h"
#include "game/stage/Crate.h"
#include "game/stage/DynamicObstacle.h"
#include "game/stage/StageExit.h"
#include "game/stage/StageManager.h"

namespace {

using engine::Vector3;
using Tile = AutoplayPilot::Tile;

// A drag this long saturates the joystick.
constexpr float kDragPixels = 400.f;
// Closer than this to a goal counts as there.
constexpr float kReach = 0.35f;
// Frames of pushing within kStuckDistance before the next tile counts as blocked.
constexpr int kStuckFrames = 45;
constexpr int kReplanFrames = 30;
constexpr int kBesideWallCost = 3;
// How strongly the mech is pulled onto the line of its path, against its way along it.
constexpr float kCentring = 4.f;
constexpr float kMinAlong = 0.2f;
constexpr float kStuckDistance = 0.1f;
// Frames a locked target may stand out of the line of fire before the lock is let go.
constexpr int kBlockedLockFrames = 20;
constexpr int kLetGoFrames = 10;
constexpr float kAimHeight = 1.2f;
// Farther targets are walked towards first (the turrets shoot from about this far).
constexpr float kFireRange = 12.f;
constexpr Tile kSteps[] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
// How far beyond the gate the mech walks, so that it leaves the gate's trigger forwards.
constexpr float kBeyondGate = 2.f;

Vector3 Centre(Tile t) { return {static_cast<float>(t.first), 0.f, static_cast<float>(t.second)}; }

bool Inside(const StageManager& flow, Tile t) {
  const auto row = flow.stageEdges.find(t.second);
  return row != flow.stageEdges.end() && t.first > row->second.x && t.first < row->second.y;
}

// Marks every tile that a hazard's colliders cover.
void MarkHazard(const DynamicObstacle& hazard, std::set<Tile>& blocked) {
  for (engine::Collider* collider : hazard.GetComponentsInChildren<engine::Collider>()) {
    const engine::Bounds b = collider->bounds();
    for (int x = engine::Mathf::RoundToInt(b.min().x); x <= engine::Mathf::RoundToInt(b.max().x); ++x)
      for (int z = engine::Mathf::RoundToInt(b.min().z); z <= engine::Mathf::RoundToInt(b.max().z); ++z)
        blocked.insert({x, z});
  }
  blocked.insert(AutoplayPilot::TileOf(hazard.transform().position()));
}

bool InLineOfFire(const engine::Transform& mech, const engine::Transform& target) {
  const Vector3 from = mech.position();
  const Vector3 to = target.position() - from;
  return to.magnitude() < kFireRange && !engine::Physics::Raycast(from + Vector3::up() * kAimHeight, to.normalized(), to.magnitude(), Const::MASK_OBSTACLE);
}

// The nearest living enemy of the run (none when the run has no enemies out).
const Enemy* NearestEnemy(Vector3 from) {
  const EnemiesManager* enemies = EnemiesManager::Instance();
  if (!enemies) return nullptr;
  const Enemy* nearest = nullptr;
  float best = 0.f;
  for (const auto& enemy : enemies->alive) {
    if (!enemy || enemy->isDead() || !enemy->gameObject().activeInHierarchy()) continue;
    const float d = Vector3::Distance(from, enemy->transform().position());
    if (!nearest || d < best) nearest = enemy.get(), best = d;
  }
  return nearest;
}

template <class T>
T* FirstShown(const Stage& stage) {
  for (const auto& item : stage.pooledItems)
    if (auto* found = dynamic_cast<T*>(item.get()); found && found->active()) return found;
  return nullptr;
}

}  // namespace

Tile AutoplayPilot::TileOf(Vector3 p) { return {engine::Mathf::RoundToInt(p.x), engine::Mathf::RoundToInt(p.z)}; }

std::optional<std::vector<Tile>> AutoplayPilot::FindPath(Tile from, Tile to, const StageManager& flow,
                                                         const std::set<Tile>& blocked, int zMin, int zMax) {
  auto open = [&](Tile t) { return t == to || (!blocked.contains(t) && Inside(flow, t)); };
  // A tile beside a wall costs more: the mech is nearly a tile wide and catches on corners.
  auto cost = [&](Tile t) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz)
        if (!open({t.first + dx, t.second + dz})) return 1 + kBesideWallCost;
    return 1;
  };
  using Entry = std::pair<int, Tile>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
  std::map<Tile, std::pair<int, Tile>> best{{from, {0, from}}};  // cost so far, and where from
  frontier.push({0, from});
  while (!frontier.empty()) {
    const auto [spent, at] = frontier.top();
    frontier.pop();
    if (spent > best.at(at).first) continue;
    if (at == to) {
      std::vector<Tile> path{to};
      for (Tile t = to; t != from; t = best.at(t).second) path.push_back(best.at(t).second);
      std::reverse(path.begin(), path.end());
      return path;
    }
    for (const Tile& step : kSteps) {
      const Tile next{at.first + step.first, at.second + step.second};
      if (next.second < zMin || next.second > zMax || !open(next)) continue;
      const int total = spent + cost(next);
      const auto known = best.find(next);
      if (known != best.end() && known->second.first <= total) continue;
      best[next] = {total, at};
      frontier.push({total, next});
    }
  }
  return std::nullopt;
}

std::set<Tile> AutoplayPilot::Blocked() const {
  std::set<Tile> blocked;
  for (const auto& stage : StageManager::Instance()->stages) {
    for (const Vector3& p : stage->obstaclePos) blocked.insert(TileOf(p));
    for (const Vector3& p : stage->waterPos) blocked.insert(TileOf(p));
    for (const auto& item : stage->pooledItems)
      if (auto* hazard = dynamic_cast<DynamicObstacle*>(item.get()); hazard && hazard->active()) MarkHazard(*hazard, blocked);
  }
  return blocked;
}

bool AutoplayPilot::Fighting(const Player& mech) {
  if (lettingGo_ > 0) {
    --lettingGo_;
    return false;
  }
  const engine::Transform* locked = mech.cachedTarget();
  if (locked && !InLineOfFire(mech.transform(), *locked)) {
    if (++lockBlockedFrames_ < kBlockedLockFrames) return true;
    lockBlockedFrames_ = 0;
    lettingGo_ = kLetGoFrames;  // a few steps let go of the lock
    return false;
  }
  lockBlockedFrames_ = 0;
  if (locked) return true;
  return mech.nearestShootableEnemy && InLineOfFire(mech.transform(), *mech.nearestShootableEnemy);
}

std::optional<Vector3> AutoplayPilot::Goal(const Stage& stage, const Player& mech, bool& wait) {
  wait = false;
  const Enemy* enemy = NearestEnemy(mech.transform().position());
  if (enemy && Fighting(mech)) {
    wait = true;
    return std::nullopt;
  }
  if (const auto* pickup = FirstShown<AbilityPickup>(stage)) return pickup->transform().position();
  if (const auto* crate = FirstShown<Crate>(stage)) return crate->transform().position();
  if (enemy) return enemy->transform().position();
  const DropManager* drops = DropManager::Instance();
  const auto* gate = dynamic_cast<const StageExit*>(stage.exit.get());
  if ((drops && drops->HasDropsOut()) || !gate || !gate->isOpen()) {
    wait = true;  // the drops come to the mech; the gate opens once they are in
    return std::nullopt;
  }
  return gate->transform().position() + Vector3{0.f, 0.f, kBeyondGate};
}

void AutoplayPilot::Steer() {
  StageManager* flow = StageManager::Instance();
  Game* game = Game::Instance();
  const Stage* stage = flow ? flow->ActiveStage() : nullptr;
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  const Player* player = mech ? mech->GetComponent<Player>() : nullptr;
  if (!stage || !player || player->isDead()) return Release();
  if (stage->stageNumber != stageNumber_) {
    stageNumber_ = stage->stageNumber;
    avoid_.clear();
    path_.clear();
  }
  bool wait = false;
  const std::optional<Vector3> goal = Goal(*stage, *player, wait);
  if (!goal) return Release();
  const Vector3 at = mech->position();
  const auto path = PathTo(*stage, at, *goal);
  // Without a path, or on the goal's tile: straight at the goal.
  const bool stepping = path.has_value();
  Vector3 d = stepping ? Along(TileOf(at), *path, at) : *goal - at;
  d.y = 0.f;
  if (d.magnitude() < kReach) d = *goal - at;
  d.y = 0.f;
  if (d.magnitude() < 1e-3f) return Release();
  if (stepping) AvoidIfStuck(at, *path);
  const Vector3 n = d.normalized();
  Drag({n.x, n.z});
}

// The tile after the mech's on a path to the goal. The path is searched again when the goal
// moves, when the mech leaves it, and every kReplanFrames frames (hazards move).
std::optional<Tile> AutoplayPilot::PathTo(const Stage& stage, Vector3 at, Vector3 goal) {
  const Tile from = TileOf(at);
  const Tile to = TileOf(goal);
  auto on = std::find(path_.begin(), path_.end(), from);
  if (path_.empty() || path_.back() != to || on == path_.end() || ++planAge_ >= kReplanFrames) {
    planAge_ = 0;
    const StageManager& flow = *StageManager::Instance();
    const std::set<Tile> blocked = Blocked();
    const int zMin = engine::Mathf::RoundToInt(stage.startPosition.z) - 1;
    const int zMax = engine::Mathf::RoundToInt(stage.endPosition.z + kBeyondGate) + 1;
    std::set<Tile> avoiding = blocked;
    avoiding.insert(avoid_.begin(), avoid_.end());
    auto found = FindPath(from, to, flow, avoiding, zMin, zMax);
    if (!found && !avoid_.empty()) {  // the tiles it gave up on were the only way
      avoid_.clear();
      found = FindPath(from, to, flow, blocked, zMin, zMax);
    }
    path_ = found ? std::move(*found) : std::vector<Tile>{};
    on = path_.begin();
  }
  if (path_.empty() || on == path_.end() || std::next(on) == path_.end()) return std::nullopt;
  return *std::next(on);
}

// Towards the next tile, pulled hard onto the line between the tile centres: gaps between walls
// are one tile wide and the mech is nearly that.
Vector3 AutoplayPilot::Along(Tile from, Tile next, Vector3 at) {
  const Vector3 step = Centre(next) - Centre(from);
  const Vector3 to = Centre(next) - at;
  const float along = Vector3::Dot(to, step);
  const Vector3 across = to - step * along;
  return step * std::max(along, kMinAlong) + across * kCentring;
}

// Pushing for a while without getting anywhere: something the tiles do not show stands in the
// way, so the next tile is avoided for the rest of the stage.
void AutoplayPilot::AvoidIfStuck(Vector3 at, Tile next) {
  if ((at - stuckFrom_).magnitude() > kStuckDistance) {
    stuckFrom_ = at;
    stuckFrames_ = 0;
    return;
  }
  if (++stuckFrames_ < kStuckFrames) return;
  avoid_.insert(next);
  path_.clear();
  stuckFrames_ = 0;
}

void AutoplayPilot::Drag(engine::Vector2 axis) {
  const engine::Vector2 origin{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
  if (!pressed_) {
    input_.Press(origin);
    pressed_ = true;
  }
  input_.Move({origin.x + axis.x * kDragPixels, origin.y + axis.y * kDragPixels});
}

void AutoplayPilot::Release() {
  if (!pressed_) return;
  input_.Release({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f});
  pressed_ = false;
}
