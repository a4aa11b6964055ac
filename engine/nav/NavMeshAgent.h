#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCorridor.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Agents never steer around each other; the setting is kept for the scripts that write it.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

// Walks its object over the live navigation meshes towards a destination. Agents move once per
// frame after Update (FramePhase::PreLateUpdate), along their path's corners at up to `speed`,
// gaining or losing speed at `acceleration`, and stay on the mesh. Setting a destination every
// frame is cheap: a target that moved a little stretches the path's end instead of searching
// again. Searches share a budget per frame (NavSearchQueue): one that does not fit waits, and
// pathPending() is true meanwhile (the old path, if any, is walked on).
class NavMeshAgent final : public Behaviour {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed() const { return speed_; }
  void set_speed(float value) { speed_ = value; }
  float acceleration() const { return acceleration_; }
  void set_acceleration(float value) { acceleration_ = value; }
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  void set_angularSpeed(float value) { angularSpeed_ = value; }
  float stoppingDistance() const { return stoppingDistance_; }
  void set_stoppingDistance(float value) { stoppingDistance_ = value; }
  // Slows down to stop at the end of the path instead of arriving at full speed.
  bool autoBraking() const { return autoBraking_; }
  void set_autoBraking(bool value) { autoBraking_ = value; }
  // The baked meshes have no off-mesh links, so this changes nothing.
  bool autoTraverseOffMeshLink() const { return autoTraverseOffMeshLink_; }
  void set_autoTraverseOffMeshLink(bool value) { autoTraverseOffMeshLink_ = value; }
  ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
  void set_obstacleAvoidanceType(ObstacleAvoidanceType value) { avoidance_ = value; }
  // Size of the agent as templates give it; the clearance from walls is the baked agentRadius.
  float radius() const { return radius_; }
  void set_radius(float value) { radius_ = value; }
  float height() const { return height_; }
  void set_height(float value) { height_ = value; }
  // Height of the object's position above the mesh surface.
  float baseOffset() const { return baseOffset_; }
  void set_baseOffset(float value) { baseOffset_ = value; }
  int areaMask() const { return areaMask_; }
  void set_areaMask(int value) {
    areaMask_ = value;
    corridor_.set_areaMask(value);
  }
  // Whether the agent writes its position and turns its object towards where it moves.
  bool updatePosition() const { return updatePosition_; }
  void set_updatePosition(bool value);
  bool updateRotation() const { return updateRotation_; }
  void set_updateRotation(bool value) { updateRotation_ = value; }
  // Stopped agents brake to a halt but keep their path.
  bool isStopped() const { return isStopped_; }
  void set_isStopped(bool value) { isStopped_ = value; }

  // Plans a path to the mesh point nearest to `target` (within NavMesh::kPointSearchExtents).
  // False when the agent is not on a mesh (logged once until it is placed again) or the point
  // is not near the agent's mesh; the old path is then kept.
  bool SetDestination(Vector3 target);
  // The end of the current path (or the destination whose search waits), or the agent's
  // position without one.
  Vector3 destination() const;
  void set_destination(Vector3 target) { SetDestination(target); }
  bool pathPending() const { return isOnNavMesh() && corridor_.pending(); }
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  // Length along the path's corners to its end; 0 without a path.
  float remainingDistance() const;
  void ResetPath();
  // Full path searches so far (re-targeting without one is the cheap case).
  int pathSearchCount() const { return corridor_.searchCount(); }

  bool isOnNavMesh() const;
  // Moves the agent to the mesh point nearest to `position`, dropping its path. False, with
  // nothing changed, when no mesh is in reach.
  bool Warp(Vector3 position);
  Vector3 velocity() const { return velocity_; }
  // Where the agent is on the mesh, as an object position (baseOffset included). Setting it
  // walks there along the surface.
  Vector3 nextPosition() const;
  void set_nextPosition(Vector3 value);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void MoveAll();
  void Move(float deltaTime);
  bool EnsureOnMesh();
  bool FollowTransform();
  float TargetSpeed(float room) const;
  Vector3 WalkCorners(const std::vector<Vector3>& corners, float distance);
  void WriteTransform(float deltaTime);
  void Register();
  void Unregister();

  float speed_ = 3.5f;
  float acceleration_ = 8.f;
  float angularSpeed_ = 120.f;
  float stoppingDistance_ = 0.f;
  bool autoBraking_ = true;
  bool autoTraverseOffMeshLink_ = true;
  ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::NoObstacleAvoidance;
  float radius_ = 0.5f;
  float height_ = 2.f;
  float baseOffset_ = 0.f;
  int areaMask_ = NavMesh::AllAreas;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  NavMeshCorridor corridor_;
  Vector3 velocity_;
  float currentSpeed_ = 0.f;
  Vector3 lastSeen_ = Vector3::positiveInfinity();  // object position last written or followed
  float topologyTimer_ = 0.f;
  bool offMeshLogged_ = false;
  bool registered_ = false;
};

}  // namespace engine
