/*
 * Plays the move, fade, scale and rotate tweens frame by frame and checks the values they write
 * and the state they end in. The fixture resets the engine and seeds its random generator, and
 * helpers build a ready object for a test to configure before the first frame. That first frame
 * writes progress 0, so a one-second pass needs five frames to reach its target. Most checks rest
 * on that count, on the direction and remaining repeats a finished pass leaves behind, and on
 * whether the component or its object is then switched off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/utils/SimpleAlpha.h"
#include "game/foundation/utils/SimpleMove.h"
#include "game/foundation/utils/SimpleRotate.h"
#include "game/foundation/utils/SimpleScale.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Ferrovane::Utils::SimpleAlpha;
using Ferrovane::Utils::SimpleMove;
using Ferrovane::Utils::SimpleRotate;
using Ferrovane::Utils::SimpleScale;

// Frames of a quarter second: exact in binary, so a one-second pass takes exactly four steps
// of progress (0, 0.25, 0.5, 0.75, 1).
constexpr float kFrame = 0.25f;

class TweenTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // A fixed seed keeps random draws the same from run to run.
    engine::Random::InitState(7);
  }
  void TearDown() override { engine::Engine::Reset(); }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Step(kFrame);
  }

  template <class T>
  static T* Make(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
  }

  // A move along x from 0 to 4 in one second.
  static SimpleMove* MakeMove() {
    auto* move = Make<SimpleMove>("Mover");
    move->target = {4, 0, 0};
    return move;
  }

  // A faded image on a screen canvas, alpha 1 at start, fading to 0 in one second.
  static SimpleAlpha* MakeFade(bool withGraphic = true) {
    auto* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject().AddComponent<engine::Canvas>();
    auto* element = engine::RectTransform::Create("Fader", canvas);
    if (withGraphic) element->gameObject().AddComponent<engine::Image>();
    auto* fade = element->gameObject().AddComponent<SimpleAlpha>();
    fade->canvas = true;
    fade->target = 0.f;
    return fade;
  }

  // Needs a graphic on the object, so it must not be called on a fade made without one.
  static float Alpha(const SimpleAlpha& fade) { return fade.GetComponent<engine::Graphic>()->color().a; }
};

// ---- passes, repeats and delays ----

struct PassCase {
  const char* name;
  // 0 plays one pass and holds its end value with the component still enabled. A positive number
  // counts passes and then disables the component, and -1 goes on without end.
  int repeat;
  bool repeatSnap;
  float delay;
  // In the cases below, -1 means no pause between passes.
  float repeatDelay;
  // In the cases below, -1 makes the backward pass as long as the forward one.
  float timeReverse;
  std::vector<float> xs;  // x after each frame
  bool enabledAfter;
};

TEST_F(TweenTest, PassesFollowRepeatSnapAndDelays) {
  // A new pass also begins by writing progress 0. Turning back therefore shows the end value twice
  // (4, 4, 3), while a snap goes straight from 4 to 0. A delay of 0.5 adds two frames in which x
  // stands still. A backward time of 0.5 covers half the way per frame, giving 4, 2, 0.
  const PassCase cases[] = {
      {"one pass holds the target", 0, false, 0, -1, -1, {0, 1, 2, 3, 4, 4, 4}, true},
      {"repeat 1 ends off at the target", 1, false, 0, -1, -1, {0, 1, 2, 3, 4, 4, 4}, false},
      {"repeat 2 goes and comes back", 2, false, 0, -1, -1, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 0}, false},
      {"repeat 2 with snap goes twice", 2, true, 0, -1, -1, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 4, 4}, false},
      {"repeat -1 ping-pongs", -1, false, 0, -1, -1, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 3}, true},
      {"repeat -1 with snap restarts", -1, true, 0, -1, -1, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}, true},
      {"delay before the first pass", 0, false, 0.5f, -1, -1, {0, 0, 0, 1, 2, 3, 4, 4}, true},
      {"repeat delay before each further pass", -1, false, 0, 0.5f, -1,
       {0, 1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0, 1}, true},
      {"backward pass of its own length", 2, false, 0, -1, 0.5f, {0, 1, 2, 3, 4, 4, 2, 0, 0}, false},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    SimpleMove* move = MakeMove();
    move->repeat = c.repeat;
    move->repeatSnap = c.repeatSnap;
    move->delay = c.delay;
    move->repeatDelay = c.repeatDelay;
    move->timeReverse = c.timeReverse;
    std::vector<float> xs;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      Frames(1);
      xs.push_back(move->transform().localPosition().x);
    }
    // Exact comparison works because the steps are quarters of 4, which floats hold without
    // rounding.
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(move->enabled(), c.enabledAfter);
  }
}

TEST_F(TweenTest, HeldEndValueIsWrittenEveryFrame) {
  SimpleMove* move = MakeMove();
  Frames(5);
  // Something else moves the object during the hold. The next frame has to overwrite that, so an
  // enabled tween keeps its object at the target.
  move->transform().set_localPosition({9, 9, 9});
  Frames(1);
  EXPECT_EQ(move->transform().localPosition(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, ReenabledAfterItsLastPassPlaysOnFromItsFields) {
  SimpleMove* move = MakeMove();
  move->repeat = 1;
  Frames(5);
  ASSERT_FALSE(move->enabled());
  // Ending a pass turns the direction round and takes one off repeat, so the field holds what is
  // left to play and not what was first set.
  EXPECT_TRUE(move->back());
  EXPECT_EQ(move->repeat, 0);

  // The pass it left ready runs backward, and with repeat now 0 it holds there.
  move->set_enabled(true);
  std::vector<float> xs;
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    xs.push_back(move->transform().localPosition().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{4, 3, 2, 1, 0, 0, 0}));
  EXPECT_TRUE(move->enabled());
}

TEST_F(TweenTest, DisableOnEndDeactivatesTheObjectAndRewindsForTheNextActivation) {
  SimpleMove* move = MakeMove();
  move->repeat = 2;
  move->delay = 0.5f;
  move->disableOnEnd = true;
  // Two frames of delay, five forward and five back make twelve.
  Frames(12);  // the delay, then forward and back
  EXPECT_FALSE(move->gameObject().activeSelf());
  // Only the object is switched off. The component stays enabled, so activating the object is
  // enough to play it again.
  EXPECT_TRUE(move->enabled());
  EXPECT_EQ(move->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(move->repeat, 2);
  // Unlike repeat, the delay is not restored: it was used up by the first run and stays 0.
  EXPECT_EQ(move->delay, 0.f);
  EXPECT_EQ(move->t(), 0.f);

  move->gameObject().SetActive(true);
  Frames(2);  // no delay this time
  EXPECT_EQ(move->transform().localPosition(), Vector3(1, 0, 0));
  // With the two frames above this makes ten, five for each direction.
  Frames(8);
  EXPECT_FALSE(move->gameObject().activeSelf());
}

// ---- set-up checks ----

TEST_F(TweenTest, TimesThatCannotMakeAPassAreABadSetup) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float time;
    float timeDeviance;
    float timeReverse;
    bool bad;
  };
  // A pass lasts its time plus a draw between minus and plus the deviance, so the time must be
  // greater than the deviance's size or a pass could last no time at all. The same holds for a
  // backward time, where 0.5 with a deviance of 0.5 fails but -1 is accepted as not set.
  const Case cases[] = {
      {"time as long as its deviance", 1, 1, -1, true},
      {"no time", 0, 0, -1, true},
      {"negative time", -1, 0, -1, true},
      {"time not a number", nan, 0, -1, true},
      {"negative deviance as large as the time", 1, -1, -1, true},
      {"backward time no longer than the deviance", 1, 0.5f, 0.5f, true},
      {"backward pass of no time", 1, 0, 0, true},
      {"deviance within the time", 1, 0.5f, -1, false},
      {"backward time of its own", 1, 0, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    // Made anew for each case, so an error logged by an earlier one cannot satisfy this check.
    engine::LogCapture log;
    SimpleMove* move = MakeMove();
    move->time = c.time;
    move->timeDeviance = c.timeDeviance;
    move->timeReverse = c.timeReverse;
    Frames(3);
    EXPECT_EQ(log.Contains("Bad Setup!", engine::LogLevel::Error), c.bad);
    EXPECT_EQ(move->enabled(), !c.bad);
    // After three frames a good move has left 0, while a bad one must not have moved.
    EXPECT_EQ(move->transform().localPosition().x > 0.f, !c.bad);
  }
}

// ---- deviance ----

TEST_F(TweenTest, EachPassDrawsItsOwnDevianceFromTheEngineRandom) {
  engine::Random::InitState(1234);
  const engine::Random::State seeded = engine::Random::state();
  // Takes the two numbers the move is expected to draw, then puts the generator back to the same
  // state so that the move draws them itself.
  const float first = engine::Random::Range(-0.5f, 0.5f);
  const float second = engine::Random::Range(-0.5f, 0.5f);
  // A draw of 0 would look the same as no deviance, and the position check below would prove
  // nothing.
  ASSERT_NE(first, 0.f);
  engine::Random::set_state(seeded);

  SimpleMove* move = MakeMove();
  move->timeDeviance = 0.5f;
  move->repeat = -1;
  move->repeatSnap = true;
  Frames(3);  // progress at t = 0.5
  EXPECT_EQ(move->devi(), first);
  EXPECT_NEAR(move->transform().localPosition().x, 4.f * 0.5f / (1.f + first), 1e-5f);

  // The pass lasts 1 + first seconds, then the next one draws again.
  const int passFrames = static_cast<int>(std::ceil((1.f + first) / kFrame)) + 1;
  // Stops one frame short of the end. With a draw of 0.3 the pass lasts 1.3 seconds and needs
  // ceil(5.2) + 1 = 7 frames. Three have run, three more run here, and the last one follows.
  Frames(passFrames - 4);
  EXPECT_EQ(move->devi(), first);
  Frames(1);
  // The frame that ends the pass writes the exact target, although its time may have run past the
  // pass length. The same frame already draws for the next pass and sets the time back to 0.
  EXPECT_EQ(move->transform().localPosition().x, 4.f);
  EXPECT_EQ(move->devi(), second);
  EXPECT_EQ(move->t(), 0.f);
}

// ---- easing ----

TEST_F(TweenTest, EasingShapesTheBlendAndOnlyTheFadeEndsOnRawProgress) {
  // A curve that never reaches 1: the eased end test never ends a pass.
  const engine::AnimationCurve half = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);

  SimpleMove* move = MakeMove();
  move->easing = true;
  move->easingCurve = half;
  move->repeat = 1;
  SimpleAlpha* fade = MakeFade();
  fade->easing = true;
  fade->easingCurve = half;
  fade->repeat = 1;

  // Frame 3 has raw progress 0.5, which the curve turns into 0.25: the move is at 4 x 0.25 = 1 and
  // the fade at 1 - 0.25 = 0.75.
  Frames(3);
  EXPECT_NEAR(move->transform().localPosition().x, 4.f * 0.25f, 1e-5f);
  EXPECT_NEAR(Alpha(*fade), 0.75f, 1e-5f);
  // Ten frames are well past one second. The move tests the eased value, which stops at 0.5, so it
  // stays enabled halfway at x = 2. The fade tests raw progress, so it ends, with its alpha at
  // 0.5.
  Frames(7);
  EXPECT_TRUE(move->enabled());
  EXPECT_NEAR(move->transform().localPosition().x, 2.f, 1e-5f);
  EXPECT_FALSE(fade->enabled());
  EXPECT_NEAR(Alpha(*fade), 0.5f, 1e-5f);
}

// ---- the fade ----

TEST_F(TweenTest, FadeRunsOnScaledOrUnscaledTime) {
  struct Case {
    const char* name;
    bool unscaled;
    float timeScale;
    float delay;
    float alphaAfterFourFrames;
  };
  // The fourth frame has progress 0.75, which leaves an alpha of 0.25. A running delay of 0.5 uses
  // up two of the four frames, so progress is only 0.25 and the alpha 0.75. Where no time passes,
  // the alpha stays at 1.
  const Case cases[] = {
      {"scaled at normal speed", false, 1, 0, 0.25f},
      {"scaled while paused", false, 0, 0, 1.f},
      {"unscaled while paused", true, 0, 0, 0.25f},
      {"unscaled delay while paused", true, 0, 0.5f, 0.75f},
      {"scaled delay while paused", false, 0, 0.5f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    SimpleAlpha* fade = MakeFade();
    fade->unscaled = c.unscaled;
    fade->delay = c.delay;
    engine::Time::timeScale = c.timeScale;
    Frames(4);
    EXPECT_FLOAT_EQ(Alpha(*fade), c.alphaAfterFourFrames);
  }
}

TEST_F(TweenTest, FadeChangesNothingWithoutCanvasOrGraphic) {
  struct Case {
    const char* name;
    bool canvas;
    bool withGraphic;
    bool logsError;
  };
  const Case cases[] = {
      {"no canvas", false, true, false},
      {"canvas without a graphic", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    engine::LogCapture log;
    SimpleAlpha* fade = MakeFade(c.withGraphic);
    fade->canvas = c.canvas;
    fade->repeat = 1;
    // Five frames finish the single pass, so the fade switches itself off even though it had
    // nothing to draw on.
    Frames(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.logsError);
    EXPECT_FALSE(fade->enabled());  // its time passed all the same
    if (c.withGraphic) {
      EXPECT_EQ(Alpha(*fade), 1.f);
    }
  }
}

// ---- the move on a canvas ----

TEST_F(TweenTest, CanvasMoveDrivesTheAnchoredPosition) {
  auto* canvas = engine::RectTransform::Create("Canvas");
  canvas->gameObject().AddComponent<engine::Canvas>()->UpdateRootRect();
  auto* element = engine::RectTransform::Create("Banner", canvas);
  element->set_anchorMin({0, 0});
  element->set_anchorMax({0, 0});
  element->set_anchoredPosition3D({10, 20, 0});
  // The check on what is driven would be empty if both positions were equal. Anchoring to the
  // corner makes them differ, since the local position is not measured from the anchor.
  ASSERT_NE(element->localPosition(), element->anchoredPosition3D());
  auto* move = element->gameObject().AddComponent<SimpleMove>();
  move->canvas = true;
  move->target = {110, 20, 4};
  // Frame 3 is halfway: x goes from 10 to 60 on its way to 110, and z from 0 to 2.
  Frames(3);
  EXPECT_EQ(move->origin(), Vector3(10, 20, 0));
  EXPECT_EQ(element->anchoredPosition3D(), Vector3(60, 20, 2));
  Frames(2);
  EXPECT_EQ(element->anchoredPosition3D(), Vector3(110, 20, 4));
}

// ---- the scale ----

TEST_F(TweenTest, ScaleReturnsToItsOriginWhenDisabled) {
  auto* scale = Make<SimpleScale>("Crate");
  scale->target = {3, 3, 3};
  Frames(3);
  EXPECT_EQ(scale->transform().localScale(), Vector3(2, 2, 2));

  // Disabling does more than stop the tween: it writes the origin back and clears the time, so the
  // next enable starts a full pass.
  scale->set_enabled(false);
  EXPECT_EQ(scale->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(scale->t(), 0.f);

  scale->set_enabled(true);
  Frames(2);
  EXPECT_EQ(scale->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));

  // Its last pass disables it, so it ends back at the origin too.
  scale->repeat = 1;
  // Two frames of this pass have run since the enable, and three more bring it to its end.
  Frames(3);
  EXPECT_FALSE(scale->enabled());
  EXPECT_EQ(scale->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, ScaleDisabledBeforeItStartsKeepsTheObjectsScale) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().set_localScale({2, 2, 2});
  auto* scale = crate->AddComponent<SimpleScale>();
  scale->target = {4, 4, 4};
  crate->SetActive(false);  // before its first frame: no origin taken yet
  // Writing back an origin that was not yet taken would spoil the scale set above.
  EXPECT_EQ(crate->transform().localScale(), Vector3(2, 2, 2));

  crate->SetActive(true);
  Frames(3);
  EXPECT_EQ(scale->origin(), Vector3(2, 2, 2));
  EXPECT_EQ(crate->transform().localScale(), Vector3(3, 3, 3));
}

// ---- the rotation ----

TEST_F(TweenTest, RotationTakesTheShorterWayRound) {
  // From 350 to 10 the short way is 20 degrees through 0, or 5 a frame. Blending the plain angle
  // numbers would instead turn 340 degrees the other way.
  auto* rotate = Make<SimpleRotate>("Spinner");
  rotate->transform().set_localEulerAngles({0, 350, 0});
  rotate->target = {0, 10, 0};
  const float expectedYaw[] = {350, 355, 0, 5, 10};
  for (float yaw : expectedYaw) {
    Frames(1);
    const engine::Quaternion expected = engine::Quaternion::Euler(0, yaw, 0);
    // Compared by the angle between them, because a quaternion and its negative are the same
    // rotation and rounding adds small errors.
    EXPECT_LT(engine::Quaternion::Angle(rotate->transform().localRotation(), expected), 0.01f) << yaw;
  }
}

}  // namespace
