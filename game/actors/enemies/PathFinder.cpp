/*
 * Gives the navigation agent its goal. While goingRandom is set, the goal of the random walk stays
 * untouched; on arrival the flag falls, and from the next frame the chase renews the mech's
 * position as the goal. Disabling the component also switches the agent off and drops the walk.
 */
#include "game/actors/enemies/PathFinder.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/actors/CameraManager.h"
#include "game/actors/Game.h"
#include "game/actors/enemies/Enemy.h"

void PathFinder::Awake() {
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  if (!agent) return;
  agent->set_autoTraverseOffMeshLink(false);
  agent->set_autoBraking(false);
  agent->set_obstacleAvoidanceType(engine::ObstacleAvoidanceType::NoObstacleAvoidance);
}

void PathFinder::OnEnable() {
  if (!agent) return;
  if (const Enemy* enemy = GetComponent<Enemy>(); enemy && enemy->initialized) agent->set_speed(enemy->enemyData().speed);
  agent->set_enabled(true);
  goingRandom = false;
}

void PathFinder::OnDisable() {
  if (agent) agent->set_enabled(false);
  goingRandom = false;
}

void PathFinder::Update() {
  if (!agent) return;
  if (goingRandom) {
    // The distance counts only once the path is ready; before that it does not yet describe the
    // new walk.
    if (!agent->pathPending() && agent->remainingDistance() < kArrivedDistance) goingRandom = false;
    return;
  }
  if (followPlayer) FollowPlayer();
}

void PathFinder::FollowPlayer() {
  Game* game = Game::Instance();
  engine::Transform* mech = game ? game->playerTransform() : nullptr;
  // A search still under way is left to finish; a new goal in each frame could keep restarting it.
  if (!agent || !mech || !agent->isOnNavMesh() || agent->pathPending()) return;
  agent->SetDestination(mech->position());
}

bool PathFinder::Sample(engine::Vector3 at, float radius) { return engine::NavMesh::SamplePosition(at, hit, radius, 1); }

bool PathFinder::CanMove() {
  const engine::Vector3 p = transform().position();
  for (engine::Vector3 offset : {engine::Vector3(1.f, 0.f, 0.f), engine::Vector3(-1.f, 0.f, 0.f),
                                 engine::Vector3(0.f, 0.f, 1.f), engine::Vector3(0.f, 0.f, -1.f)})
    if (Sample(p + offset, 0.2f)) return true;
  return false;
}

bool PathFinder::IsAgentOnNavMesh() { return Sample(transform().position(), 0.1f); }

void PathFinder::GoToRandomPosition(float radius) {
  if (!agent || !IsAgentOnNavMesh()) return;
  // Enabling comes before the flag is set, because OnEnable clears goingRandom.
  if (!enabled()) set_enabled(true);
  const float angle = engine::Random::Range(0.f, 2.f * engine::Mathf::PI);
  const engine::Vector3 p = transform().position();
  // The point lies at the full radius, not within it: angle 0 and radius 4 give 4 units along x.
  engine::Vector3 target = p + engine::Vector3(std::cos(angle), 0.f, std::sin(angle)) * radius;
  target.y = 2.f * p.y;
  // A refused goal leaves the flag as it was, so a chase under way goes on.
  if (agent->isOnNavMesh() && agent->SetDestination(target)) goingRandom = true;
}

void PathFinder::FollowClickPoint() {
  if (!agent || !engine::Input::GetMouseButtonDown(0)) return;
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* camera = cameras ? cameras->GetCurrentCam() : nullptr;
  if (!camera) return;
  engine::RaycastHit clicked;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  // A click that hits nothing keeps the old goal.
  if (engine::Physics::Raycast(ray.origin, ray.direction, clicked)) agent->SetDestination(clicked.point);
}
