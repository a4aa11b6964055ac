#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct btDbvtNode;

#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

class CollisionBody;

// One entry of the ray walk's stack: a tree node and where the ray enters its box.
struct RayStep {
  const btDbvtNode* node;
  btScalar entry;
};

// Which bodies a query may report.
struct QueryFilter {
  std::uint32_t layerMask = 0xFFFFFFFFu;
  bool hitTriggers = true;
  std::int64_t ignoreGroup = 0;  // bodies of this group are skipped; 0 skips none
  // A last test: bodies for which it returns true are skipped.
  bool (*exclude)(const CollisionBody& body, const void* context) = nullptr;
  const void* excludeContext = nullptr;

  bool Accepts(const CollisionBody& body) const;
};

struct BodyHit {
  CollisionBody* body = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  btScalar distance = 0;
};

// How far a shape sinks into a body, and the way out (a unit vector).
struct Penetration {
  CollisionBody* body = nullptr;
  btVector3 direction{0, 0, 0};
  btScalar depth = 0;
};

// Bullet's collision world (no dynamics): the broadphase of every enabled body, the ray,
// sweep and overlap queries, and the trigger contacts of each step.
// Shapes closer than kTouchTolerance to each other touch but do not overlap.
class CollisionWorld {
 public:
  static constexpr btScalar kTouchTolerance = btScalar(1e-4);
  // Longer queries (an infinite ray) are cut here.
  static constexpr btScalar kMaxQueryDistance = btScalar(1e5);

  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  LayerMatrix& layers() { return layers_; }
  const LayerMatrix& layers() const { return layers_; }

  // Rays start at origin and run along direction (any length, normalised here) for
  // maxDistance. A body whose shape contains the origin is not reported.
  std::optional<BodyHit> Raycast(const btVector3& origin, const btVector3& direction,
                                 btScalar maxDistance, const QueryFilter& filter);
  // Every body the ray crosses, nearest first.
  std::vector<BodyHit> RaycastAll(const btVector3& origin, const btVector3& direction,
                                  btScalar maxDistance, const QueryFilter& filter);
  // A sphere swept from origin; bodies it overlaps at the start are not reported. The
  // distance is how far the centre travelled; the point lies on the body's surface.
  std::optional<BodyHit> SphereCast(const btVector3& origin, btScalar radius,
                                    const btVector3& direction, btScalar maxDistance,
                                    const QueryFilter& filter);
  std::vector<BodyHit> SphereCastAll(const btVector3& origin, btScalar radius,
                                     const btVector3& direction, btScalar maxDistance,
                                     const QueryFilter& filter);
  // Bodies overlapping the sphere, by id.
  std::vector<CollisionBody*> OverlapSphere(const btVector3& centre, btScalar radius,
                                            const QueryFilter& filter);
  bool CheckSphere(const btVector3& centre, btScalar radius, const QueryFilter& filter);
  // The deepest overlap of a convex shape into a body accepted by the filter.
  std::optional<Penetration> DeepestPenetration(const btConvexShape& shape,
                                                const btTransform& pose,
                                                const QueryFilter& filter);

  // Finds this step's overlapping pairs (at least one trigger, layers that collide, not the
  // same group) and compares them with the last step's.
  const std::vector<ContactEvent>& StepContacts();
  const std::vector<ContactTracker::Pair>& overlappingPairs() const { return contacts_.pairs(); }

  bool Overlaps(CollisionBody& a, CollisionBody& b);
  bool ShapeOverlaps(const btConvexShape& shape, const btTransform& pose, CollisionBody& body);
  int bodyCount() const { return world_->getNumCollisionObjects(); }

 private:
  friend class CollisionBody;
  std::uint32_t NextBodyId() { return nextId_++; }
  void Insert(CollisionBody& body);
  void Remove(CollisionBody& body);
  void Moved(CollisionBody& body);
  void TriggerChanged(CollisionBody& body);
  bool PairAllowed(const CollisionBody& a, const CollisionBody& b) const;
  btScalar ClosestDistance(btCollisionObject& query, CollisionBody& body);
  template <class Visit>
  void WalkRay(const btVector3& origin, const btVector3& direction, btScalar& reach,
               Visit& visit);
  void PrepareTrees();
  std::vector<BodyHit> Sweep(const btVector3& origin, btScalar radius, const btVector3& direction,
                             btScalar maxDistance, const QueryFilter& filter, bool all);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btNullPairCache> pairCache_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  LayerMatrix layers_;
  std::vector<CollisionBody*> triggers_;
  std::vector<ContactTracker::Pair> scratchPairs_;
  std::vector<CollisionBody*> scratchBodies_;
  std::vector<RayStep> rayStack_;
  int insertsSinceOptimize_ = 0;
  ContactTracker contacts_;
  std::uint32_t nextId_ = 1;
};

}  // namespace engine
