/*
 * Feeds injected touches to the on-screen joystick and checks the axis it publishes and where its
 * widgets stand. A press outside the UI moves the base to that point, and later moves are measured
 * from there, divided by the radius and limited to length one. Each Press or Move is followed by a
 * step, so the controller sees the events one frame at a time. The axis is static and survives the
 * controller, so it is zeroed before and after each test.
 */
#include "game/actors/InputController.h"

#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The run canvas: the joystick's rest area centred at (200, 300) with a radius of 100 pixels,
// and a pause button over (900..1000, 1700..1800).
class InputControllerTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    InputController::leftAxis = Vector3::zero();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas* canvas = MakeCanvas("RunCanvas");
    engine::RectTransform* button = Element("Pause", canvas->transform(), engine::Rect(900, 1700, 100, 100));
    Add<engine::Image>(button);
    Add<engine::Button>(button);
    rest = Widget("Rest", canvas->transform());
    base = Widget("Base", canvas->transform());
    knob = Widget("Knob", canvas->transform());
    joystick = canvas->gameObject().AddComponent<InputController>();
    joystick->centerLeftRect = rest;
    joystick->centerLeftImage = base;
    joystick->joystickLeftImage = knob;
    // The radius and rest point are read from the rest area, so the three widgets must be assigned
    // before this first step.
    Step();
  }
  void TearDown() override {
    InputController::leftAxis = Vector3::zero();
    UITest::TearDown();
  }

  engine::RectTransform* Widget(const char* name, engine::Transform& parent) {
    engine::RectTransform* rt = Element(name, parent, engine::Rect(100, 200, 200, 200));
    // With the pivot in the middle, position() gives the widget's centre, which is what At
    // compares with touch points.
    rt->set_pivot({0.5f, 0.5f});
    rt->set_anchoredPosition({200.f, 300.f});
    return rt;
  }

  void Press(Vector2 p, int finger = 0) {
    input.Press(p, finger);
    Step();
  }
  void Move(Vector2 p, int finger = 0) {
    input.Move(p, finger);
    Step();
  }

  static Vector2 At(const engine::RectTransform* rt) { return {rt->position().x, rt->position().y}; }
  static Vector3 Axis() { return InputController::leftAxis; }

  engine::InputInjector input;
  engine::RectTransform* rest = nullptr;
  engine::RectTransform* base = nullptr;
  engine::RectTransform* knob = nullptr;
  InputController* joystick = nullptr;
};

TEST_F(InputControllerTest, TheRadiusAndRestPointComeFromTheRestArea) {
  // Half of the 200 pixel wide rest area.
  EXPECT_FLOAT_EQ(joystick->joyRadius, 100.f);
  EXPECT_EQ(joystick->dragCenterLeft, Vector2(200.f, 300.f));
  // A threshold of 0.2 stored as its square, so it can be compared with a squared length. Squaring
  // it again would give 0.0016 and nearly remove the dead zone.
  EXPECT_FLOAT_EQ(joystick->deadZone, 0.04f);  // squared once
}

TEST_F(InputControllerTest, TheDeadZoneHoldsUntilPassedThenSmallDeflectionsCount) {
  Press({500.f, 500.f});
  EXPECT_TRUE(joystick->dragginLeft);
  EXPECT_EQ(At(base), Vector2(500.f, 500.f));
  // 15 of 100 pixels is 0.15, squared 0.0225, still under 0.04. The move to 530 gives 0.09 and
  // releases the lock.
  Move({515.f, 500.f});
  EXPECT_EQ(Axis(), Vector3::zero());
  EXPECT_TRUE(joystick->deadLock);
  Move({530.f, 500.f});
  EXPECT_NEAR(Axis().x, 0.3f, 1e-5f);
  EXPECT_FALSE(joystick->deadLock);
  // (0.1, -0.05) has a squared length of 0.0125, inside the dead zone, but it counts because the
  // lock stays open until the finger is lifted.
  Move({510.f, 495.f});
  EXPECT_NEAR(Axis().x, 0.1f, 1e-5f);
  EXPECT_NEAR(Axis().y, -0.05f, 1e-5f);
  EXPECT_EQ(Axis().z, 0.f);
}

