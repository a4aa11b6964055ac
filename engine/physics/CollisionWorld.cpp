/*
 * Answers ray, sphere and overlap queries over the inserted bodies and finds which bodies touch a
 * trigger in each step. Bullet's broadphase trees supply candidates by bounding box, the query's
 * filter or PairAllowed drops unwanted ones, and an exact shape test decides the rest. Rays walk
 * the trees with their own code, while sphere casts and penetration tests go through Bullet's
 * callbacks. Insert, Remove and TriggerChanged keep the trigger list matched to the bodies in the
 * world. Queries are not read-only: they may rebuild the trees, and rays share one stack, so they
 * must run one at a time.
 */
#include "engine/physics/CollisionWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/physics/CollisionBody.h"
#include "engine/physics/ShapeDistance.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

namespace {

CollisionBody* BodyOf(const btBroadphaseProxy* proxy) {
  return CollisionBody::FromObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool IsFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The unit direction and usable length of a query, or nothing when there is no query to run.
struct QueryLine {
  btVector3 direction;
  btScalar length;
};

// A value that is not a number is logged, but an infinite distance is accepted and cut to the
// longest query allowed. Direction (0, 0, 4) with infinite distance becomes (0, 0, 1) with length
// kMaxQueryDistance.
std::optional<QueryLine> MakeLine(const char* query, const btVector3& origin,
                                  const btVector3& direction, btScalar maxDistance,
                                  btScalar radius = 0) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) ||
      !std::isfinite(radius)) {
    Debug::LogError(std::string("Physics.") + query + ": the origin, direction, distance or " +
                    "radius is not a finite number");
    return std::nullopt;
  }
  const btScalar length2 = direction.length2();
  // The limit is on the squared length, so directions shorter than 1e-10 count as zero and are not
  // divided by. These cases mean an empty result rather than an error, so nothing is logged.
  if (length2 < btScalar(1e-20) || maxDistance <= 0 || radius < 0) return std::nullopt;
  return QueryLine{direction / std::sqrt(length2),
                   std::min(maxDistance, CollisionWorld::kMaxQueryDistance)};
}

// Equal distances fall back to the id, so the order does not depend on how the trees happen to be
// laid out.
bool SortByDistance(const BodyHit& a, const BodyHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.body->id() < b.body->id();
}

// Walks the broadphase trees along a ray, nearer child first. `visit(body)` may shorten
// `reach` (the closest hit so far), which prunes every box beyond it.
class RayWalk {
 public:
  using Step = RayStep;

  // Prepares the slab test: the inverse turns divisions into products, and the sign tells which
  // face of a box the ray meets first on that axis. A zero component gets a huge inverse in place
  // of a division by zero.
  RayWalk(const btVector3& origin, const btVector3& direction) : origin_(origin) {
    for (int i = 0; i < 3; ++i) {
      inverse_[i] =
          direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      signs_[i] = inverse_[i] < 0;
    }
  }

  // The stack comes from the caller so that its memory is reused between walks. It is cleared
  // here, so `visit` must not start another walk on the same stack.
  template <class Visit>
  void Walk(const btDbvt& tree, btScalar& reach, std::vector<Step>& stack, Visit& visit) const {
    btScalar entry;
    if (!tree.m_root || !Crosses(tree.m_root, reach, entry)) return;
    stack.clear();
    stack.push_back({tree.m_root, entry});
    while (!stack.empty()) {
      // Copied, because the pop and the pushes below would invalidate a reference into the stack.
      const Step step = stack.back();
      stack.pop_back();
      if (step.entry > reach) continue;  // a closer hit was found meanwhile
      const btDbvtNode* node = step.node;
      if (node->isleaf()) {
        visit(*BodyOf(static_cast<const btBroadphaseProxy*>(node->data)));
        continue;
      }
      btScalar entry0, entry1;
      const bool cross0 = Crosses(node->childs[0], reach, entry0);
      const bool cross1 = Crosses(node->childs[1], reach, entry1);
      if (cross0 && cross1) {
        // The nearer child goes on top of the stack.
        if (entry0 <= entry1) {
          stack.push_back({node->childs[1], entry1});
          stack.push_back({node->childs[0], entry0});
        } else {
          stack.push_back({node->childs[0], entry0});
          stack.push_back({node->childs[1], entry1});
        }
      } else if (cross0) {
        stack.push_back({node->childs[0], entry0});
      } else if (cross1) {
        stack.push_back({node->childs[1], entry1});
      }
    }
  }

