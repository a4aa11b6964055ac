/*
 * Checks the maps screen, the stage rewards screen and the timed-reward popup through the texts
 * and tiles they show. Tests set static profile and title data first and then open a screen,
 * because the screens take their values when they open; a later change needs another screen switch
 * or a direct update call. The popup fixture builds on the maps fixture and adds a controlled
 * backend time, from which the popup works out its playtime and rewards. Chapters and reward
 * indexes count from 0 in the data and chapters from 1 in the labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/Enums.h"
#include "game/foundation/utils/RandomNumberGenerator.h"
#include "game/foundation/utils/Utils.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/menu/UIScreenStageRewards.h"
#include "game/ui/popups/UIPopupTimeReward.h"
#include "tests/game/ui/menu/MenuTestSupport.h"

namespace {

using engine::UITestHarness;
using Reward = Ferrovane::Json::PlayerChapterReward;

// Both paths end in a slash so that child names can be appended; ShownLoot relies on it too.
constexpr const char* kMaps = "MenuCanvas/Screens/ScreenMaps/";
constexpr const char* kRewards = "MenuCanvas/Screens/ScreenStageRewards/";

// Two chapters of rewards: chapter 0 at stages 10 and 20, chapter 1 at 5, 15 and 30.
class MapsScreenTest : public gameuitest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    using Entry = TitleData::ProgressRewards::ChapterRewardData;
    // The fields run stage, energy, golden keys, silver keys, HC, as the loot tests below show:
    // stage 10 pays 10 energy and a silver key, stage 20 a golden key and 20 HC.
    TitleData::progressRewards.chapter = {
        {{Entry{10, 10, 0, 1, 0}, Entry{20, 0, 1, 0, 20}}},
        {{Entry{5, 0, 0, 0, 5}, Entry{15, 3, 2, 0, 0}, Entry{30, 0, 0, 4, 50}}},
    };
  }
  void TearDown() override {
    // Title data is static, so the tables would otherwise stay for the next test.
    TitleData::ResetForTests();
    MenuTest::TearDown();
  }

  // Going through the stage rewards first makes the maps screen open anew, so its labels follow
  // the profile set before the call.
  void ShowMaps() {
    LoadMenu();
    UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
    UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  }
  static UIScreenStageRewards& Rewards() {
    return *UIScreenManager::Instance()->GetScreen<UIScreenStageRewards>(ScreenType::StageRewards);
  }
  // The amounts shown by the row's reward tiles ("energy x10"); hidden tiles are left out.
  static std::vector<std::string> ShownLoot(const std::string& row) {
    std::vector<std::string> shown;
    // The row must end in a slash, which is cut off here to find the container itself. A container
    // that doesn't exist gives an empty list.
    engine::GameObject* tiles = UITestHarness::Find(row.substr(0, row.size() - 1));
    if (!tiles) return shown;
    // The list follows the order of the tiles in the hierarchy, so expected lists must be written
    // in that order.
    for (int i = 0; i < tiles->transform().childCount(); ++i) {
      const std::string type = tiles->transform().GetChild(i)->gameObject().name().substr(4);  // after "Loot"
      const std::string path = row + "Loot" + type;
      if (UITestHarness::IsShown(path))
        shown.push_back(std::string(type) + " " + UITestHarness::TextOf(path + "/Amount"));
    }
    return shown;
  }
};

TEST_F(MapsScreenTest, LabelsOfAFreshAndAFinishedChapter) {
  struct Case {
    const char* name;
    int chapter, stage, chosen;
    const char* topStage;
    const char* reach;
  };
  // The top stage belongs to the chosen chapter, the reach label to the player's progress. With
  // chapter 1 at stage 6 and chapter 0 chosen, the first shows 20/20 and the second the next
  // reward, stage 15 of chapter 2. Standing on a reward stage counts as reaching it: at stage 10
  // the goal is already 20. The top stage isn't capped, hence 31/30.
  const Case cases[] = {
      {"fresh chapter", 0, 7, 0, "TOP STAGE: 7/20", "REACH: 1-10"},
      {"chapter at a reward stage", 0, 10, 0, "TOP STAGE: 10/20", "REACH: 1-20"},
      {"finished chapter chosen", 1, 6, 0, "TOP STAGE: 20/20", "REACH: 2-15"},
      {"last reward passed", 1, 31, 1, "TOP STAGE: 31/30", "REACH: 2-50"},
  };
  // ShowMaps loads the menu again for every case, after the profile has been set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile::chapter = c.chapter;
    PlayerProfile::stage = c.stage;
    PlayerProfile::set_currentChapter(c.chosen);
    ShowMaps();
    EXPECT_EQ(UITestHarness::TextOf(std::string(kMaps) + "TopStage"), c.topStage);
    EXPECT_EQ(UITestHarness::TextOf(std::string(kMaps) + "ReachStage"), c.reach);
    EXPECT_EQ(UITestHarness::TextOf(std::string(kMaps) + "ButtonPlay/EnergyCost"), "x5");
  }
}

TEST_F(MapsScreenTest, TheMapTitleIsTheChapterNameAndAChapterPastTheAssetsShowsTheLast) {
  ShowMaps();
  EXPECT_EQ(UITestHarness::TextOf(std::string(kMaps) + "MapTitle"), "Cinder Flats");
  // Chapter 1 is reached and chosen, but only one chapter asset exists.
  PlayerProfile::chapter = 1;
  PlayerProfile::set_currentChapter(1);
  engine::LogCapture log;
  // The maps screen is already open, so it has to be left and entered again to read the new
  // chapter.
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  EXPECT_EQ(UITestHarness::TextOf(std::string(kMaps) + "MapTitle"), "Cinder Flats");
  EXPECT_TRUE(log.Contains("chapter 1 is past the 1 chapters", engine::LogLevel::Error));
}

TEST_F(MapsScreenTest, TheTimedRewardButtonShowsOnceBenefitsIsLearned) {
  // -1 means not learned. Level 0 is already the first learned level, so setting 0 below is enough
  // to show the button.
  PlayerProfile::skills = std::vector<int>(9, -1);
  ShowMaps();
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kMaps) + "ButtonTimeReward"));
  PlayerProfile::skills[static_cast<int>(SkillType::Benefits)] = 0;
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  ASSERT_TRUE(ui.Click(std::string(kMaps) + "ButtonTimeReward"));
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::TimeRewards));
  EXPECT_EQ(Played().back(), "UIButtonGeneric");
}

TEST_F(MapsScreenTest, TheRewardsButtonOpensTheStageRewardsAndBackReturns) {
  ShowMaps();
  ASSERT_TRUE(ui.Click(std::string(kMaps) + "ButtonPlay"));  // no session here: only the sound
  // Compares the whole list of sounds, so an extra one would fail the test as well.
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIButtonBuy"}));
  ASSERT_TRUE(ui.Click(std::string(kMaps) + "ButtonRewards"));
  EXPECT_EQ(Shown()->screenType, ScreenType::StageRewards);
  ASSERT_TRUE(ui.Click(std::string(kRewards) + "ButtonBack"));
  EXPECT_EQ(Shown()->screenType, ScreenType::Maps);
  EXPECT_EQ(Played(), (std::vector<std::string>{"UIButtonBuy", "UIButtonGeneric", "UIButtonGeneric"}));
  // The back key does the same, unless the menu's popups take it.
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  // With a popup open the first back press closes only the popup, and the second one leaves the
  // screen.
  UIPopupManagerMain::Instance()->ShowPopup(PopupType::TimeRewards);
  ui.PressBackKey();
  EXPECT_FALSE(UIPopupManagerMain::Instance()->IsShowing(PopupType::TimeRewards));
  EXPECT_EQ(Shown()->screenType, ScreenType::StageRewards);
  ui.PressBackKey();
  EXPECT_EQ(Shown()->screenType, ScreenType::Maps);
}

TEST_F(MapsScreenTest, TheOldestPendingRewardComesFirst) {
  struct Case {
    std::vector<Reward> pending;
    Reward oldest;
  };
  // A reward is a chapter and an index within it, and the chapter counts first: {0, 1} is older
  // than {1, 0} although its index is higher.
  const Case cases[] = {
      {{{0, 3}, {0, 4}, {1, 0}}, {0, 3}},
      {{{0, 1}, {1, 0}, {1, 1}}, {0, 1}},
      {{{1, 2}}, {1, 2}},
  };
  for (const Case& c : cases) {
    PlayerProfile::chapterRewards = c.pending;
    EXPECT_EQ(UIScreenStageRewards::GetOldestReward(), c.oldest);
  }
}

TEST_F(MapsScreenTest, APendingRewardShowsItsLootNeighboursAndTheClaimButton) {
  PlayerProfile::chapterRewards = {{0, 0}, {1, 1}};
  ShowMaps();
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  EXPECT_EQ(Rewards().currentReward, (Reward{0, 0}));
  EXPECT_TRUE(UITestHarness::IsShown(std::string(kRewards) + "ButtonClaim"));
  // The call to action is hidden by disabling its text component, not its object, so enabled() is
  // what has to be checked.
  EXPECT_FALSE(UITestHarness::Find<engine::Text>(std::string(kRewards) + "ClaimCTA")->enabled());
  // Stage 10 pays 10 energy and a silver key: HC 0 and no golden key stay hidden.
  EXPECT_EQ(ShownLoot(std::string(kRewards) + "Loot/"), (std::vector<std::string>{"energy x10", "silverKey x1"}));
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "RewardTitle"),
            "REACH <color=yellow>STAGE 10</color>, Chapter 1");
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "CurrentStage/Stage"), "10");
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "CurrentStage/Chapter"), "CHAPTER\n1");
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "PrevStage")) << "the first reward has none before it";
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "NextStage/Stage"), "20");

  // The last reward of a chapter has the next chapter's first after it.
  PlayerProfile::chapterRewards = {{0, 1}};
  // Reads the profile again without a screen switch. Index 1 of chapter 0 is stage 20, so stage 10
  // comes before it and stage 5 of the next chapter after it.
  Rewards().UpdateData();
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "PrevStage/Stage"), "10");
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "NextStage/Stage"), "5");
  EXPECT_EQ(UITestHarness::TextOf(std::string(kRewards) + "NextStage/Chapter"), "CHAPTER\n2");
  EXPECT_EQ(ShownLoot(std::string(kRewards) + "Loot/"), (std::vector<std::string>{"HC x20", "goldenKey x1"}));
}

TEST_F(MapsScreenTest, WithNothingPendingTheNextRewardAndTheCallToActionShow) {
  PlayerProfile::chapter = 1;
  // Stage 15 is itself a reward stage and counts as reached, so the next reward is index 2 of
  // chapter 1, at stage 30.
  PlayerProfile::stage = 15;
  ShowMaps();
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  EXPECT_EQ(Rewards().currentReward, (Reward{1, 2}));
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "ButtonClaim"));
  auto* cta = UITestHarness::Find<engine::Text>(std::string(kRewards) + "ClaimCTA");
  EXPECT_TRUE(cta->enabled());
  EXPECT_EQ(cta->text(), "CLEAR STAGE 30, CHAPTER 2 TO CLAIM");
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "NextStage")) << "the last reward of the last chapter";
  // Collecting with nothing pending only sounds.
  Rewards().OnClickCollect();
  EXPECT_EQ(Played().back(), "UIButtonGeneric");
}

TEST_F(MapsScreenTest, APendingRewardPastTheTablesIsHiddenAndLogged) {
  // Neither chapter 4 nor reward 9 is in the tables, so there is no stage, neighbour or loot to
  // show.
  PlayerProfile::chapterRewards = {{4, 9}};
  ShowMaps();
  engine::LogCapture log;
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  EXPECT_TRUE(log.Contains("no reward 9 in chapter 4", engine::LogLevel::Error));
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "CurrentStage"));
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "PrevStage"));
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kRewards) + "NextStage"));
  EXPECT_TRUE(ShownLoot(std::string(kRewards) + "Loot/").empty());
  EXPECT_TRUE(UITestHarness::IsShown(std::string(kRewards) + "ButtonClaim")) << "the server decides whether it is due";
}

// The timed-reward popup on the menu's real-time ticks.
class TimeRewardPopupTest : public MapsScreenTest {
 protected:
  void SetUp() override {
    MapsScreenTest::SetUp();
    // Maximum time and minimum wait in milliseconds, then the upper bound in seconds for a drawn
    // blueprint delay: 10 minutes, 2 minutes and one hour.
    TitleData::timeRewardData = {600'000, 120'000, 3600};
    TitleData::skillsData.stats = std::vector<std::vector<int>>(9, {1});
    // Benefits is set to level 1 below, which picks the second value: 8 SC a minute.
    TitleData::skillsData.stats[static_cast<int>(SkillType::Benefits)] = {4, 8};
    PlayerProfile::skills = std::vector<int>(9, -1);
    PlayerProfile::skills[static_cast<int>(SkillType::Benefits)] = 1;
    // The start time and the seed for the blueprint delays. The tests' elapsed times count from
    // this start.
    PlayerProfile::timeReward = {1'000'000, 77};
  }
  UIPopupTimeReward* Open(std::int64_t elapsed) {
    ProfileSession::set_backendTimestamp(1'000'000 + elapsed);
    LoadMenu();
    // Set again so that time spent loading the menu can't add to the playtime. The test that opens
    // the popup one millisecond before the wait ends depends on it.
    ProfileSession::set_backendTimestamp(1'000'000 + elapsed);
    return UIPopupManagerMain::Instance()->ShowPopup<UIPopupTimeReward>(PopupType::TimeRewards);
  }
  static constexpr const char* kPopup = "MenuCanvas/Popups/PopupTimeRewards/Window/";
};

TEST_F(TimeRewardPopupTest, ShowsThePlaytimeAndTheCappedPreview) {
  // The timer shows the full 15 minutes, but the rewards count 600,000 ms at most: 10 minutes * 8
  // = 80 SC.
  UIPopupTimeReward* popup = Open(900'000);  // past maxTime (600,000)
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(UITestHarness::TextOf(std::string(kPopup) + "Timer"),
            "TOTAL PLAYTIME\n" + Ferrovane::Utils::Utils::FormatTime(900'000, true));
  EXPECT_EQ(UITestHarness::TextOf(std::string(kPopup) + "RewardPerMinute"), "+8/m");
  EXPECT_EQ(popup->CalculateSC(), 80) << "ten minutes at most";
  // The expected counts come from the game's own calculation with the same seed and the capped
  // time, so this checks the display and the cap, not the draws. Kinds with a count of 0 have no
  // tile.
  const auto blueprints = UIPopupTimeReward::CalculateBlueprints(77, 600'000);
  std::vector<std::string> expected{"SC x80"};
  const char* kinds[] = {"weaponBP", "armorBP", "techBP", "droneBP"};
  for (int k = 0; k < 4; ++k)
    if (blueprints[k] > 0) expected.push_back(std::string(kinds[k]) + " x" + std::to_string(blueprints[k]));
  EXPECT_EQ(ShownLoot(std::string(kPopup) + "Items/"), expected);
  EXPECT_TRUE(UITestHarness::IsShown(std::string(kPopup) + "ButtonCollect"));
}

TEST_F(TimeRewardPopupTest, BeforeTheWaitTheCollectButtonHidesAndAClaimDoesNothing) {
  // One millisecond short of the 120,000 ms wait. The claim is called directly, as the button is
  // hidden, and it must neither close the popup nor play a sound.
  UIPopupTimeReward* popup = Open(119'999);
  EXPECT_FALSE(UITestHarness::IsShown(std::string(kPopup) + "ButtonCollect"));
  popup->OnClickClaim();
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_TRUE(Played().empty());
  // The half-second refresh shows the button once the wait has passed.
  ProfileSession::set_backendTimestamp(1'000'000 + 120'000);
  // Slightly more than the half-second refresh, so at least one refresh sees the new time.
  StepSeconds(0.6f);
  EXPECT_TRUE(UITestHarness::IsShown(std::string(kPopup) + "ButtonCollect"));
}

TEST_F(TimeRewardPopupTest, AFirstDelayLongerThanThePlaytimeHidesEveryBlueprint) {
  // The first delay the seed draws, in ms: a moment less shows no blueprint, exactly it shows one.
  TitleData::timeRewardData.maxTime = 28'800'000;
  // Uses the profile's seed, so its first draw is the same delay that the popup draws first.
  Ferrovane::Utils::RandomNumberGenerator random(77);
  const std::int64_t first = random.NextRange(0, 3600) * 1000;
  // Over a minute of playtime also ensures some SC, so the single tile expected below is the SC
  // tile.
  ASSERT_GT(first, 60'000) << "pick a seed whose first delay is over a minute";
  UIPopupTimeReward* popup = Open(first - 1);
  EXPECT_EQ(ShownLoot(std::string(kPopup) + "Items/").size(), 1u);
  EXPECT_TRUE(UITestHarness::IsShown(std::string(kPopup) + "Items/LootSC"));
  ProfileSession::set_backendTimestamp(1'000'000 + first);
  // Recalculates at once, without waiting for the refresh. The two tiles are SC and the first
  // blueprint.
  popup->UpdateInfo();
  EXPECT_EQ(ShownLoot(std::string(kPopup) + "Items/").size(), 2u);
}

}  // namespace