TEST_F(InputControllerTest, AFullDeflectionHasLengthOneWithTheKnobOnTheRing) {
  Press({500.f, 500.f});
  // The offset (300, 400) is 500 pixels long and is scaled to (0.6, 0.8), which puts the knob at
  // (560, 580). The base stays at the press point and does not trail the finger.
  Move({500.f + 300.f, 500.f + 400.f});
  EXPECT_NEAR(Axis().magnitude(), 1.f, 1e-5f);
  EXPECT_NEAR(Axis().x, 0.6f, 1e-5f);
  EXPECT_NEAR((At(knob) - Vector2(500.f, 500.f)).magnitude(), 100.f, 1e-3f);
  EXPECT_EQ(At(base), Vector2(500.f, 500.f));
}

TEST_F(InputControllerTest, ATouchOverAButtonDoesNotSteer) {
  Press({950.f, 1750.f});
  // The 40 pixels would be well past the dead zone, so a zero axis shows that the touch was
  // refused at its press.
  Move({990.f, 1750.f});
  EXPECT_FALSE(joystick->dragginLeft);
  EXPECT_EQ(Axis(), Vector3::zero());
  EXPECT_EQ(At(base), Vector2(200.f, 300.f));
  EXPECT_TRUE(joystick->TapOverButton(0));
}

TEST_F(InputControllerTest, ASecondFingerOutsideTheUiTakesOverAtItsOwnPoint) {
  Press({500.f, 500.f}, 0);
  Move({560.f, 500.f}, 0);
  Press({700.f, 900.f}, 1);
  EXPECT_EQ(joystick->leftJoyFingerId, 1);
  EXPECT_EQ(At(base), Vector2(700.f, 900.f));
  Move({400.f, 500.f}, 0);  // the first finger no longer steers
  // The 0.6 is left from before the takeover: the new finger has not passed its dead zone yet, and
  // the old one's move to the left is ignored.
  EXPECT_NEAR(Axis().x, 0.6f, 1e-5f);
  // 50 pixels below the second finger's own press point gives -0.5; measured from the first
  // finger's point it would be upward.
  Move({700.f, 850.f}, 1);
  EXPECT_NEAR(Axis().y, -0.5f, 1e-5f);
}

TEST_F(InputControllerTest, LiftingOrCancellingTheSteeringFingerResetsTheAxisAndWidgets) {
  struct Case {
    const char* name;
    bool cancel;
    bool otherFingerStays;
  };
  for (const Case c : {Case{"lifted", false, false}, Case{"lifted, another finger down", false, true},
                       Case{"canceled", true, false}, Case{"canceled, another finger down", true, true}}) {
    SCOPED_TRACE(c.name);
    // This finger goes down first and stays down, so the reset must depend on the steering finger
    // and not on the screen being free of touches.
    if (c.otherFingerStays) Press({950.f, 1750.f}, 5);  // resting on the pause button
    Press({500.f, 500.f}, 0);
    Move({580.f, 500.f}, 0);
    ASSERT_GT(Axis().x, 0.5f);
    if (c.cancel) input.Cancel({580.f, 500.f}, 0);
    else input.Release({580.f, 500.f}, 0);
    Step();
    EXPECT_EQ(Axis(), Vector3::zero());
    EXPECT_FALSE(joystick->dragginLeft);
    EXPECT_TRUE(joystick->deadLock);
    EXPECT_EQ(joystick->leftJoyFingerId, -1);
    EXPECT_EQ(At(base), Vector2(200.f, 300.f));
    EXPECT_EQ(At(knob), Vector2(200.f, 300.f));
    // Leaves no finger down, so the next row starts from a resting joystick.
    if (c.otherFingerStays) input.Release({950.f, 1750.f}, 5);
    Step(2);
  }
}

TEST_F(InputControllerTest, SwitchingTheJoystickOffClearsTheInput) {
  Press({500.f, 500.f});
  Move({580.f, 500.f});
  // The finger is still down at a deflection of 0.8. Without clearing on disable, the static axis
  // would keep that value and go on steering.
  joystick->set_enabled(false);
  EXPECT_EQ(Axis(), Vector3::zero());
}

}  // namespace
