#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

// Steers a walking enemy over the navigation meshes: it chases the mech, or walks to a random
// reachable point nearby. Its enemy switches it on and off as its behaviour wants.
class PathFinder : public engine::Behaviour {
 public:
  static constexpr float kArrivedDistance = 0.3f;

  bool followPlayer = true;
  bool goingRandom = false;
  engine::NavMeshHit hit;
  engine::Ref<engine::NavMeshAgent> agent;

  // The enemy stands on or next to a mesh: one of the four points a unit away is on one.
  bool CanMove();
  bool IsAgentOnNavMesh();
  void GoToRandomPosition(float radius);
  void FollowPlayer();
  void FollowClickPoint();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Sample(engine::Vector3 at, float radius);
};