 private:
  // Tests the part of the ray from 0 to `reach`. `entry` has a meaning only when this returns
  // true, and it is negative when the ray starts inside the box, which puts that box first.
  bool Crosses(const btDbvtNode* node, btScalar reach, btScalar& entry) const {
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    return btRayAabb2(origin_, inverse_, signs_, bounds, entry, 0, reach);
  }

  btVector3 origin_;
  btVector3 inverse_;
  unsigned int signs_[3];
};

// Collects the bodies whose tree boxes meet the searched box. Those boxes can be larger than the
// bodies' own bounds, so a candidate still needs an exact test.
class AabbCandidates : public btBroadphaseAabbCallback {
 public:
  explicit AabbCandidates(std::vector<CollisionBody*>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(BodyOf(proxy));
    return true;
  }

 private:
  std::vector<CollisionBody*>& out_;
};

bool ConvexOverlap(const btConvexShape* a, const btTransform& poseA, const btConvexShape* b,
                   const btTransform& poseB) {
  btGjkEpaSolver2::sResults result;
  btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
  // Coinciding centres give no direction to start the search from, so an arbitrary axis stands in.
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  // Distance works on the shapes without their margins.
  if (btGjkEpaSolver2::Distance(a, poseA, b, poseB, guess, result)) {
    // The margins are taken off afterwards. Cores 0.4 apart with margins 0.5 and 0 give -0.1,
    // which is an overlap if it lies beyond the tolerance.
    return result.distance - a->getMargin() - b->getMargin() < -CollisionWorld::kTouchTolerance;
  }
  // The cores touch or cross: measure how deep (touching faces are not an overlap).
  if (btGjkEpaSolver2::Penetration(a, poseA, b, poseB, guess, result)) {
    // Bullet reports the depth as a negative distance here, so deeper means smaller.
    return result.distance < -CollisionWorld::kTouchTolerance;
  }
  return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

// Keeps the smallest distance over the contact points of a pair. With no contact it stays
// infinite, which callers read as no overlap.
class ClosestContact : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    closest = std::min(closest, point.getDistance());
    return 0;
  }
  btScalar closest = std::numeric_limits<btScalar>::infinity();
};

class DeepestContact : public btCollisionWorld::ContactResultCallback {
 public:
  DeepestContact(const btCollisionObject& probe, const QueryFilter& filter)
      : probe_(probe), filter_(filter) {}

  // Replaces Bullet's own group and mask test, so that refused bodies are dropped before their
  // contacts are computed.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Accepts(*BodyOf(proxy));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int, const btCollisionObjectWrapper* second, int, int) override {
    const btScalar depth = -point.getDistance();
    // The first contact must be deeper than the tolerance and later ones strictly deeper than the
    // best, so of two equal depths the first reported stays.
    if (depth <= CollisionWorld::kTouchTolerance || (best && depth <= best->depth)) return 0;
    // The normal points from the second object towards the first.
    const bool probeFirst = first->getCollisionObject() == &probe_;
    const btCollisionObject* other =
        probeFirst ? second->getCollisionObject() : first->getCollisionObject();
    best = Penetration{CollisionBody::FromObject(other),
                       probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB, depth};
    return 0;
  }

  std::optional<Penetration> best;

 private:
  const btCollisionObject& probe_;
  const QueryFilter& filter_;
};

