/*
 * Pins down which callbacks the engine sends to behaviours and in what order, as objects are
 * created, switched on and off, moved, updated and destroyed. Recorder components append lines
 * such as "A.Awake" to a shared log; a test sets up a scene, empties the log with TakeLog, acts or
 * steps the engine, and compares what was written. Simple transitions live in one table run by
 * LifecycleOrder, and frame-related or nested ones in tests of their own. Many tests attach an
 * action to a callback, so the scene changes while the engine is still walking it. Where several
 * scenarios share a test, they reset the engine between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using namespace engine;
using coretest::Log;
using coretest::Make;
using coretest::Recorder;
using coretest::RecorderOf;
using coretest::TakeLog;
using Lines = std::vector<std::string>;

// The setup and act steps of a table case are separate closures that share no variables, so they
// find objects by name. Inactive objects are searched too. The result is null when no object has
// the name, and the first match when several do.
GameObject* Obj(const std::string& name) {
  for (Transform* t : FindObjectsOfType<Transform>(true))
    if (t->name() == name) return &t->gameObject();
  return nullptr;
}

// Two recorders labelled <name>1 and <name>2 on one object.
GameObject* MakeTwin(const std::string& name, bool active) {
  // The active flag is set before the components are added, so that with active false neither
  // recorder wakes here.
  GameObject* go = GameObject::Create(name);
  go->SetActive(active);
  go->AddComponent<Recorder>(name + "1");
  go->AddComponent<Recorder>(name + "2");
  return go;
}

void RegisterThingTemplate() {
  // Registering stores the builder under a path; the object is made when the template is
  // instantiated. The label assigned in the builder shows up in the Awake line, which is possible
  // only if waking waits until the builder has returned.
  Resources::RegisterTemplate("Things/Thing", [] {
    GameObject* root = GameObject::Create("Thing");
    root->AddComponent<Recorder>()->label = "Wired";  // set after AddComponent, read by Awake
    coretest::Make("Part", root);
    return root;
  });
}

// The log is emptied between setup and act, so expected lists what act alone causes.
struct LifecycleCase {
  const char* name;
  std::function<void()> setup;  // its callbacks are not part of the expectation
  std::function<void()> act;
  Lines expected;
};

const LifecycleCase kCases[] = {
    {"CreatedActive", [] {}, [] { Make("A"); }, {"A.Awake", "A.OnEnable"}},
    {"CreatedInactive", [] {}, [] { Make("A", nullptr, false); }, {}},
    {"ActivatedSubtreeInPreOrder",
     [] {
       // P is inactive, so the objects built below it stay asleep until act. Waking then goes
       // depth first, with G, the child of C1, ahead of C2, and each object gets both Awake and
       // OnEnable before the next one is touched.
       GameObject* p = Make("P", nullptr, false);
       GameObject* c1 = Make("C1", p);
       Make("G", c1);
       Make("C2", p);
     },
     [] { Obj("P")->SetActive(true); },
     {"P.Awake", "P.OnEnable", "C1.Awake", "C1.OnEnable", "G.Awake", "G.OnEnable", "C2.Awake", "C2.OnEnable"}},
    {"ActivatedInComponentOrder", [] { MakeTwin("A", false); }, [] { Obj("A")->SetActive(true); },
     {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable"}},
    {"DeactivatedSubtreeInPreOrder", [] { Make("C", Make("P")); }, [] { Obj("P")->SetActive(false); },
     {"P.OnDisable", "C.OnDisable"}},
    {"SetActiveWithSameValue",
     [] {
       Make("P");
       Make("Q", nullptr, false);
     },
     [] {
       // Both calls repeat the state the object already has, so neither reaches a callback.
       Obj("P")->SetActive(true);
       Obj("Q")->SetActive(false);
     },
     {}},
    {"InactiveChildStaysAsleep",
     [] {
       GameObject* p = Make("P", nullptr, false);
       // C has its own flag off in addition to the inactive parent, so activating P leaves it
       // asleep.
       Make("C", p)->SetActive(false);
     },
     [] { Obj("P")->SetActive(true); },
     {"P.Awake", "P.OnEnable"}},
    {"ReactivationSkipsAwake",
     [] { Make("A")->SetActive(false); },
     [] { Obj("A")->SetActive(true); },
     {"A.OnEnable"}},
    {"ReparentedUnderInactiveParent",
     [] {
       // X keeps its own active flag throughout. Moving it below an inactive parent still changes
       // whether it is active in the hierarchy, and that change is what triggers OnDisable.
       Make("X");
       Make("P", nullptr, false);
     },
     [] { Obj("X")->transform().SetParent(&Obj("P")->transform()); },
     {"X.OnDisable"}},
    {"ReparentedOutOfInactiveParent", [] { Make("X", Make("P", nullptr, false)); },
     [] { Obj("X")->transform().SetParent(nullptr); }, {"X.Awake", "X.OnEnable"}},
    {"ReparentedKeepingActivity",
     [] {
       Make("X");
       Make("P");
       Make("Y", nullptr, false);
       Make("Q", nullptr, false);
     },
     [] {
       // X goes from one active place to another and Y from one inactive place to another. Their
       // effective state stays the same, so the moves are silent.
       Obj("X")->transform().SetParent(&Obj("P")->transform());
       Obj("Y")->transform().SetParent(&Obj("Q")->transform());
     },
     {}},
    {"DisabledBehaviourAwakesOnly",
     [] {
       GameObject* a = Make("A", nullptr, false);
       // Awake depends on the object being active and ignores the enabled flag, while OnEnable
       // needs both.
       RecorderOf(a).set_enabled(false);
     },
     [] { Obj("A")->SetActive(true); },
     {"A.Awake"}},
    {"EnabledFlagOnActiveObject",
     [] { RecorderOf(Make("A")).set_enabled(false); },
     [] {
       RecorderOf(Obj("A")).set_enabled(true);
       // Setting the flag to the value it already has sends nothing, so one OnEnable is expected,
       // not two.
       RecorderOf(Obj("A")).set_enabled(true);
       RecorderOf(Obj("A")).set_enabled(false);
     },
     {"A.OnEnable", "A.OnDisable"}},
    {"EnabledFlagOnInactiveObject", [] { Make("A")->SetActive(false); },
     [] {
       // While the object is inactive, toggling the flag does not change whether the behaviour
       // runs, so no callback follows.
       RecorderOf(Obj("A")).set_enabled(false);
       RecorderOf(Obj("A")).set_enabled(true);
     },
     {}},
    {"DestroyImmediateTree", [] { Make("C", Make("P")); }, [] { DestroyImmediate(Obj("P")); },
     {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
    {"DestroyImmediateNeverWoken", [] { Make("A", nullptr, false); }, [] { DestroyImmediate(Obj("A")); }, {}},
    {"DestroyImmediateWokenThenDeactivated", [] { Make("A")->SetActive(false); },
     [] { DestroyImmediate(Obj("A")); }, {"A.OnDestroy"}},
    {"DestroyImmediateDisabledBehaviour", [] { RecorderOf(Make("A")).set_enabled(false); },
     [] { DestroyImmediate(Obj("A")); }, {"A.OnDestroy"}},
    {"DestroyImmediateOneComponent", [] { MakeTwin("A", true); },
     [] { DestroyImmediate(Obj("A")->GetComponent<Recorder>()); }, {"A1.OnDisable", "A1.OnDestroy"}},
    {"DestroyDeferredToEndOfFrame",
     [] { RecorderOf(Make("A")).logFrames = false; },
     [] {
       Destroy(Obj("A"));
       // The marker line shows that Destroy itself called nothing. The doomed object still gets
       // its Start in the frame that follows, and is torn down at the end of it.
       Log().push_back("step");
       engine::Engine::Step(0.1f);
     },
     {"step", "A.Start", "A.OnDisable", "A.OnDestroy"}},
    {"InstantiatedFromTemplateWakesAfterBuilder", [] { RegisterThingTemplate(); },
     [] { Instantiate(Resources::LoadTemplate("Things/Thing")); },
     {"Wired.Awake", "Wired.OnEnable", "Part.Awake", "Part.OnEnable"}},
    {"InstantiatedUnderInactiveParent",
     [] {
       RegisterThingTemplate();
       // The copy is placed below an inactive parent from the outset, so it is never active and
       // does not wake at all.
       Make("P", nullptr, false);
     },
     [] { Instantiate(Resources::LoadTemplate("Things/Thing"), &Obj("P")->transform()); },
     {}},
};

// Found by the test framework when it prints a parameter, so that a failure shows the case name
// instead of raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public coretest::CoreTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, RunsTheExpectedCallbacks) {
  GetParam().setup();
  // Throws away the callbacks caused by setup.
  TakeLog();
  GetParam().act();
  EXPECT_EQ(TakeLog(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LifecycleTest : public coretest::CoreTest {};

TEST_F(LifecycleTest, StartRunsOnceJustBeforeTheFirstUpdate) {
  Make("A");
  Step(2);
  EXPECT_EQ(TakeLog(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                              "A.LateUpdate"}));
}

// Start is held back as long as the behaviour is disabled, even though it has been awake since
// creation. It then comes in the first frame that finds the behaviour enabled, right before its
// Update.
TEST_F(LifecycleTest, StartWaitsUntilTheBehaviourIsActiveAndEnabled) {
  GameObject* a = Make("A");
  RecorderOf(a).set_enabled(false);
  Step();
  RecorderOf(a).set_enabled(true);
  TakeLog();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
}

// Lower numbers run first: -10 puts this ahead of a plain Recorder, which has order 0.
struct Early : Recorder {
  static constexpr int executionOrder = -10;
  using Recorder::Recorder;
};
struct Late : Recorder {
  static constexpr int executionOrder = 10;
  using Recorder::Recorder;
};

TEST_F(LifecycleTest, UpdatesByExecutionOrderThenCreationOrder) {
  GameObject* go = GameObject::Create("Go");
  // Elements of a braced list are evaluated from left to right, so the creation order is Late,
  // Plain1, Early, Plain2. The casts give the list a single element type. The expected order sorts
  // by number first and uses creation order between the two plain recorders.
  for (Recorder* r : {static_cast<Recorder*>(go->AddComponent<Late>("Late")), go->AddComponent<Recorder>("Plain1"),
                      static_cast<Recorder*>(go->AddComponent<Early>("Early")), go->AddComponent<Recorder>("Plain2")})
    r->logFrames = r->label != "Plain2";  // Plain2 logs Start only
  TakeLog();
  Step();
  // The frame works in phases: all Starts are done before the first Update, and all Updates before
  // the first LateUpdate.
  EXPECT_EQ(TakeLog(), (Lines{"Early.Start", "Plain1.Start", "Plain2.Start", "Late.Start", "Early.Update",
                              "Plain1.Update", "Late.Update", "Early.LateUpdate", "Plain1.LateUpdate",
                              "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateWakesAtOnceAndUpdatesNextFrame) {
  GameObject* a = Make("A");
  RecorderOf(a).actions["Update"] = [](Recorder& self) {
    // The action runs again in the second frame, where the lookup keeps it from making another B.
    if (!Obj("B")) Make("B");
    // Silences A after its first Update, so the rest of the log belongs to B. B has no Update or
    // LateUpdate in the frame that created it; its Start comes with the next one.
    self.logFrames = false;
  };
  TakeLog();
  Step(2);
  EXPECT_EQ(TakeLog(), (Lines{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "B.Start", "B.Update",
                              "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ChangesDuringUpdateAffectLaterBehavioursOfTheSameFrame) {
  struct Change {
    const char* name;
    std::function<void(GameObject&)> apply;
    Lines expected;
  };
  // A was created first and updates before B, so A's action decides what B still gets in this
  // frame. An immediate destroy or a deactivation takes away B's Update and LateUpdate, while a
  // deferred destroy leaves both and tears B down afterwards.
  const Change changes[] = {
      {"DestroyImmediate", [](GameObject& b) { DestroyImmediate(b); },
       {"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}},
      {"Destroy", [](GameObject& b) { Destroy(b); },
       {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}},
      {"SetActive(false)", [](GameObject& b) { b.SetActive(false); }, {"A.Update", "B.OnDisable", "A.LateUpdate"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    engine::Engine::Reset();
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    // Gets the Starts out of the way, so the measured frame contains updates and the effects of
    // the change alone.
    Step();
    RecorderOf(a).actions["Update"] = [&](Recorder&) { change.apply(*b); };
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), change.expected);
  }
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestroy) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    Ref<GameObject> parentRef(parent);
    // Handles to a component and to a transform of the child are held as well, because destroying
    // the parent must clear them along with the handle to the parent itself.
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    Ref<Transform> childTransform(&child->transform());
    if (immediate) {
      DestroyImmediate(parent);
    } else {
      Destroy(parent);
      EXPECT_TRUE(parentRef) << "alive until the end of the frame";
      Step();
    }
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRecorder, nullptr);
    EXPECT_EQ(childTransform, nullptr);
    EXPECT_EQ(Obj("P"), nullptr);
  }
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheRestOfTheObject) {
  GameObject* go = MakeTwin("A", true);
  Ref<Recorder> first(go->GetComponent<Recorder>());
  // Destroying one component leaves its object alive, so after the step the second recorder is the
  // first match of its type.
  Destroy(first.get());
  Step();
  EXPECT_FALSE(first);
  ASSERT_EQ(go->GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Recorder>()->label, "A2");
}

// Two steps bring scaled time to 0.2, short of the 0.25 delay. The paused step adds nothing, and
// the last one reaches 0.3, so the object goes then.
TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  Ref<GameObject> a(Make("A"));
  Destroy(a.get(), 0.25f);
  engine::Engine::Step(0.1f);
  engine::Engine::Step(0.1f);
  EXPECT_TRUE(a);
  Time::timeScale = 0.f;
  engine::Engine::Step(0.1f);
  EXPECT_TRUE(a) << "scaled time stands still";
  Time::timeScale = 1.f;
  engine::Engine::Step(0.1f);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, TransformCannotBeDestroyedAlone) {
  LogCapture log;
  GameObject* go = Make("A");
  // An object cannot exist without its transform, so the request is refused with an error and the
  // object is left intact.
  DestroyImmediate(&go->transform());
  EXPECT_FALSE(go->destroyed());
  EXPECT_TRUE(log.Contains("Transform", LogLevel::Error));
}

TEST_F(LifecycleTest, CallbacksMayDestroyAndCreateSafely) {
  struct Scenario {
    const char* name;
    const char* callback;
    std::function<void(Recorder&)> action;
    Lines expected;
  };
  // An action that destroys or deactivates its object cuts the activation short: after a destroy
  // in Awake there is no OnEnable, and therefore no OnDisable either. In the OnDisable scenario
  // the action asks for a destroy that is already under way, and each callback still comes once.
  const Scenario scenarios[] = {
      {"Awake destroys its object", "Awake", [](Recorder& r) { DestroyImmediate(r.gameObject()); },
       {"A.Awake", "A.OnDestroy"}},
      {"OnEnable deactivates its object", "OnEnable", [](Recorder& r) { r.gameObject().SetActive(false); },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}},
      {"OnDisable destroys its object", "OnDisable", [](Recorder& r) { DestroyImmediate(r.gameObject()); },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}},
      {"OnDestroy makes an object", "OnDestroy", [](Recorder&) { Make("New"); },
       {"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy", "New.Awake", "New.OnEnable"}},
      {"Awake adds a component", "Awake",
       [](Recorder& r) {
         // The new component wakes completely inside this call, so its Awake and OnEnable come
         // before the OnEnable of the recorder that added it. The test on the label confines the
         // adding to the unlabelled recorder.
         if (r.label.empty()) r.gameObject().AddComponent<Recorder>("Extra");
       },
       {"A.Awake", "Extra.Awake", "Extra.OnEnable", "A.OnEnable", "A.OnDisable", "Extra.OnDisable", "A.OnDestroy",
        "Extra.OnDestroy"}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    engine::Engine::Reset();
    GameObject* go = GameObject::Create("A");
    // Switched off first so that the recorder cannot wake before its action is in place;
    // activating the object below then starts the scenario.
    go->SetActive(false);
    go->AddComponent<Recorder>()->actions[s.callback] = s.action;
    TakeLog();
    go->SetActive(true);
    Ref<GameObject> ref(go);
    if (ref) DestroyImmediate(ref.get());
    EXPECT_EQ(TakeLog(), s.expected);
  }
}

// A child destroyed on its own (at once, or at the end of the frame) whose OnDisable or OnDestroy
// destroys its parent at once: every callback runs once and the whole tree goes.
TEST_F(LifecycleTest, AChildWhoseCallbackDestroysItsParentTakesTheTreeOnce) {
  struct Scenario {
    const char* callback;
    bool deferred;
    Lines expected;
  };
  // C has had its OnDisable when it destroys P, so the teardown of P disables P and G but skips C,
  // and then sends OnDestroy to the tree from the top down.
  const Lines fromOnDisable{"C.OnDisable", "P.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"};
  // Here C and G have both been disabled by the time C's OnDestroy destroys P. What is left is P's
  // pair of callbacks and the OnDestroy of G.
  const Lines fromOnDestroy{"C.OnDisable", "G.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy", "G.OnDestroy"};
  const Scenario scenarios[] = {
      {"OnDisable", false, fromOnDisable},
      {"OnDisable", true, fromOnDisable},
      {"OnDestroy", false, fromOnDestroy},
      {"OnDestroy", true, fromOnDestroy},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(std::string(s.callback) + (s.deferred ? ", deferred" : ", at once"));
    engine::Engine::Reset();
    GameObject* p = Make("P");
    GameObject* c = Make("C", p);
    Make("G", c);
    for (Recorder* r : FindObjectsOfType<Recorder>(true)) r->logFrames = false;
    RecorderOf(c).actions[s.callback] = [p](Recorder&) { DestroyImmediate(p); };
    Ref<GameObject> parent(p), child(c);
    if (s.deferred) {
      // Lets the Starts happen before the log is emptied; otherwise they would appear in the frame
      // that carries out the deferred destroy.
      Step();
      TakeLog();
      Destroy(c);
      Step();
    } else {
      TakeLog();
      DestroyImmediate(c);
    }
    EXPECT_EQ(TakeLog(), s.expected);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // G was never destroyed by name, so an empty search shows that it went with its ancestors.
    EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
  }
}

// The recorder writes its line before running the action, so "A.Update" appears although the
// action throws. A is not switched off by the failure: its LateUpdate still runs, and B is
// unaffected. The logged message names the type, the callback and the object.
TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  GameObject* a = Make("A");
  RecorderOf(a).actions["Update"] = [](Recorder&) { throw std::runtime_error("boom"); };
  Make("B");
  TakeLog();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  EXPECT_TRUE(log.Contains("Recorder.Update on 'A': boom", LogLevel::Error));
}

TEST_F(LifecycleTest, ComponentsAreMadeOnlyThroughAddComponent) {
  EXPECT_THROW(Recorder stray, std::logic_error);
}

// An object whose OnDestroy is running accepts nothing new. Adding a component returns null, a
// parent change leaves the outsider a root, and an object created below it comes out without a
// parent. Each of the three refusals logs an error, hence at least three.
TEST_F(LifecycleTest, ObjectsBeingDestroyedRefuseNewParentsAndComponents) {
  LogCapture log;
  GameObject* p = Make("P");
  GameObject* outsider = GameObject::Create("Outsider");
  RecorderOf(p).actions["OnDestroy"] = [&](Recorder& r) {
    EXPECT_EQ(r.gameObject().AddComponent<Recorder>("Late"), nullptr);
    outsider->transform().SetParent(&r.transform());
    GameObject* orphan = GameObject::Create("Orphan", &r.transform());
    EXPECT_EQ(orphan->transform().parent(), nullptr);
  };
  DestroyImmediate(p);
  EXPECT_EQ(outsider->transform().parent(), nullptr);
  EXPECT_FALSE(outsider->destroyed());
  EXPECT_GE(log.Count(LogLevel::Error), 3);
}

}  // namespace

namespace {

// Behaviours that override only some of the frame callbacks; each logs "<label>.<callback>".
class StartOnly : public engine::Behaviour {
 public:
  // Logs the object's name, so the tests below read their order from object names rather than from
  // labels.
  void Start() override { Log().push_back(name() + ".Start"); }
};
class UpdateOnly : public engine::Behaviour {
 public:
  void Update() override { Log().push_back(name() + ".Update"); }
};
// Declares nothing itself: its Update comes from the base class and must still be noticed by
// whatever decides which callbacks a type needs.
class InheritedUpdate : public UpdateOnly {};
class LateOnly : public engine::Behaviour {
 public:
  void LateUpdate() override { Log().push_back(name() + ".LateUpdate"); }
};
class HiddenUpdate : public engine::Behaviour {
 private:
  // Private on purpose: access is checked against the type used in the call, so a virtual call
  // through the base class still reaches this override.
  void Update() override { Log().push_back(name() + ".Update"); }
};

}  // namespace

TEST_F(LifecycleTest, EveryOverriddenFrameCallbackRunsWhateverElseTheClassOverrides) {
  GameObject::Create("S")->AddComponent<StartOnly>();
  GameObject::Create("U")->AddComponent<UpdateOnly>();
  GameObject::Create("I")->AddComponent<InheritedUpdate>();
  GameObject::Create("L")->AddComponent<LateOnly>();
  GameObject::Create("H")->AddComponent<HiddenUpdate>();
  Step(2);
  // The behaviours share one order, so the updates follow creation: U, I, H. The second frame
  // repeats everything but S.Start, which runs once.
  EXPECT_EQ(TakeLog(), (Lines{"S.Start", "U.Update", "I.Update", "H.Update", "L.LateUpdate",  //
                              "U.Update", "I.Update", "H.Update", "L.LateUpdate"}));
}

TEST_F(LifecycleTest, AnUpdateOnlyBehaviourStillWaitsForItsFirstFrameAndItsObject) {
  GameObject* go = GameObject::Create("U");
  go->SetActive(false);
  go->AddComponent<UpdateOnly>();
  Step();
  EXPECT_TRUE(TakeLog().empty());
  go->SetActive(true);
  // The behaviour is enabled for a moment between these two lines, but no frame runs in that time,
  // so it has nothing to update.
  go->GetComponent<UpdateOnly>()->set_enabled(false);
  Step();
  EXPECT_TRUE(TakeLog().empty());
  go->GetComponent<UpdateOnly>()->set_enabled(true);
  Step();
  EXPECT_EQ(TakeLog(), Lines{"U.Update"});
}

// A (order 0) changes the others during its Update: Early (order -10, already passed), B and C
// (after it). Every behaviour updates at most once a frame and none of the untouched is skipped.
TEST_F(LifecycleTest, ChangesToTheUpdateListDuringTheWalkKeepItsOrder) {
  struct Change {
    const char* name;
    std::function<void(GameObject& early, GameObject& b)> apply;
    Lines expected;
  };
  // The walk has passed order -10 when A changes things. A new or re-enabled Early therefore waits
  // for the next frame, while B, still ahead of the walk, is updated once even after being
  // switched off and on. Removing entries before or after the current position must not make the
  // walk skip C.
  const Change changes[] = {
      {"a new early behaviour", [](GameObject&, GameObject&) { GameObject::Create("New")->AddComponent<Early>(); },
       {"Early.Update", "A.Update", "New.Awake", "New.OnEnable", "B.Update", "C.Update"}},
      {"early disabled and enabled again",
       [](GameObject& early, GameObject&) {
         RecorderOf(&early).set_enabled(false);
         RecorderOf(&early).set_enabled(true);
       },
       {"Early.Update", "A.Update", "Early.OnDisable", "Early.OnEnable", "B.Update", "C.Update"}},
      {"b disabled and enabled again",
       [](GameObject&, GameObject& b) {
         RecorderOf(&b).set_enabled(false);
         RecorderOf(&b).set_enabled(true);
       },
       {"Early.Update", "A.Update", "B.OnDisable", "B.OnEnable", "B.Update", "C.Update"}},
      {"b disabled", [](GameObject&, GameObject& b) { RecorderOf(&b).set_enabled(false); },
       {"Early.Update", "A.Update", "B.OnDisable", "C.Update"}},
      {"early destroyed at once", [](GameObject& early, GameObject&) { DestroyImmediate(early); },
       {"Early.Update", "A.Update", "Early.OnDisable", "Early.OnDestroy", "B.Update", "C.Update"}},
      {"b destroyed at once, then early", [](GameObject& early, GameObject& b) {
         DestroyImmediate(b);
         DestroyImmediate(early);
       },
       {"Early.Update", "A.Update", "B.OnDisable", "B.OnDestroy", "Early.OnDisable", "Early.OnDestroy", "C.Update"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    engine::Engine::Reset();
    GameObject* early = GameObject::Create("Early");
    early->AddComponent<Early>();
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Make("C");
    // Runs the Starts beforehand, so that the action's frame holds updates and the consequences of
    // the change.
    Step();
    RecorderOf(a).actions["Update"] = [&](Recorder& self) {
      change.apply(*early, *b);
      self.actions.erase("Update");
    };
    TakeLog();
    Step();
    Lines log = TakeLog();
    // The expected lists concern the Update walk, so the LateUpdate lines are dropped before
    // comparing.
    std::erase_if(log, [](const std::string& line) { return line.ends_with(".LateUpdate"); });
    EXPECT_EQ(log, change.expected);
  }
}

TEST_F(LifecycleTest, StartRunsOnceEvenWhenItsBehaviourIsEnabledAgainDuringTheStarts) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  GameObject* c = Make("C");
  RecorderOf(c).set_enabled(false);
  // Hides the per-frame lines but not Start, which leaves the starts and the enable changes in the
  // log.
  for (Recorder* r : FindObjectsOfType<Recorder>(true)) r->logFrames = false;
  // A's Start: B off and on again before its Start; C (not started, later) switched on.
  RecorderOf(a).actions["Start"] = [&](Recorder&) {
    // B is still waiting for its Start here. Leaving and rejoining must neither lose that Start
    // nor queue a second one.
    RecorderOf(b).set_enabled(false);
    RecorderOf(b).set_enabled(true);
    RecorderOf(c).set_enabled(true);
  };
  // B's Start: A (already started) off and on again.
  RecorderOf(b).actions["Start"] = [&](Recorder&) {
    // A has had its Start, so being enabled again brings OnEnable but no further Start.
    RecorderOf(a).set_enabled(false);
    RecorderOf(a).set_enabled(true);
  };
  TakeLog();
  // The second frame would reveal a Start that had been queued twice. C, enabled while the starts
  // were running, still gets its own in the first frame.
  Step(2);
  EXPECT_EQ(TakeLog(), (Lines{"A.Start", "B.OnDisable", "B.OnEnable", "C.OnEnable", "B.Start", "A.OnDisable",
                              "A.OnEnable", "C.Start"}));
}

TEST_F(LifecycleTest, QuitDuringUpdateReachesEveryEnabledBehaviourAndTheFrameGoesOn) {
  GameObject* a = Make("A");
  Make("B");
  Step();
  RecorderOf(a).actions["Update"] = [](Recorder& self) {
    self.actions.erase("Update");
    // The quit message is delivered before this call returns, so both recorders log it while A is
    // still in its Update. The frame then continues with B's Update and the LateUpdates.
    Engine::Quit();
    Make("Late");  // made during the delivery's frame: no quit message, no update this frame
  };
  TakeLog();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"A.Update", "A.OnApplicationQuit", "B.OnApplicationQuit", "Late.Awake", "Late.OnEnable",
                              "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}
