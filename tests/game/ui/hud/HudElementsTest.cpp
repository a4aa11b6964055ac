#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/foundation/TimeScale.h"
#include "game/actors/enemies/Splitter.h"
#include "game/ui/hud/HudProjection.h"
#include "game/ui/hud/UIBossIntro.h"
#include "game/ui/hud/UICrosshair.h"
#include "game/ui/hud/UIHUDAbilityFeedback.h"
#include "game/ui/hud/UILifeBar.h"
#include "game/ui/hud/UILifeBarPool.h"
#include "game/ui/hud/UIPerfect.h"
#include "game/ui/hud/UIStageClear.h"
#include "game/ui/hud/UITokensCollected.h"
#include "tests/game/actors/EnemyFixtures.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

class HudElementsTest : public hudtest::HudTest {
 protected:
  // An enemy of the run with `hp` hit points, shown and activated (it takes a bar of the pool).
  static Enemy* Spawn(int hp) {
    auto data = std::make_shared<EnemyData>();
    data->HP = hp;
    data->bossName = "THE TESTER";
    data->avatar = "enemies/bee";
    engine::GameObject* go = engine::GameObject::Create("Enemy");
    go->SetActive(false);
    auto* enemy = go->AddComponent<actors_test::TestEnemy>();
    enemy->Setup(data);
    go->SetActive(true);
    enemy->Activate();
    return enemy;
  }
};

// A hit from 600 to 450 on a bar of 600: a fill of 0.75 and a ghost of 0.25 that starts where the
// fill ends and is gone half a second of game time later. A heal, or a bar that is hidden, shows
// no ghost.
TEST_F(HudElementsTest, ALossShowsAGhostFromTheFillsEndThatShrinksAwayInHalfASecond) {
  mech->hitPoints = 600;
  RunHooks::playerLifebar(mech);
  UILifeBar& bar = *hud->playerLifebar;
  ui.Step();
  const float start = bar.tmpFillStartPos;
  const float width = bar.tmpFill->rectTransform().rect().width;
  RunHooks::playerLifebarHp(450);
  EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(bar.tmpFill->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar.tmpFill->rectTransform().anchoredPosition().x, start + 450.f * width / 600.f);
  Run(0.25f);
  EXPECT_NEAR(bar.tmpFill->fillAmount(), 0.125f, 0.01f);
  TimeScale::Pause("test");  // game time: the ghost waits
  Run(1.f);
  EXPECT_NEAR(bar.tmpFill->fillAmount(), 0.125f, 0.01f);
  TimeScale::Resume("test");
  Run(0.3f);
  EXPECT_EQ(bar.tmpFill->fillAmount(), 0.f);

  RunHooks::playerLifebarHp(550);  // a heal
  EXPECT_EQ(bar.tmpFill->fillAmount(), 0.f);
  bar.gameObject().SetActive(false);
  RunHooks::playerLifebarHp(100);
  EXPECT_EQ(bar.tmpFill->fillAmount(), 0.f);
  bar.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 100.f / 600.f);

  engine::LogCapture log;
  bar.maxHp = 0.f;
  bar.set_hp(50.f);
  EXPECT_TRUE(log.Contains("maxHp is zero"));
  EXPECT_EQ(bar.tmpFill->fillAmount(), 0.f);
}

