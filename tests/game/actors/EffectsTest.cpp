/*
 * Drives the run's visual effects frame by frame and checks what they do: a particle flame that
 * hurts the mech, pooled blasts and bullet impacts, an ejected case and a helper that removes
 * itself. The tests build their objects, advance the scene with Step at 60 frames a second and
 * read the result from the mech, the pools or the particle system. Where a component works on a
 * particle system beside it, the object is built inactive and switched on last.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/HelperExplosionRadius.h"
#include "game/actors/ParticleCollider.h"
#include "game/actors/VfxBulletCases.h"
#include "game/data/Const.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using actors_test::FakeEnemy;
using actors_test::FakeMech;
using engine::Quaternion;
using engine::Vector3;

using EffectsTest = actors_test::RunTest;

// A particle system that streams particles straight along +z at 5 units per second.
engine::ParticleSystem* Stream(engine::GameObject* go) {
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main().startSpeed = 5.f;
  ps->main().startLifetime = 1.f;
  ps->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // At 5 units per second this puts a particle about every 0.17 units, and the lifetime of 1
  // second ends the stream about 5 units out.
  ps->emission().rateOverTime = 30.f;
  ps->shape().enabled = false;
  return ps;
}

TEST_F(EffectsTest, AFlameBurstHurtsTheMechOnceUntilItIsPlayedAgain) {
  FakeMech* mech = Make<FakeMech>("Mech", {0.f, 0.f, 3.f});
  mech->gameObject().set_layer(Const::LAYER_PLAYER);
  mech->gameObject().AddComponent<engine::CapsuleCollider>()->set_center({0.f, 1.f, 0.f});
  FakeEnemy* flamer = Make<FakeEnemy>("Flamer");
  flamer->damage = 35;
  engine::GameObject* nozzle = engine::GameObject::Create("Flame", &flamer->transform());
  nozzle->SetActive(false);
  Stream(nozzle);
  ParticleCollider* flame = nozzle->AddComponent<ParticleCollider>();
  nozzle->SetActive(true);

  Step(30);  // the flame reaches 2.5: short of the mech
  EXPECT_TRUE(mech->taken.empty());
  // 90 frames in all are 1.5 s, while the first particle passes 3 units after 0.6 s. The contacts
  // after the first hit add nothing because canHit is false by then.
  Step(60);  // reaches past it and keeps touching it
  ASSERT_EQ(mech->taken.size(), 1u);
  EXPECT_EQ(mech->taken[0], std::make_pair(35, DamageType::Projectile));
  EXPECT_FALSE(flame->canHit);
  // Play arms the hit again. Five frames move a new particle just 0.42 units, so the second hit
  // comes from particles already in flight.
  flame->Play();
  Step(5);
  EXPECT_EQ(mech->taken.size(), 2u);
  flame->Stop();
  EXPECT_FALSE(flame->canHit);
}

TEST_F(EffectsTest, EffectPoolsPlaceScaleAndRetireTheirItems) {
  actors_test::Arena arena(1);
  VfxGrenadePool::Instance()->ShowImpactVfx({1.f, 0.f, 2.f}, Quaternion::identity(), 2.5f);
  VfxPoolItem* blast = nullptr;
  for (const auto& item : VfxGrenadePool::Instance()->pool)
    if (item->active()) blast = static_cast<VfxPoolItem*>(item.get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform().position(), Vector3(1.f, 0.f, 2.f));
  EXPECT_EQ(blast->transform().localScale(), Vector3(2.5f, 2.5f, 2.5f));
  // The lifetime in seconds becomes frames, and the two extra cover the fraction cut by the cast.
  Step(static_cast<int>(blast->lifetime * 60.f) + 2);
  EXPECT_FALSE(blast->active());

  VfxBulletPool::Instance()->ShowImpactVfx({0.f, 0.8f, 4.f}, Quaternion::LookRotation(Vector3::back()));
  int shown = 0;
  for (const auto& item : VfxBulletPool::Instance()->pool) shown += item->active() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(EffectsTest, ACaseIsEmittedWhereTheWeaponEjectsIt) {
  engine::GameObject* go = engine::GameObject::Create("Cases");
  go->SetActive(false);
  engine::ParticleSystem* ps = Stream(go);
  // Without this the stream would add its own particles to the single one expected below.
  ps->main().playOnAwake = false;
  ps->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  go->AddComponent<VfxBulletCases>();
  go->SetActive(true);
  VfxBulletCases::Instance()->EmitBulletCase({2.f, 1.f, 5.f});
  std::array<engine::ParticleSystem::Particle, 4> out{};
  ASSERT_EQ(ps->GetParticles(out), 1);
  EXPECT_EQ(out[0].position, Vector3(2.f, 1.f, 5.f));
}

TEST_F(EffectsTest, TheExplosionRadiusHelperNeverReachesARun) {
  engine::GameObject* go = engine::GameObject::Create("Radius");
  go->AddComponent<engine::MeshRenderer>();
  go->AddComponent<HelperExplosionRadius>();
  // The Ref turns false once the object is destroyed; the raw pointer could not be tested after
  // that.
  const engine::Ref<engine::GameObject> helper = go;
  Step();
  EXPECT_FALSE(helper);
}

}  // namespace
