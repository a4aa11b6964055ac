/*
 * Covers the abilities a player collects during a run: how their stats add up, how they act on the
 * mech, how offers are drawn, and how pickups and saved runs grant them. The first cases work on
 * AbilityStats alone; the rest build an AbilitiesManager over a hand-made list, with a fake mech
 * or a profile around it. Results are observed through the manager's stats and acquired list and
 * through the RunHooks and GameProgress callbacks, which stand between the manager and the rest of
 * the game.
 */
#include "game/actors/AbilitiesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/actors/AbilityPickup.h"
#include "game/data/Const.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/stage/StageManager.h"
#include "tests/game/actors/ActorFixtures.h"
#include "tests/game/data/PlayerProfileTestSupport.h"

namespace {

using actors_test::FakeMech;

std::shared_ptr<AbilityData> Ability(const std::string& name, AbilityStats stats = {}, float weight = 100.f) {
  auto ability = std::make_shared<AbilityData>();
  ability->set_name(name);
  ability->stats = stats;
  ability->weight = weight;
  return ability;
}

// Carries both the flag and a damage value, because the value of a piercing ability is treated as
// a penalty and kept out of the summed damage.
AbilityStats Piercing(float damage) {
  AbilityStats s;
  s.piercing = true;
  s.attackDamage = damage;
  return s;
}

class AbilitiesTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    mech = Make<FakeMech>("Mech");
    game = MakeGame(mech);
  }

  // A manager over `list` (no asset manager in these tests).
  AbilitiesManager* MakeManager(std::vector<std::shared_ptr<AbilityData>> list) {
    engine::GameObject* go = engine::GameObject::Create("Abilities");
    // The object stays inactive until the list is assigned, so the manager first becomes active
    // with its abilities already in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<AbilitiesManager>();
    manager->abilities = std::move(list);
    go->SetActive(true);
    return manager;
  }

  FakeMech* mech = nullptr;
  Game* game = nullptr;
};

TEST(AbilityStatsTest, EachCappedStatStopsAtItsLimitAndTheOthersAddFreely) {
  struct Case {
    const char* stat;
    // A pointer to member lets one loop set and read a different stat for each row.
    float AbilityStats::*field;
    float each;
    float expected;  // after three of them
  };
  // Three additions are compared with the limit: invincibleTime would reach 3 but stops at 2, and
  // freezeTime would reach 0.3 but stops at 0.25. The rows for hpMax, attackSpeed and
  // criticalDamage expect the plain sum, 3 * 0.5 = 1.5.
  const Case cases[] = {
      {"invincibleTime", &AbilityStats::invincibleTime, 1.f, 2.f},
      {"freezeTime", &AbilityStats::freezeTime, 0.1f, 0.25f},
      {"attackDamageLowHP", &AbilityStats::attackDamageLowHP, 0.2f, 0.5f},
      {"xp", &AbilityStats::xp, 0.5f, 1.f},
      {"speed", &AbilityStats::speed, 0.5f, 1.025f},
      {"hpMax", &AbilityStats::hpMax, 0.5f, 1.5f},
      {"attackSpeed", &AbilityStats::attackSpeed, 0.5f, 1.5f},
      {"criticalDamage", &AbilityStats::criticalDamage, 0.5f, 1.5f},
      {"hpRestoreHeal", &AbilityStats::hpRestoreHeal, 0.4f, 0.4f},  // replaced, not added
  };
  for (const Case& c : cases) {
    AbilityStats sum;
    AbilityStats one;
    one.*c.field = c.each;
    for (int i = 0; i < 3; ++i) sum.Add(one, 4.1f);
    EXPECT_NEAR(sum.*c.field, c.expected, 1e-5f) << c.stat;
  }
  AbilityStats negative;
  AbilityStats slow;
  slow.speed = -0.3f;
  negative.Add(slow, 4.1f);
  // Speed has a floor as well: -0.3 added to nothing gives 0, not a negative bonus.
  EXPECT_EQ(negative.speed, 0.f);
}

TEST(AbilityStatsTest, FlagAbilitiesAddOnlyTheirFlagAndARepeatedFlagAddsNothing) {
  AbilityStats sum;
  sum.Add(Piercing(-0.3f));
  EXPECT_TRUE(sum.piercing);
  EXPECT_EQ(sum.attackDamage, 0.f);

  AbilityStats multi;
  multi.multiShot = true;
  multi.attackDamage = 0.2f;
  // Unlike the piercing penalty, the damage of a multi-shot ability does join the sum, but only
  // when the flag is first gained.
  sum.Add(multi);
  EXPECT_TRUE(sum.multiShot);
  EXPECT_FLOAT_EQ(sum.attackDamage, 0.2f);
  sum.Add(multi);  // the flag is held: its damage is not added again
  EXPECT_FLOAT_EQ(sum.attackDamage, 0.2f);

  sum.Reset();
  EXPECT_EQ(sum, AbilityStats{});
}

