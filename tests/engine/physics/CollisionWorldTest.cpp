/*
 * Checks ray casts, sphere casts, sphere overlaps, penetration depth and pairwise shape overlap
 * against results worked out by hand. QueryScene fills one world with named bodies; its tests
 * query that world and turn the returned body pointers back into names. Table tests run their
 * cases in one loop and attach the case's text to each expectation, so a failure tells which row
 * broke. The remaining tests build their own small world or mesh. A world must exist before its
 * bodies and outlive them.
 */
#include "engine/physics/CollisionWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/CollisionBody.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

btTransform At(btScalar x, btScalar y, btScalar z) {
  return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

void ExpectNear(const btVector3& actual, const btVector3& expected, btScalar tolerance,
                const std::string& what) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
  EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
  EXPECT_NEAR(actual.z(), expected.z(), tolerance) << what;
}

// A small scene of named bodies: each kind of shape, a trigger, a body on its own layer and
// a disabled one, spread along +x so that rays along +z meet one at a time.
class QueryScene : public ::testing::Test {
 protected:
  QueryScene() {
    // The half extent of 1 puts the near face at z = 4 and the far one at z = 6; farBox spans z =
    // 8..10. Most expected distances below follow from these faces.
    AddBox("box", At(0, 0, 5), {1, 1, 1});
    AddBox("farBox", At(0, 0, 9), {1, 1, 1});
    Add("sphere", At(5, 0, 5)).SetSphere(1);
    // The height of 3 includes both caps, so the capsule spans y = -1.5..1.5 with a straight part
    // from -1 to 1. The last argument, 1, selects the y axis.
    Add("capsule", At(10, 0, 5)).SetCapsule(0.5f, 3, 1);
    AddBox("trigger", At(15, 0, 5), {1, 1, 1}).SetTrigger(true);
    AddBox("layer5", At(20, 0, 5), {1, 1, 1}).SetLayer(5);
    AddBox("disabled", At(25, 0, 5), {1, 1, 1}).SetEnabled(false);
    // A rotated box: 45 degrees about y, so its corner points at -z.
    btTransform turned(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4), btVector3(30, 0, 5));
    // Half the diagonal of the turned square is the square root of 2, so the leading corner lies
    // at z = 5 - 1.414 = 3.586.
    AddBox("turned", turned, {1, 1, 1});
    // A floor quad two units wide at y = -2 under x = 35, one-sided data but two-sided hits.
    mesh_ = TriangleMesh::Create({{34, -2, 4}, {36, -2, 4}, {36, -2, 6}, {34, -2, 6}},
                                 {0, 1, 2, 0, 2, 3});
    // With the pose at the origin and a scale of 1, the mesh vertices are world positions as they
    // stand.
    Add("mesh", At(0, 0, 0)).SetMesh(mesh_, {1, 1, 1});
  }

  // Creates a body without a shape and returns it for the caller to shape. The reference stays
  // valid while more bodies are added, because the map owns the body through a pointer. Names must
  // be unique: a second use of a name would destroy the first body and leave its address in
  // names_.
  CollisionBody& Add(const std::string& name, const btTransform& pose) {
    auto body = std::make_unique<CollisionBody>(world_);
    body->SetPose(pose);
    CollisionBody& ref = *body;
    names_[&ref] = name;
    bodies_[name] = std::move(body);
    return ref;
  }
  CollisionBody& AddBox(const std::string& name, const btTransform& pose, btVector3 half) {
    CollisionBody& body = Add(name, pose);
    body.SetBox(half);
    return body;
  }
  std::string NameOf(const CollisionBody* body) const {
    // at() throws for a body that was not made by Add, so a stray pointer fails the test instead
    // of passing as an empty name.
    return body ? names_.at(body) : std::string("none");
  }

  // Members are destroyed in reverse order, so the bodies go before the mesh they use and the
  // world they are registered with.
  CollisionWorld world_;
  std::shared_ptr<const TriangleMesh> mesh_;
  std::map<std::string, std::unique_ptr<CollisionBody>> bodies_;
  std::map<const CollisionBody*, std::string> names_;
};