// The pool never grows: an enemy beyond it plays on without a bar, and a bar given back serves the
// next one.
TEST_F(HudElementsTest, AnExhaustedBarPoolLogsAndTheEnemyRunsWithoutABar) {
  engine::Canvas* canvas = UIKit::Canvas("SmallPool");
  engine::RectTransform* root = engine::RectTransform::Create("Bars", &canvas->transform());
  root->gameObject().SetActive(false);
  auto* pool = root->gameObject().AddComponent<UILifeBarPool>();
  for (const char* name : {"A", "B"}) game::BuildLifeBar(name, *root, {100.f, 10.f}, engine::Color::red());
  root->gameObject().SetActive(true);
  ASSERT_EQ(UILifeBarPool::Instance(), pool);
  ASSERT_EQ(pool->items.size(), 2u);

  Enemy* first = Spawn(100);
  Enemy* second = Spawn(80);
  engine::LogCapture log;
  Enemy* third = Spawn(50);
  EXPECT_TRUE(log.Contains("no unassigned lifeabars! please add more."));
  EXPECT_TRUE(pool->unassignedItems.empty());
  ASSERT_NE(pool->Find(first), nullptr);
  EXPECT_EQ(pool->Find(third), nullptr);
  EXPECT_TRUE(pool->Find(second)->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(pool->Find(second)->fill->fillAmount(), 1.f);

  first->gameObject().SetActive(false);  // its deactivation gives its bar back
  EXPECT_EQ(pool->unassignedItems.size(), 1u);
  Enemy* fourth = Spawn(40);
  EXPECT_NE(pool->Find(fourth), nullptr);
  RunHooks::detachAllLifebars();
  for (const auto& item : pool->items) EXPECT_FALSE(item->gameObject().activeSelf());
}

// A text drifts to its full random offset once the movement curve reaches a third, then returns
// to the pool after 0.4 s of game time; with every text in use a new one is dropped.
TEST_F(HudElementsTest, DamageTextsDriftThenReturnToThePoolAndAreDroppedWhenAllAreInUse) {
  UIDamageTextPool& pool = *UIDamageTextPool::Instance();
  const std::size_t size = pool.items.size();
  ASSERT_EQ(pool.unassignedItems.size(), size);
  RunHooks::damageText({0.f, 0.f, 0.f}, "-150", engine::Color::white());
  ASSERT_EQ(pool.unassignedItems.size(), size - 1);
  auto* text = static_cast<UIDamageText*>(pool.items[0].get());
  ASSERT_TRUE(text->gameObject().activeSelf());
  EXPECT_EQ(text->text->text(), "-150");
  const engine::Vector3 anchor = *HudProjection::BentToScreen({0.f, 0.8f, 1.8f});
  Run(0.2f);  // half way: the smoother-step curve is past a third
  EXPECT_NEAR(text->transform().position().x, anchor.x + text->animMove.x, 0.01f);
  EXPECT_NEAR(text->transform().position().y, anchor.y + text->animMove.y, 0.01f);
  EXPECT_GE(text->animMove.y, 0.02f * static_cast<float>(engine::Screen::height()) - 0.01f);
  Run(0.25f);
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_EQ(pool.unassignedItems.size(), size);

  for (std::size_t i = 0; i <= size; ++i) RunHooks::damageText({0.f, 0.f, 0.f}, std::to_string(i), engine::Color::red());
  EXPECT_EQ(ShownTexts().size(), size);
  EXPECT_TRUE(pool.unassignedItems.empty());
  Run(0.5f);
  EXPECT_EQ(pool.unassignedItems.size(), size);
}

TEST_F(HudElementsTest, TheStageClearBannerShowsThePerfectBannerOnlyAfterAStageWithoutHits) {
  for (int hits : {0, 1}) {
    SCOPED_TRACE(hits);
    run->set_hitsCount(hits);
    RunHooks::stageClear();
    EXPECT_TRUE(UIStageClear::Instance()->gameObject().activeSelf());
    Run(1.f);
    EXPECT_EQ(UIPerfect::Instance()->gameObject().activeSelf(), hits == 0);
    RunHooks::hideStageBanners();
    EXPECT_FALSE(UIStageClear::Instance()->gameObject().activeSelf());
    EXPECT_FALSE(UIPerfect::Instance()->gameObject().activeSelf());
  }
  EXPECT_EQ(Played(), (std::vector<std::string>{"StageClear", "Perfect", "StageClear"}));
}

// The boss card pauses the run and plays on real time, so it ends by itself and the boss stage
// goes on; without a living enemy it keeps its last picture and name.
TEST_F(HudElementsTest, TheBossCardPausesTheRunUntilItEndsOnRealTime) {
  Spawn(500);
  RunHooks::bossIntro();
  UIBossIntro& card = *UIBossIntro::Instance();
  EXPECT_TRUE(card.gameObject().activeSelf());
  EXPECT_TRUE(TimeScale::paused());
  EXPECT_EQ(card.bossName->text(), "BOSS FIGHT\n<size=60>THE TESTER</size>");
  const float gameTime = engine::Time::time;
  Run(card.duration - 0.1f);
  EXPECT_TRUE(card.gameObject().activeSelf());
  EXPECT_EQ(engine::Time::time, gameTime);
  RunHooks::bossIntro();  // shown again while shown: still one hold
  Run(card.duration + 0.1f);
  EXPECT_FALSE(card.gameObject().activeSelf());
  EXPECT_FALSE(TimeScale::paused());
  Run(0.5f);
  EXPECT_GT(engine::Time::time, gameTime + 0.4f);

  enemies->KillAll();
  enemies->ClearAlive();
  RunHooks::bossIntro();
  EXPECT_EQ(card.bossName->text(), "BOSS FIGHT\n<size=60>THE TESTER</size>");
  // A card hidden early (the run switched off) leaves no hold behind.
  card.gameObject().SetActive(false);
  EXPECT_FALSE(TimeScale::paused());
}

TEST_F(HudElementsTest, CrosshairTokensAndAbilityBanner) {
  UICrosshair& crosshair = *UICrosshair::Instance();
  ASSERT_EQ(crosshair.graphics.size(), 2u);
  EXPECT_TRUE(crosshair.graphics[0]->gameObject().activeSelf());
  EXPECT_FALSE(crosshair.graphics[1]->gameObject().activeSelf());
  crosshair.SetCrosshair(ShootType::Machinegun);
  crosshair.SetCrosshair(ShootType::Grenade);  // changes nothing
  EXPECT_FALSE(crosshair.graphics[0]->gameObject().activeSelf());
  EXPECT_TRUE(crosshair.graphics[1]->gameObject().activeSelf());
  RunHooks::crosshairGun();
  EXPECT_TRUE(crosshair.graphics[0]->gameObject().activeSelf());
  RunHooks::crosshairPlace({0.f, 0.f, 0.f});
  EXPECT_EQ(crosshair.transform().position(), *HudProjection::ToScreen({0.f, 0.f, 0.f}));
  RunHooks::crosshairToggle(false);
  EXPECT_FALSE(crosshair.gameObject().activeSelf());
  crosshair.ResetToCenter();
  EXPECT_EQ(crosshair.transform().position(), crosshair.origPos);

  run->data->xpToSCRatio = 0.5f;
  run->set_xp(41.f);
  EXPECT_EQ(UITokensCollected::Instance()->tokensText->text(), "20");

  AbilityData ability;
  ability.abilityName = "Rapid fire";
  ability.description = "Shoots faster";
  RunHooks::abilityFeedback(ability);
  Run(2.f);
  RunHooks::abilityFeedback(ability);  // its own hide comes later; the first one ends the banner
  UIHUDAbilityFeedback& banner = *UIHUDAbilityFeedback::Instance();
  EXPECT_EQ(banner.abilityName->text(), "RAPID FIRE");
  EXPECT_EQ(banner.abilityDesc->text(), "Shoots faster");
  Run(1.1f);
  EXPECT_FALSE(banner.gameObject().activeSelf());
}

}  // namespace

// The splitting boss's bar shows the whole fight: its maximum is every piece's, and a hit on a
// piece takes the points it lost from the sum.
TEST_F(HudElementsTest, TheSplittingBossBarShowsTheSumOfEveryPiece) {
  auto data = std::make_shared<EnemyData>();
  data->HP = 100;
  data->hpPerLevel = {1.f};
  engine::GameObject* go = engine::GameObject::Create("Splitter");
  go->SetActive(false);
  auto* boss = go->AddComponent<Splitter>();
  boss->splitCount = 2;
  boss->Setup(data);
  go->SetActive(true);
  boss->Activate();
  UILifeBar& bar = *hud->bossLifebar;
  EXPECT_TRUE(bar.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(bar.maxHp, 700.f);  // 100 + 2 x 100 + 4 x 100
  EXPECT_FLOAT_EQ(bar.hp(), 700.f);
  boss->DoDamage(40, false);
  EXPECT_FLOAT_EQ(bar.hp(), 660.f);
  EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 660.f / 700.f);
  go->SetActive(false);  // the fight's last piece leaves: the bar goes
  EXPECT_FALSE(bar.gameObject().activeSelf());
}
