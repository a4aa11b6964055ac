/*
 * Checks particle emission, ageing, movement and playback control by counting particles after a
 * known number of frames. Each frame lasts 1/16 s, so lifetimes, rates and burst times turn into
 * whole frame counts that can be compared exactly. Make supplies a quiet system, and a test
 * switches on just the settings it needs before calling Emit or Play and then Step.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;
using rendertest::kDt;

class ParticleSystemTest : public rendertest::RenderTest {
 protected:
  // A system that emits nothing by itself and does not start when it wakes.
  ParticleSystem* Make(const char* name = "Sparks", Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // The object stays inactive while the system is configured; added to an active object, it
    // would wake with its default settings and start playing.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = false;
    ps->emission().enabled = false;
    ps->shape().enabled = false;  // born at the origin, flying along +z
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmittedParticlesLiveTheirLifetimeOnTheFrameClock) {
  ParticleSystem* ps = Make();
  ps->main().startLifetime = 0.5f;
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  // Emit alone puts the system into the playing state, without a call to Play. It counts as
  // stopped again once the last particle has died.
  EXPECT_TRUE(ps->isPlaying());
  Step(7);  // 0.4375 s
  EXPECT_EQ(ps->particleCount(), 3);
  Step();  // 0.5 s: their lifetime is over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

// A lifetime of 0.25 s is four frames, so births and deaths balance at four particles. Stop ends
// emission at once, but the system goes on playing while the remaining particles die, one per
// frame.
TEST_F(ParticleSystemTest, RateOverTimeEmitsPerSecondAndStopLetsLiveParticlesFinish) {
  ParticleSystem* ps = Make();
  ps->main().startLifetime = 0.25f;
  ps->emission().enabled = true;
  ps->emission().rateOverTime = 16.f;  // one per frame
  ps->Play();
  Step(2);
  EXPECT_EQ(ps->particleCount(), 2);
  Step(10);
  EXPECT_EQ(ps->particleCount(), 4);  // four frames of lifetime

  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  std::vector<int> counts;
  for (int i = 0; i < 5; ++i) {
    Step();
    counts.push_back(ps->particleCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0, 0}));
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnce) {
  ParticleSystem* ps = Make();
  ps->Emit(5);
  // The first argument includes child systems; the behaviour removes live particles at once
  // instead of letting them finish.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

// The 0.5 s duration is eight frames, giving 8 particles from the rate and 5 + 2 from the bursts,
// 15 in all. The 10 s lifetime keeps deaths out of the count, so four more frames must add
// nothing.
TEST_F(ParticleSystemTest, AOneShotSystemEmitsForItsDurationAndBurstsAtTheirTimes) {
  ParticleSystem* ps = Make();
  ps->main().loop = false;
  ps->main().duration = 0.5f;
  ps->main().startLifetime = 10.f;
  ps->emission().enabled = true;
  ps->emission().rateOverTime = 16.f;
  ps->emission().bursts = {{0.f, 5}, {0.25f, 2}};
  ps->Play();
  Step();
  EXPECT_EQ(ps->particleCount(), 6);  // the burst at 0 and one from the rate
  Step(3);
  EXPECT_EQ(ps->particleCount(), 11);  // the 0.25 s burst came in frame 4
  Step(4);
  EXPECT_EQ(ps->particleCount(), 15);
  EXPECT_FALSE(ps->isEmitting());
  Step(4);
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, ALoopingSystemRepeatsItsBurstEveryCycle) {
  ParticleSystem* ps = Make();
  ps->main().duration = 0.25f;
  ps->main().startLifetime = 10.f;
  ps->emission().enabled = true;
  ps->emission().rateOverTime = 0.f;
  ps->emission().bursts = {{0.f, 1}};
  ps->Play();
  // Sixteen frames end exactly where the fifth cycle begins. Its burst at time 0 belongs to the
  // next frame, so the count is 4 and not 5.
  Step(16);  // four cycles
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_TRUE(ps->isEmitting());
}

// One simulation space with the positions expected after the emitter has moved, as stored by the
// system and as seen in the world.
struct SpaceCase {
  ParticleSystemSimulationSpace space;
  Vector3 storedAfterMove;  // particle position in simulation space after the emitter moved
  Vector3 worldAfterMove;
};

class ParticleSpaceTest : public ParticleSystemTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpaceTest, ParticlesFlyAlongTheEmittersForwardInTheirSimulationSpace) {
  ParticleSystem* ps = Make();
  ps->transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));  // forward is +x
  ps->main().simulationSpace = GetParam().space;
  ps->main().startSpeed = 2.f;
  ps->main().startLifetime = 5.f;
  ps->Emit(1);
  Step(4);  // 0.25 s of flight: half a unit
  EXPECT_EQ(ps->WorldPositions().at(0), Vector3(10.5f, 0, 0));

  // Just the position changes; the rotation stays. In local space the stored (0, 0, 0.5) is turned
  // to (0.5, 0, 0) and follows the emitter, while in world space the particle stays at x = 10.5.
  // No frame runs in between, so WorldPositions must use the current transform.
  ps->transform().set_position({0, 0, 0});
  std::array<ParticleSystem::Particle, 1> buffer;
  ASSERT_EQ(ps->GetParticles(buffer), 1);
  EXPECT_EQ(buffer[0].position, GetParam().storedAfterMove);
  EXPECT_EQ(ps->WorldPositions().at(0), GetParam().worldAfterMove);
}

INSTANTIATE_TEST_SUITE_P(Space, ParticleSpaceTest,
                         ::testing::Values(SpaceCase{ParticleSystemSimulationSpace::Local, {0, 0, 0.5f}, {0.5f, 0, 0}},
                                           SpaceCase{ParticleSystemSimulationSpace::World, {10.5f, 0, 0},
                                                     {10.5f, 0, 0}}));

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem* ps = Make();
  ps->main().startSpeed = 0.f;
  ps->main().gravityModifier = 2.f;
  ps->Emit(1);
  Step(4);
  std::array<ParticleSystem::Particle, 1> p;
  ps->GetParticles(p);
  // With no start speed, gravity is the only source of velocity: four frames are 0.25 s, so a
  // modifier of 2 gives half of kGravity, which carries the downward sign itself.
  EXPECT_NEAR(p[0].velocity.y, 2.f * ParticleSystem::kGravity * 4 * kDt, 1e-5f);
  EXPECT_LT(p[0].position.y, 0.f);
}

TEST_F(ParticleSystemTest, TheClockFollowsTimeScaleUnlessUnscaled) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    ParticleSystem* ps = Make();
    ps->main().useUnscaledTime = unscaled;
    ps->main().startLifetime = 0.25f;
    ps->Emit(1);
    Time::timeScale = 0.f;
    // Ten frames are more than the four the particle lives, so it is gone on the unscaled clock
    // and still there when scaled time stands still.
    Step(10);
    EXPECT_EQ(ps->particleCount(), unscaled ? 0 : 1);
    // The time scale is global, so it must be restored before the next round builds its system.
    Time::timeScale = 1.f;
    DestroyImmediate(&ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
  ParticleSystem* ps = Make();
  ps->main().startLifetime = 0.25f;
  ps->Emit(2);
  ps->Pause();
  Step(10);
  EXPECT_EQ(ps->particleCount(), 2);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  // Four frames use up the whole 0.25 s lifetime, so the ten paused frames neither aged the
  // particles nor stretched their life.
  Step(4);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GetParticlesFillsAtMostTheBuffer) {
  ParticleSystem* ps = Make();
  ps->Emit(3);
  std::array<ParticleSystem::Particle, 2> two;
  EXPECT_EQ(ps->GetParticles(two), 2);
  std::vector<ParticleSystem::Particle> kept(two.begin(), two.begin() + 1);
  // Replaces the full set rather than adding to it: three particles become the one passed in.
  ps->SetParticles(kept);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make();
  ps->main().maxParticles = 4;
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 4);
}

// Two particles per frame over six frames make 12. The first system keeps running while the second
// one plays, so equal results also show that neither disturbs the other's random numbers. The seed
// is set before Play, ahead of the first emission.
TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheSameParticles) {
  auto run = [this](const char* name) {
    ParticleSystem* ps = Make(name);
    ps->shape().enabled = true;
    ps->main().startSpeed = MinMaxCurve(1.f, 3.f);
    ps->main().startLifetime = MinMaxCurve(1.f, 2.f);
    ps->set_useAutoRandomSeed(false);
    ps->set_randomSeed(1234);
    ps->emission().enabled = true;
    ps->emission().rateOverTime = 32.f;
    ps->Play();
    Step(6);
    return ps->WorldPositions();
  };
  const auto first = run("First");
  const auto second = run("Second");
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]);  // the cone spreads them
}

// Uses the system's defaults apart from the rate, so it relies on playOnAwake and emission being
// on from the start.
TEST_F(ParticleSystemTest, PlayOnAwakePlaysOnEveryActivationAndDeactivationClears) {
  GameObject* go = GameObject::Create("Impact");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emission().rateOverTime = 16.f;
  go->SetActive(true);
  EXPECT_NE(go->GetComponent<ParticleSystemRenderer>(), nullptr);  // added when it woke
  Step(3);
  EXPECT_EQ(ps->particleCount(), 3);
  go->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
  ParticleSystem* parent = Make("Explosion");
  ParticleSystem* child = Make("Smoke", &parent->transform());
  parent->Play();
  // Make turned the emission module off, so isEmitting reports the playback state here and not
  // whether particles are being born.
  EXPECT_TRUE(child->isEmitting());
  parent->Stop(false);
  EXPECT_FALSE(parent->isEmitting());
  EXPECT_TRUE(child->isEmitting());
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
}

}  // namespace
