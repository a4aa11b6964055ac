/*
 * Finds where a ray first enters a shape by solving each shape in its own frame. Body moves the
 * ray into the body's frame, picks the test by shape kind and turns the resulting normal back to
 * world space. The pose is taken as rotation and translation only, so a distance found locally is
 * also the world distance. Box intersects slabs, Sphere and Capsule share one quadratic solver,
 * and Mesh leaves the search to Bullet's triangle tree.
 */
#include "engine/physics/ShapeRaycast.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CollisionBody.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

namespace {

constexpr btScalar kParallel = btScalar(1e-12);
constexpr btScalar kMinScale = btScalar(1e-6);

// Nearest t >= 0 where origin + t * direction meets the sphere, for an origin outside it.
std::optional<btScalar> SphereEntry(const btVector3& origin, const btVector3& direction,
                                    const btVector3& centre, btScalar radius) {
  const btVector3 oc = origin - centre;
  // The direction is a unit vector, so the quadratic is t^2 + 2bt + c = 0 and needs no division by
  // its leading term.
  const btScalar b = oc.dot(direction);
  const btScalar c = oc.length2() - radius * radius;
  const btScalar disc = b * b - c;
  if (disc < 0) return std::nullopt;
  // The smaller root is the entry. With the origin outside, both roots have the same sign, so a
  // negative one means the sphere lies behind.
  const btScalar t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return t;
}

// Keeps the normal of the nearest triangle met so far, in the mesh's unscaled space.
class ClosestTriangle : public btTriangleRaycastCallback {
 public:
  ClosestTriangle(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to) {}

  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    if (fraction < m_hitFraction) {
      hitNormal = normal;
      hit = true;
    }
    // Bullet stores the returned value as the new m_hitFraction, so farther triangles are passed
    // over from here on.
    return fraction;
  }

  btVector3 hitNormal{0, 0, 0};
  bool hit = false;
};

}  // namespace

std::optional<ShapeRayHit> ShapeRaycast::Box(const btVector3& origin, const btVector3& direction,
                                             const btVector3& halfExtents, btScalar maxDistance) {
  // The ray is inside the box while it is between both planes of each axis: enter is the latest
  // way in, exit the earliest way out.
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int enterAxis = -1;
  btScalar enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar h = halfExtents[i];
    // Parallel to this pair of planes: dividing would blow up, so the ray either misses or is
    // unrestricted by this axis.
    if (std::abs(direction[i]) < kParallel) {
      if (origin[i] < -h || origin[i] > h) return std::nullopt;
      continue;
    }
    btScalar tNear = (-h - origin[i]) / direction[i];
    btScalar tFar = (h - origin[i]) / direction[i];
    // With h = 1, origin -3 and direction +1, tNear is 2, tFar is 4 and the face hit is the
    // negative one. From +3 with direction -1 they come out as 4 and 2, so the swap also flips the
    // normal.
    btScalar nearSign = -1;
    if (tNear > tFar) {
      std::swap(tNear, tFar);
      nearSign = 1;
    }
    if (tNear > enter) {
      enter = tNear;
      enterAxis = i;
      enterSign = nearSign;
    }
    exit = std::min(exit, tFar);
    if (enter > exit) return std::nullopt;
  }
  // enter < 0 means the origin is inside (or the box is behind it).
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
  ShapeRayHit hit;
  hit.distance = enter;
  hit.normal[enterAxis] = enterSign;
  return hit;
}

std::optional<ShapeRayHit> ShapeRaycast::Sphere(const btVector3& origin,
                                                const btVector3& direction, btScalar radius,
                                                btScalar maxDistance) {
  // SphereEntry expects an origin that is not inside.
  if (origin.length2() < radius * radius) return std::nullopt;
  const std::optional<btScalar> t = SphereEntry(origin, direction, btVector3(0, 0, 0), radius);
  if (!t || *t > maxDistance) return std::nullopt;
  ShapeRayHit hit;
  hit.distance = *t;
  hit.normal = (origin + direction * *t).safeNormalize();
  return hit;
}

