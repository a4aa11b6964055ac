/*
 * Forwards the static query and settings calls to the one PhysicsSystem and its collision world,
 * converting vectors to Bullet's type on the way in and results back on the way out. A query first
 * gets its filter from PrepareQuery, then runs in the world, and the bodies it met are then mapped
 * to their colliders. No state is kept here: the settings live in PhysicsSystem and the layer
 * matrix in the world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

PhysicsSystem& system() { return PhysicsSystem::Instance(); }

btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Needs a hit whose body is set: the body and the collider found from it are both dereferenced
// without a test.
RaycastHit MakeHit(const BodyHit& body) {
  RaycastHit hit;
  hit.point = FromBt(body.point);
  hit.normal = FromBt(body.normal);
  hit.distance = body.distance;
  Collider* collider = Collider::FromBody(*body.body);
  hit.collider = collider;
  Rigidbody* rigidbody = collider->attachedRigidbody();
  hit.rigidbody = rigidbody;
  // Colliders that share a rigid body all report that body's transform, so a caller can treat them
  // as one object.
  hit.transform = rigidbody ? &rigidbody->transform() : &collider->transform();
  return hit;
}

std::vector<RaycastHit> MakeHits(const std::vector<BodyHit>& bodies) {
  std::vector<RaycastHit> hits;
  hits.reserve(bodies.size());
  // Keeps the order it is given, so the world's nearest-first order carries through to the caller.
  for (const BodyHit& b : bodies) hits.push_back(MakeHit(b));
  return hits;
}

}  // namespace

Vector3 Physics::gravity() { return system().gravity; }
// Takes effect in the next physics step, when Integrate reads it for bodies that use gravity.
void Physics::set_gravity(Vector3 value) { system().gravity = value; }
bool Physics::queriesHitTriggers() { return system().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool value) { system().queriesHitTriggers = value; }
bool Physics::autoSyncTransforms() { return system().autoSyncTransforms; }
void Physics::set_autoSyncTransforms(bool value) { system().autoSyncTransforms = value; }
// With autoSyncTransforms off, code that moves a transform and wants a query to see the move
// before the next step calls this in between.
void Physics::SyncTransforms() { system().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // Must come before the world query: with autoSyncTransforms on, this call moves the bodies which
  // that query then tests.
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  // Only the yes or no is needed, so the collider and rigid body lookups of MakeHit are skipped.
  return system().world().Raycast(Bt(origin), Bt(direction), maxDistance, filter).has_value();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  const std::optional<BodyHit> hit =
      system().world().Raycast(Bt(origin), Bt(direction), maxDistance, filter);
  // On a miss hitInfo keeps whatever the caller had in it.
  if (!hit) return false;
  hitInfo = MakeHit(*hit);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  return MakeHits(system().world().RaycastAll(Bt(origin), Bt(direction), maxDistance, filter));
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask,
                       QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Linecast(start, end, ignored, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction triggers) {
  const Vector3 line = end - start;
  // The raw difference can serve as the direction because the world normalises it, while its
  // length sets the range: from (0, 0, 0) to (3, 0, 4) the ray runs 5 units and stops at the end
  // point.
  return Raycast(start, line, hitInfo, line.magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  const std::optional<BodyHit> hit =
      system().world().SphereCast(Bt(origin), radius, Bt(direction), maxDistance, filter);
  // As with Raycast, hitInfo is written only when something was met.
  if (!hit) return false;
  hitInfo = MakeHit(*hit);
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  return MakeHits(
      system().world().SphereCastAll(Bt(origin), radius, Bt(direction), maxDistance, filter));
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  std::vector<Collider*> found;
  // Bodies come sorted by id, and appending them in turn keeps that order for the caller.
  for (CollisionBody* body : system().world().OverlapSphere(Bt(position), radius, filter)) {
    found.push_back(Collider::FromBody(*body));
  }
  return found;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
  const QueryFilter filter = system().PrepareQuery(layerMask, triggers);
  return system().world().CheckSphere(Bt(position), radius, filter);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The order of the two layers does not matter, as SetIgnored updates both rows. A layer outside
  // 0..31 is logged and changes nothing.
  system().world().layers().SetIgnored(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // A layer outside 0..31 reads as not ignored, without a log.
  return system().world().layers().IsIgnored(layer1, layer2);
}

}  // namespace engine