TEST_F(AbilitiesTest, PiercingTakenTwiceIsListedTwiceAndItsDamageIsOnlyThePenalty) {
  auto piercing = Ability("Piercing", Piercing(-0.3f));
  AbilitiesManager* manager = MakeManager({Ability("Damage"), piercing});
  const float damageBefore = manager->stats.attackDamage;
  manager->AddAbility(piercing);
  manager->AddAbility(piercing);
  EXPECT_TRUE(manager->stats.piercing);
  EXPECT_EQ(manager->stats.attackDamage, damageBefore);
  // The acquired list records each time an ability is taken, even when the second one changes no
  // stat.
  EXPECT_EQ(manager->GetAcquiredAbilitesNames(), (std::vector<std::string>{"Piercing", "Piercing"}));
  // The penalty is that of a single piercing ability, -0.3 and not -0.6, although it was taken
  // twice.
  EXPECT_FLOAT_EQ(RunHooks::PiercePenalty(), -0.3f);
  EXPECT_EQ(RunHooks::BouncePenalty(), 0.f);
  // The hook hands out the manager's own stats object, not a copy, so its readers see later
  // abilities too.
  EXPECT_EQ(RunHooks::Stats(), &manager->stats);
}

TEST_F(AbilitiesTest, HealAndMaxHitPointAbilitiesWorkOnTheMechsValues) {
  AbilityStats healStats;
  healStats.hpRestoreHeal = 0.4f;
  AbilityStats maxStats;
  maxStats.hpMax = 0.2f;
  auto heal = Ability("Heal", healStats);
  auto maxHp = Ability("MaxHealth", maxStats);
  AbilitiesManager* manager = MakeManager({maxHp, heal});
  EXPECT_EQ(manager->heal(), heal);
  int bound = 0;
  RunHooks::playerLifebar = [&](IPlayer*) { ++bound; };

  mech->hitPoints = 100;
  manager->AddAbility(heal);
  // The mech starts with a maximum of 600, so the heal gives 100 + 0.4 * 600 = 340. It is spent on
  // the mech at once, which is why the summed hpRestoreHeal stays at 0.
  EXPECT_EQ(mech->hitPoints, 340);
  EXPECT_EQ(manager->stats.hpRestoreHeal, 0.f);

  manager->AddAbility(maxHp);
  // The maximum becomes 600 * 1.2 = 720, and the 120 gained is also added to the current hit
  // points: 340 + 120 = 460. Only this change rebinds the life bar, while both abilities count as
  // heals.
  EXPECT_EQ(mech->maxHp(), 720);
  EXPECT_EQ(mech->hitPoints, 460);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(mech->heals, 2);

  mech->hitPoints = 700;
  manager->AddAbility(heal);  // capped by the mech's setter
  EXPECT_EQ(mech->hitPoints, 720);
}

