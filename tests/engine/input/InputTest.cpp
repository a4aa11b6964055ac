/*
 * Feeds raw events through an InputInjector and checks what the static Input queries report frame
 * by frame. Injected events are only queued: they become visible at the next Step(), which also
 * moves every touch, key and button on to its next state. The tests therefore alternate between
 * injecting, stepping and reading. Input state is global, so the fixture resets the engine around
 * each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  // Advances one frame of a sixtieth of a second.
  static void Step() { engine::Engine::Step(1.f / 60.f); }

  // Installs itself as the input source when constructed. Fixture members are built before
  // SetUp(), so the tests rely on Engine::Reset() leaving the source in place.
  engine::InputInjector inject;
};

TEST_F(InputTest, FingerGoesThroughEveryPhaseOverFrames) {
  inject.Press({100, 200});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

  Step();
  // A frame without events for a finger that is down makes it Stationary and clears its delta.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());

  // Two moves in one frame merge into one. The position is the last one given, and the delta runs
  // from the previous frame's position: (130 - 100, 190 - 200) = (30, -10).
  inject.Move({110, 200});
  inject.Move({130, 190});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

  inject.Release({130, 190});
  Step();
  // A lifted finger stays in the list for the frame that reports Ended and is gone in the next.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A touch has a single phase per frame, so a quick tap is spread out: the first frame shows Began
// at the press position and holds back the move and release until the second. Otherwise a game
// would miss the tap.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
  inject.Press({5, 5});
  inject.Move({8, 5});
  inject.Release({8, 5});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(8, 5));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirOrderAndTheirOwnPhases) {
  inject.Press({1, 1}, 3);
  inject.Press({2, 2}, 7);
  Step();
  inject.Cancel({1, 1}, 3);
  inject.Move({4, 2}, 7);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // Once the canceled finger has gone, finger 7 slides from index 1 to index 0. An index is thus
  // good for one frame only, while fingerId follows the finger.
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeyDownOnlyInItsFrame) {
  inject.PressKey(KeyCode::Escape);
  struct Frame {
    bool held, down, up;
  };
  // PressKey() is a press and a release in one call, spread over two frames like a quick tap. The
  // key is held and down in the first, up in the second and idle in the third.
  const std::vector<Frame> expected{{true, true, false}, {false, false, true}, {false, false, false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Step();
    SCOPED_TRACE(i);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), expected[i].held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), expected[i].down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), expected[i].up);
    // The "Cancel" button is bound to Escape, so it follows the same frames.
    EXPECT_EQ(Input::GetButtonDown("Cancel"), expected[i].down);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  }
}

TEST_F(InputTest, HeldKeyStaysDownUntilReleased) {
  inject.KeyDown(KeyCode::D);
  inject.KeyDown(KeyCode::D);  // a repeat is not a second press
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
  // D counts +1 and LeftArrow counts -1, so holding both gives 0. Releasing D then leaves -1.
  inject.KeyDown(KeyCode::LeftArrow);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
  inject.KeyUp(KeyCode::D);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

TEST_F(InputTest, FingersDriveThePrimaryPointer) {
  inject.Press({40, 60}, 0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(40, 60, 0));

  inject.Press({90, 90}, 1);  // a second finger does not press again
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // Mouse button 0 stays held while at least one finger is down. Lifting the first of two fingers
  // gives no button-up; that comes with the last one.
  inject.Release({40, 60}, 0);
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  inject.Release({90, 90}, 1);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  inject.MoveMouse({3, 4});
  inject.MouseDown(1);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(3, 4, 0));
  inject.MouseUp(1);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, BadRequestsAreLoggedAndReadAsNothing) {
  engine::LogCapture log;
  Step();
  // With no touches, index 0 is already out of range: the call logs an error and returns a touch
  // with finger id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(log.Contains("out of range", engine::LogLevel::Error));

  EXPECT_FALSE(Input::GetButton("Fire9"));
  EXPECT_FALSE(Input::GetButtonDown("Fire9"));
  EXPECT_TRUE(log.Contains("'Fire9' is not defined", engine::LogLevel::Error));
  // One error is for the touch index and one for 'Fire9', although that name was asked for twice
  // through two different methods.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);  // an unknown name is reported once

  EXPECT_FALSE(Input::GetMouseButton(9));
  EXPECT_TRUE(log.Contains("mouse button 9", engine::LogLevel::Error));

  // Events for fingers that are not down create no touch and are logged as warnings, not errors.
  inject.Move({1, 1}, 4);
  inject.Release({1, 1}, 5);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.Contains("finger 4 moved without going down", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("finger 5 lifted without going down", engine::LogLevel::Warning));
}

// The press after the reset must read as Began. If the old touch had survived, the finger would
// not look new.
TEST_F(InputTest, ResetDropsHeldInputButKeepsTheSource) {
  inject.Press({1, 1});
  inject.KeyDown(KeyCode::Space);
  Step();
  engine::Engine::Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::source(), &inject);
  inject.Press({2, 2});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

// Injectors nest like scopes: each takes over as the source when built and hands back the one
// before it when destroyed, so the inner one must go first.
TEST(InputInjectorTest, RestoresThePreviousSource) {
  engine::InputInjector outer;
  {
    engine::InputInjector inner;
    EXPECT_EQ(Input::source(), &inner);
  }
  EXPECT_EQ(Input::source(), &outer);
}

}  // namespace
