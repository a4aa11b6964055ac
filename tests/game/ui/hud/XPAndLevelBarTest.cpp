#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/foundation/TimeScale.h"
#include "game/ui/hud/UIXPAndLevelBar.h"
#include "game/ui/popups/UIPopupLevelUp.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace {

// Records, frame by frame, each damage text as it appears and each opening of the ability choice.
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string> texts;
  std::vector<float> choiceOpenedAt;  // game time
  void LateUpdate() override {
    for (const auto& item : UIDamageTextPool::Instance()->items) {
      const bool shown = item && item->gameObject().activeSelf();
      if (shown && !seen_[item.get()]) texts.push_back(static_cast<UIDamageText*>(item.get())->text->text());
      seen_[item.get()] = shown;
    }
    const bool open = UIPopupManagerGame::Instance()->IsShowing(PopupType::Levelup);
    if (open && !choiceOpen_) choiceOpenedAt.push_back(engine::Time::time);
    choiceOpen_ = open;
  }

 private:
  std::map<const void*, bool> seen_;
  bool choiceOpen_ = false;
};

class XPAndLevelBarTest : public hudtest::HudTest {
 protected:
  static UIXPAndLevelBar& Bar() { return *UIXPAndLevelBar::Instance(); }
  float Fill() const { return Bar().fill->fillAmount(); }
  std::string Label() const { return Bar().levelText->text(); }

  // Regenerate, learned, restores `amount` at each level-up.
  static void LearnRegenerate(int amount) {
    PlayerProfile::loaded = true;
    PlayerProfile::skills.assign(8, -1);
    PlayerProfile::skills[static_cast<std::size_t>(SkillType::Regenerate)] = 0;
    TitleData::skillsData.stats.assign(8, {});
    TitleData::skillsData.stats[static_cast<std::size_t>(SkillType::Regenerate)] = {amount};
  }
};

// Experience past two thresholds at once: two "Level Up" texts, and 0.7 s after each level-up a
// heal and the ability choice, which pauses the run until an ability is taken.
TEST_F(XPAndLevelBarTest, TwoThresholdsCrossedGiveTwoLevelUpsTwoHealsAndTwoAbilityChoices) {
  LearnRegenerate(25);
  // Abilities without effects of their own, so the one taken neither heals nor raises the bar.
  engine::GameObject* holder = engine::GameObject::Create("Abilities");
  holder->SetActive(false);
  auto* abilities = holder->AddComponent<AbilitiesManager>();
  for (const char* name : {"A", "B", "C"}) {
    auto ability = std::make_shared<AbilityData>();
    ability->abilityName = name;
    abilities->abilities.push_back(ability);
  }
  holder->SetActive(true);
  auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
  EXPECT_EQ(Label(), "Lv.1");
  const float start = engine::Time::time;
  run->set_xp(250.f);

  Run(1.4f);  // two fills of half a second; the first choice is due 0.7 s after the first
  EXPECT_EQ(Bar().levelId(), 2);
  EXPECT_EQ(Label(), "Lv.3");
  EXPECT_EQ(recorder->texts, (std::vector<std::string>{"Level Up", "Level Up"}));
  ASSERT_EQ(recorder->choiceOpenedAt.size(), 1u);
  EXPECT_NEAR(recorder->choiceOpenedAt[0] - start, 0.5f + 0.7f, 0.05f);
  EXPECT_EQ(mech->hitPoints, 325);
  EXPECT_EQ(mech->heals, 1);
  EXPECT_TRUE(TimeScale::paused());
  EXPECT_FALSE(hud->pauseButton->gameObject().activeSelf());

  // The run stands still behind the choice: the second level-up's call waits with it.
  const float paused = engine::Time::time;
  Run(2.f);
  EXPECT_EQ(engine::Time::time, paused);
  EXPECT_EQ(mech->heals, 1);

  ASSERT_TRUE(ui.Click("RunCanvas/Popups/PopupLevelup/Window/Ability0"));
  EXPECT_FALSE(Open(PopupType::Levelup));
  EXPECT_FALSE(TimeScale::paused());
  EXPECT_TRUE(hud->pauseButton->gameObject().activeSelf());
  EXPECT_EQ(AbilitiesManager::Instance()->acquiredAbilities.size(), 1u);
  Run(0.5f);
  ASSERT_EQ(recorder->choiceOpenedAt.size(), 2u);
  EXPECT_NEAR(recorder->choiceOpenedAt[1] - start, 1.f + 0.7f, 0.05f);
  EXPECT_EQ(mech->hitPoints, 350);
  EXPECT_EQ(mech->heals, 2);
  EXPECT_NEAR(Fill(), (250.f - 200.f) / 200.f, 1e-4f);
}