// One row of the ray table. For rows that expect "none" the point, normal and distance are
// placeholders and are not compared.
struct RayCase {
  const char* what;
  btVector3 origin;
  btVector3 direction;
  btScalar maxDistance;
  QueryFilter filter;
  const char* expected;  // "none" for no hit
  btVector3 point;
  btVector3 normal;
  btScalar distance;
};

TEST_F(QueryScene, RaycastCases) {
  const QueryFilter all;
  // The filter holds a layer mask, whether triggers count, and a group to leave out. A group of 0
  // leaves out none of the scene's bodies, whose groups are never set.
  const QueryFilter noTriggers{0xFFFFFFFFu, false, 0};
  // Clears bit 5 alone, so bodies on every other layer are still found.
  const QueryFilter notLayer5{~(1u << 5), true, 0};
  const btScalar inf = std::numeric_limits<btScalar>::infinity();
  // The distance is in world units whatever the direction's length: {0, 0, 7} still gives 4.
  // Off-centre on the sphere, an offset of 0.6 leaves sqrt(1 - 0.36) = 0.8, so the hit is at z = 5
  // - 0.8 = 4.2. On the turned box, 0.3 beside the corner, the 45 degree face has receded by 0.3,
  // giving z = 5 - 1.414 + 0.3. The ray that starts inside the capsule finds nothing, as no other
  // body lies further along it.
  const RayCase cases[] = {
      {"box from outside", {0, 0, 0}, {0, 0, 1}, 100, all, "box", {0, 0, 4}, {0, 0, -1}, 4},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, all, "box", {0, 0, 4}, {0, 0, -1}, 4},
      {"box from above", {0.5f, 5, 5}, {0, -1, 0}, 100, all, "box", {0.5f, 1, 5}, {0, 1, 0}, 4},
      {"inside a box it is not reported, the next one is", {0, 0, 5}, {0, 0, 1}, 100, all,
       "farBox", {0, 0, 8}, {0, 0, -1}, 3},
      {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, all, "none", {}, {}, 0},
      {"infinite length", {0, 0, 0}, {0, 0, 1}, inf, all, "box", {0, 0, 4}, {0, 0, -1}, 4},
      {"ray pointing away", {0, 0, 0}, {0, 0, -1}, 100, all, "none", {}, {}, 0},
      {"sphere", {5, 0, 0}, {0, 0, 1}, 100, all, "sphere", {5, 0, 4}, {0, 0, -1}, 4},
      {"sphere off-centre", {5.6f, 0, 0}, {0, 0, 1}, 100, all, "sphere", {5.6f, 0, 4.2f},
       {0.6f, 0, -0.8f}, 4.2f},
      {"capsule side", {10, 0, 0}, {0, 0, 1}, 100, all, "capsule", {10, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"capsule cap from above", {10, 10, 5}, {0, -1, 0}, 100, all, "capsule", {10, 1.5f, 5},
       {0, 1, 0}, 8.5f},
      {"inside the capsule", {10, 0.9f, 5}, {0, 0, 1}, 100, all, "none", {}, {}, 0},
      {"trigger by default", {15, 0, 0}, {0, 0, 1}, 100, all, "trigger", {15, 0, 4}, {0, 0, -1}, 4},
      {"trigger skipped when asked", {15, 0, 0}, {0, 0, 1}, 100, noTriggers, "none", {}, {}, 0},
      {"layer in the mask", {20, 0, 0}, {0, 0, 1}, 100, all, "layer5", {20, 0, 4}, {0, 0, -1}, 4},
      {"layer masked out", {20, 0, 0}, {0, 0, 1}, 100, notLayer5, "none", {}, {}, 0},
      {"disabled body", {25, 0, 0}, {0, 0, 1}, 100, all, "none", {}, {}, 0},
      {"rotated box face", {30.3f, 0, 0}, {0, 0, 1}, 100, all, "turned",
       {30.3f, 0, 5.3f - std::sqrt(2.f)}, {std::sqrt(.5f), 0, -std::sqrt(.5f)},
       5.3f - std::sqrt(2.f)},
      {"mesh from above", {35, 0, 5}, {0, -1, 0}, 100, all, "mesh", {35, -2, 5}, {0, 1, 0}, 2},
      {"mesh from below", {35, -4, 5}, {0, 1, 0}, 100, all, "mesh", {35, -2, 5}, {0, -1, 0}, 2},
      {"beside the mesh", {37, 0, 5}, {0, -1, 0}, 100, all, "none", {}, {}, 0},
  };
  for (const RayCase& c : cases) {
    const std::optional<BodyHit> hit = world_.Raycast(c.origin, c.direction, c.maxDistance, c.filter);
    EXPECT_EQ(NameOf(hit ? hit->body : nullptr), c.expected) << c.what;
    // A missing hit has already failed the name check above; leaving here keeps the lines below
    // from reading an empty optional.
    if (!hit || std::string(c.expected) == "none") continue;
    ExpectNear(hit->point, c.point, 1e-4f, c.what);
    ExpectNear(hit->normal, c.normal, 1e-4f, c.what);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
  }
}