// Gathers the hits of a moving convex shape: a single nearest one, or one for each body when
// `all_` is set. It keeps references to the filter and the shape, so both must outlive the sweep.
class SweepResults : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepResults(CollisionWorld& world, const QueryFilter& filter, const btConvexShape& shape,
               const btTransform& start, btScalar length, bool all)
      : world_(world), filter_(filter), shape_(shape), start_(start), length_(length),
        all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    CollisionBody& body = *BodyOf(proxy);
    // A body already overlapped at the start is left out, so a sweep that begins inside something
    // reports what lies beyond. The filter goes first because the overlap test costs far more.
    return filter_.Accepts(body) && !world_.ShapeOverlaps(shape_, start_, body);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) {
      normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    }
    // Bullet gives the hit as a fraction of the path: 0.25 of a sweep 8 long is a distance of 2.
    BodyHit hit{CollisionBody::FromObject(result.m_hitCollisionObject), result.m_hitPointLocal,
                normal.safeNormalize(), result.m_hitFraction * length_};
    if (!all_) {
      // Lowering the fraction makes Bullet pass over anything farther, so a later hit can simply
      // replace the stored one.
      m_closestHitFraction = result.m_hitFraction;
      hits.assign(1, hit);
      return result.m_hitFraction;
    }
    // A mesh reports each triangle it meets: keep the nearest per body.
    auto same = std::find_if(hits.begin(), hits.end(),
                             [&](const BodyHit& h) { return h.body == hit.body; });
    if (same == hits.end()) {
      hits.push_back(hit);
    } else if (hit.distance < same->distance) {
      *same = hit;
    }
    // The fraction is left at its starting value, so a near hit does not hide the bodies behind
    // it.
    return m_closestHitFraction;
  }

  std::vector<BodyHit> hits;

 private:
  CollisionWorld& world_;
  const QueryFilter& filter_;
  const btConvexShape& shape_;
  btTransform start_;
  btScalar length_;
  bool all_;
};

btTransform At(const btVector3& position) {
  return btTransform(btQuaternion::getIdentity(), position);
}

}  // namespace

// Runs the cheap tests first and the caller's `exclude` last; that callback returns true to drop
// the body.
bool QueryFilter::Accepts(const CollisionBody& body) const {
  // With mask 5 (binary 101), layer 2 leaves a low bit of 1 and passes, while layer 1 leaves 0 and
  // is refused. SetLayer keeps the layer within 0..31, so the shift stays in range.
  if (!((layerMask >> body.layer()) & 1u)) return false;
  if (body.isTrigger() && !hitTriggers) return false;
  // Group 0 means no group, so it must not match the other bodies that have none.
  if (ignoreGroup != 0 && body.group() == ignoreGroup) return false;
  return !exclude || !exclude(body, excludeContext);
}

// The dispatcher, the broadphase and the world hold plain pointers to parts built before them, so
// the order of construction matters.
CollisionWorld::CollisionWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())) {
  // Pairs are found per trigger in StepContacts, so the broadphase keeps none itself.
  broadphase_->m_deferedcollide = true;
  // Moving boxes get room ahead of them, so that most frames need no tree update.
  broadphase_->m_prediction = 1;
  world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
  // Moved refreshes the box of a body when its pose changes, so Bullet need not recompute the
  // boxes of bodies at rest.
  world_->setForceUpdateAllAabbs(false);
}

CollisionWorld::~CollisionWorld() {
  // Bodies still alive leave the world now; their destructors then find nothing to do.
  while (world_->getNumCollisionObjects() > 0) {
    // Remove takes the body off this list, so the loop keeps reading index 0 until nothing is
    // left.
    Remove(*CollisionBody::FromObject(world_->getCollisionObjectArray()[0]));
  }
}

void CollisionWorld::Insert(CollisionBody& body) {
  // Bullet computes the first box from the current shape and pose, so the body needs its shape
  // before it gets here.
  world_->addCollisionObject(body.object());
  body.inWorld_ = true;
  ++body.worldEntries_;
  ++insertsSinceOptimize_;
  if (body.isTrigger()) triggers_.push_back(&body);
}

// Also runs from the body's destructor, so the contacts and the trigger list must both give up
// their pointer to it here.
void CollisionWorld::Remove(CollisionBody& body) {
  contacts_.Forget(body);
  std::erase(triggers_, &body);
  world_->removeCollisionObject(body.object());
  body.inWorld_ = false;
}

