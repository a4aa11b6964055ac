#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/UITestHarness.h"
#include "game/data/TitleData.h"
#include "game/ui/menu/UIScreenSkills.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupMini.h"
#include "game/ui/popups/UIPopupSkillUpgraded.h"
#include "tests/game/online/MenuOnlineTestSupport.h"

namespace {

using Json = nlohmann::json;

// The skills screen against the real backend. The fixture's table: every skill has two levels but
// Initial_Powerup (one); upgrades 1 and 2 need player level 0, upgrade 3 level 2 and the rest
// level 3; they cost 100, 200, 300, 400, then 500 SC. The player starts with 4567 SC at level 0.
// A test can hold "buySkill" on the server or make it answer a success that raises nothing.
class SkillsScreenTest : public onlinetest::MenuOnlineTest {
 protected:
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    MenuOnlineTest::AddScripts(scripts);
    auto original = *scripts.Find("buySkill");
    scripts.Register("buySkill", [this, original](backend::server::ScriptContext& ctx) {
      for (int i = 0; hold && i < 4000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!raiseNothing) return original(ctx);
      const Json& stored = ctx.Profile();
      return backend::server::ScriptReply::Refused({{"success", true},
                                                    {"skills", stored["skills"]},
                                                    {"virtualCurrency", {{"SC", stored["SC"]}, {"HC", stored["HC"]}}},
                                                    {"timeReward", {{"startTime", 0}, {"blueprintSeed", 0}}}});
    });
  }