std::optional<ShapeRayHit> ShapeRaycast::Capsule(const btVector3& origin,
                                                 const btVector3& direction, btScalar radius,
                                                 btScalar halfHeight, int axis,
                                                 btScalar maxDistance) {
  btVector3 axisDir(0, 0, 0);
  axisDir[axis] = 1;
  // Closest point of the core segment to the origin; nearer than the radius means the ray starts
  // inside the capsule.
  const btScalar along = std::clamp(origin[axis], -halfHeight, halfHeight);
  if ((origin - axisDir * along).length2() < radius * radius) return std::nullopt;

  std::optional<btScalar> best;
  btVector3 bestNormal(0, 0, 0);
  auto consider = [&](btScalar t, const btVector3& normal) {
    if (t <= maxDistance && (!best || t < *best)) {
      best = t;
      bestNormal = normal;
    }
  };

  // The side: the infinite cylinder, kept where the hit lies between the caps.
  btVector3 o = origin;
  btVector3 d = direction;
  // Dropping the axis component turns the side into a 2D circle test. The direction is then no
  // longer a unit vector, so its squared length a stays in the quadratic; near 0 the ray runs
  // along the axis and can enter only through a cap.
  o[axis] = 0;
  d[axis] = 0;
  const btScalar a = d.length2();
  if (a > kParallel) {
    const btScalar b = o.dot(d);
    const btScalar c = o.length2() - radius * radius;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      const btScalar h = origin[axis] + direction[axis] * t;
      if (t >= 0 && h >= -halfHeight && h <= halfHeight) {
        consider(t, (o + d * t) / radius);
      }
    }
  }
  // Whole spheres are tested, though half of each lies within the capsule. A ray from outside
  // reaches such an inner half only after crossing the real surface, so the smallest t still wins.
  for (btScalar side : {-halfHeight, halfHeight}) {
    const btVector3 centre = axisDir * side;
    if (const std::optional<btScalar> t = SphereEntry(origin, direction, centre, radius)) {
      consider(*t, (origin + direction * *t - centre).safeNormalize());
    }
  }
  if (!best) return std::nullopt;
  return ShapeRayHit{*best, bestNormal};
}

std::optional<ShapeRayHit> ShapeRaycast::Mesh(const btVector3& origin, const btVector3& direction,
                                              const TriangleMesh& mesh, const btVector3& scale,
                                              btScalar maxDistance) {
  // A nearly flat scale would make the divisions below explode.
  if (std::abs(scale.x()) < kMinScale || std::abs(scale.y()) < kMinScale ||
      std::abs(scale.z()) < kMinScale) {
    return std::nullopt;
  }
  // The tree holds the unscaled triangles: scale the ray instead. Fractions are kept.
  const btVector3 from = origin / scale;
  const btVector3 to = (origin + direction * maxDistance) / scale;
  ClosestTriangle callback(from, to);
  mesh.shape()->performRaycast(&callback, from, to);
  if (!callback.hit) return std::nullopt;
  ShapeRayHit hit;
  // m_hitFraction is a share of the segment, which scaling leaves alone: 0.25 with maxDistance 8
  // is 2 units.
  hit.distance = callback.m_hitFraction * maxDistance;
  // Normals scale by the inverse: multiplying would tilt them off the surface under uneven scale.
  hit.normal = (callback.hitNormal / scale).safeNormalize();
  return hit;
}

std::optional<ShapeRayHit> ShapeRaycast::Body(const CollisionBody& body, const btVector3& origin,
                                              const btVector3& direction, btScalar maxDistance) {
  const btTransform& pose = body.pose();
  const btVector3 localOrigin = pose.invXform(origin);
  // A direction takes the rotation only; for a rotation matrix the transpose is the inverse.
  const btVector3 localDirection = pose.getBasis().transpose() * direction;
  std::optional<ShapeRayHit> hit;
  switch (body.kind()) {
    case ShapeKind::Box:
      hit = Box(localOrigin, localDirection, body.halfExtents(), maxDistance);
      break;
    case ShapeKind::Sphere:
      hit = Sphere(localOrigin, localDirection, body.radius(), maxDistance);
      break;
    case ShapeKind::Capsule:
      hit = Capsule(localOrigin, localDirection, body.radius(), body.halfHeight(), body.axis(),
                    maxDistance);
      break;
    case ShapeKind::Mesh:
      hit = Mesh(localOrigin, localDirection, *body.mesh(), body.meshScale(), maxDistance);
      break;
    case ShapeKind::None:
      break;
  }
  if (hit) hit->normal = pose.getBasis() * hit->normal;
  return hit;
}

}  // namespace engine