TEST_F(AbilitiesTest, TheOfferIsDistinctAndHoldsAsManyAsHavePositiveWeight) {
  struct Case {
    std::vector<float> weights;
    std::size_t offered;
  };
  // An offer holds at most three abilities. Those of weight zero are left out rather than used to
  // fill it, so {100, 0, 100} offers two, and an empty list offers none.
  const Case cases[] = {{{100, 100, 100, 100, 100}, 3}, {{100, 0, 100}, 2}, {{5}, 1}, {{0, 0}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<AbilityData>> list;
    for (std::size_t i = 0; i < c.weights.size(); ++i) list.push_back(Ability("A" + std::to_string(i), {}, c.weights[i]));
    AbilitiesManager* manager = MakeManager(list);
    for (int seed = 0; seed < 50; ++seed) {
      // A fixed seed per round makes a failure repeatable, and fifty of them give a duplicate or a
      // zero-weight pick many chances to appear.
      engine::Random::InitState(seed);
      const auto offer = manager->GetRandomAbility();
      ASSERT_EQ(offer.size(), c.offered) << c.weights.size() << " abilities, seed " << seed;
      std::set<AbilityData*> distinct;
      for (const auto& a : offer) {
        ASSERT_NE(a, nullptr);
        EXPECT_GT(a->weight, 0.f);
        distinct.insert(a.get());
      }
      EXPECT_EQ(distinct.size(), offer.size());
    }
  }
}

TEST_F(AbilitiesTest, HealRoomDrawsFallBackToTheHealAndAColourWithoutAbilityDrawsOne) {
  AbilityStats healStats;
  healStats.hpRestoreHeal = 0.4f;
  auto heal = Ability("Heal", healStats);
  heal->spawnColor = {30, 225, 60, 255};
  auto shown = Ability("Shown");
  shown->showInHealStage = true;
  shown->spawnColor = {1, 2, 3, 255};
  AbilitiesManager* manager = MakeManager({heal, shown});
  EXPECT_TRUE(manager->AbilityExist({1, 2, 3, 255}));
  EXPECT_FALSE(manager->AbilityExist({9, 9, 9, 255}));
  EXPECT_EQ(manager->GetAbility({30, 225, 60, 255}), heal);
  EXPECT_EQ(manager->GetAbility({9, 9, 9, 255}), shown);  // the only heal-room ability

  shown->showInHealStage = false;
  {
    engine::LogCapture log;
    // With the flag cleared no heal-room ability is left to draw, so the manager falls back to its
    // heal ability and logs why.
    EXPECT_EQ(manager->GetRandomAbilityHealStage(), heal);
    EXPECT_TRUE(log.Contains("no ability of positive weight is shown in heal stages"));
  }
  // This list has neither a heal-room ability nor a heal, so the fallback itself comes up empty
  // and the result is null.
  AbilitiesManager* withoutHeal = MakeManager({shown});
  engine::LogCapture log;
  EXPECT_EQ(withoutHeal->GetAbility({9, 9, 9, 255}), nullptr);
  EXPECT_TRUE(log.Contains("no heal ability"));
}

TEST_F(AbilitiesTest, APickupGrantsItsAbilityOnceAndTheRoomsPickupsVanish) {
  auto shown = Ability("Shield");
  shown->stats.invincibleTime = 1.f;
  shown->spawnColor = {1, 2, 3, 255};
  AbilitiesManager* manager = MakeManager({shown});
  auto* flow = Make<StageManager>("Flow");
  flow->currentStage = 3;
  flow->stages.push_back(std::make_unique<Stage>());
  Stage& stage = *flow->stages.back();
  stage.isActive = true;
  stage.hasPickups = true;
  int refreshed = 0;
  std::vector<std::string> announced;
  RunHooks::stageExitRefresh = [&] { ++refreshed; };
  RunHooks::abilityFeedback = [&](const AbilityData& a) { announced.push_back(a.name()); };

  std::vector<AbilityPickup*> pickups;
  // Both pickups carry the same ability, but they stand 3 apart so that the mech reaches only the
  // first. The second has to vanish without granting anything.
  for (float x : {0.f, 3.f}) {
    auto* pickup = Make<AbilityPickup>("Pickup", {x, 0.f, 5.f});
    auto* trigger = pickup->gameObject().AddComponent<engine::SphereCollider>();
    trigger->set_isTrigger(true);
    pickup->_collider = trigger;
    pickup->SetupAbility({1, 2, 3, 255});
    stage.pooledItems.push_back(pickup);
    // A separate list is needed because the stage's own list is expected to be emptied when the
    // pickup is taken.
    pickups.push_back(pickup);
  }
  mech->gameObject().AddComponent<engine::BoxCollider>();
  mech->gameObject().set_layer(Const::LAYER_PLAYER);
  Step();
  EXPECT_TRUE(manager->acquiredAbilities.empty());

  mech->transform().set_position({0.f, 0.f, 5.f});
  // The mech stays on the spot for several frames, so a pickup that could fire again would show up
  // as a second name in the lists.
  Step(3);
  EXPECT_EQ(manager->GetAcquiredAbilitesNames(), std::vector<std::string>{"Shield"});
  EXPECT_EQ(announced, std::vector<std::string>{"Shield"});
  EXPECT_FLOAT_EQ(manager->stats.invincibleTime, 1.f);
  for (AbilityPickup* p : pickups) EXPECT_FALSE(p->active());
  EXPECT_TRUE(stage.pooledItems.empty());
  EXPECT_FALSE(stage.hasPickups);
  EXPECT_EQ(refreshed, 1);
}

class AbilitiesRestoreTest : public profile_test::ProfileStateTest {};

TEST_F(AbilitiesRestoreTest, ARestoredRunIsSavedOnceAfterAllItsAbilities) {
  PlayerProfile::SetData(profile_test::ProfileFixture());
  std::vector<std::size_t> abilitiesAtSave;
  AbilitiesManager* manager = nullptr;
  // Called when the run is saved. Recording how many abilities are held at that moment shows both
  // how often a save happens and whether it came too early. The manager is captured by reference
  // because it is assigned only further down.
  GameProgress::runState = [&] {
    abilitiesAtSave.push_back(manager->acquiredAbilities.size());
    return GameProgress::RunState{manager->GetAcquiredAbilitesNames(), 300, false};
  };
  engine::GameObject::Create("Flow")->AddComponent<StageManager>()->currentStage = 0;
  engine::GameObject* go = engine::GameObject::Create("Abilities");
  go->SetActive(false);
  manager = go->AddComponent<AbilitiesManager>();
  manager->abilities = {Ability("Speed"), Ability("Damage")};
  go->SetActive(true);

  // "Gone" matches no ability in the list and is skipped, while the repeated "Damage" is kept, so
  // four saved names restore three abilities in their saved order.
  const std::vector<std::string> saved{"Damage", "Gone", "Speed", "Damage"};
  manager->RestoreAbilities(saved);
  EXPECT_EQ(manager->GetAcquiredAbilitesNames(), (std::vector<std::string>{"Damage", "Speed", "Damage"}));
  // A single entry of 3 means one save after the last ability, rather than one for each ability
  // with a partly restored run.
  EXPECT_EQ(abilitiesAtSave, std::vector<std::size_t>{3});

  manager->AddAbility(manager->abilities[0]);  // taken on the first stage: saved at once
  EXPECT_EQ(abilitiesAtSave, (std::vector<std::size_t>{3, 4}));
  // The callback refers to locals of this test, so it is cleared before they go out of scope.
  GameProgress::runState = nullptr;
}

}  // namespace