TEST_F(XPAndLevelBarTest, AtTheLastLevelTheBarStaysFullAndNothingMoreHappens) {
  run->set_xp(5000.f);
  for (int i = 0; i < 12; ++i) {  // every ability choice closed as soon as it opens
    Run(0.25f);
    popups->HideAllPopups();
  }
  EXPECT_EQ(Bar().levelId(), 3);
  EXPECT_EQ(Label(), "Max Level");
  EXPECT_EQ(Fill(), 1.f);
  popups->HideAllPopups();
  run->set_xp(9000.f);
  Run(2.f);
  EXPECT_EQ(Bar().levelId(), 3);
  EXPECT_EQ(Fill(), 1.f);
  EXPECT_FALSE(Open(PopupType::Levelup));
}

// While the boss bar is shown the XP bar is hidden; experience gained meanwhile levels up as
// soon as it is shown again.
TEST_F(XPAndLevelBarTest, LevelUpsEarnedWhileTheBarIsHiddenHappenWhenItShowsAgain) {
  RunHooks::xpBarToggle(false);
  run->set_xp(150.f);
  Run(1.5f);
  EXPECT_EQ(Bar().levelId(), 0);
  EXPECT_FALSE(Open(PopupType::Levelup));

  RunHooks::xpBarToggle(true);
  Run(1.5f);
  EXPECT_EQ(Bar().levelId(), 1);
  EXPECT_TRUE(Open(PopupType::Levelup));
  EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
}

// A level-up whose choice is still due when the run ends (death, back to the menu) never opens
// the choice over the results or the menu.
TEST_F(XPAndLevelBarTest, APendingAbilityChoiceIsDroppedAtMatchOverAndWhenTheRunIsSwitchedOff) {
  engine::SceneManager::RegisterScene(1, "menu", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneAsync(1, engine::LoadSceneMode::Additive);
  ui.Step();
  engine::Scene* menu = engine::SceneManager::GetSceneByName("menu");
  ASSERT_NE(menu, nullptr);
  enum class End { MatchOver, NewRun, SwitchedOff };
  for (End end : {End::MatchOver, End::NewRun, End::SwitchedOff}) {
    SCOPED_TRACE(static_cast<int>(end));
    popups->HideAllPopups();
    RunHooks::xpBarLevel(0);
    run->set_xp(0.f);
    Run(0.6f);
    run->set_xp(100.f);
    Run(0.6f);  // levelled up; the choice is due 0.7 s later
    ASSERT_EQ(Bar().levelId(), 1);
    if (end == End::MatchOver) run->ShowMatchOver();
    if (end == End::NewRun) RunHooks::xpBarLevel(0);  // an offline run starts the next one at once
    if (end == End::SwitchedOff) engine::SceneManager::SetActiveScene(*menu);  // the run flow's switch to the menu
    Run(1.f);
    EXPECT_FALSE(Open(PopupType::Levelup));
  }
}

TEST_F(XPAndLevelBarTest, ARestoredRunTakesItsLevelAndFillAtOnce) {
  struct Case {
    float xp;
    int level;
    float fill;
    const char* label;
  };
  for (const Case& c : {Case{50.f, 0, 0.5f, "Lv.1"}, Case{300.f, 2, 0.5f, "Lv.3"}, Case{400.f, 3, 1.f, "Max Level"}}) {
    SCOPED_TRACE(c.xp);
    RunHooks::xpBarLevel(0);
    EXPECT_EQ(Label(), "Lv.1");
    run->RestoreFromSavedGame(static_cast<int>(c.xp));
    EXPECT_EQ(Bar().levelId(), c.level);
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(Label(), c.label);
    Run(1.f);
    EXPECT_FALSE(Open(PopupType::Levelup));
  }
}

}  // namespace
