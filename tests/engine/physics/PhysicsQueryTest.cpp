/*
 * Casts rays, lines and spheres at a fixed row of colliders and checks what is hit, where and how
 * far away. The fixture builds the row once per test and pushes the transforms to the physics
 * world, so the tests can query without stepping first. Tests that need moving, destroyed or
 * body-owned objects add their own at x = 50 and x = 60, clear of the row. The layer mask test at
 * the end needs no scene and resets the layer names itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physicstest::ExpectNear;
using physicstest::Place;

// Colliders of every kind along +x, each met by a ray along +z from x = its column.
class PhysicsQueries : public physicstest::EngineTest {
 protected:
  // The base class resets the engine first, so the row starts from an empty world. Columns are 5
  // apart, which keeps a ray along z within one column; only "Far" shares its column, with "Box".
  void SetUp() override {
    EngineTest::SetUp();
    Place<BoxCollider>("Box", {0, 0, 5});
    Place<BoxCollider>("Far", {0, 0, 9});
    Place<BoxCollider>("Trigger", {5, 0, 5})->set_isTrigger(true);
    Place<BoxCollider>("Soldier", {10, 0, 5})->gameObject().set_layer(9);
    Place<BoxCollider>("Disabled", {15, 0, 5})->set_enabled(false);
    Place<BoxCollider>("Inactive", {20, 0, 5})->gameObject().SetActive(false);
    // A box 2 x 2 x 2 under a parent scaled by 2 and turned 90 degrees about y.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().set_position({25, 0, 5});
    parent->transform().set_localScale({2, 2, 2});
    parent->transform().set_rotation(Quaternion::Euler(0, 90, 0));
    BoxCollider* child = Place<BoxCollider>("Child", {25, 0, 5}, parent);
    // The parent's scale doubles the size and its turn lays local z along world x, so the box
    // spans x 23 to 27 and z 4 to 6.
    child->set_size({1, 1, 2});  // 2 x 2 x 4 in the world, long along world x
    SphereCollider* sphere = Place<SphereCollider>("Sphere", {30, 0, 5});
    sphere->set_center({0, 0, -1});
    // The largest scale axis sets the radius, 0.5 x 3. The centre offset is scaled by 1 along z,
    // so the centre is at z = 4 and the near side at 4 - 1.5 = 2.5.
    sphere->transform().set_localScale({1, 3, 1});  // radius 1.5
    CapsuleCollider* capsule = Place<CapsuleCollider>("Capsule", {35, 0, 5});
    capsule->set_direction(0);  // lying along x: the ray meets its side
    MeshCollider* floor = Place<MeshCollider>("Floor", {40, -2, 5});
    // The index order makes both triangles face up: for 0, 2, 1 the edge cross product points
    // along +y, the normal that the ray from above expects.
    floor->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    // Some objects were scaled, turned or given a parent after creation, and queries don't see
    // transform changes until a sync or a step.
    Physics::SyncTransforms();
  }
};

// One row of the raycast table. `point` and `normal` are read only when a hit is expected and
// found.
struct QueryCase {
  const char* what;
  Vector3 origin;
  Vector3 direction;
  int mask;
  QueryTriggerInteraction triggers;
  const char* expected;  // "" for no hit
  Vector3 point;
  Vector3 normal;
};

TEST_F(PhysicsQueries, RaycastCases) {
  const int all = Physics::DefaultRaycastLayers;
  const auto global = QueryTriggerInteraction::UseGlobal;
  const QueryCase cases[] = {
      {"hit from outside", {0, 0, 0}, {0, 0, 1}, all, global, "Box", {0, 0, 4.5f}, {0, 0, -1}},
      {"no hit from inside: the next box", {0, 0, 5}, {0, 0, 1}, all, global, "Far", {0, 0, 8.5f},
       {0, 0, -1}},
      {"trigger hit by default", {5, 0, 0}, {0, 0, 1}, all, global, "Trigger", {5, 0, 4.5f},
       {0, 0, -1}},
      {"trigger hit when asked", {5, 0, 0}, {0, 0, 1}, all, QueryTriggerInteraction::Collide,
       "Trigger", {5, 0, 4.5f}, {0, 0, -1}},
      {"trigger skipped when asked", {5, 0, 0}, {0, 0, 1}, all, QueryTriggerInteraction::Ignore,
       "", {}, {}},
      {"layer in the mask", {10, 0, 0}, {0, 0, 1}, 1 << 9, global, "Soldier", {10, 0, 4.5f},
       {0, 0, -1}},
      {"layer outside the mask", {10, 0, 0}, {0, 0, 1}, ~(1 << 9), global, "", {}, {}},
      {"disabled collider", {15, 0, 0}, {0, 0, 1}, all, global, "", {}, {}},
      {"inactive object", {20, 0, 0}, {0, 0, 1}, all, global, "", {}, {}},
      {"scaled and turned parent", {26.5f, 0, 0}, {0, 0, 1}, all, global, "Child", {26.5f, 0, 4},
       {0, 0, -1}},
      {"scaled, turned parent, long side", {28, 0, 5}, {-1, 0, 0}, all, global, "Child",
       {27, 0, 5}, {1, 0, 0}},
      {"sphere: centre offset and scale", {30, 0, 0}, {0, 0, 1}, all, global, "Sphere",
       {30, 0, 2.5f}, {0, 0, -1}},
      {"capsule lying along x", {35, 0, 0}, {0, 0, 1}, all, global, "Capsule", {35, 0, 4.5f},
       {0, 0, -1}},
      {"capsule end cap", {37, 0, 5}, {-1, 0, 0}, all, global, "Capsule", {36, 0, 5}, {1, 0, 0}},
      {"mesh from above", {40.5f, 3, 5}, {0, -1, 0}, all, global, "Floor", {40.5f, -2, 5},
       {0, 1, 0}},
  };
  // Every row goes through both overloads, with and without a hit result, and they must agree on
  // whether something was hit.
  for (const QueryCase& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, 100, c.mask, c.triggers);
    EXPECT_EQ(found, *c.expected != '\0') << c.what;
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, 100, c.mask, c.triggers), found) << c.what;
    // A miss has no hit details to compare, so the rest applies to hits only.
    if (!found) continue;
    // Asserted because the next lines dereference the collider.
    ASSERT_TRUE(hit.collider) << c.what;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
    // No object in the row has a rigidbody, so the hit's transform is the collider's own; with a
    // body it is the body's.
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform()) << c.what;
    ExpectNear(hit.point, c.point, 1e-4f, c.what);
    ExpectNear(hit.normal, c.normal, 1e-4f, c.what);
    // The distance runs from the ray's origin to the surface, for example 2.5 for the sphere.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), 1e-4f) << c.what;
  }
}

// With the global switch off, calls that name no trigger rule skip the trigger box, while an
// explicit Collide still finds it.
TEST_F(PhysicsQueries, GlobalTriggerRuleAppliesToQueriesThatUseIt) {
  Physics::set_queriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, 100, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_TRUE(Physics::OverlapSphere({5, 0, 5}, 0.2f).empty());
}

// The near face of "Box" is at z = 4.5. Coming back from z = 20, the first face met is the far
// side of "Far" at 9.5.
TEST_F(PhysicsQueries, LinecastGivesTheFirstOfTwoBoxesAndStopsAtItsEnd) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit));
  EXPECT_EQ(hit.collider->name(), "Box");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Far");
  // The line ends 0.1 short of the face at 4.5, so nothing past its end may be reported.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
  // A line of zero length has no direction and must give no hit.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}));

  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20)) {
    names.push_back(h.collider->name());
  }
  // ElementsAre checks the order too: the nearer box comes first.
  EXPECT_THAT(names, ::testing::ElementsAre("Box", "Far"));
}

TEST_F(PhysicsQueries, SphereQueriesFollowMasksAndTheTriggerRule) {
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->name());
    return out;
  };
  // From z = 7 the facing sides of the two boxes, at 5.5 and 8.5, are both 1.5 away. A radius of
  // 1.6 reaches them; exactly 1.5 only touches, which doesn't count as overlap.
  EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 7}, 1.6f)), ::testing::ElementsAre("Box", "Far"));
  EXPECT_THAT(names(Physics::OverlapSphere({0, 0, 7}, 1.5f)), ::testing::IsEmpty());
  EXPECT_THAT(names(Physics::OverlapSphere({5, 0, 5}, 0.2f, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              ::testing::IsEmpty());
  // The soldier is on layer 9, so the mask needs bit 9; a mask of 1 covers layer 0 alone.
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 5}, 0.2f, 1 << 9));
  EXPECT_FALSE(Physics::CheckSphere({10, 0, 5}, 0.2f, 1));
  EXPECT_FALSE(Physics::CheckSphere({15, 0, 5}, 0.2f));
  EXPECT_FALSE(Physics::CheckSphere({20, 0, 5}, 0.2f));

  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Box");
  // The distance is how far the sphere's centre travels: it stops at z = 4, where its radius of
  // 0.5 meets the face at 4.5. The hit point lies on that face.
  EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
  ExpectNear(hit.point, {0, 0, 4.5f}, 1e-3f, "sphere cast point");
  EXPECT_FALSE(Physics::SphereCast({5, 0, 0}, 0.5f, {0, 0, 1}, hit, 100,
                                   Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}).size(), 2u);
}

TEST_F(PhysicsQueries, MovesAreSeenAfterTheStepAndChangesAtOnce) {
  // The collider is added at the origin and moved afterwards, so the physics world still has it at
  // the old place.
  BoxCollider* box = GameObject::Create("Mover")->AddComponent<BoxCollider>();
  box->transform().set_position({50, 0, 5});
  EXPECT_FALSE(Physics::Raycast({50, 0, 0}, {0, 0, 1}));  // not synced yet
  // With automatic syncing on, the query picks up pending moves itself. It is switched off again
  // so that the next move can only be seen through the step.
  Physics::set_autoSyncTransforms(true);
  EXPECT_TRUE(Physics::Raycast({50, 0, 0}, {0, 0, 1}));
  Physics::set_autoSyncTransforms(false);

  box->transform().set_position({50, 0, 7});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({50, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
  // A size change needs no step or sync: the near face moves from 7 - 0.5 to 7 - 1.5 at once.
  box->set_size({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast({50, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
  ExpectNear(box->bounds().center, {50, 0, 7}, 1e-5f, "bounds centre");
  ExpectNear(box->bounds().size(), {1, 1, 3}, 1e-5f, "bounds size");

  // Activation also takes effect at once, in both directions.
  box->gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({50, 0, 0}, {0, 0, 1}));
  box->gameObject().SetActive(true);
  EXPECT_TRUE(Physics::Raycast({50, 0, 0}, {0, 0, 1}));
  Destroy(box->gameObject());
  Step();
  EXPECT_FALSE(Physics::Raycast({50, 0, 0}, {0, 0, 1}));
}

// The collider sits on a child of the body, so this tells the two apart: the hit names the child's
// collider but the body's transform.
TEST_F(PhysicsQueries, HitsReportTheRigidbodyAndItsTransform) {
  GameObject* body = GameObject::Create("Body");
  body->transform().set_position({60, 0, 5});
  Rigidbody* rigidbody = body->AddComponent<Rigidbody>();
  rigidbody->set_isKinematic(true);
  // Place sets the position before it adds the collider, so the ray finds it without a sync.
  BoxCollider* part = Place<BoxCollider>("Part", {60, 0, 5}, body);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({60, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), part);
  EXPECT_EQ(hit.rigidbody.get(), rigidbody);
  EXPECT_EQ(hit.transform.get(), &body->transform());
  // This takes the child's collider out of queries, and puts it back, without a step.
  rigidbody->set_detectCollisions(false);
  EXPECT_FALSE(Physics::Raycast({60, 0, 0}, {0, 0, 1}));
  rigidbody->set_detectCollisions(true);
  EXPECT_TRUE(Physics::Raycast({60, 0, 0}, {0, 0, 1}));
  // A hit kept across frames reads null once its collider is gone.
  DestroyImmediate(part->gameObject());
  EXPECT_FALSE(hit.collider);
}

// Layer names are shared state and this test has no fixture to reset the engine, so it clears them
// before and after.
TEST(LayerMaskTest, NamesAndMasks) {
  LayerMask::ResetNames();
  LayerMask::SetLayerName(10, "Player");
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  // Layer 0 gives 1 and layer 10 gives 1024; the unknown name adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Player", "Nobody"}), 1 | 1024);
  // Shifting binds tighter than |, so this sets bits 31 and 0. Bit 31 is the sign bit, and the
  // mask must keep it.
  const LayerMask mask = 1 << 31 | 1;
  EXPECT_EQ(static_cast<int>(mask), static_cast<int>(0x80000001u));
  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

}  // namespace
