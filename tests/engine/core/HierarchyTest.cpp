/*
 * Checks how the engine's object tree answers questions and keeps its shape: type names, component
 * and path lookups, sibling order, parent changes, layers, tags, and the arithmetic between local
 * and world space. The fixtures build on one another: HierarchyTest adds nothing to the shared
 * core fixture, while LookupTest and TransformTest build a fresh small scene in SetUp before each
 * test. Helpers turn results into lists of ids or names, so an order can be compared in one
 * expectation. Requests that must be refused are checked twice, by the unchanged state and by the
 * number of errors captured in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/TypeName.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using namespace engine;
using coretest::Recorder;

namespace deep::inner {
// Nested two namespaces deep so that the type name test can show the qualifiers being dropped
// while the template argument is kept: deep::inner::Holder<int> must read "Holder<int>".
template <class T>
struct Holder {};
struct Plain {};
}  // namespace deep::inner

// Carries an id so that a test can tell which of several components of one type a lookup returned,
// and in what order.
class Marker : public Behaviour {
 public:
  explicit Marker(std::string id) : id(std::move(id)) {}
  std::string id;
};
// Lets the lookups show both directions of type matching: a search for Marker also finds this
// type, but a search for this type passes over a plain Marker.
class SpecialMarker : public Marker {
 public:
  using Marker::Marker;
};

// Keeps the order of the input, because the callers compare the traversal order as well as the
// contents. The pointers must not be null.
std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
  std::vector<std::string> ids;
  for (Marker* m : markers) ids.push_back(m->id);
  return ids;
}

// Walks the children by index, so the result is the current sibling order.
std::vector<std::string> ChildNames(const Transform& t) {
  std::vector<std::string> names;
  for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->name());
  return names;
}

// Compares each axis on its own with a tolerance of 1e-4, since rotations go through sines and
// cosines and seldom land on exact values. A failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class HierarchyTest : public coretest::CoreTest {};

TEST_F(HierarchyTest, TypeNameIsThePlainClassName) {
  EXPECT_EQ(TypeName<Recorder>(), "Recorder");
  EXPECT_EQ(TypeName<deep::inner::Plain>(), "Plain");
  EXPECT_EQ(TypeName<GameObject>(), "GameObject");
  EXPECT_EQ(TypeName<deep::inner::Holder<int>>(), "Holder<int>");
}

// root(R1) { a(A1, S2) { a1(inactive: X) }, b(B1) }
class LookupTest : public HierarchyTest {
 protected:
  // The base SetUp runs first, before any object is made. Components are added in the order of
  // their ids, which is what the lookups on a rely on: A1 precedes S2. Only a1 is switched off;
  // its marker X separates lookups that include inactive objects from those that do not.
  void SetUp() override {
    HierarchyTest::SetUp();
    root = GameObject::Create("root");
    root->AddComponent<Marker>("R1");
    a = GameObject::Create("a", &root->transform());
    a->AddComponent<Marker>("A1");
    a->AddComponent<SpecialMarker>("S2");
    a1 = GameObject::Create("a1", &a->transform());
    a1->AddComponent<Marker>("X");
    a1->SetActive(false);
    b = GameObject::Create("b", &root->transform());
    b->AddComponent<Marker>("B1");
  }
  GameObject *root, *a, *a1, *b;
};

TEST_F(LookupTest, ComponentsInChildrenComeSelfFirstThenPreOrder) {
  // The whole subtree of a is listed before its sibling b, and the two markers on a keep the order
  // in which they were added. X is missing because a1 is inactive; passing true in the next check
  // puts it between S2 and B1.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), (std::vector<std::string>{"R1", "A1", "S2", "B1"}));
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)),
            (std::vector<std::string>{"R1", "A1", "S2", "X", "B1"}));
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->id, "S2");
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr) << "inactive objects are skipped";
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->id, "X");
}

// A lookup towards the parents starts at the object itself, and the nearest match wins. With
// inactive objects included, a1 yields its own X for Marker, but must climb to a to find the
// SpecialMarker S2.
TEST_F(LookupTest, ComponentLookupsOnOneObjectAndUpTheParents) {
  EXPECT_EQ(a->GetComponent<Marker>()->id, "A1") << "the first of the type, subclasses included";
  EXPECT_EQ(Ids(a->GetComponents<Marker>()), (std::vector<std::string>{"A1", "S2"}));
  EXPECT_EQ(b->GetComponent<SpecialMarker>(), nullptr);
  EXPECT_EQ(b->GetComponent<Transform>(), &b->transform());
  EXPECT_EQ(b->GetComponentInParent<SpecialMarker>(), nullptr);
  EXPECT_EQ(a1->GetComponentInParent<SpecialMarker>(true)->id, "S2");
  EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->id, "X");
  EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, "A1") << "the inactive object itself is skipped";
  // Components offer the same lookups as their object, so starting from the marker on b finds that
  // marker first.
  Marker* any = b->GetComponent<Marker>();
  EXPECT_EQ(any->GetComponentInParent<Marker>()->id, "B1");
  EXPECT_EQ(&any->transform(), &b->transform());
}

TEST_F(LookupTest, FindFollowsPathsOfDirectChildren) {
  struct Case {
    const char* path;
    const GameObject* expected;
  };
  // Each path segment must name a direct child of the object reached so far. "a1" fails because it
  // is a grandchild of root, and "a/b" because b is a sibling of a. An empty path does not mean
  // the object itself, and the trailing slash in "a/" leaves an empty segment that matches no
  // child.
  const Case cases[] = {{"a", a}, {"a/a1", a1}, {"b", b}, {"a1", nullptr}, {"a/b", nullptr},
                        {"", nullptr}, {"a/", nullptr}, {"c", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Transform* found = root->transform().Find(c.path);
    EXPECT_EQ(found ? &found->gameObject() : nullptr, c.expected);
  }
}

TEST_F(LookupTest, ActiveInHierarchyFollowsTheAncestors) {
  EXPECT_FALSE(a1->activeInHierarchy());
  // a1 needs its own flag and those of its ancestors. Once root is switched off, a1 keeps its own
  // flag as true but no longer counts as active, so switching root back on would not need to touch
  // it.
  a1->SetActive(true);
  EXPECT_TRUE(a1->activeInHierarchy());
  root->SetActive(false);
  EXPECT_TRUE(a1->activeSelf());
  EXPECT_FALSE(a1->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(HierarchyTest, SiblingIndexMovesChildren) {
  struct Case {
    const char* name;
    std::function<void(Transform&)> move;  // applied to child "c"
    std::vector<std::string> expected;
  };
  // An index counts positions after the moved child has been taken out. For index 1, removing c
  // leaves a, b, d, and inserting at 1 gives a, c, b, d. Three siblings remain, so 3 is the
  // highest useful index: 99 ends up there and -5 becomes 0.
  const Case cases[] = {
      {"first", [](Transform& t) { t.SetAsFirstSibling(); }, {"c", "a", "b", "d"}},
      {"last", [](Transform& t) { t.SetAsLastSibling(); }, {"a", "b", "d", "c"}},
      {"index 1", [](Transform& t) { t.SetSiblingIndex(1); }, {"a", "c", "b", "d"}},
      {"index 3", [](Transform& t) { t.SetSiblingIndex(3); }, {"a", "b", "d", "c"}},
      {"clamped high", [](Transform& t) { t.SetSiblingIndex(99); }, {"a", "b", "d", "c"}},
      {"clamped low", [](Transform& t) { t.SetSiblingIndex(-5); }, {"c", "a", "b", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("p");
    Transform* moved = nullptr;
    for (const char* name : {"a", "b", "c", "d"}) {
      GameObject* child = GameObject::Create(name, &parent->transform());
      if (std::string(name) == "c") moved = &child->transform();
    }
    // Confirms the starting order a, b, c, d, without which the expected lists would prove
    // nothing.
    EXPECT_EQ(moved->GetSiblingIndex(), 2);
    c.move(*moved);
    EXPECT_EQ(ChildNames(parent->transform()), c.expected);
    // Takes the four children along, so the next case starts without leftovers.
    DestroyImmediate(parent);
  }
}

TEST_F(HierarchyTest, RootObjectsHaveSiblingIndicesInTheirScene) {
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  // Objects without a parent are ordered too: second was created last and would otherwise follow
  // first.
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(second->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
}

// With the chain top, mid, low, making low the parent of top would close a loop, and walks up to
// the root would never end. Making top its own parent is the shortest such loop. Both requests
// leave the tree as it was and log one error each.
TEST_F(HierarchyTest, ParentCyclesAreRefused) {
  LogCapture log;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", &top->transform());
  GameObject* low = GameObject::Create("low", &mid->transform());
  top->transform().SetParent(&low->transform());
  top->transform().SetParent(&top->transform());
  EXPECT_EQ(top->transform().parent(), nullptr);
  EXPECT_EQ(low->transform().root(), &top->transform());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The parent has no rotation or scale, so the child's world position is the plain sum (5,0,0) +
// (1,2,3) = (6,2,3). After detaching, that sum must have become the child's own position.
TEST_F(HierarchyTest, DetachChildrenKeepsWorldPlacement) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().set_position({5.f, 0.f, 0.f});
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->transform().set_localPosition({1.f, 2.f, 3.f});
  parent->transform().DetachChildren();
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_EQ(child->transform().parent(), nullptr);
  ExpectNear(child->transform().position(), {6.f, 2.f, 3.f});
}

// Valid layers run from 0 to 31. A refused value does not reset the layer: 8 is still there after
// 32 and -1 were turned down.
TEST_F(HierarchyTest, LayerOutsideRangeIsRefused) {
  LogCapture log;
  GameObject* go = GameObject::Create("g");
  go->set_layer(8);
  go->set_layer(32);
  go->set_layer(-1);
  EXPECT_EQ(go->layer(), 8);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The tag belongs to the object, and a component reads it through its object. Case matters, so
// "player" does not match "Player".
TEST_F(HierarchyTest, TagsCompareExactly) {
  GameObject* go = GameObject::Create("g");
  EXPECT_TRUE(go->CompareTag("Untagged"));
  go->set_tag("Player");
  go->AddComponent<Recorder>();
  EXPECT_TRUE(go->GetComponent<Recorder>()->CompareTag("Player"));
  EXPECT_FALSE(go->CompareTag("player"));
}

// Parent at (10,0,0), turned 90 degrees about y (its forward is world +x), scaled 2.
class TransformTest : public HierarchyTest {
 protected:
  // Under this parent, local +z points to world +x and local +x to world -z, and lengths double.
  // The expected numbers in the tests below follow from that. The child starts as a root, so each
  // test chooses how it is attached.
  void SetUp() override {
    HierarchyTest::SetUp();
    parent = &GameObject::Create("parent")->transform();
    parent->SetPositionAndRotation({10.f, 0.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    parent->set_localScale({2.f, 2.f, 2.f});
    child = &GameObject::Create("child")->transform();
    child->set_position({0.f, 0.f, 5.f});
  }
  Transform* parent;
  Transform* child;
};

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  struct Case {
    bool worldPositionStays;
    Vector3 position, localPosition, lossyScale;
  };
  // Keeping the world position: (0,0,5) minus (10,0,0) is (-10,0,5), which turns into (-5,0,-10)
  // in the parent's axes and halves to (-2.5,0,-5). Keeping the local position: 5 along local z
  // becomes 10 along world x, giving (20,0,0).
  const Case cases[] = {
      {true, {0.f, 0.f, 5.f}, {-2.5f, 0.f, -5.f}, {1.f, 1.f, 1.f}},
      {false, {20.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, {2.f, 2.f, 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.worldPositionStays);
    // Detached before the values are reset, so that the local values written next are also the
    // world values and each case starts alike.
    child->SetParent(nullptr);
    child->set_localPosition({0.f, 0.f, 5.f});
    child->set_localRotation(Quaternion::identity());
    child->set_localScale(Vector3::one());
    child->SetParent(parent, c.worldPositionStays);
    ExpectNear(child->position(), c.position);
    ExpectNear(child->localPosition(), c.localPosition);
    ExpectNear(child->lossyScale(), c.lossyScale);
    ExpectNear(child->forward(), c.worldPositionStays ? Vector3::forward() : Vector3::right());
  }
}

TEST_F(TransformTest, PointsAndDirectionsConvertBothWays) {
  // The child's origin is at world (10,2,0), because its local height of 1 is doubled. A point one
  // unit ahead of it lies two units further along world x, at (12,2,0).
  child->SetParent(parent, false);
  child->set_localPosition({0.f, 1.f, 0.f});
  ExpectNear(child->TransformPoint({0.f, 0.f, 1.f}), {12.f, 2.f, 0.f});
  ExpectNear(child->InverseTransformPoint({12.f, 2.f, 0.f}), {0.f, 0.f, 1.f});
  ExpectNear(child->TransformDirection(Vector3::forward()), Vector3::right());  // rotation only
  ExpectNear(child->TransformVector(Vector3::forward()), {2.f, 0.f, 0.f});  // rotation and scale
  ExpectNear(child->InverseTransformDirection(Vector3::right()), Vector3::forward());
  ExpectNear(child->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), child->position());
  ExpectNear(child->worldToLocalMatrix().MultiplyPoint3x4(child->position()), Vector3::zero());
}

TEST_F(TransformTest, PlainFoldersInTheChainChangeNoWorldValue) {
  // The same child under the same parent, once directly and once below two folders at the
  // parent's origin with no rotation or scale: every world value is the same, bit for bit.
  child->SetParent(parent, false);
  // An uneven scale with rotation about three axes fills the matrix with values that do not round
  // neatly, so a stray multiplication by an identity folder could show up in the last bits. Hence
  // the exact comparisons below.
  child->SetLocalPositionAndRotation({1.f, 2.f, 3.f}, Quaternion::Euler(10.f, 20.f, 30.f));
  child->set_localScale({1.f, 3.f, 0.5f});
  // The two folders keep the default local placement, and the twin hangs below both.
  Transform* folder = &GameObject::Create("folder", parent)->transform();
  Transform* inner = &GameObject::Create("inner", folder)->transform();
  Transform* twin = &GameObject::Create("twin", inner)->transform();
  twin->SetLocalPositionAndRotation(child->localPosition(), child->localRotation());
  twin->set_localScale(child->localScale());
  EXPECT_EQ(twin->localToWorldMatrix(), child->localToWorldMatrix());
  EXPECT_EQ(twin->worldToLocalMatrix(), child->worldToLocalMatrix());
  // Also fixes the order of the product: the parent's matrix stands on the left of the child's
  // own.
  EXPECT_EQ(twin->localToWorldMatrix(), parent->localToWorldMatrix() * Matrix4x4::TRS(child->localPosition(), child->localRotation(), child->localScale()));
  twin->set_position({4.f, 5.f, 6.f});
  child->set_position({4.f, 5.f, 6.f});
  EXPECT_EQ(twin->localPosition().x, child->localPosition().x);
  EXPECT_EQ(twin->localPosition().z, child->localPosition().z);
  // A root folder at the origin leaves its children's world values equal to their local ones.
  Transform* top = &GameObject::Create("top")->transform();
  Transform* leaf = &GameObject::Create("leaf", top)->transform();
  leaf->set_localPosition({7.f, 8.f, 9.f});
  ExpectNear(leaf->worldToLocalMatrix().MultiplyPoint3x4({7.f, 8.f, 9.f}), Vector3::zero());
  EXPECT_EQ(leaf->position().x, 7.f);
  EXPECT_EQ(leaf->localToWorldMatrix(), Matrix4x4::TRS({7.f, 8.f, 9.f}, Quaternion::identity(), Vector3::one()));
}

// A world value is converted by undoing the parent. Position (10,4,0) lies 4 above the parent,
// which the scale of 2 halves to a local height of 2. A world turn of 0 needs -90 locally, and one
// of 180 needs 90, because the parent already adds 90.
TEST_F(TransformTest, WorldSettersWriteLocalValuesUnderAParent) {
  child->SetParent(parent, false);
  child->set_position({10.f, 4.f, 0.f});
  ExpectNear(child->localPosition(), {0.f, 2.f, 0.f});
  child->set_rotation(Quaternion::identity());
  EXPECT_TRUE(child->localRotation() == Quaternion::Euler(0.f, -90.f, 0.f));
  child->set_eulerAngles({0.f, 180.f, 0.f});
  ExpectNear(child->forward(), Vector3::back());
  ExpectNear(child->localEulerAngles(), {0.f, 90.f, 0.f});
}

// The steps build on each other, so each expectation relies on the position and heading left by
// the one before. Headings about y run 90, 180, 270, 180 and 270 degrees.
TEST_F(TransformTest, DirectionsRotationsAndMoves) {
  Transform& t = *child;  // a root at (0,0,5)
  t.set_forward({1.f, 0.f, 0.f});
  ExpectNear(t.forward(), Vector3::right());
  ExpectNear(t.right(), Vector3::back());
  ExpectNear(t.up(), Vector3::up());
  t.Translate({0.f, 0.f, 2.f});  // along its own forward
  ExpectNear(t.position(), {2.f, 0.f, 5.f});
  t.Translate({0.f, 0.f, 2.f}, Space::World);
  ExpectNear(t.position(), {2.f, 0.f, 7.f});
  t.LookAt(Vector3{2.f, 0.f, 0.f});
  ExpectNear(t.forward(), Vector3::back());
  t.Rotate({0.f, 90.f, 0.f});
  ExpectNear(t.forward(), Vector3::left());
  t.Rotate(Vector3::up(), -90.f, Space::World);
  ExpectNear(t.forward(), Vector3::back());
  // Turning about a point moves the object as well: its offset from the pivot, (0,0,7), swings
  // round to (7,0,0), which puts it at (9,0,0), and its heading turns by the same 90 degrees.
  t.RotateAround({2.f, 0.f, 0.f}, Vector3::up(), 90.f);
  ExpectNear(t.position(), {9.f, 0.f, 0.f});
  ExpectNear(t.forward(), Vector3::left());
}

TEST_F(TransformTest, SelfRotationIsLocalAndWorldRotationIsGlobal) {
  child->SetParent(parent, false);  // parent faces +x
  child->Rotate({90.f, 0.f, 0.f}, Space::Self);  // pitch down about its own right axis
  ExpectNear(child->forward(), Vector3::down());
  // Back to facing the same way as the parent, so the second turn starts from the same pose as the
  // first.
  child->set_localRotation(Quaternion::identity());
  child->Rotate({90.f, 0.f, 0.f}, Space::World);  // about world +x, which is its forward
  ExpectNear(child->forward(), Vector3::right());
  ExpectNear(child->up(), Vector3::forward());
}

TEST_F(TransformTest, AddingATransformSubclassReplacesTheTransform) {
  struct Boxed : Transform {};
  child->SetParent(parent, false);
  // The object is fetched first because child refers to the transform that the next add replaces.
  GameObject& go = child->gameObject();
  Ref<Transform> old(child);
  Boxed* boxed = go.AddComponent<Boxed>();
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(&go.transform(), boxed);
  EXPECT_FALSE(old);
  // The replacement takes over the parent and the local values of the transform it displaces, so
  // the object does not move in the tree.
  EXPECT_EQ(boxed->parent(), parent);
  ExpectNear(boxed->localPosition(), {0.f, 0.f, 5.f});
  // Started after the successful add, so the message it finds comes from the second one. An object
  // holds one transform, so that add returns null.
  LogCapture log;
  EXPECT_EQ(go.AddComponent<Boxed>(), nullptr);
  EXPECT_TRUE(log.Contains("already has a Boxed", LogLevel::Error));
}

}  // namespace
