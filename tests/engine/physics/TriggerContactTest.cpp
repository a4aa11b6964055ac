/*
 * Checks which trigger messages reach which behaviours, and in what order, as a trigger sphere
 * meets a wall. Listeners on both objects write every message to one shared log; a test moves or
 * changes something, steps the engine, then takes the log and compares it whole. Because taking
 * empties the log, each comparison covers only what happened since the last one. Callbacks can
 * also disable, deactivate or destroy the other side while messages are being delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OwnerScope.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physicstest::Place;
using Lines = std::vector<std::string>;

// One log for all listeners, so the order between objects can be checked. As a static it outlives
// the engine reset between tests.
Lines& Log() {
  static Lines log;
  return log;
}

Lines TakeLog() {
  Lines taken = std::move(Log());
  Log().clear();
  return taken;
}

// Logs "Label.Phase(Other)" for every trigger message; `onEnter` runs after an enter is logged.
class Listener : public Behaviour {
 public:
  explicit Listener(std::string label) : label(std::move(label)) {}

  std::string label;
  std::function<void(Collider&)> onEnter;
  // Turns false, and stays false, once a message arrives while the current owner scope isn't this
  // behaviour's own.
  bool ownScopeSeen = true;

  void OnTriggerEnter(Collider& other) override {
    // Logged before the hook runs, so the line is there even if the hook destroys the other
    // object.
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  void Note(const char* phase, Collider& other) {
    ownScopeSeen = ownScopeSeen && OwnerScope::Current() == life();
    Log().push_back(label + "." + phase + "(" + other.name() + ")");
  }
};

// A unit wall box at the origin with a listener, and a trigger sphere "Probe" of radius 0.5
// that the tests move, with a listener too.
class TriggerContacts : public physicstest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drops lines left by an earlier test.
    TakeLog();
    wall_ = Place<BoxCollider>("Wall", {0, 0, 0});
    wallListener_ = wall_->gameObject().AddComponent<Listener>("W");
    probe_ = Place<SphereCollider>("Probe", {5, 0, 0});
    probe_->set_isTrigger(true);
    probeListener_ = probe_->gameObject().AddComponent<Listener>("P");
  }

  // Contacts follow the move at the next step, not here.
  void MoveProbe(Vector3 position) { probe_->transform().set_position(position); }

  BoxCollider* wall_ = nullptr;
  Listener* wallListener_ = nullptr;
  SphereCollider* probe_ = nullptr;
  Listener* probeListener_ = nullptr;
};

// The wall reaches 0.5 from the origin and the probe has radius 0.5, so they overlap while their
// centres are less than 1 apart: 0.8 overlaps, 3 doesn't.
TEST_F(TriggerContacts, EnterOnceStayWhileOverlappingExitOnSeparation) {
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  MoveProbe({0.8f, 0, 0});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)"}));
  // The step that sends Enter sends no Stay; each later step with the overlap sends one Stay to
  // each side.
  Step(2);
  EXPECT_EQ(TakeLog(), (Lines{"W.Stay(Probe)", "P.Stay(Wall)", "W.Stay(Probe)", "P.Stay(Wall)"}));
  MoveProbe({3, 0, 0});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Exit(Probe)", "P.Exit(Wall)"}));
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  EXPECT_TRUE(wallListener_->ownScopeSeen);
  EXPECT_TRUE(probeListener_->ownScopeSeen);
}

// Each overrides one message; the stay one inherits its override from a base.
class EnterOnly : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override { Log().push_back("E.Enter(" + other.name() + ")"); }
};
class StayBase : public Behaviour {
 public:
  void OnTriggerStay(Collider& other) override { Log().push_back("S.Stay(" + other.name() + ")"); }
};
class StayOnly : public StayBase {};

// The wall's behaviours hear a message in the order they were added, then the probe's. A behaviour
// without an override for a phase is passed over, so E logs only the enter and S only the stay.
TEST_F(TriggerContacts, EachMessageReachesTheBehavioursThatOverrideIt) {
  wall_->gameObject().AddComponent<EnterOnly>();
  wall_->gameObject().AddComponent<StayOnly>();
  MoveProbe({0.8f, 0, 0});
  Step(2);
  MoveProbe({3, 0, 0});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "E.Enter(Probe)", "P.Enter(Wall)", "W.Stay(Probe)", "S.Stay(Probe)",
                              "P.Stay(Wall)", "W.Exit(Probe)", "P.Exit(Wall)"}));
}

// Disabling a collider or deactivating its object drops the pair silently. The pair is then
// forgotten, so coming back gives Enter rather than Stay, even though nothing moved.
TEST_F(TriggerContacts, NoExitOnDisableAndEnterAgainOnReEnable) {
  MoveProbe({0.8f, 0, 0});
  Step();
  TakeLog();
  wall_->set_enabled(false);
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  wall_->set_enabled(true);
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)"}));

  probe_->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  probe_->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)"}));
}

TEST_F(TriggerContacts, DeactivatingTheOtherObjectInACallbackStopsThatPairOnly) {
  // A second listener on the wall, after the first, and a second trigger touching the wall.
  wall_->gameObject().AddComponent<Listener>("W2");
  // Touches the wall from the other side. At 1.6 from the probe's place, with radii adding up to
  // 1, the two spheres don't touch each other.
  SphereCollider* other = Place<SphereCollider>("Other", {-0.8f, 0, 0});
  other->set_isTrigger(true);
  other->gameObject().AddComponent<Listener>("O");
  wallListener_->onEnter = [](Collider& c) {
    if (c.name() == "Probe") c.gameObject().SetActive(false);
  };
  MoveProbe({0.8f, 0, 0});
  Step();
  // The pair (Wall, Probe) ends when W deactivates the probe: W2 and P get nothing.
  // The pair (Wall, Other) is delivered in full.
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "W.Enter(Other)", "W2.Enter(Other)",
                              "O.Enter(Wall)"}));
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Stay(Other)", "W2.Stay(Other)", "O.Stay(Wall)"}));
}

// Leaving the world ends the pair for the step even when the other side comes straight back:
// the pair starts over at the next step.
TEST_F(TriggerContacts, LeavingAndComingBackInACallbackEndsThePairForThatStep) {
  struct Scenario {
    const char* name;
    std::function<void(Collider&)> leaveAndReturn;
  };
  const Scenario scenarios[] = {
      {"collider disabled and enabled",
       [](Collider& c) {
         c.set_enabled(false);
         c.set_enabled(true);
       }},
      {"object deactivated and activated",
       [](Collider& c) {
         c.gameObject().SetActive(false);
         c.gameObject().SetActive(true);
       }},
  };
  // Both scenarios share one scene, so each begins by moving the probe away and dropping the exit
  // messages of the round before.
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    MoveProbe({5, 0, 0});
    Step();
    TakeLog();
    bool done = false;
    wallListener_->onEnter = [&](Collider& c) {
      // The exchange returns the old value, so only the first enter leaves and returns; otherwise
      // the next step's enter would end the pair again. The lambda refers to locals of this round,
      // so it must be replaced before another enter can arrive.
      if (!std::exchange(done, true)) s.leaveAndReturn(c);
    };
    MoveProbe({0.8f, 0, 0});
    Step();
    EXPECT_EQ(TakeLog(), Lines{"W.Enter(Probe)"});
    // Both sides get Enter now, W for the second time, because the earlier pair was given up
    // halfway.
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)"}));
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"W.Stay(Probe)", "P.Stay(Wall)"}));
  }
}

// W's callback destroys the probe before the probe's own listener has its turn, so P logs nothing
// and no Exit follows.
TEST_F(TriggerContacts, CallbacksMayDestroyEitherSideSafely) {
  wallListener_->onEnter = [](Collider& c) { DestroyImmediate(c.gameObject()); };
  MoveProbe({0.8f, 0, 0});
  Step();
  EXPECT_EQ(TakeLog(), Lines{"W.Enter(Probe)"});
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  // Asks for triggers explicitly, since the probe was one. The radius of 0.1 stays clear of the
  // wall's side at 0.5.
  EXPECT_FALSE(Physics::CheckSphere({0.8f, 0, 0}, 0.1f, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide));
}

TEST_F(TriggerContacts, EveryBehaviourHearsItDisabledOrNot) {
  Listener* quiet = probe_->gameObject().AddComponent<Listener>("Q");
  quiet->set_enabled(false);
  MoveProbe({0.8f, 0, 0});
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)", "Q.Enter(Wall)"}));
}

// The probe overlaps the wall throughout, and each stage removes one condition for messages. The
// Enter at the end shows that the pair was held back by those conditions alone.
TEST_F(TriggerContacts, SolidPairsIgnoredLayersAndPausedTimeSendNothing) {
  MoveProbe({0.8f, 0, 0});
  probe_->set_isTrigger(false);
  Step();
  EXPECT_EQ(TakeLog(), Lines{});

  probe_->set_isTrigger(true);
  probe_->gameObject().set_layer(12);
  Physics::IgnoreLayerCollision(0, 12);
  // Read with the layers swapped: the rule holds for the pair in either order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 0));
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  Physics::IgnoreLayerCollision(0, 12, false);

  // A step with time stopped sends nothing and doesn't use up the Enter, which arrives once time
  // runs again.
  Time::timeScale = 0.f;
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
  Time::timeScale = 1.f;
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"W.Enter(Probe)", "P.Enter(Wall)"}));
}

TEST_F(TriggerContacts, CollidersOfOneObjectDoNotTouchEachOther) {
  BoxCollider* sensor = wall_->gameObject().AddComponent<BoxCollider>();
  sensor->set_isTrigger(true);
  // The sensor surrounds the wall's own box but reaches only 1.5, well short of the probe at x =
  // 5, so the only overlap is between colliders of the same object.
  sensor->set_size({3, 3, 3});
  Step();
  EXPECT_EQ(TakeLog(), Lines{});
}

}  // namespace
