/*
 * Plays the sidekit scene with injected keys and mouse and checks shooting, aiming, walking,
 * punching, jumping, cartridges and the repeating explosion. The fixture loads the scene, finds
 * the character and its components and lets it settle on the ground; each test then presses keys,
 * steps whole frames of length dt and reads the components, the animator and the positions. Timing
 * is the heart of most checks, so the expected values are worked out in frames. Loading again in
 * the middle of a test replaces the character, and pointers kept from before must not be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/sidekit/PlayerActions.h"
#include "game/sidekit/PlayerAnimations.h"
#include "game/sidekit/PlayerInputs.h"
#include "game/sidekit/PlayerMove.h"
#include "game/sidekit/SimpleBullet.h"

namespace {

using engine::KeyCode;
using engine::Vector3;
using namespace RunAndGunCharacter;

constexpr float kEps = 1e-4f;

// The kit's demonstration scene, loaded as the game registers it, with the character settled on
// the ground. Keys: arrows, LeftControl "Fire1", LeftAlt "Fire2", LeftShift "Fire3", Space "Jump".
class SideKitSceneTest : public testing::Test {
 protected:
  // A frame of 1/64 s is a power of two, so adding it up in floats stays exact over the short
  // times used here.
  void SetUp() override { Load(1.f / 64.f); }
  void TearDown() override {
    // The scene is fully wired: no missing part, no unknown animator parameter.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    engine::Engine::Reset();
    // IsActive is a static switch that a test may turn off, so it is put back for whichever test
    // runs next.
    PlayerInputs::IsActive = true;
  }

  // Starts the scene afresh with the given frame length and fetches the component pointers again.
  // A failed ASSERT here leaves just this helper, not the test that called it.
  void Load(float frameTime) {
    engine::Engine::Reset();
    PlayerInputs::IsActive = true;
    dt = frameTime;
    game::RegisterScenes();
    engine::SceneManager::LoadScene("sidekit");
    // One frame runs between asking for the scene and looking up its objects.
    Step();
    character = engine::GameObject::Find("Character");
    ASSERT_NE(character, nullptr);
    move = character->GetComponent<PlayerMove>();
    actions = character->GetComponent<PlayerActions>();
    animations = character->GetComponent<PlayerAnimations>();
    controller = character->GetComponent<engine::CharacterController>();
    ASSERT_TRUE(move && actions && animations && controller);
    // About 0.3 s of settling, cut down to whole frames: 19 at 1/64 s, 3 at 0.1 s. The tests that
    // follow rely on a character that stands.
    Step(static_cast<int>(0.3f / dt));
    ASSERT_TRUE(controller->isGrounded());
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }
  // Rounds to the nearest whole frame, so float noise in a quotient such as 0.3 / 0.05 cannot lose
  // the sixth frame.
  void StepFor(float seconds) { Step(static_cast<int>(std::lround(seconds / dt))); }
  // The keys stay down over any number of steps until Release lifts them.
  void Hold(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) input.KeyDown(key);
  }
  void Release(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) input.KeyUp(key);
  }

  Vector3 Position() const { return character->transform().position(); }
  // The pool holds its bullets as Ammo; the cast relies on this scene filling it with
  // SimpleBullet. The index is not checked.
  SimpleBullet* Bullet(int i) const { return static_cast<SimpleBullet*>(actions->bulletPool[static_cast<std::size_t>(i)].get()); }
  engine::Transform& Origin(int i) const { return *actions->Origin[static_cast<std::size_t>(i)]; }
  engine::Animator& Anim() const { return *animations->Anim; }
  static bool IsOn(const Ammo& bullet) { return bullet.render->enabled(); }

  // The bullet placed at its aim point in the last frame (it moves from the next one), or -1.
  int ShotInLastFrame() const {
    // Compares each lit bullet with each of the aim points. A bullet fired in an earlier frame has
    // already flown on, so a match within kEps marks the fresh one. It has to be asked after every
    // single step, or a shot goes by unseen.
    for (int i = 0; i < static_cast<int>(actions->bulletPool.size()); ++i) {
      const Vector3 at = Bullet(i)->transform().position();
      for (int o = 0; o < PlayerActions::kAimPoints; ++o)
        if (IsOn(*Bullet(i)) && (at - Origin(o).position()).magnitude() < kEps) return i;
    }
    return -1;
  }

  // The capture is a member, so it is listening before SetUp loads the scene, and TearDown can
  // count warnings from the loading too.
  engine::LogCapture log;
  engine::InputInjector input;
  float dt = 1.f / 64.f;
  engine::GameObject* character = nullptr;
  PlayerMove* move = nullptr;
  PlayerActions* actions = nullptr;
  PlayerAnimations* animations = nullptr;
  engine::CharacterController* controller = nullptr;
};

TEST_F(SideKitSceneTest, TheCharacterBuildsItsBulletPoolSwitchedOff) {
  engine::GameObject* parent = engine::GameObject::Find("Bullet Parent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->transform().childCount(), 5);
  ASSERT_EQ(actions->bulletPool.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    SimpleBullet* bullet = Bullet(i);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->gameObject().name(), "Bullet-" + std::to_string(i));
    EXPECT_EQ(&bullet->transform().parent()->gameObject(), parent);
    // A bullet at rest is off in four ways: not drawn, its collider disabled, its body kinematic
    // and its collision detection off. The shot test checks that firing turns all four round and
    // that the end of the life time turns them back.
    EXPECT_FALSE(bullet->render->enabled());
    EXPECT_FALSE(bullet->col->enabled());
    EXPECT_TRUE(bullet->rbody->isKinematic());
    EXPECT_FALSE(bullet->rbody->detectCollisions());
  }
  EXPECT_FLOAT_EQ(move->move.y, -1.f);  // held onto the ground
  EXPECT_TRUE(Anim().GetBool("Grounded"));
  EXPECT_FALSE(Anim().GetBool("Crouch"));
}

// Holding fire shoots on the first frame that reaches the delay, reusing the bullets in a ring.
TEST_F(SideKitSceneTest, HoldingFireShootsEveryDelayAndReusesTheFirstBulletOnTheSixthShot) {
  // The frame lengths differ so that the delay is met both by coarse and by fine steps. Each round
  // loads the scene again, which restarts the ring at bullet 0.
  for (float frame : {0.1f, 1.f / 64.f, 0.03f}) {
    SCOPED_TRACE(frame);
    Load(frame);
    Hold({KeyCode::LeftControl});
    std::vector<std::pair<float, int>> shots;
    for (int i = 0; i < static_cast<int>(1.25f / dt); ++i) {
      Step();
      if (int shot = ShotInLastFrame(); shot >= 0) shots.emplace_back(engine::Time::time, shot);
    }
    // Ten shots take the ring of five round twice, so reuse is seen for each bullet.
    ASSERT_GE(shots.size(), 10u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
      // Shots 0 to 4 use bullets 0 to 4, and the sixth shot, with i = 5, gets bullet 0 again.
      EXPECT_EQ(shots[i].second, static_cast<int>(i % 5));
      if (i == 0) continue;
      const float gap = shots[i].first - shots[i - 1].first;
      EXPECT_GE(gap, actions->BulletDelay - kEps);
      // A shot can happen on a frame only, so it may come late, but by less than one frame. A
      // whole frame more would mean that a due shot was skipped.
      EXPECT_LT(gap, actions->BulletDelay + dt - kEps);
    }
    if (frame == 0.1f) {
      // At this frame length each frame fires, so five gaps make 5 * 0.1 = 0.5 s.
      EXPECT_NEAR(shots[5].first - shots[0].first, 0.5f, kEps);
    }
  }
}

TEST_F(SideKitSceneTest, AShotFliesFromItsAimPointAndSwitchesOffAfterItsLifeTime) {
  Hold({KeyCode::LeftControl});
  // One frame with the key down gives one shot, and letting go at once keeps the next bullets in
  // the pool.
  Step();
  Release({KeyCode::LeftControl});
  SimpleBullet* bullet = Bullet(0);
  EXPECT_TRUE(IsOn(*bullet));
  EXPECT_TRUE(bullet->col->enabled());
  EXPECT_FALSE(bullet->rbody->isKinematic());
  EXPECT_TRUE(bullet->rbody->detectCollisions());
  // With no direction key held, the shot leaves from aim point 2, the one straight ahead.
  const Vector3 start = Origin(2).position();
  EXPECT_LT((bullet->transform().position() - start).magnitude(), kEps);
  StepFor(0.5f);
  EXPECT_NEAR(bullet->transform().position().x - start.x, bullet->Speed * 0.5f, 0.01f);
  // The height does not change, so gravity has no part in the flight.
  EXPECT_NEAR(bullet->transform().position().y, start.y, kEps);
  // Half a second has been flown already; the rest of the life time follows, plus two frames so
  // that the end does not hang on the exact frame.
  StepFor(bullet->LifeTime - 0.5f + 2.f * dt);
  EXPECT_FALSE(IsOn(*bullet));
  EXPECT_FALSE(bullet->col->enabled());
  EXPECT_TRUE(bullet->rbody->isKinematic());
  // The index names the bullet for the next shot; still 1, it shows that no second shot was fired.
  EXPECT_EQ(actions->bulletInd, 1);
}

// One set of held keys and what it must select. The point is both the index into the Origin array
// and the value of the animator's Aiming parameter.
struct AimCase {
  const char* name;
  std::vector<KeyCode> keys;
  bool airborne;
  int point;
  bool crouch;
};

TEST_F(SideKitSceneTest, TheControlsChooseTheAimPointCrouchingOnTheGroundAndNotInTheAir) {
  // The down key alone leads to two different points: 3 with a crouch on the ground, and 5 without
  // one when the character is anchored or in the air. Adding forward gives the diagonal, point 4,
  // and no crouch.
  const AimCase cases[] = {
      {"no input", {}, false, 2, false},
      {"up", {KeyCode::UpArrow}, false, 0, false},
      {"up and forward", {KeyCode::RightArrow, KeyCode::UpArrow}, false, 1, false},
      {"forward", {KeyCode::RightArrow}, false, 2, false},
      {"down and forward", {KeyCode::RightArrow, KeyCode::DownArrow}, false, 4, false},
      {"down on the ground crouches", {KeyCode::DownArrow}, false, 3, true},
      {"down while anchored", {KeyCode::DownArrow, KeyCode::LeftAlt}, false, 5, false},
      {"down in the air", {KeyCode::DownArrow}, true, 5, false},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(1.f / 64.f);
    // The jump comes first and the direction keys after it, so that down is pressed with the feet
    // already off the ground.
    if (c.airborne) {
      input.PressKey(KeyCode::Space);
      Step(3);
      ASSERT_FALSE(controller->isGrounded());
    }
    for (KeyCode key : c.keys) input.KeyDown(key);
    Step(2);
    EXPECT_FLOAT_EQ(actions->aimValue, static_cast<float>(c.point));
    EXPECT_FLOAT_EQ(Anim().GetFloat("Aiming"), static_cast<float>(c.point));
    // The very object is compared, because two aim points may share a direction, as 2 and 3 do.
    EXPECT_EQ(actions->selectedOrigin.get(), &Origin(c.point));
    EXPECT_EQ(move->crouch, c.crouch);
    EXPECT_EQ(Anim().GetBool("Crouch"), c.crouch);

    input.KeyDown(KeyCode::LeftControl);
    Step();
    SimpleBullet* bullet = Bullet(0);
    ASSERT_TRUE(IsOn(*bullet));
    // The bullet is read in the frame of its shot, before it has moved, so it still lies on the
    // aim point.
    EXPECT_LT((bullet->transform().position() - Origin(c.point).position()).magnitude(), kEps);
    // The velocity is set along the aim point's local right axis, which is why turning the point
    // is enough to turn the shot.
    EXPECT_LT((bullet->rbody->velocity() - Origin(c.point).right() * bullet->Speed).magnitude(), kEps);
    // Each case lifts its own keys, so the next one begins with none held.
    for (KeyCode key : c.keys) input.KeyUp(key);
    input.KeyUp(KeyCode::LeftControl);
  }
}

TEST_F(SideKitSceneTest, TheAimPointsPointUpForwardAndDown) {
  // The expected right axes of points 0 to 5, in order: up, up and forward, forward, forward while
  // crouching, down and forward, down.
  const Vector3 expected[] = {{0.f, 1.f, 0.f}, Vector3(1.f, 1.f, 0.f).normalized(), {1.f, 0.f, 0.f},
                              {1.f, 0.f, 0.f}, Vector3(1.f, -1.f, 0.f).normalized(), {0.f, -1.f, 0.f}};
  for (int i = 0; i < PlayerActions::kAimPoints; ++i)
    EXPECT_LT((Origin(i).right() - expected[i]).magnitude(), kEps) << i;
  EXPECT_LT(Origin(3).position().y, Origin(2).position().y);  // the crouching shot goes low
}

TEST_F(SideKitSceneTest, WalkingTurnsTheModelAndTheControllerCentreAndAnchoringStopsTheFeet) {
  const float x0 = Position().x;
  Hold({KeyCode::LeftArrow});
  StepFor(0.5f);
  EXPECT_NEAR(Position().x, x0 - move->Speed * 0.5f, 0.05f);
  EXPECT_NEAR(animations->Model->localEulerAngles().y, 180.f, 0.01f);
  // The controller's centre is set off to the side by 0.15, so it has to change sign with the
  // model when the character turns.
  EXPECT_LT((controller->center() - Vector3(-0.15f, 0.7f, 0.f)).magnitude(), kEps);
  // Walking left gives +1 as well: the animator gets the size of the axis, and the direction shows
  // in the turned model.
  EXPECT_FLOAT_EQ(Anim().GetFloat("XAxis"), 1.f);
  EXPECT_LT(Origin(2).right().x, -0.99f);  // shots go left

  Release({KeyCode::LeftArrow});
  Hold({KeyCode::RightArrow, KeyCode::LeftAlt});
  // The comma runs the step first and reads the position second, so x1 is taken after the new keys
  // have taken effect.
  const float x1 = (Step(), Position().x);
  StepFor(0.5f);
  EXPECT_TRUE(move->anchored);
  EXPECT_TRUE(Anim().GetBool("Anchor"));
  EXPECT_NEAR(Position().x, x1, kEps);  // anchored on the ground: turns and aims but stands
  EXPECT_NEAR(animations->Model->localEulerAngles().y, 0.f, 0.01f);
  EXPECT_LT((controller->center() - Vector3(0.15f, 0.7f, 0.f)).magnitude(), kEps);

  Release({KeyCode::LeftAlt});
  StepFor(0.25f);
  EXPECT_FALSE(Anim().GetBool("Anchor"));
  // Gaining more than 0.9 in 0.25 s takes over 3.6 units a second, so the walk is back soon after
  // the anchor is let go.
  EXPECT_GT(Position().x, x1 + 0.9f);
}

TEST_F(SideKitSceneTest, APunchBlocksMovingAndShootingForItsTimeAndANewPunchLonger) {
  // With frames of 0.05 s the times below are whole frames: 0.3 s is 6 and 0.15 s is 3.
  dt = 0.05f;
  const float x0 = Position().x;
  input.PressKey(KeyCode::LeftShift);
  Step();
  // Read after the step, so it is the time of the frame in which the punch began; later times
  // count from here.
  const float punchedAt = engine::Time::time;
  EXPECT_TRUE(actions->punching);
  EXPECT_TRUE(move->lockMove);
  EXPECT_TRUE(Anim().GetBool("Punching"));

  // Both keys go down during the punch and stay down, so walking and firing must start by
  // themselves once the lock ends.
  Hold({KeyCode::RightArrow, KeyCode::LeftControl});
  StepFor(0.3f);
  EXPECT_NEAR(Position().x, x0, kEps);
  EXPECT_EQ(ShotInLastFrame(), -1);
  EXPECT_EQ(actions->bulletInd, 0);
  EXPECT_NEAR(animations->Model->localEulerAngles().y, 0.f, 0.01f);

  // The punch still blocks at 0.3 s and no longer does at 0.45 s, which puts its end between the
  // two.
  StepFor(0.15f);  // 0.45 s: free again
  EXPECT_FALSE(actions->punching);
  EXPECT_FALSE(move->lockMove);
  EXPECT_FALSE(Anim().GetBool("Punching"));
  EXPECT_GT(Position().x, x0);
  EXPECT_GT(actions->bulletInd, 0);

  Release({KeyCode::LeftControl});
  input.PressKey(KeyCode::LeftShift);
  // Nine frames have passed since the punch, so this press lands on the tenth. The punch itself is
  // over, but punchEnable is still false: recovering lasts longer than punching.
  Step(2);  // pressed at 0.5 s: still recovering
  EXPECT_FALSE(actions->punching);
  EXPECT_FALSE(actions->punchEnable);
  Step(2);
  input.PressKey(KeyCode::LeftShift);
  Step();
  // Frames 10 and 11 carried the refused press, two more led to 0.65 s, and the new press is read
  // at 14 * 0.05 = 0.7 s.
  EXPECT_NEAR(engine::Time::time - punchedAt, 0.7f, 1e-3f);  // 0.6 s and a frame after the first
  EXPECT_TRUE(actions->punching);
}

// The keys held before the punch key is pressed, and whether a punch must then begin.
struct PunchCase {
  const char* name;
  std::vector<KeyCode> keys;
  bool airborne;
  bool punches;
};

TEST_F(SideKitSceneTest, NoPunchStartsWhileCrouchingOrInTheAir) {
  const PunchCase cases[] = {
      {"standing", {}, false, true},
      {"crouching", {KeyCode::DownArrow}, false, false},
      {"down and forward is no crouch", {KeyCode::RightArrow, KeyCode::DownArrow}, false, true},
      {"down while anchored is no crouch", {KeyCode::DownArrow, KeyCode::LeftAlt}, false, true},
      {"in the air", {}, true, false},
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(1.f / 64.f);
    for (KeyCode key : c.keys) input.KeyDown(key);
    if (c.airborne) input.PressKey(KeyCode::Space);
    Step(3);
    input.PressKey(KeyCode::LeftShift);
    Step();
    EXPECT_EQ(actions->punching, c.punches);
    // A refused press must leave punchEnable true, so it does not cost the character a recovery
    // time; an accepted one turns it off.
    EXPECT_EQ(actions->punchEnable, !c.punches);
    for (KeyCode key : c.keys) input.KeyUp(key);
  }
}

TEST_F(SideKitSceneTest, AJumpHoldsItsUpwardSpeedForTheJumpTimeThenFallsBackToTheGround) {
  const float y0 = Position().y;
  input.PressKey(KeyCode::Space);
  Step();
  const float jumpedAt = engine::Time::time;
  EXPECT_TRUE(move->jumping);
  EXPECT_TRUE(Anim().GetBool("Jumping"));
  int held = 0;
  float riseWhileHeld = 0.f;
  // The limit of 64 frames, one second, makes a jump that never ends fail the test instead of
  // hanging it.
  for (int i = 0; i < 64 && move->jumping; ++i) {
    Step();
    // The exact comparison works because the speed stays at JumpSpeed unchanged while it is held;
    // any other value means that gravity or a hit has begun to act.
    if (move->move.y != move->JumpSpeed) break;
    ++held;
    riseWhileHeld = Position().y - y0;
  }
  EXPECT_FALSE(move->jumping);
  // Held counts from the frame after the press. A jump time of 0.2 s, say, would be 12.8 frames
  // and so 13 held ones.
  EXPECT_GE(engine::Time::time - jumpedAt, move->JumpTime);
  // Every frame until the jump time has run moves up at full speed.
  EXPECT_EQ(held, static_cast<int>(std::ceil(move->JumpTime / dt)));
  // The height is measured from before the press, yet it matches the held frames alone: the frame
  // of the press adds no rise.
  EXPECT_NEAR(riseWhileHeld, move->JumpSpeed * dt * static_cast<float>(held), 1e-3f);
  Step();
  // One frame into the fall, gravity has been taken off once, starting from the full jump speed
  // and not from zero.
  EXPECT_FLOAT_EQ(move->move.y, move->JumpSpeed - move->GravityForce * dt);
  StepFor(1.f);
  EXPECT_TRUE(controller->isGrounded());
  EXPECT_NEAR(Position().y, y0, 0.01f);
  EXPECT_FALSE(Anim().GetBool("Jumping"));
  EXPECT_TRUE(Anim().GetBool("Grounded"));
}

TEST_F(SideKitSceneTest, AHeadHittingTheCeilingEndsTheJumpAtOnce) {
  engine::GameObject* ceiling = engine::GameObject::Find("Ceiling");
  ASSERT_NE(ceiling, nullptr);
  // The character is put below the middle of the ceiling at its present height, then given four
  // frames there before it jumps.
  character->transform().set_position({ceiling->transform().position().x, Position().y, 0.f});
  Step(4);
  const float ceilingBottom = ceiling->transform().position().y - 0.2f;
  input.PressKey(KeyCode::Space);
  Step();
  const float jumpedAt = engine::Time::time;
  for (int i = 0; i < 64 && move->jumping; ++i) Step();
  // The jump must end by the hit and not by its timer, so it has to be shorter than JumpTime.
  EXPECT_LT(engine::Time::time - jumpedAt, move->JumpTime);
  // The upward speed is dropped to zero at the hit; if it were kept, the character would hang
  // under the ceiling until gravity had used it up.
  EXPECT_FLOAT_EQ(move->move.y, 0.f);
  EXPECT_TRUE(engine::Any(controller->collisionFlags() & engine::CollisionFlags::Above));
  // The top of the capsule is the position plus the centre's height plus half the controller's
  // height; it may pass the underside by 0.01 at most.
  EXPECT_LE(Position().y + controller->center().y + controller->height() * 0.5f, ceilingBottom + 0.01f);
  StepFor(1.f);
  EXPECT_TRUE(controller->isGrounded());
}

TEST_F(SideKitSceneTest, InactiveControlsMoveNothing) {
  PlayerInputs::IsActive = false;
  const float x0 = Position().x;
  Hold({KeyCode::RightArrow, KeyCode::LeftControl});
  StepFor(0.5f);
  EXPECT_NEAR(Position().x, x0, kEps);
  EXPECT_EQ(actions->bulletInd, 0);
}

TEST_F(SideKitSceneTest, TheGunDropsCartridgesWhileThePointerIsHeldAndEachGoesAfterItsLifeTime) {
  // Counts by the clone name among the scene's root objects, so the cartridges must be made
  // without a parent to be seen.
  auto cartridges = [] {
    int count = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name() == "Cartridge(Clone)") ++count;
    return count;
  };
  engine::GameObject* spawn = engine::GameObject::Find("CartridgeSpawn");
  ASSERT_NE(spawn, nullptr);
  dt = 0.05f;
  input.MouseDown(0);
  Step();
  ASSERT_EQ(cartridges(), 1);
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == "Cartridge(Clone)") {
      // A cartridge appears one unit along the spawn point's right axis, not on the point itself.
      EXPECT_LT((root->transform().position() - (spawn->transform().position() + spawn->transform().right())).magnitude(), kEps);
    }
  int most = 0;
  for (int i = 0; i < 100; ++i) {  // 5 s of holding
    Step();
    // The largest number alive at once is kept, since a count at the end would not show a pile
    // that had grown and gone.
    most = std::max(most, cartridges());
  }
  EXPECT_GE(most, 5);
  EXPECT_LE(most, 12);  // 2 s of cartridges at one every 0.2-0.25 s, not 5 s of them
  input.MouseUp(0);
  // Just over the 2 s that a cartridge lives, so even one dropped in the last held frame is gone.
  StepFor(2.1f);
  EXPECT_EQ(cartridges(), 0);
}

TEST_F(SideKitSceneTest, TheExplosionPlaysAgainEveryTwoSeconds) {
  engine::ParticleSystem* explosion = engine::GameObject::Find("Explosion")->GetComponent<engine::ParticleSystem>();
  dt = 0.125f;
  std::vector<float> plays;
  bool was = explosion->isPlaying();
  for (int i = 0; i < 56; ++i) {  // 7 s
    Step();
    // A start is counted on the change from not playing to playing, so the effect has to stop
    // between two plays, and one already running before the loop is not counted.
    if (explosion->isPlaying() && !was) plays.push_back(engine::Time::time);
    was = explosion->isPlaying();
  }
  ASSERT_EQ(plays.size(), 3u);
  // Sixteen frames of 0.125 s make exactly 2 s, which is not yet past the limit, so the restart
  // falls on the seventeenth: 17 * 0.125 = 2.125.
  EXPECT_NEAR(plays[1] - plays[0], 2.125f, kEps);  // the first frame past two seconds
  EXPECT_NEAR(plays[2] - plays[1], 2.125f, kEps);
}

}  // namespace