void CollisionWorld::Moved(CollisionBody& body) { world_->updateSingleAabb(body.object()); }

void CollisionWorld::TriggerChanged(CollisionBody& body) {
  // Erasing first keeps a trigger from being listed twice, which would make StepContacts test its
  // pairs twice.
  std::erase(triggers_, &body);
  if (body.isTrigger()) triggers_.push_back(&body);
}

// At least one of the two must be a trigger: two solid bodies make no contact event, whatever
// their layers are.
bool CollisionWorld::PairAllowed(const CollisionBody& a, const CollisionBody& b) const {
  if (!a.isTrigger() && !b.isTrigger()) return false;
  if (a.group() != 0 && a.group() == b.group()) return false;
  return layers_.Collides(a.layer(), b.layer());
}

// Returns infinity when Bullet finds no contact. `query` need not be in the world, which lets
// ShapeOverlaps pass a temporary object.
btScalar CollisionWorld::ClosestDistance(btCollisionObject& query, CollisionBody& body) {
  ClosestContact callback;
  world_->contactPairTest(&query, body.object(), callback);
  return callback.closest;
}

bool CollisionWorld::Overlaps(CollisionBody& a, CollisionBody& b) {
  // A sphere against a primitive has an exact and cheap answer.
  if (a.kind() == ShapeKind::Sphere || b.kind() == ShapeKind::Sphere) {
    const CollisionBody& sphere = a.kind() == ShapeKind::Sphere ? a : b;
    const CollisionBody& other = &sphere == &a ? b : a;
    if (auto d = ShapeDistance::FromPoint(other, sphere.pose().getOrigin())) {
      // The distance is measured from the sphere's centre: 0.4 to the surface with radius 0.5
      // gives -0.1, an overlap, while exact touching gives 0 and is not one.
      return *d - sphere.radius() < -kTouchTolerance;
    }
  }
  const btConvexShape* convexA = a.convexShape();
  const btConvexShape* convexB = b.convexShape();
  if (convexA && convexB) return ConvexOverlap(convexA, a.pose(), convexB, b.pose());
  if (!convexA && !convexB) return false;  // two meshes never overlap
  // One side is convex and the other a mesh by now, so Bullet's contact test measures them
  // triangle by triangle.
  CollisionBody& convex = convexA ? a : b;
  CollisionBody& mesh = convexA ? b : a;
  return ClosestDistance(*convex.object(), mesh) < -kTouchTolerance;
}

// The same decision as Overlaps, but for a shape that has no body, such as the sphere of a query.
// Comparing the boxes first spares most distant bodies the costly test.
bool CollisionWorld::ShapeOverlaps(const btConvexShape& shape, const btTransform& pose,
                                   CollisionBody& body) {
  btVector3 min, max, bodyMin, bodyMax;
  shape.getAabb(pose, min, max);
  body.GetAabb(bodyMin, bodyMax);
  if (!TestAabbAgainstAabb2(min, max, bodyMin, bodyMax)) return false;
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    if (auto d = ShapeDistance::FromPoint(body, pose.getOrigin())) {
      return *d - static_cast<const btSphereShape&>(shape).getRadius() < -kTouchTolerance;
    }
  }
  if (const btConvexShape* convex = body.convexShape()) {
    return ConvexOverlap(&shape, pose, convex, body.pose());
  }
  // Only a mesh is left here. Bullet tests objects, not bare shapes, so the shape is lent to a
  // temporary one; the cast is needed because the setter takes a pointer to non-const.
  btCollisionObject query;
  query.setCollisionShape(const_cast<btConvexShape*>(&shape));
  query.setWorldTransform(pose);
  return ClosestDistance(query, body) < -kTouchTolerance;
}

