/*
 * Checks that stage rewards, the timed reward and starting a run change the player's profile
 * exactly as the backend decides. Each test stores a profile on the server, loads it back into
 * PlayerProfile, presses a button on the screen or popup, waits for the network screen to go, and
 * compares the amounts before and after. Refusals are provoked by letting the local data or the
 * game's clock disagree with the server. The clocks matter for the timed reward: the server uses
 * now_, the game the timestamp set on ProfileSession.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/UITestHarness.h"
#include "game/online/json/PlayerProfile.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/menu/UIScreenStageRewards.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupTimeReward.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using engine::UITestHarness;
using Reward = Ferrovane::Json::PlayerChapterReward;

// A player in the menu whose stored profile the test sets through "testSetProfile".
class MapsOnlineTest : public OnlineTest {
 protected:
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    AddSetProfileScript(scripts);
  }
  void SetUp() override {
    OnlineTest::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
  }

  // Stores the fields on the server and loads the profile again, as the game does at login.
  void SetProfile(nlohmann::ordered_json fields) {
    Script(client(), "testSetProfile", std::move(fields));
    const auto reply = Script(client(), "getAllUserData");
    PlayerProfile::SetData(Ferrovane::Json::FromJson<Ferrovane::Json::PlayerProfile>(*reply.functionResult));
  }
  // Means something only after a tap that has shown the wait screen; with none shown it returns
  // true at once.
  bool Settled() {
    return RunUntil([] { return !UINetworkWait::IsShown(); }, 400);
  }
  static std::int64_t BlueprintSum(const Ferrovane::Json::Blueprints& b) { return b.weapon + b.armor + b.tech + b.drone; }
};

// The first reward in the list is collected first, and the screen moves on to the next one by
// itself. After the last one the claim button goes away and the ClaimCTA text stands in its place.
TEST_F(MapsOnlineTest, RewardsAreCollectedOldestFirstAndTheScreenFollowsTheBackend) {
  SetProfile({{"chapterRewards", {{{"chapter", 0}, {"id", 0}}, {{"chapter", 0}, {"id", 1}}}}});
  const int energy = PlayerProfile::energyData.energy;
  const int silver = PlayerProfile::silverKey;
  const int golden = PlayerProfile::goldenKey;
  const int hc = PlayerProfile::hc;
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  auto* screen = UIScreenManager::Instance()->GetScreen<UIScreenStageRewards>(ScreenType::StageRewards);
  EXPECT_EQ(screen->currentReward, (Reward{0, 0}));

  screen->OnClickCollect();
  EXPECT_TRUE(UINetworkWait::IsShown());
  ASSERT_TRUE(Settled());
  // Stage 10 of the fixture pays 10 energy and a silver key.
  EXPECT_EQ(PlayerProfile::chapterRewards, (std::vector<Reward>{{0, 1}}));
  EXPECT_EQ(PlayerProfile::energyData.energy, energy + 10);
  EXPECT_EQ(PlayerProfile::silverKey, silver + 1);
  EXPECT_EQ(screen->currentReward, (Reward{0, 1}));
  EXPECT_TRUE(UITestHarness::IsShown("MenuCanvas/Screens/ScreenStageRewards/ButtonClaim"));

  screen->OnClickCollect();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(PlayerProfile::chapterRewards.empty());
  // The second reward pays a golden key and 20 HC, so the amounts tell which of the two was handed
  // out.
  EXPECT_EQ(PlayerProfile::goldenKey, golden + 1);
  EXPECT_EQ(PlayerProfile::hc, hc + 20);
  EXPECT_FALSE(UITestHarness::IsShown("MenuCanvas/Screens/ScreenStageRewards/ButtonClaim"));
  EXPECT_TRUE(UITestHarness::Find<engine::Text>("MenuCanvas/Screens/ScreenStageRewards/ClaimCTA")->enabled());
}

TEST_F(MapsOnlineTest, ARefusedCollectionChangesNothing) {
  // The profile here says a reward is due that the server no longer holds.
  SetProfile({{"chapterRewards", nlohmann::json::array()}});
  // Set on the client alone, so the screen offers a reward that the server will refuse. After the
  // refusal the local list stays as it was, with no HC added.
  PlayerProfile::chapterRewards = {{0, 1}};
  const int hc = PlayerProfile::hc;
  UIScreenManager::Instance()->ShowScreen(ScreenType::StageRewards);
  auto* screen = UIScreenManager::Instance()->GetScreen<UIScreenStageRewards>(ScreenType::StageRewards);
  screen->OnClickCollect();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(PlayerProfile::chapterRewards, (std::vector<Reward>{{0, 1}}));
  EXPECT_EQ(PlayerProfile::hc, hc);
}

// The popup computes its preview from the start time and the blueprint seed, the server its grant
// from the same stored values. Both have to arrive at the same SC and the same count for each kind
// of blueprint, or the player would be promised something else than is paid.
TEST_F(MapsOnlineTest, TheTimedRewardPreviewIsWhatTheBackendGrants) {
  // Two hours and 12.345 seconds ago, in milliseconds: 7,212,345 in all. As this is no whole
  // number of hours or minutes, a difference in rounding between the two sides has a chance to
  // show.
  const std::int64_t start = now_.load() - 2 * 3600 * 1000 - 12'345;
  SetProfile({{"skills", {-1, -1, -1, -1, -1, -1, -1, 1, -1}},
              {"timeReward", {{"startTime", start}, {"blueprintSeed", 987654321}}}});
  auto* popup = UIPopupManagerMain::Instance()->ShowPopup<UIPopupTimeReward>(PopupType::TimeRewards);
  ASSERT_NE(popup, nullptr);
  // The game's clock says what the server's says.
  ProfileSession::set_backendTimestamp(now_.load());
  // Taken before the claim, because the claim restarts the reward and the preview would then start
  // from nothing.
  const int sc = popup->CalculateSC();
  const auto blueprints = popup->CalculateBlueprints();
  EXPECT_GT(sc, 0);
  // Rules out a match of zeros, which would prove nothing below.
  EXPECT_GT(blueprints[0] + blueprints[1] + blueprints[2] + blueprints[3], 0);
  const int scBefore = PlayerProfile::sc;
  const auto before = PlayerProfile::blueprints;

  popup->OnClickClaim();
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(PlayerProfile::sc - scBefore, sc);
  const auto& after = PlayerProfile::blueprints;
  EXPECT_EQ((std::array<std::int64_t, 4>{after.weapon - before.weapon, after.armor - before.armor,
                                         after.tech - before.tech, after.drone - before.drone}),
            (std::array<std::int64_t, 4>{blueprints[0], blueprints[1], blueprints[2], blueprints[3]}));
  EXPECT_EQ(PlayerProfile::timeReward.startTime, now_.load()) << "the reward restarts now";
}

// The reward starts at the server's present time, so the server sees no time passed while the
// game, an hour ahead, sees 3,600,000 ms. The popup closes all the same, but neither the SC nor
// the start time and seed may change.
TEST_F(MapsOnlineTest, AClaimTheServerRefusesClosesThePopupAndChangesNothing) {
  // The game's clock runs ahead of the server's: the server sees too little time.
  SetProfile({{"skills", {-1, -1, -1, -1, -1, -1, -1, 0, -1}},
              {"timeReward", {{"startTime", now_.load()}, {"blueprintSeed", 5}}}});
  auto* popup = UIPopupManagerMain::Instance()->ShowPopup<UIPopupTimeReward>(PopupType::TimeRewards);
  ProfileSession::set_backendTimestamp(now_.load() + 3600 * 1000);
  const int sc = PlayerProfile::sc;
  const auto timeReward = PlayerProfile::timeReward;
  popup->OnClickClaim();
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(PlayerProfile::sc, sc);
  EXPECT_EQ(PlayerProfile::timeReward, timeReward);
}

// A run costs 5 energy: with 4 the tap opens the purchase popup, and with 5 it starts the run and
// leaves 0, so having exactly the cost is enough.
TEST_F(MapsOnlineTest, PlayOffersEnergyBelowTheCostAndStartsTheRunAtIt) {
  SetProfile({{"energyData", {{"energy", 4}, {"energyTime", now_.load()}}}});
  ASSERT_EQ(PlayerProfile::energyData.energy, 4);
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  auto* maps = UIScreenManager::Instance()->GetScreen<UIScreenMaps>(ScreenType::Maps);
  // Emptied first, so that a value found later can only come from a run entered after the tap.
  PlayerProfile::gameSecurity.reset();
  maps->OnClickPlay();
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::BuyEnergy));
  // Gives a run that was started by mistake the time to show itself before the checks.
  RunFor(1.f);
  EXPECT_FALSE(PlayerProfile::gameSecurity) << "no run was entered";
  EXPECT_EQ(PlayerProfile::energyData.energy, 4);

  // The popup from the first half has to be gone, or the check that it is not showing would fail
  // for the wrong reason.
  UIPopupManagerMain::Instance()->HideAllPopups();
  SetProfile({{"energyData", {{"energy", 5}, {"energyTime", now_.load()}}}});
  PlayerProfile::gameSecurity.reset();
  maps->OnClickPlay();
  EXPECT_FALSE(UIPopupManagerMain::Instance()->IsShowing(PopupType::BuyEnergy));
  ASSERT_TRUE(RunUntil([] { return PlayerProfile::gameSecurity.has_value(); }, 200)) << "the run was entered";
  EXPECT_EQ(PlayerProfile::energyData.energy, 0);
}

}  // namespace
}  // namespace onlinetest