// ElementsAre compares order as well as content. The ray of length 28 along +x ends before the
// turned box, whose corner is at x = 30 - 1.414 = 28.586, and it runs above the mesh at y = -2.
// The trigger is dropped by the filter and the disabled body is not reported.
TEST_F(QueryScene, RaycastAllListsEveryBodyNearestFirstExceptTheOneHoldingTheOrigin) {
  auto names = [&](const std::vector<BodyHit>& hits) {
    std::vector<std::string> out;
    for (const BodyHit& h : hits) out.push_back(NameOf(h.body));
    return out;
  };
  EXPECT_THAT(names(world_.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, {})),
              ::testing::ElementsAre("box", "farBox"));
  EXPECT_THAT(names(world_.RaycastAll({0, 0, 5}, {0, 0, 1}, 100, {})),
              ::testing::ElementsAre("farBox"));
  // Along +x at z = 5 the ray passes through the box (origin inside) and everything after.
  EXPECT_THAT(names(world_.RaycastAll({0, 0, 5}, {1, 0, 0}, 28, {0xFFFFFFFFu, false, 0})),
              ::testing::ElementsAre("sphere", "capsule", "layer5"));
}

TEST_F(QueryScene, SphereCastStopsAtTheSurfaceAndSkipsWhatItStartsIn) {
  const std::optional<BodyHit> hit = world_.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, {});
  ASSERT_TRUE(hit);
  EXPECT_EQ(NameOf(hit->body), "box");
  // The distance is how far the sphere's centre travels: the face is at z = 4 and the radius is
  // 0.5, so it stops after 3.5. The hit point is on the box's surface, not at the centre.
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  ExpectNear(hit->point, {0, 0, 4}, 1e-3f, "point");
  ExpectNear(hit->normal, {0, 0, -1}, 1e-3f, "normal");

  // Starting half inside the box: the box is skipped, the far box is found.
  const std::optional<BodyHit> fromInside =
      world_.SphereCast({0, 0, 3.8f}, 0.5f, {0, 0, 1}, 100, {});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(NameOf(fromInside->body), "farBox");
  // The sphere starts with its front at z = 4.3, already 0.3 into the box. The centre then moves
  // from 3.8 to 7.5, half a unit before the far box's face at 8.
  EXPECT_NEAR(fromInside->distance, 8 - 0.5f - 3.8f, 1e-3f);

  // A sweep that passes 0.1 beside the sphere misses; a fatter one hits it.
  EXPECT_FALSE(world_.SphereCast({6.6f, 0, 0}, 0.5f, {0, 0, 1}, 100, {}));
  // The radius is the same as in the miss; only the path is closer. The radii add up to 1.5, and
  // the centres pass 1.4 apart here against 1.6 before.
  EXPECT_TRUE(world_.SphereCast({6.4f, 0, 0}, 0.5f, {0, 0, 1}, 100, {}));

  const std::vector<BodyHit> all = world_.SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 100, {});
  // Must be an ASSERT, since the lines below index into the list.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[0].body), "box");
  EXPECT_EQ(NameOf(all[1].body), "farBox");

  const std::optional<BodyHit> onMesh = world_.SphereCast({35, 0, 5}, 0.5f, {0, -1, 0}, 10, {});
  ASSERT_TRUE(onMesh);
  EXPECT_EQ(NameOf(onMesh->body), "mesh");
  // The surface is 2 below the start, less the radius of 0.5.
  EXPECT_NEAR(onMesh->distance, 1.5f, 1e-3f);
  ExpectNear(onMesh->normal, {0, 1, 0}, 1e-3f, "mesh normal");
}

