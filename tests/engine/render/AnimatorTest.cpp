/*
 * Plays animation graphs in fixed steps and checks which state an Animator is in and in which
 * frame its clip events arrive. A typical test calls Make, which puts an EventLog and an Animator
 * running the MechController graph on one object, then sets parameters or calls Play and advances
 * with Step. Events come back as calls to the methods the EventLog registered, so the log serves
 * both as the record to compare and, through its hooks, as a way to act in the middle of an event.
 * The pointers log and animator are null until Make has run. Tests of building a controller work
 * on a RuntimeAnimatorController without stepping, and read the refusals from a LogCapture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/render/Animator.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;
using rendertest::kDt;
using Type = AnimatorControllerParameterType;

// The defaulted equality lets a test compare a whole vector of calls at once, which checks order,
// number and frames together.
struct Call {
  std::string method;
  int frame;
  friend bool operator==(const Call&, const Call&) = default;
};

// Registers the animation-event methods and notes each call with the frame it came in.
class EventLog : public Behaviour {
 public:
  std::vector<Call> calls;
  // Keyed by method name; a method without an entry is just noted. As the note comes first, a call
  // whose hook throws is still counted.
  std::map<std::string, std::function<void()>> after;  // runs right after the call is noted

  void Awake() override {
    // The lambdas keep the bare pointer, which stays valid because it points to a string literal.
    // A name built at run time would have to be captured as a std::string.
    for (const char* method : {"OnStartMelee", "OnEndMelee", "OnStep"})
      RegisterMethod(method, [this, method] {
        calls.push_back({method, Time::frameCount});
        // Running the hook has to stay the last step: a hook may destroy the object that owns this
        // log, and code after it would then use members that are gone.
        if (auto it = after.find(method); it != after.end()) it->second();
      });
  }
  int Count(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls) n += c.method == method;
    return n;
  }
};

// Idle (looping) -> Punch on the "punch" trigger from any state; Punch (1 s, events at 0.25 and
// 0.75) -> Idle at its end; Idle <-> Run (looping 0.5 s, an event at 0.25) on the "running" bool.
std::shared_ptr<RuntimeAnimatorController> MechController(float punchSpeed = 1.f) {
  auto c = std::make_shared<RuntimeAnimatorController>("Mech");
  c->AddParameter("punch", Type::Trigger).AddParameter("running", Type::Bool);
  // The first state added is the one an animator starts in; tests that expect Idle without calling
  // Play depend on this order.
  c->AddState("Idle", AnimationClip{"Idle", 2.f, true, {}});
  // Event times are seconds within the clip, not playing time. With punchSpeed 2 the event at 0.25
  // is therefore reached after 0.125 s.
  c->AddState("Punch", AnimationClip{"Punch", 1.f, false, {{0.25f, "OnStartMelee"}, {0.75f, "OnEndMelee"}}}, 0,
              punchSpeed);
  c->AddState("Run", AnimationClip{"Run", 0.5f, true, {{0.25f, "OnStep"}}});
  c->AddAnyStateTransition({"Punch", {{AnimatorConditionMode::If, "punch"}}});
  AnimatorTransition toIdle{"Idle", {}};
  // This must be set before the transition is added: one with neither conditions nor an exit time
  // is refused by the controller.
  toIdle.hasExitTime = true;
  c->AddTransition("Punch", toIdle);
  c->AddTransition("Idle", {"Run", {{AnimatorConditionMode::If, "running"}}});
  c->AddTransition("Run", {"Idle", {{AnimatorConditionMode::IfNot, "running"}}});
  return c;
}

class AnimatorTest : public rendertest::RenderTest {
 protected:
  // A second call builds another object and points log and animator at it, without removing the
  // first. A test that calls this in a loop has to destroy the object itself at the end of each
  // round.
  void Make(float punchSpeed = 1.f) {
    GameObject* go = GameObject::Create("Mech");
    log = go->AddComponent<EventLog>();
    animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(MechController(punchSpeed));
  }
  // Frames counted from the first step after the call.
  std::vector<Call> Relative(int since) const {
    std::vector<Call> out;
    // With since = 10, a call noted in frame 14 becomes 4. Calls from before that point stay in
    // the list with zero or negative frames.
    for (Call c : log->calls) out.push_back({c.method, c.frame - since});
    return out;
  }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

  EventLog* log = nullptr;
  Animator* animator = nullptr;
};

// The clip advances by kDt times the product of the three factors per frame, except that
// UnscaledTime leaves out timeScale. With both speeds at 2 that is 0.25 s a frame, so the event at
// 0.25 s comes in frame 1 and the one at 0.75 s in frame 3. A product of zero or less moves
// nothing.
struct ClockCase {
  const char* name;
  float animatorSpeed;
  float stateSpeed;
  float timeScale;
  AnimatorUpdateMode mode;
  // An empty list means that no event may arrive during the whole run.
  std::vector<Call> expected;  // frames after Play
};

class AnimatorClockTest : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AnimatorClockTest, EventsFireAtTheirClipTimes) {
  const ClockCase& c = GetParam();
  Make(c.stateSpeed);
  animator->set_speed(c.animatorSpeed);
  animator->set_updateMode(c.mode);
  Time::timeScale = c.timeScale;
  animator->Play("Punch");
  // Read before stepping, so the first step counts as frame 1.
  const int start = Time::frameCount;
  // The slowest cases need 24 frames for their last event. At normal speed the punch is over after
  // 16, so the remaining frames would also reveal an event that came twice.
  Step(40);
  EXPECT_EQ(Relative(start), c.expected);
}

using Mode = AnimatorUpdateMode;
// With kDt = 1/16 s the events at 0.25 s and 0.75 s of clip time fall due in frames 4 and 12.
INSTANTIATE_TEST_SUITE_P(
    Clock, AnimatorClockTest,
    ::testing::Values(
        ClockCase{"AtSpeedOne", 1.f, 1.f, 1.f, Mode::Normal, {{"OnStartMelee", 4}, {"OnEndMelee", 12}}},
        ClockCase{"TwiceAsFast", 2.f, 1.f, 1.f, Mode::Normal, {{"OnStartMelee", 2}, {"OnEndMelee", 6}}},
        ClockCase{"HalfSpeed", 0.5f, 1.f, 1.f, Mode::Normal, {{"OnStartMelee", 8}, {"OnEndMelee", 24}}},
        ClockCase{"StateSpeedTimesAnimatorSpeed", 2.f, 2.f, 1.f, Mode::Normal,
                  {{"OnStartMelee", 1}, {"OnEndMelee", 3}}},
        ClockCase{"HalfTimeScale", 1.f, 1.f, 0.5f, Mode::Normal, {{"OnStartMelee", 8}, {"OnEndMelee", 24}}},
        ClockCase{"StandsStillAtTimeScaleZero", 1.f, 1.f, 0.f, Mode::Normal, {}},
        ClockCase{"UnscaledPlaysAtTimeScaleZero", 1.f, 1.f, 0.f, Mode::UnscaledTime,
                  {{"OnStartMelee", 4}, {"OnEndMelee", 12}}},
        ClockCase{"SpeedZeroStandsStill", 0.f, 1.f, 1.f, Mode::Normal, {}},
        ClockCase{"NegativeSpeedStandsStill", -1.f, 1.f, 1.f, Mode::Normal, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The punch transition starts from any state, including Idle. If the trigger stayed set, the punch
// would begin again after its exit, and the 61 frames here would hold several of each event
// instead of one.
TEST_F(AnimatorTest, TriggerPlaysTheStateOnceAndIsConsumed) {
  Make();
  animator->SetTrigger("punch");
  Step();
  EXPECT_EQ(State(), "Punch");
  Step(60);  // the punch ends after 16 frames and exits to Idle
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(log->Count("OnStartMelee"), 1);
  EXPECT_EQ(log->Count("OnEndMelee"), 1);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  Make();
  animator->SetTrigger("punch");
  animator->ResetTrigger("punch");
  // A punch starting in the first frame would have sent both events by frame 12, so 20 frames are
  // enough to show that none began.
  Step(20);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(AnimatorTest, PlayRestartsTheStateItIsIn) {
  Make();
  animator->Play("Punch");
  Step(6);
  ASSERT_EQ(log->Count("OnStartMelee"), 1);
  // The clip lasts 1 s, so normalized time equals seconds played: 6 / 16 = 0.375, past the first
  // event and before the second.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * kDt);

  animator->Play("Punch");
  // No step lies between Play and this check, so the restart has to show in the state info
  // immediately.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  const int restart = Time::frameCount;
  Step(4);
  // The log still holds the event of the first run, at frame 4 - 6 = -2 relative to the restart,
  // so the check looks at the last entry.
  EXPECT_EQ(Relative(restart).back(), (Call{"OnStartMelee", 4}));
  EXPECT_EQ(log->Count("OnStartMelee"), 2);
}

TEST_F(AnimatorTest, PlayFromANormalizedTimeSkipsEarlierEvents) {
  Make();
  // Half of the 1 s clip is 0.5 s. The event at 0.25 s is already behind, and the one at 0.75 s is
  // 0.25 s ahead, which takes 4 frames.
  animator->Play("Punch", 0, 0.5f);
  const int start = Time::frameCount;
  Step(20);
  EXPECT_EQ(Relative(start), (std::vector<Call>{{"OnEndMelee", 4}}));
}

TEST_F(AnimatorTest, StateInfoNamesTheStateAndItsLength) {
  Make();
  animator->Play("Punch");
  Step(2);
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Punch"));
  // A state answers to its bare name and to the name qualified by its layer.
  EXPECT_TRUE(info.IsName("Base Layer.Punch"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Punch"));
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2 * kDt);
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Run")));
  // An unknown hash just gives false, so HasState can be asked before playing a state that may not
  // exist.
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Fly")));
}

TEST_F(AnimatorTest, BoolConditionsSwitchStatesAndLoopsRepeatTheirEvents) {
  Make();
  // The frame that takes the transition also plays Run for its full step. That is why the first
  // event comes in frame 4 and not 5; the others follow 8 frames apart, the 0.5 s length of the
  // loop.
  animator->SetBool("running", true);
  const int start = Time::frameCount;
  Step(24);  // three loops of the 0.5 s run clip
  EXPECT_EQ(State(), "Run");
  EXPECT_EQ(Relative(start), (std::vector<Call>{{"OnStep", 4}, {"OnStep", 12}, {"OnStep", 20}}));
  // Normalized time keeps counting past 1 for a looping state instead of wrapping: 24 frames are
  // 1.5 s, divided by the 0.5 s clip.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.f);

  animator->SetBool("running", false);
  Step();
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AFrameSpanningSeveralLoopsFiresEachLoopsEvent) {
  Make();
  animator->SetBool("running", true);
  Step();  // into Run, 1/16 s played
  // The big frame runs from 0.0625 s to 1.5625 s of playing time and so crosses the event at 0.25,
  // 0.75 and 1.25 s.
  animator->set_speed(24.f);  // the next frame plays 1.5 s: three loops
  Step();
  EXPECT_EQ(log->Count("OnStep"), 3);
}

TEST_F(AnimatorTest, AnEventThatChangesTheStateSkipsTheRestOfTheOldClip) {
  Make();
  // The hook changes state while the Animator is still working through the events of this frame.
  // OnEndMelee lies within the same frame but belongs to the clip just left, so it must not be
  // sent.
  log->after["OnStartMelee"] = [this] { animator->Play("Idle"); };
  animator->set_speed(16.f);  // one frame covers the whole punch
  animator->Play("Punch");
  Step();
  // This compares absolute frame numbers, so it relies on the frame count being zero when the test
  // begins.
  EXPECT_EQ(log->calls, (std::vector<Call>{{"OnStartMelee", 1}}));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsTheFrameSafely) {
  Make();
  GameObject* mech = &animator->gameObject();
  // Counted in a local, because the log disappears together with the object and can't be asked
  // afterwards.
  int ended = 0;
  log->after["OnStartMelee"] = [mech] { DestroyImmediate(mech); };
  log->after["OnEndMelee"] = [&ended] { ++ended; };
  animator->set_speed(16.f);
  animator->Play("Punch");
  // The handle turns false when its target is destroyed. The plain animator pointer dangles after
  // the first step and must not be used to find out.
  Ref<Animator> handle(animator);
  // The first step destroys the object in mid-event; the second runs a frame in which it no longer
  // exists.
  Step(2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(ended, 0);
}

TEST_F(AnimatorTest, AnEventMethodThatThrowsIsLoggedAndTheNextEventsStillCome) {
  Make();
  log->after["OnStartMelee"] = [] { throw std::runtime_error("no fist"); };
  animator->Play("Punch");
  LogCapture capture;
  // The exception comes in frame 4 and the second event is due in frame 12, so the Animator has to
  // catch the error and go on playing for OnEndMelee to be counted.
  Step(16);
  EXPECT_TRUE(capture.Contains("no fist", LogLevel::Error));
  EXPECT_EQ(log->Count("OnEndMelee"), 1);
}

TEST_F(AnimatorTest, DisablingStopsItAndEnablingStartsOverUnlessKeepingState) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keeping state" : "starting over");
    Make();
    animator->set_keepAnimatorStateOnDisable(keep);
    animator->SetBool("running", true);
    // Three frames play 0.1875 s, just short of the event at 0.25 s. Had the Animator kept
    // running, the 40 frames that follow would have brought five OnStep calls.
    Step(3);
    animator->set_enabled(false);
    Step(40);
    EXPECT_EQ(log->Count("OnStep"), 0);  // the 0.25 s event never came while disabled
    animator->set_enabled(true);
    // Checked without a step in between, so the kept or default state must already be in place
    // when set_enabled returns.
    EXPECT_EQ(State(), keep ? "Run" : "Idle");
    // Parameters share the fate of the state: kept along with it, or back to their defaults, which
    // is false for this bool.
    EXPECT_EQ(animator->GetBool("running"), keep);
    DestroyImmediate(&animator->gameObject());
  }
}

// Deactivating the whole object acts like disabling the component. The keep setting is left alone
// here, so the default is to start over.
TEST_F(AnimatorTest, ReactivatingTheObjectRestartsTheDefaultState) {
  Make();
  animator->Play("Punch");
  Step(3);
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

TEST_F(AnimatorTest, BadNamesAreReportedOncePerAnimator) {
  Make();
  LogCapture capture;
  animator->SetBool("jumping", true);
  animator->SetBool("jumping", false);
  animator->SetFloat("running", 1.f);  // a bool, not a float
  animator->Play("Fly");
  // Four bad calls give three warnings, since the second use of 'jumping' repeats a name already
  // reported. An unknown state is reported as well, and leaves the current state playing.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(capture.Contains("'jumping' does not exist", LogLevel::Warning));
  EXPECT_TRUE(capture.Contains("'running' is a bool, not a float", LogLevel::Warning));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsAnErrorNotACrash) {
  GameObject* go = GameObject::Create("Crate");
  auto* a = go->AddComponent<Animator>();
  auto c = std::make_shared<RuntimeAnimatorController>("Crate");
  c->AddState("Open", AnimationClip{"Supply_Opening", 0.5f, true, {{0.f, "AnimationDone"}}});
  a->set_runtimeAnimatorController(c);
  LogCapture capture;
  // The event sits at the very start of a looping clip and comes due again with each loop, yet the
  // missing receiver is reported once instead of filling the log.
  Step(24);  // three loops
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("AnimationEvent 'AnimationDone' on 'Crate' has no receiver", LogLevel::Error));
}

TEST_F(AnimatorTest, WithoutAControllerCallsAreIgnoredWithAWarning) {
  GameObject* go = GameObject::Create("Bare");
  auto* a = go->AddComponent<Animator>();
  LogCapture capture;
  a->SetTrigger("death");
  a->Play("Death");
  Step();
  EXPECT_FALSE(a->isInitialized());
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
  // One warning each for SetTrigger and Play. Step and the state query add none, and the query
  // returns an info with an empty name.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

struct BadBuild {
  const char* name;
  std::function<void(RuntimeAnimatorController&)> build;
  // A fragment that must occur in the logged error, not the full message.
  const char* error;
};

class ControllerBuildTest : public rendertest::RenderTest, public ::testing::WithParamInterface<BadBuild> {};

TEST_P(ControllerBuildTest, BadAdditionsAreLoggedAndLeftOut) {
  // The base each case builds on: one trigger, one float and one state. A case refers to these
  // names except for the part that is meant to be wrong.
  RuntimeAnimatorController c("Enemy");
  c.AddParameter("death", Type::Trigger).AddParameter("speed", Type::Float);
  c.AddState("Idle", AnimationClip{"Idle", 1.f, true, {}});
  // Taken after the valid additions. A refused addition must leave the revision as it was, so
  // nothing that compares revisions would take the controller for changed.
  const auto before = c.revision();
  LogCapture capture;
  GetParam().build(c);
  EXPECT_TRUE(capture.Contains(GetParam().error, LogLevel::Error)) << GetParam().error;
  EXPECT_EQ(c.revision(), before);
  EXPECT_TRUE(c.layers()[0].anyStateTransitions.empty());
  EXPECT_TRUE(c.layers()[0].states[0].transitions.empty());
}

// The If condition fits a trigger or a bool, so testing the float 'speed' is refused with the same
// kind of message as the unknown 'hit'. The transition from Idle to itself fails because it lists
// no condition and sets no exit time, not because both ends are the same.
INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerBuildTest,
    ::testing::Values(
        BadBuild{"UnknownDestination",
                 [](auto& c) { c.AddAnyStateTransition({"Death", {{AnimatorConditionMode::If, "death"}}}); },
                 "transition to unknown state 'Death'"},
        BadBuild{"UnknownSource",
                 [](auto& c) { c.AddTransition("Walk", {"Idle", {{AnimatorConditionMode::If, "death"}}}); },
                 "transition from unknown state 'Walk'"},
        BadBuild{"UnknownParameter",
                 [](auto& c) { c.AddAnyStateTransition({"Idle", {{AnimatorConditionMode::If, "hit"}}}); },
                 "tests parameter 'hit'"},
        BadBuild{"ConditionOfTheWrongType",
                 [](auto& c) { c.AddAnyStateTransition({"Idle", {{AnimatorConditionMode::If, "speed"}}}); },
                 "tests parameter 'speed'"},
        BadBuild{"NothingToWaitFor", [](auto& c) { c.AddTransition("Idle", {"Idle", {}}); },
                 "neither conditions nor an exit time"},
        BadBuild{"DuplicateState", [](auto& c) { c.AddState("Idle", AnimationClip{}); }, "already exists"},
        BadBuild{"DuplicateParameter", [](auto& c) { c.AddParameter("death", Type::Bool); }, "already exists"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventsOutsideTheirClipAreDropped) {
  RuntimeAnimatorController c("Soldier");
  LogCapture capture;
  // The event at 1.5 s lies past the end of the 1 s clip. It alone is dropped: the state is still
  // added and keeps its other event.
  c.AddState("Throw", AnimationClip{"Throw", 1.f, false, {{1.5f, "OnSpawnGrenade"}, {0.5f, "OnStep"}}});
  EXPECT_TRUE(capture.Contains("events outside", LogLevel::Error));
  // Asserted, not just expected, because the next line indexes the list.
  ASSERT_EQ(c.layers()[0].states[0].clip.events.size(), 1u);
  EXPECT_EQ(c.layers()[0].states[0].clip.events[0].functionName, "OnStep");
}

TEST_F(AnimatorTest, AnimatorsOfOneTemplateShareTheControllerButNotTheirState) {
  auto shared = MechController();
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* first = a->AddComponent<Animator>();
  auto* second = b->AddComponent<Animator>();
  first->set_runtimeAnimatorController(shared);
  second->set_runtimeAnimatorController(shared);
  // Parameter values and the current state belong to the Animator; the controller holds just the
  // graph, so setting the bool on one leaves the other in Idle.
  first->SetBool("running", true);
  Step();
  EXPECT_EQ(first->GetCurrentAnimatorStateInfo(0).name, "Run");
  EXPECT_EQ(second->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

}  // namespace