// Bullet keeps recently moved boxes in set 0 and settled ones in set 1, so both must be walked.
// `reach` carries over, and a hit in the first tree prunes the second.
template <class Visit>
void CollisionWorld::WalkRay(const btVector3& origin, const btVector3& direction,
                             btScalar& reach, Visit& visit) {
  PrepareTrees();
  const RayWalk walk(origin, direction);
  walk.Walk(broadphase_->m_sets[0], reach, rayStack_, visit);
  walk.Walk(broadphase_->m_sets[1], reach, rayStack_, visit);
}

std::optional<BodyHit> CollisionWorld::Raycast(const btVector3& origin,
                                               const btVector3& direction, btScalar maxDistance,
                                               const QueryFilter& filter) {
  const std::optional<QueryLine> line = MakeLine("Raycast", origin, direction, maxDistance);
  if (!line) return std::nullopt;
  std::optional<BodyHit> best;
  btScalar reach = line->length;
  auto visit = [&](CollisionBody& body) {
    if (!filter.Accepts(body)) return;
    // Passing `reach` limits the shape test to what could still beat the best hit. After a hit at
    // 8, a body first met at 10 gives nothing, while one at 5 takes over.
    const std::optional<ShapeRayHit> hit = ShapeRaycast::Body(body, origin, line->direction, reach);
    if (!hit) return;
    // On a tie the lower id wins, whichever body the walk reaches first.
    if (best && hit->distance == best->distance && body.id() > best->body->id()) return;
    reach = hit->distance;
    best = BodyHit{&body, origin + line->direction * hit->distance, hit->normal, hit->distance};
  };
  WalkRay(origin, line->direction, reach, visit);
  return best;
}

std::vector<BodyHit> CollisionWorld::RaycastAll(const btVector3& origin,
                                                const btVector3& direction, btScalar maxDistance,
                                                const QueryFilter& filter) {
  std::vector<BodyHit> hits;
  const std::optional<QueryLine> line = MakeLine("RaycastAll", origin, direction, maxDistance);
  if (!line) return hits;
  // `visit` leaves this unchanged, unlike in Raycast, so bodies behind a hit are reported too.
  // Each body adds at most one hit.
  btScalar reach = line->length;
  auto visit = [&](CollisionBody& body) {
    if (!filter.Accepts(body)) return;
    if (auto hit = ShapeRaycast::Body(body, origin, line->direction, reach)) {
      hits.push_back({&body, origin + line->direction * hit->distance, hit->normal, hit->distance});
    }
  };
  WalkRay(origin, line->direction, reach, visit);
  std::sort(hits.begin(), hits.end(), SortByDistance);
  return hits;
}

void CollisionWorld::PrepareTrees() {
  // A burst of new bodies (a stage being built) leaves a poor tree: rebuild it once. Top-down
  // with small bottom-up leaves is as good for rays as Bullet's default and far quicker to build.
  if (insertsSinceOptimize_ > std::max(64, bodyCount() / 4)) {
    broadphase_->m_sets[0].optimizeTopDown(4);
    broadphase_->m_sets[1].optimizeTopDown(4);
    insertsSinceOptimize_ = 0;
  }
}

// Shared by both sphere casts. With `all` false the list holds at most one hit, so sorting it
// costs nothing.
std::vector<BodyHit> CollisionWorld::Sweep(const btVector3& origin, btScalar radius,
                                           const btVector3& direction, btScalar maxDistance,
                                           const QueryFilter& filter, bool all) {
  const std::optional<QueryLine> line =
      MakeLine("SphereCast", origin, direction, maxDistance, radius);
  if (!line) return {};
  // The sphere, like the filter, is only referred to by the results, so it must stay alive until
  // the sweep is done.
  const btSphereShape sphere(radius);
  const btTransform start = At(origin);
  const btTransform end = At(origin + line->direction * line->length);
  PrepareTrees();
  SweepResults results(*this, filter, sphere, start, line->length, all);
  world_->convexSweepTest(&sphere, start, end, results);
  std::sort(results.hits.begin(), results.hits.end(), SortByDistance);
  // A member of a local object is not moved by itself on return, so without the move the list
  // would be copied.
  return std::move(results.hits);
}