// One row of the overlap table. The names are compared in the order the query returns them, so a
// row with several bodies fixes that order too.
struct OverlapCase {
  const char* what;
  btVector3 centre;
  btScalar radius;
  QueryFilter filter;
  std::vector<std::string> expected;
};

TEST_F(QueryScene, OverlapSphereCases) {
  const QueryFilter noTriggers{0xFFFFFFFFu, false, 0};
  // The corner row sits 0.3 past the corner on each axis, so the distance is sqrt(0.27) = 0.52,
  // just over the radius, although the sphere's bounding box does reach into the box. Between the
  // boxes, both faces are 1 away and the radius is 1.1. The capsule's top is at y = 1.5, 0.6 below
  // a centre at 2.1 and within the radius of 0.7.
  const OverlapCase cases[] = {
      {"overlapping the box face", {0, 0, 3.6f}, 0.5f, {}, {"box"}},
      {"touching the box face is not overlapping", {0, 0, 3.5f}, 0.5f, {}, {}},
      {"inside the box", {0, 0, 5}, 0.1f, {}, {"box"}},
      {"near the box corner but outside it", {1.3f, 1.3f, 3.7f}, 0.5f, {}, {}},
      {"between box and far box", {0, 0, 7}, 1.1f, {}, {"box", "farBox"}},
      {"sphere", {5, 1.4f, 5}, 0.5f, {}, {"sphere"}},
      {"capsule cap", {10, 2.1f, 5}, 0.7f, {}, {"capsule"}},
      {"trigger", {15, 0, 5}, 0.5f, {}, {"trigger"}},
      {"trigger skipped", {15, 0, 5}, 0.5f, noTriggers, {}},
      {"layer masked out", {20, 0, 5}, 0.5f, {~(1u << 5), true, 0}, {}},
      {"disabled", {25, 0, 5}, 0.5f, {}, {}},
      {"mesh", {35, -1.8f, 5}, 0.5f, {}, {"mesh"}},
      {"above the mesh", {35, -1.4f, 5}, 0.5f, {}, {}},
  };
  for (const OverlapCase& c : cases) {
    std::vector<std::string> names;
    for (CollisionBody* body : world_.OverlapSphere(c.centre, c.radius, c.filter)) {
      names.push_back(NameOf(body));
    }
    EXPECT_EQ(names, c.expected) << c.what;
    // CheckSphere has to agree with OverlapSphere on whether anything is there, for the same
    // filter.
    EXPECT_EQ(world_.CheckSphere(c.centre, c.radius, c.filter), !c.expected.empty()) << c.what;
  }
}

TEST_F(QueryScene, ReEnabledAndMovedBodiesAreFoundWhereTheyAre) {
  CollisionBody& box = *bodies_["box"];
  box.SetEnabled(false);
  // With the nearer box disabled, the ray goes through its place to the far box. The result is
  // dereferenced unchecked, so this relies on a hit.
  EXPECT_EQ(NameOf(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, {})->body), "farBox");
  box.SetEnabled(true);
  box.SetPose(At(0, 0, 2));
  const std::optional<BodyHit> hit = world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, {});
  EXPECT_EQ(NameOf(hit->body), "box");
  EXPECT_NEAR(hit->distance, 1, 1e-5f);
  // Replacing the shape keeps the pose: the centre stays at z = 2 and the smaller half extent
  // moves the near face from 1 to 1.5.
  box.SetBox({0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, {})->distance, 1.5f, 1e-5f);
}

