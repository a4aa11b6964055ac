/*
 * Drives one Player through hits, targeting, death, revive and punches, and checks the hit points,
 * lock, firing flag and popups that follow. The fixture wires the mech to a gun and a Game, and
 * RunHooks turn damage numbers and popups into plain variables. Step takes a frame count and a
 * frame length, so delays are tested by adding up frames. God mode and the security profile are
 * static and outlive a test, so they are reset at both ends.
 */
#include "game/actors/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SuperCharacterController.h"
#include "game/actors/IDestructible.h"
#include "game/data/PlayerProfile.h"
#include "tests/game/actors/EnemyFixtures.h"

namespace {

using actors_test::FakeEnemy;
using actors_test::TestEnemy;
using engine::Vector3;

class Crate : public engine::Behaviour, public IDestructible {
 public:
  int hits = 0;
  void DoDamage() override { ++hits; }
};

class PlayerTest : public actors_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Const::godMode = false;
    PlayerProfile::gameSecurity.reset();
    mech = MakeMech();
    game = MakeGame(mech);
    RunHooks::damageText = [this](Vector3, const std::string& text, engine::Color) { texts.push_back(text); };
  }
  void TearDown() override {
    PlayerProfile::gameSecurity.reset();
    Const::godMode = false;
    EnemyTest::TearDown();
  }

  // The object stays inactive until the controller, the player and the gun with its bullet kind
  // are in place, so that whatever runs on activation finds them wired.
  static Player* MakeMech(Vector3 pos = Vector3::zero()) {
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->SetActive(false);
    go->transform().set_position(pos);
    go->AddComponent<engine::SuperCharacterController>();
    Player* player = go->AddComponent<Player>();
    engine::GameObject* gun = engine::GameObject::Create("Weapon", &go->transform());
    player->weapon = gun->AddComponent<Weapon>();
    player->weapon->bulletType = BulletType::BulletPlayer;
    go->SetActive(true);
    return player;
  }

  static void Revives(int count) {
    Ferrovane::Json::GameSecurity wire;
    wire.revives = count;
    PlayerProfile::gameSecurity.emplace(wire);
  }

  bool Firing() const { return mech->weapon->firing; }

  Player* mech = nullptr;
  Game* game = nullptr;
  std::vector<std::string> texts;
};

// --- damage taken ---------------------------------------------------------------------------