  static UIScreenSkills& Screen() { return *UIScreenSkills::Instance(); }
  static UISkillItem& Icon(SkillType type) {
    for (const auto& item : Screen().skillsList)
      if (item->itemType == type) return *item;
    throw std::runtime_error("no skill icon");
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool ShowsUpgraded() { return UIPopupManagerMain::Instance()->IsShowing(PopupType::SkillUpgraded); }
  static bool Rolling() { return Screen().skillUpgradeMarker->gameObject().activeSelf(); }
  static bool Idle() { return !Rolling() && Screen().skillUpgradeButton->interactable(); }
  static int TopBarSC() { return std::stoi(engine::UITestHarness::TextOf("MenuCanvas/TopBar/CounterSC/Text")); }
  // Every skill at its last level but Benefits, which is not learned: the server can only raise it.
  void OnlyBenefitsOpen() {
    SetProfile({{"skills", {1, 1, 1, 1, 1, 1, 1, -1, 0}}, {"xp", 400}});
    ShowScreen(ScreenType::Skills);
  }

  engine::UITestHarness ui;
  std::atomic<bool> raiseNothing{false};
  std::atomic<bool> hold{false};  // "buySkill" waits on the server while set
};

TEST_F(SkillsScreenTest, ThePlayerLevelGatesTheNextUpgrade) {
  SetProfile({{"skills", {1, -1, -1, -1, -1, -1, -1, -1, -1}}});
  ShowScreen(ScreenType::Skills);
  EXPECT_EQ(Screen().skillUpgradeCount->text(), "YOU HAVE IMPROVED 2 SKILLS");
  EXPECT_TRUE(Shown(Screen().reachLevelText.get()));
  EXPECT_EQ(Screen().reachLevelText->text(), "REACH LV. 3 TO IMPROVE SKILLS");
  EXPECT_FALSE(Shown(Screen().skillUpgradeButton.get()));

  SetProfile({{"skills", {0, -1, -1, -1, -1, -1, -1, -1, -1}}});
  Screen().UpdateUpgradesCountAndCost();
  EXPECT_FALSE(Shown(Screen().reachLevelText.get()));
  EXPECT_TRUE(Shown(Screen().skillUpgradeButton.get()));
  EXPECT_EQ(Screen().skillUpgradeCost->text(), "x200");
}

TEST_F(SkillsScreenTest, IconsShowLevelsTheLastLevelAndTheLockedMark) {
  SetProfile({{"skills", {1, 0, -1, -1, -1, -1, -1, -1, 0}}});
  ShowScreen(ScreenType::Skills);
  const struct {
    SkillType type;
    const char* name;
    const char* level;  // "" when not shown
  } cases[] = {
      {SkillType::Vitality, "VITALITY", "MAX Lv."},
      {SkillType::Lethal, "LETHAL", "Lv.1"},
      {SkillType::Initial_Powerup, "INITIAL POWERUP", "MAX Lv."},  // one level only
      {SkillType::Healer, "Locked", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UISkillItem& icon = Icon(c.type);
    EXPECT_EQ(icon.itemName->text(), c.name);
    EXPECT_EQ(Shown(icon.locked), std::string(c.level).empty());
    EXPECT_EQ(Shown(icon.itemLvl.get()), !std::string(c.level).empty());
    if (*c.level) {
      EXPECT_EQ(icon.itemLvl->text(), c.level);
    }
  }

  // The tooltip of a skill at its last level shows its last value; an unlearned one only logs.
  UIPopupMini& mini = *UIPopupManagerMain::Instance()->popupMini;
  Icon(SkillType::Vitality).OnClickButton();
  EXPECT_TRUE(mini.gameObject().activeSelf());
  EXPECT_EQ(mini.textContent->text(), "\nMax HP +120");
  EXPECT_EQ(mini.textTitle->text(), "VITALITY");
  UIPopupManagerMain::Instance()->HidePopupMini();
  engine::LogCapture log;
  Icon(SkillType::Healer).OnClickButton();
  EXPECT_TRUE(log.Contains("SkillHealer SkillType cannot be 'None'"));
  EXPECT_FALSE(mini.gameObject().activeSelf());
}

TEST_F(SkillsScreenTest, APurchaseRollsAtLeastTwentyStepsAndLandsOnTheServersSkill) {
  OnlyBenefitsOpen();
  const int sc = PlayerProfile::sc;
  ASSERT_EQ(Screen().skillUpgradeCost->text(), "x500");
  ASSERT_TRUE(ui.Click(Screen().skillUpgradeButton->gameObject()));
  EXPECT_TRUE(Rolling());
  EXPECT_FALSE(Screen().skillUpgradeButton->interactable());
  // The reply comes within a few frames; the roulette still runs its 20 steps of 0.08 s after a
  // first wait, then holds the landing 0.4 s: the popup shows 2.08 s after the tap.
  ASSERT_TRUE(RunUntil([] { return Screen().selectedSkillBackend != -1; }, 20));
  EXPECT_EQ(Screen().selectedSkillBackend, static_cast<int>(SkillType::Benefits));
  RunFor(1.85f);
  EXPECT_FALSE(ShowsUpgraded()) << "the roulette landed before its twenty steps";
  EXPECT_TRUE(Rolling());
  ASSERT_TRUE(RunUntil(ShowsUpgraded, 10));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Screen().SelectedSkillItem(), &Icon(SkillType::Benefits));

  // Both sides agree on the skill and the money; learning Benefits started the timed reward.
  const Json server = ServerProfile();
  EXPECT_EQ(server["skills"][7], 0);
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Benefits), 0);
  EXPECT_EQ(server["SC"], sc - 500);
  EXPECT_EQ(PlayerProfile::sc, sc - 500);
  EXPECT_GT(PlayerProfile::timeReward.startTime, 0);
  EXPECT_EQ(Screen().skillUpgradeCount->text(), "YOU HAVE IMPROVED 16 SKILLS");

  // The upgraded popup: just learned, so the value before is that of level -1, 0.
  auto& popup = *UIPopupManagerMain::Instance()->GetPopup<UIPopupSkillUpgraded>(PopupType::SkillUpgraded);
  EXPECT_EQ(popup.itemName->text(), "BENEFITS");
  EXPECT_EQ(popup.itemLvl->text(), "Lv.1");
  EXPECT_EQ(popup.itemDesc->text(), "Timed reward of 2 SC a minute, and larger SC packs");
  EXPECT_EQ(popup.itemPrevValue->text(), "0 SC/min");
  EXPECT_EQ(popup.itemNewValue->text(), "2 SC/min");
  EXPECT_EQ(popup.itemIcon->sprite(), Icon(SkillType::Benefits).itemIcon->sprite());
}

TEST_F(SkillsScreenTest, AReplyAfterThirtyStepsLandsWithinAStep) {
  OnlyBenefitsOpen();
  hold = true;
  ASSERT_TRUE(ui.Click(Screen().skillUpgradeButton->gameObject()));
  for (int i = 0; i < 50; ++i) engine::Engine::Step(0.05f);  // 2.5 s: the first wait and 30 steps, no reply
  EXPECT_TRUE(Rolling());
  EXPECT_FALSE(ShowsUpgraded());
  hold = false;
  ASSERT_TRUE(RunUntil([] { return Screen().selectedSkillBackend != -1; }, 20));
  const double arrived = engine::Time::realtimeSinceStartup;
  ASSERT_TRUE(RunUntil(ShowsUpgraded, 40));
  // No new run of twenty steps: at most one more step, the landing and its 0.4 s hold.
  const double waited = engine::Time::realtimeSinceStartup - arrived;
  EXPECT_GE(waited, 0.4);
  EXPECT_LE(waited, 0.08 * 2 + 0.4 + 3 * 0.05 + 1e-3);
  EXPECT_EQ(Screen().SelectedSkillItem(), &Icon(SkillType::Benefits));
}