TEST_F(QueryScene, BadQueryInputIsLoggedAndFindsNothing) {
  // Records the messages logged from here on, so the counts below are running totals.
  LogCapture log;
  const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
  EXPECT_FALSE(world_.Raycast({nan, 0, 0}, {0, 0, 1}, 100, {}));
  EXPECT_FALSE(world_.SphereCast({0, 0, 0}, nan, {0, 0, 1}, 100, {}));
  EXPECT_TRUE(world_.OverlapSphere({0, 0, nan}, 1, {}).empty());
  // One error for each of the three queries above: a bad origin, a bad radius and a bad centre.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // A zero direction is no query at all, and not an error.
  EXPECT_FALSE(world_.Raycast({0, 0, 0}, {0, 0, 0}, 100, {}));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  // A pose that is not finite is refused; the body stays where it was.
  bodies_["box"]->SetPose(At(nan, 0, 0));
  EXPECT_TRUE(log.Contains("not a finite number", LogLevel::Error));
  EXPECT_EQ(NameOf(world_.Raycast({0, 0, 0}, {0, 0, 1}, 100, {})->body), "box");
}

// Create returns null and logs one error for each bad input: no indices, a count that is not a
// multiple of three, an index past the last vertex, a negative index and a vertex that is not
// finite. The last call uses the same kind of triangle with good indices, to show that the
// vertices are not what was refused.
TEST(TriangleMeshTest, RefusesUnusableData) {
  LogCapture log;
  const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
  EXPECT_FALSE(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}));
  EXPECT_FALSE(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
  EXPECT_FALSE(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
  EXPECT_FALSE(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}));
  EXPECT_FALSE(TriangleMesh::Create({{0, nan, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
  EXPECT_TRUE(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
}

TEST(CollisionWorldTest, ScaledMeshIsHitWhereItsScaledTrianglesAre) {
  CollisionWorld world;
  auto mesh = TriangleMesh::Create({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                   {0, 1, 2, 0, 2, 3});
  CollisionBody body(world);
  body.SetMesh(mesh, {3, 2, 3});
  body.SetPose(At(0, 1, 0));
  // The scale widens the quad from x = -1..1 to -3..3, so 2.5 hits and 3.5 misses; unscaled, both
  // would miss.
  EXPECT_TRUE(world.Raycast({2.5f, 5, 0}, {0, -1, 0}, 10, {}));
  EXPECT_FALSE(world.Raycast({3.5f, 5, 0}, {0, -1, 0}, 10, {}));
  // The quad's own height is 0, so only the pose lifts it, to y = 1, and the ray falls 5 - 1 = 4.
  // Were the y scale of 2 applied to the pose as well, this would be 3.
  EXPECT_NEAR(world.Raycast({2.5f, 5, 0}, {0, -1, 0}, 10, {})->distance, 4, 1e-4f);
}

TEST(CollisionWorldTest, DeepestPenetrationPointsOutOfTheBody) {
  CollisionWorld world;
  CollisionBody wall(world);
  wall.SetBox({0.5f, 1, 0.5f});
  wall.SetPose(At(1, 0, 0));
  // Bullet's own constructor takes the height between the cap centres, so this capsule is 1.6 tall
  // in all, unlike SetCapsule, whose height includes the caps.
  const btCapsuleShape capsule(0.3f, 1);
  // The capsule's axis is 0.3 + 0.1 left of the wall's face at x = 0.5.
  std::optional<Penetration> p = world.DeepestPenetration(capsule, At(0.3f, 0, 0), {});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->body, &wall);
  // The capsule reaches x = 0.3 + 0.3 = 0.6, 0.1 past the wall's face at 0.5.
  EXPECT_NEAR(p->depth, 0.1f, 1e-3f);
  // The direction leads from the wall towards the capsule: moving the capsule by depth along it
  // ends the overlap.
  ExpectNear(p->direction, {-1, 0, 0}, 1e-3f, "direction");
  // At x = 0.2 the capsule ends exactly on the face, and touching gives no penetration.
  EXPECT_FALSE(world.DeepestPenetration(capsule, At(0.2f, 0, 0), {}));
  // The filter applies: its own group, a masked layer and (when asked) triggers are skipped.
  wall.SetGroup(7);
  EXPECT_FALSE(world.DeepestPenetration(capsule, At(0.3f, 0, 0), {0xFFFFFFFFu, true, 7}));
  // The group is 0 again, so only the mask, with bit 0 cleared, can reject the wall. It becomes a
  // trigger afterwards, so that each check has a single reason to find nothing.
  EXPECT_FALSE(world.DeepestPenetration(capsule, At(0.3f, 0, 0), {~1u, true, 0}));
  wall.SetTrigger(true);
  EXPECT_FALSE(world.DeepestPenetration(capsule, At(0.3f, 0, 0), {0xFFFFFFFFu, false, 0}));
}

// One body description for the overlap table.
struct ShapeSpec {
  ShapeKind kind;
  btVector3 size;  // box: half extents; sphere: radius in x; capsule: radius, height, axis
  btTransform pose;
};

// Turns a table row into a configured body. The mesh is passed separately because all mesh rows
// share one; for those rows size is not read.
void Shape(CollisionBody& body, const ShapeSpec& spec,
           const std::shared_ptr<const TriangleMesh>& mesh) {
  switch (spec.kind) {
    case ShapeKind::Box: body.SetBox(spec.size); break;
    case ShapeKind::Sphere: body.SetSphere(spec.size.x()); break;
    case ShapeKind::Capsule:
      // The axis travels as a float in size.z(): 0 is x, 1 is y and 2 is z.
      body.SetCapsule(spec.size.x(), spec.size.y(), static_cast<int>(spec.size.z()));
      break;
    case ShapeKind::Mesh: body.SetMesh(mesh, {1, 1, 1}); break;
    case ShapeKind::None: break;
  }
  body.SetPose(spec.pose);
}

TEST(CollisionWorldTest, ShapePairsOverlapOnlyWhenTheyInterpenetrate) {
  auto turnedAt = [](btScalar x) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4), btVector3(x, 0, 0));
  };
  const btTransform turned = turnedAt(1.6f);
  // This is the full diagonal; from its centre the turned box reaches half of it, 0.707. At 1.6
  // its corner is therefore at x = 0.893, clear of the other box's face at 0.5, while a centre at
  // 0.4 + 0.707 puts the corner 0.1 inside.
  const btScalar diagonal = std::sqrt(2.f);  // a unit box turned 45 degrees reaches this far
  struct Case {
    const char* what;
    ShapeSpec a, b;
    bool expected;
  };
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  // Most rows come close to the limit on one side or the other. The crossed capsules have radii
  // adding up to 0.6, with their axes 0.5 and then 0.7 apart. At the box corner the sphere is 0.25
  // off on each axis, 0.43 in all and within its radius of 0.5; at 0.35 per axis it is 0.61 and
  // outside. Two meshes are expected not to overlap even when they coincide.
  const Case cases[] = {
      {"box box overlapping", {ShapeKind::Box, unit, At(0, 0, 0)}, {ShapeKind::Box, unit, At(0.9f, 0, 0)}, true},
      {"box box touching", {ShapeKind::Box, unit, At(0, 0, 0)}, {ShapeKind::Box, unit, At(1, 0, 0)}, false},
      {"box and turned box, corner in", {ShapeKind::Box, unit, At(0, 0, 0)},
       {ShapeKind::Box, unit, turnedAt(0.4f + diagonal / 2)}, true},
      {"box and turned box, corner out", {ShapeKind::Box, unit, At(0, 0, 0)}, {ShapeKind::Box, unit, turned}, false},
      {"capsule box overlapping", {ShapeKind::Capsule, {0.5f, 2, 1}, At(0, 0, 0)},
       {ShapeKind::Box, unit, At(0, 1.45f, 0)}, true},
      {"capsule box apart", {ShapeKind::Capsule, {0.5f, 2, 1}, At(0, 0, 0)},
       {ShapeKind::Box, unit, At(0, 1.55f, 0)}, false},
      {"capsule capsule crossing", {ShapeKind::Capsule, {0.3f, 3, 0}, At(0, 0, 0)},
       {ShapeKind::Capsule, {0.3f, 3, 2}, At(0, 0.5f, 0)}, true},
      {"capsule capsule apart", {ShapeKind::Capsule, {0.3f, 3, 0}, At(0, 0, 0)},
       {ShapeKind::Capsule, {0.3f, 3, 2}, At(0, 0.7f, 0)}, false},
      {"sphere box corner", {ShapeKind::Sphere, {0.5f, 0, 0}, At(0.75f, 0.75f, 0.75f)},
       {ShapeKind::Box, unit, At(0, 0, 0)}, true},
      {"sphere box past the corner", {ShapeKind::Sphere, {0.5f, 0, 0}, At(0.85f, 0.85f, 0.85f)},
       {ShapeKind::Box, unit, At(0, 0, 0)}, false},
      {"sphere inside a box", {ShapeKind::Sphere, {0.1f, 0, 0}, At(0, 0, 0)}, {ShapeKind::Box, unit, At(0, 0, 0)}, true},
      {"sphere turned box", {ShapeKind::Sphere, {0.3f, 0, 0}, At(1.6f - diagonal / 2 - 0.25f, 0, 0)},
       {ShapeKind::Box, unit, turned}, true},
      {"sphere capsule side", {ShapeKind::Sphere, {0.5f, 0, 0}, At(0.95f, 0.4f, 0)},
       {ShapeKind::Capsule, {0.5f, 2, 1}, At(0, 0, 0)}, true},
      {"sphere capsule beyond the cap", {ShapeKind::Sphere, {0.5f, 0, 0}, At(0, 2.05f, 0)},
       {ShapeKind::Capsule, {0.5f, 2, 1}, At(0, 0, 0)}, false},
      {"sphere sphere", {ShapeKind::Sphere, {0.5f, 0, 0}, At(0, 0, 0)}, {ShapeKind::Sphere, {0.6f, 0, 0}, At(1.05f, 0, 0)}, true},
      {"mesh sphere", {ShapeKind::Mesh, {}, At(0, 0, 0)}, {ShapeKind::Sphere, {0.5f, 0, 0}, At(0, 0.4f, 0)}, true},
      {"mesh sphere above", {ShapeKind::Mesh, {}, At(0, 0, 0)}, {ShapeKind::Sphere, {0.5f, 0, 0}, At(0, 0.6f, 0)}, false},
      {"mesh box", {ShapeKind::Mesh, {}, At(0, 0, 0)}, {ShapeKind::Box, unit, At(0.5f, 0.4f, 0)}, true},
      {"mesh box above", {ShapeKind::Mesh, {}, At(0, 0, 0)}, {ShapeKind::Box, unit, At(0.5f, 0.55f, 0)}, false},
      {"two meshes never", {ShapeKind::Mesh, {}, At(0, 0, 0)}, {ShapeKind::Mesh, {}, At(0, 0, 0)}, false},
  };
  const auto mesh = TriangleMesh::Create({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 1, 2, 0, 2, 3});
  for (const Case& c : cases) {
    // A new world for each row, so no body of an earlier case can take part.
    CollisionWorld world;
    CollisionBody a(world), b(world);
    Shape(a, c.a, mesh);
    Shape(b, c.b, mesh);
    EXPECT_EQ(world.Overlaps(a, b), c.expected) << c.what;
    // The answer must not depend on argument order, so every pair of shape kinds is tried both
    // ways round.
    EXPECT_EQ(world.Overlaps(b, a), c.expected) << c.what << " (swapped)";
  }
}

}  // namespace
}  // namespace engine