TEST_F(PlayerTest, EveryHitGoesThroughResistancesShieldAndGodMode) {
  // The last three expectations are separate because they can disagree: in god mode the text says
  // -100 while loss and hits stay 0. An empty text means that no number appears, unlike "0".
  struct Case {
    const char* name;
    int damage;
    DamageType type;
    Catalog::ArmorData armor;
    int protection;
    bool shield;
    bool god;
    int loss;
    std::optional<std::string> text;
    int hits;
  };
  const auto armor = [](float general, float projectile, float melee, float explosion) {
    Catalog::ArmorData a;
    a.damage_resistance = general;
    a.projectile_resistance = projectile;
    a.melee_resistance = melee;
    a.explosion_resistance = explosion;
    return a;
  };
  // Protection is subtracted first and stops at 0, so 30 - 50 is no heal. Armour follows: 100 - 10
  // = 90, halved to 45, where the other order would give 40. The explosion leaves 100 x 0.8 x 0.5
  // = 40. For 99 at 0.5 the loss is 50, which is 99 less a resisted part cut from 49.5 to 49. An
  // unknown kind meets the general 0.1 alone.
  const Case cases[] = {
      {"plain projectile", 100, DamageType::Projectile, {}, 0, false, false, 100, "-100", 1},
      {"melee under Protection", 30, DamageType::Melee, {}, 50, false, false, 0, "0", 1},
      {"melee: Protection, then armour", 100, DamageType::Melee, armor(0, 0, 0.5f, 0), 10, false, false, 45, "-45", 1},
      {"explosion, then general", 100, DamageType::Explosion, armor(0.5f, 0, 0, 0.2f), 0, false, false, 40, "-40", 1},
      {"projectile truncates", 99, DamageType::Projectile, armor(0, 0.5f, 0, 0), 0, false, false, 50, "-50", 1},
      {"unknown skips the kind", 100, DamageType::Unknown, armor(0.1f, 0.9f, 0.9f, 0.9f), 0, false, false, 90, "-90", 1},
      {"shield blinks only", 100, DamageType::Projectile, {}, 0, true, false, 0, std::nullopt, 0},
      {"god mode shows but keeps", 100, DamageType::Projectile, {}, 0, false, true, 0, "-100", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mech->set_hp(600);
    mech->equippedArmor = c.armor;
    mech->meleeDamageResistance = c.protection;
    mech->shieldEnabled = c.shield;
    Const::godMode = c.god;
    game->set_hitsCount(0);
    texts.clear();
    mech->DoDamage(c.damage, c.type);
    EXPECT_EQ(mech->hp(), 600 - c.loss);
    EXPECT_EQ(game->hitsCount(), c.hits);
    if (c.text) EXPECT_EQ(texts, std::vector<std::string>{*c.text});
    else EXPECT_TRUE(texts.empty());
  }
}

TEST_F(PlayerTest, EnemyBulletsAtTheTriggerHurtByTheirKind) {
  actors_test::Arena arena;
  auto* shooter = Make<FakeEnemy>("Shooter");
  shooter->damage = 70;
  engine::LogCapture log;
  for (BulletType type : {BulletType::Bullet, BulletType::None}) {
    // A None bullet is fired as a plain Bullet and relabelled below, so both passes get a live
    // one. Either takes the shooter's 70 from 600; None is logged but still hurts.
    Bullet* bullet = arena.manager->OnShoot(type == BulletType::None ? BulletType::Bullet : type, shooter,
                                            Vector3::zero(), engine::Quaternion::identity());
    ASSERT_NE(bullet, nullptr);
    bullet->bType = type;
    mech->set_hp(600);
    mech->OnTriggerEnter(*bullet->_collider);
    EXPECT_EQ(mech->hp(), 530);
    EXPECT_FALSE(bullet->active());
  }
  EXPECT_TRUE(log.Contains("undefined damage None"));
}

// --- targeting and the fire rule ------------------------------------------------------------

TEST_F(PlayerTest, FiresOnlyAfterStandingStillAndStopsTheMomentItMoves) {
  Spawn({0.f, 0.f, 10.f});
  // One controller update per frame: at 0.1 s frames the mech has stood still 0.1 s after one.
  Step(1, 0.1f);
  // The target is locked in the first still frame, yet the gun waits for the next: having a target
  // is not enough to fire.
  EXPECT_FALSE(Firing());
  EXPECT_NE(mech->cachedTarget(), nullptr);
  Step(1, 0.1f);
  EXPECT_TRUE(Firing());

  InputController::leftAxis = {1.f, 0.f, 0.f};
  Step(1, 0.1f);
  EXPECT_FALSE(Firing());
  EXPECT_EQ(mech->cachedTarget(), nullptr);
  Step(1, 0.1f);
  EXPECT_EQ(mech->currentState<Player::PlayerStates>(), Player::PlayerStates::Walk);
  EXPECT_GT(mech->transform().position().x, 0.f);

  InputController::leftAxis = Vector3::zero();
  Step(1, 0.1f);
  EXPECT_FALSE(Firing());  // the wait starts again
  Step(1, 0.1f);
  EXPECT_TRUE(Firing());
}

// A nearer enemy doesn't take over the lock: one appears at 5 while the target at 20 lives, and
// three frames pass without a switch. The lock ends when its target dies or is merely switched
// off.
TEST_F(PlayerTest, ALockedTargetHoldsWhileItLives) {
  TestEnemy* far = Spawn({0.f, 0.f, 20.f});
  Step();
  ASSERT_EQ(mech->cachedTarget(), &far->transform());
  TestEnemy* near = Spawn({0.f, 0.f, 5.f});
  Step(3);
  EXPECT_EQ(mech->cachedTarget(), &far->transform());
  far->DoDamage(far->hp(), false);
  Step();
  EXPECT_EQ(mech->cachedTarget(), &near->transform());
  near->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(mech->cachedTarget(), nullptr);
  EXPECT_FALSE(Firing());
}

// Only bonuses matching the enemy's attack and movement kinds are added: 1000 + 100 + 20 = 1120
// for range and ground, 1000 + 7 + 3 = 1010 for melee and air. A critical multiplies the sum: 1010
// x 2.5 = 2525.
TEST_F(PlayerTest, BulletDamageAddsTechBonusesAbilitiesTheLowHealthBonusAndCriticals) {
  mech->damage = 1000;
  mech->techDamageBonus = {{Player::AttackTypeBonus::range, 100}, {Player::AttackTypeBonus::ground, 20},
                           {Player::AttackTypeBonus::melee, 7}, {Player::AttackTypeBonus::air, 3}};
  EnemyData ranged;  // Range and Ground by default
  EnemyData flyingMelee;
  flyingMelee.attackType = EnemyData::AttackType::Melee;
  flyingMelee.movementType = EnemyData::MovementType::Air;
  // Starts true to show that a plain hit clears the flag as well.
  bool critical = true;
  game->data->criticalChance = 0.f;
  EXPECT_EQ(mech->GetDamage(critical, ranged), 1120);
  EXPECT_FALSE(critical);
  EXPECT_EQ(mech->GetDamage(critical, flyingMelee), 1010);

  game->data->criticalChance = 1.f;  // every draw is below it
  EXPECT_EQ(mech->GetDamage(critical, flyingMelee), 2525);
  EXPECT_TRUE(critical);

  AbilityStats stats;
  stats.attackDamageLowHP = 0.5f;
  RunHooks::abilityStats = [&stats] { return &stats; };
  game->data->criticalChance = 0.f;
  // Multiplied before dividing, since 35 / 100 is 0 in integers. The factor becomes 1.25, so 1010
  // gives 1262.5, and the tolerance covers the integer result.
  mech->set_hp(mech->maxHp() * 35 / 100);  // 35 %: half of the bonus
  EXPECT_NEAR(mech->GetDamage(critical, flyingMelee), 1010 * 1.25, 1.0);
  mech->set_hp(mech->maxHp());
  EXPECT_EQ(mech->GetDamage(critical, flyingMelee), 1010);
}

// --- death, popups and revive ---------------------------------------------------------------

TEST_F(PlayerTest, DeathOpensThePopupOfItsRevivesOneSecondLater) {
  for (int revives : {0, 1}) {
    SCOPED_TRACE(revives);
    Revives(revives);
    // The second pass begins with the mech killed in the first. A shield left up by the revive
    // would swallow the killing hit, and no popup would come.
    mech->Revive(true);
    mech->DisableShield();
    std::vector<std::string> shown;
    RunHooks::showRevive = [&] { shown.push_back("revive"); };
    RunHooks::showReachedStage = [&] { shown.push_back("results"); };
    mech->DoDamage(10000, DamageType::Projectile);
    EXPECT_TRUE(mech->isDead());
    EXPECT_FALSE(Firing());
    // Five frames of 0.19 s make 0.95 s, just short of the delay; the next 0.1 s passes it.
    Step(5, 0.19f);
    EXPECT_TRUE(shown.empty());
    Step(1, 0.1f);
    EXPECT_EQ(shown, std::vector<std::string>{revives > 0 ? "revive" : "results"});
    mech->DoDamage(100, DamageType::Projectile);  // nothing while dead
    EXPECT_EQ(mech->hp(), 0);
  }
}

TEST_F(PlayerTest, LeavingOrRestartingTheRunDropsTheDeathPopups) {
  int shown = 0;
  RunHooks::showReachedStage = [&] { ++shown; };
  RunHooks::showRevive = [&] { ++shown; };
  mech->DoDamage(10000, DamageType::Projectile);
  // Half a second in, the popup is still pending; the 1.5 s after the cancel would be ample for it
  // to show.
  Step(1, 0.5f);
  mech->CancelPendingCalls();  // the run is switched off
  Step(3, 0.5f);
  EXPECT_EQ(shown, 0);

  Revives(1);
  mech->Revive(true);
  mech->DisableShield();
  mech->DoDamage(10000, DamageType::Projectile);
  mech->Revive(true);  // a new run starts before the popup was due
  Step(3, 0.5f);
  EXPECT_EQ(shown, 0);
}

TEST_F(PlayerTest, ReviveInPlaceRaisesAFiveSecondShieldAndFullHealth) {
  mech->transform().set_position({3.f, 0.f, 7.f});
  mech->DoDamage(10000, DamageType::Projectile);
  mech->Revive(false);
  EXPECT_FALSE(mech->isDead());
  EXPECT_EQ(mech->hp(), mech->maxHp());
  EXPECT_EQ(mech->transform().position(), Vector3(3.f, 0.f, 7.f));
  EXPECT_TRUE(mech->shieldEnabled);
  // 4.9 s and then 5.1 s: the checks stand on either side of the limit, because repeated additions
  // of 0.1 need not come to exactly 5.
  Step(49, 0.1f);
  EXPECT_TRUE(mech->shieldEnabled);
  Step(2, 0.1f);
  EXPECT_FALSE(mech->shieldEnabled);

  mech->Revive(true);
  EXPECT_EQ(mech->transform().position(), mech->origPos);
}

TEST_F(PlayerTest, HitPointsNeverExceedTheMaximumWhenItFalls) {
  AbilityStats stats;
  stats.hpMax = 0.5f;
  RunHooks::abilityStats = [&stats] { return &stats; };
  // The hook already adds its 0.5, so maxHp() is 1.5 times the base here, and two thirds of it
  // gives the base back: 900 would give 600.
  const int base = mech->maxHp() * 2 / 3;
  mech->Revive(true);
  EXPECT_EQ(mech->hp(), base * 3 / 2);
  stats = {};  // the run's abilities are reset after the revive
  EXPECT_EQ(mech->maxHp(), base);
  EXPECT_EQ(mech->hp(), base);
  mech->set_hp(base + 50);
  EXPECT_EQ(mech->hp(), base);
}

// --- punching -------------------------------------------------------------------------------

TEST_F(PlayerTest, APunchLandsOnceAndEndsAfterItsClipWithoutTheEndEvent) {
  engine::GameObject* crateGo = engine::GameObject::Create("Crate");
  crateGo->set_layer(Const::LAYER_OBSTACLE);
  crateGo->transform().set_position({0.f, 0.5f, 1.2f});
  // The box reaches from 0.9 to 1.5 ahead of the mech, close enough to be punched. The enemy at 10
  // gives the gun a target, so that holding fire is the punch's doing.
  crateGo->AddComponent<engine::BoxCollider>()->set_size({1.f, 1.f, 0.6f});
  Crate* crate = crateGo->AddComponent<Crate>();
  Spawn({0.f, 0.f, 10.f});
  Step();
  EXPECT_TRUE(mech->punching());
  Step(3, 0.1f);
  EXPECT_FALSE(Firing());  // no fire while punching

  // No end event: the punch ends after the clip's length.
  Step(4, 0.1f);
  EXPECT_FALSE(mech->punching());
  EXPECT_EQ(crate->hits, 0);

  // The fist reaches the crate: one hit, and the punch is over.
  engine::GameObject* fist = engine::GameObject::Create("Fist", &mech->transform());
  fist->transform().set_localPosition({0.f, 0.5f, 1.2f});
  mech->meleeCollider = fist->AddComponent<engine::SphereCollider>();
  mech->meleeCollider->set_isTrigger(true);
  Step(4, 0.1f);
  ASSERT_TRUE(mech->punching());
  // The fist sits inside the crate for the frames that follow, yet one hit is counted, because
  // landing it ends the punch.
  mech->OnStartMelee();
  Step(3);
  EXPECT_EQ(crate->hits, 1);
  EXPECT_FALSE(mech->punching());
}

}  // namespace