TEST_F(SkillsScreenTest, ARefusalOrAFailureLeavesTheMoneyAsTheServerHoldsIt) {
  OnlyBenefitsOpen();
  // The server holds less SC than the game believes: it refuses and sends its balance.
  StoreProfile({{"SC", 321}});
  ASSERT_TRUE(ui.Click(Screen().skillUpgradeButton->gameObject()));
  ASSERT_TRUE(RunUntil(Idle, 40));
  EXPECT_EQ(PlayerProfile::sc, 321);
  RunFor(4.f);  // the top bar's count-down settles
  EXPECT_EQ(TopBarSC(), 321);
  EXPECT_FALSE(ShowsUpgraded());
  EXPECT_EQ(PlayerProfile::GetSkillLevel(SkillType::Benefits), -1);

  // The call fails: the cost taken at the tap comes back.
  StoreProfile({{"SC", 900}});
  SetProfile({});
  StopServer();
  ASSERT_TRUE(ui.Click(Screen().skillUpgradeButton->gameObject()));
  EXPECT_EQ(PlayerProfile::sc, 400);
  ASSERT_TRUE(RunUntil(Idle, 200));
  EXPECT_EQ(PlayerProfile::sc, 900);
  RunFor(4.f);
  EXPECT_EQ(TopBarSC(), 900);
  EXPECT_FALSE(ShowsUpgraded());
}

TEST_F(SkillsScreenTest, TooLittleSCAsksForTheMissingAmountAndSendsNothing) {
  SetProfile({{"SC", 60}});  // the first upgrade costs 100
  ShowScreen(ScreenType::Skills);
  Screen().OnClickBuyUpgrade();
  auto* popups = UIPopupManagerMain::Instance();
  ASSERT_TRUE(popups->IsShowing(PopupType::InsufficientSC));
  EXPECT_EQ(popups->GetPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC)->missingAmount, 40);
  EXPECT_FALSE(Rolling());
  EXPECT_EQ(PlayerProfile::sc, 60);
  Frames(10);
  EXPECT_EQ(ServerProfile()["skills"], Json({-1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(SkillsScreenTest, ASuccessThatRaisesNoSkillStopsTheRoulette) {
  OnlyBenefitsOpen();
  raiseNothing = true;
  engine::LogCapture log;
  ASSERT_TRUE(ui.Click(Screen().skillUpgradeButton->gameObject()));
  ASSERT_TRUE(RunUntil(Idle, 40)) << "the roulette spins for ever";
  EXPECT_TRUE(log.Contains("raised no skill", engine::LogLevel::Error));
  EXPECT_EQ(PlayerProfile::sc, ServerProfile()["SC"].get<int>());
  RunFor(3.f);
  EXPECT_FALSE(ShowsUpgraded());
}

TEST_F(SkillsScreenTest, TablesEndingBeforeTheCountHideTheBuyButton) {
  SetProfile({{"skills", {0, 0, -1, -1, -1, -1, -1, -1, -1}}, {"xp", 400}});
  const auto shipped = TitleData::skillsData;
  const struct {
    const char* what;
    std::size_t requirements;
    std::size_t costs;
  } cases[] = {{"requirements", 2, 18}, {"costs", 18, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TitleData::skillsData = shipped;
    TitleData::skillsData.levelRequirement.resize(c.requirements);
    TitleData::skillsData.cost.resize(c.costs);
    engine::LogCapture log;
    ShowScreen(ScreenType::Skills);
    EXPECT_FALSE(Shown(Screen().skillUpgradeButton.get()));
    EXPECT_FALSE(Shown(Screen().reachLevelText.get()));
    EXPECT_TRUE(log.Contains("no requirement or price for upgrade 3", engine::LogLevel::Error));
    Screen().OnClickBuyUpgrade();  // nothing is sent or taken
    EXPECT_FALSE(Rolling());
    EXPECT_EQ(PlayerProfile::sc, 4567);
    ShowScreen(ScreenType::Maps);
  }
}

}  // namespace
