/*
 * Builds single sidekit components by hand, leaves out templates, aim points or partners, and
 * checks that each gap is logged and does no further harm. The fixture starts from a reset engine
 * and registers two small bullet templates, one with a SimpleBullet and one without any Ammo. A
 * test makes its objects, steps frames of 1/64 s and then reads the captured log beside the
 * component's state. Most expect one message for a fault, however often the faulty action is
 * repeated.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/ParticleSystem.h"
#include "game/sidekit/FP_Shooting.h"
#include "game/sidekit/PlayerActions.h"
#include "game/sidekit/PlayerAnimations.h"
#include "game/sidekit/PlayerInputs.h"
#include "game/sidekit/PlayerMove.h"
#include "game/sidekit/ResetExplosion.h"
#include "game/sidekit/SimpleBullet.h"

namespace {

using engine::LogLevel;
using namespace RunAndGunCharacter;

constexpr const char* kBareBullet = "Test/KitBullet";  // a SimpleBullet with nothing else
constexpr const char* kNoAmmo = "Test/NotABullet";

// Kit pieces put together by hand, with parts missing or out of range.
class SideKitWiringTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    PlayerInputs::IsActive = true;
    engine::Resources::RegisterTemplate(kBareBullet, [] {
      engine::GameObject* go = engine::GameObject::Create("Bare");
      go->AddComponent<SimpleBullet>();
      return go;
    });
    engine::Resources::RegisterTemplate(kNoAmmo, [] { return engine::GameObject::Create("Plain"); });
  }
  void TearDown() override { engine::Engine::Reset(); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.f / 64.f);
  }

  // A shooter with inputs, movement and actions whose pool is made from `bullet` when it wakes;
  // its aim points are children of it.
  static PlayerActions* MakeShooter(int poolSize, const char* bullet) {
    // The object stays inactive while it is put together, because the pool is made when it wakes.
    // Size, template and aim points must be in place by then; set later, they would miss the
    // making of the pool.
    engine::GameObject* go = engine::GameObject::Create("Shooter");
    go->SetActive(false);
    go->AddComponent<PlayerInputs>();
    go->AddComponent<PlayerMove>();
    auto* actions = go->AddComponent<PlayerActions>();
    actions->bulletPoolSize = poolSize;
    actions->BulletObject = bullet ? engine::Resources::LoadTemplate(bullet) : nullptr;
    for (auto& origin : actions->Origin) origin = &engine::GameObject::Create("Aim", &go->transform())->transform();
    go->SetActive(true);
    return actions;
  }

  engine::LogCapture log;
};

// One pool setup and the outcome expected of it.
struct PoolCase {
  const char* name;
  int size;
  const char* bullet;
  const char* error;  // null: the pool is made
};

TEST_F(SideKitWiringTest, ABulletPoolBelowOneOrWithoutABulletIsRefusedAndShootsNothing) {
  const PoolCase cases[] = {
      {"empty", 0, kBareBullet, "a bullet pool of 0 is refused"},
      {"negative", -3, kBareBullet, "a bullet pool of -3 is refused"},
      {"no template", 5, nullptr, "no bullet template"},
      {"a template without Ammo", 2, kNoAmmo, "the bullet template has no Ammo"},
      {"a ring of one", 1, kBareBullet, nullptr},
  };
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    // The capture lives as long as the fixture, so it is emptied to count the messages of this
    // case alone.
    log.Clear();
    PlayerActions* actions = MakeShooter(c.size, c.bullet);
    int shootingEvents = 0;
    // Just the events that switch shooting on are counted, not those that switch it off.
    actions->Shooting.Add([&](bool sw) { shootingEvents += sw ? 1 : 0; });
    for (int i = 0; i < 3; ++i) {
      actions->BulletShoot(true);
      // Eight frames are 0.125 s.
      Step(8);  // past the delay
    }
    // The event is sent for each of the three shots even when the pool was refused, so listeners
    // such as animations do not depend on a bullet.
    EXPECT_EQ(shootingEvents, 3);
    if (c.error) {
      EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
      EXPECT_EQ(log.Count(LogLevel::Error), 1);  // said once, not at every shot
      EXPECT_TRUE(actions->bulletPool.empty());
      EXPECT_EQ(actions->bulletInd, 0);
      continue;
    }
    ASSERT_EQ(actions->bulletPool.size(), 1u);
    EXPECT_EQ(actions->bulletPool[0]->gameObject().name(), "Bullet-0");
    // In a ring of one the next index after 0 is 0 again, so the same bullet serves all three
    // shots.
    EXPECT_EQ(actions->bulletInd, 0);
    EXPECT_TRUE(actions->bulletPool[0]->IsInvoking("EndLifeTime"));  // it was shot
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST_F(SideKitWiringTest, AMissingAimPointIsLoggedAndTheBulletStaysOff) {
  PlayerActions* actions = MakeShooter(2, kBareBullet);
  // The point is removed after the shooter has woken, so the pool is there and the missing point
  // is the one fault. Point 2 is the one used when no direction is given.
  actions->Origin[2] = nullptr;
  actions->BulletShoot(true);
  EXPECT_TRUE(log.Contains("aim point 2 is missing", LogLevel::Error));
  // The bare bullet has no renderer to look at; a pending EndLifeTime call is the sign that it was
  // launched.
  EXPECT_FALSE(actions->bulletPool[0]->IsInvoking("EndLifeTime"));
}

TEST_F(SideKitWiringTest, AComponentThatGoesStopsListeningAndOnesWithoutPartnersSaySo) {
  engine::GameObject* go = engine::GameObject::Create("Character");
  auto* inputs = go->AddComponent<PlayerInputs>();
  auto* animations = go->AddComponent<PlayerAnimations>();
  // The animations look for their partners as soon as they are added. The inputs are there and get
  // a listener, while movement and actions are each reported missing.
  EXPECT_TRUE(log.Contains("no PlayerMove to listen to", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("no PlayerActions to listen to", LogLevel::Warning));
  EXPECT_FALSE(inputs->Axis.empty());
  engine::DestroyImmediate(animations);
  // The listener must leave the list with its component; otherwise the next input event would call
  // into a destroyed object.
  EXPECT_TRUE(inputs->Axis.empty());
  Step(2);  // the controls keep running with nobody listening
}

TEST_F(SideKitWiringTest, AGunWithoutItsPartsSaysSoOnceAndDropsNothing) {
  engine::InputInjector input;
  auto* gun = engine::GameObject::Create("Gun")->AddComponent<FP_Shooting>();
  input.MouseDown(0);
  // Twenty frames are about 0.31 s with the pointer held, so a message repeated at every frame
  // would show up in the count below.
  Step(20);
  EXPECT_TRUE(log.Contains("no cartridge template", LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The flag must not stay set after the failed attempt.
  EXPECT_FALSE(gun->beingHandled);
}

TEST_F(SideKitWiringTest, AnExplosionLoopWithoutAnActiveExplosionSaysSoAndKeepsCounting) {
  engine::GameObject* hidden = engine::GameObject::Create("Explosion");
  hidden->AddComponent<engine::ParticleSystem>();
  // The object exists and carries a particle system; being inactive is enough to make it count as
  // missing.
  hidden->SetActive(false);
  auto* loop = engine::GameObject::Create("Loop")->AddComponent<ResetExplosion>();
  Step(160);  // 2.5 s
  EXPECT_TRUE(log.Contains("no \"Explosion\" particle system", LogLevel::Warning));
  EXPECT_EQ(loop->Explosion, nullptr);
  // The timer goes back to zero on the first frame past 2 s, frame 129. Of the 160 frames 31 are
  // left, and 31/64 = 0.484375 = 0.5 - 1/64.
  EXPECT_NEAR(loop->TimeElapsed, 0.5f - 1.f / 64.f, 1e-4f);  // reset once past two seconds
}

}  // namespace