std::optional<BodyHit> CollisionWorld::SphereCast(const btVector3& origin, btScalar radius,
                                                  const btVector3& direction,
                                                  btScalar maxDistance,
                                                  const QueryFilter& filter) {
  std::vector<BodyHit> hits = Sweep(origin, radius, direction, maxDistance, filter, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<BodyHit> CollisionWorld::SphereCastAll(const btVector3& origin, btScalar radius,
                                                   const btVector3& direction,
                                                   btScalar maxDistance,
                                                   const QueryFilter& filter) {
  return Sweep(origin, radius, direction, maxDistance, filter, true);
}

std::vector<CollisionBody*> CollisionWorld::OverlapSphere(const btVector3& centre,
                                                          btScalar radius,
                                                          const QueryFilter& filter) {
  std::vector<CollisionBody*> found;
  if (!IsFinite(centre) || !std::isfinite(radius)) {
    Debug::LogError("Physics.OverlapSphere: the centre or radius is not a finite number");
    return found;
  }
  // A negative radius finds nothing and is not logged, as in the sphere casts.
  if (radius < 0) return found;
  const btSphereShape sphere(radius);
  const btTransform pose = At(centre);
  const btVector3 extent(radius, radius, radius);
  PrepareTrees();
  AabbCandidates candidates(found);
  // The box around the sphere also takes in bodies near its corners; the exact test below removes
  // them from the same list.
  broadphase_->aabbTest(centre - extent, centre + extent, candidates);
  std::erase_if(found, [&](CollisionBody* body) {
    return !filter.Accepts(*body) || !ShapeOverlaps(sphere, pose, *body);
  });
  // The trees give bodies in an order that depends on past insertions and movements; sorting by id
  // makes the result repeatable.
  std::sort(found.begin(), found.end(),
            [](const CollisionBody* a, const CollisionBody* b) { return a->id() < b->id(); });
  return found;
}

bool CollisionWorld::CheckSphere(const btVector3& centre, btScalar radius,
                                 const QueryFilter& filter) {
  return !OverlapSphere(centre, radius, filter).empty();
}

// The shape is lent to a temporary object that never enters the world. The result is empty when no
// accepted body is deeper than the touch tolerance.
std::optional<Penetration> CollisionWorld::DeepestPenetration(const btConvexShape& shape,
                                                              const btTransform& pose,
                                                              const QueryFilter& filter) {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(pose);
  PrepareTrees();
  DeepestContact callback(probe, filter);
  world_->contactTest(&probe, callback);
  return callback.best;
}

// Rebuilds the list of touching pairs from nothing in each step. The scratch lists are members so
// that their memory is kept between steps, and they must be emptied before use.
const std::vector<ContactEvent>& CollisionWorld::StepContacts() {
  PrepareTrees();
  scratchPairs_.clear();
  for (CollisionBody* trigger : triggers_) {
    btVector3 min, max;
    trigger->GetAabb(min, max);
    scratchBodies_.clear();
    AabbCandidates candidates(scratchBodies_);
    broadphase_->aabbTest(min, max, candidates);
    for (CollisionBody* other : scratchBodies_) {
      // The search box is the trigger's own, so the trigger turns up among its candidates.
      if (other == trigger) continue;
      // A pair of triggers is looked at from the one with the lower id.
      if (other->isTrigger() && other->id() < trigger->id()) continue;
      if (!PairAllowed(*trigger, *other)) continue;
      btVector3 otherMin, otherMax;
      other->GetAabb(otherMin, otherMax);
      // The tree's boxes can have room added around them, so the bodies' own bounds are compared
      // before the costly shape test.
      if (!TestAabbAgainstAabb2(min, max, otherMin, otherMax)) continue;
      if (Overlaps(*trigger, *other)) scratchPairs_.push_back(ContactTracker::MakePair(trigger, other));
    }
  }
  // One small pass per step keeps the tree of moving boxes from getting worse over time, without
  // the cost of a full rebuild.
  broadphase_->m_sets[0].optimizeIncremental(1);
  // The tracker gets the whole list even when it is empty, since a step without touching pairs
  // matters to it as well.
  return contacts_.Update(scratchPairs_);
}

}  // namespace engine
