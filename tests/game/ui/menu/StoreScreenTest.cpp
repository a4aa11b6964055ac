/*
 * Plays the store and its popups through a whole started game: a test calls a click handler, then
 * runs frames until the static player profile shows the result of the call. The fixture brings the
 * game to the open store, and its helpers look up crates and popups afresh through the screen and
 * popup managers. Crate openings, currency purchases and rewarded videos finish some frames after
 * the tap, so a test waits before it checks a success. Where nothing should happen it also runs a
 * few frames first, so that a late change would be seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/AssetManager.h"
#include "game/ui/kit/SpriteLibrary.h"
#include "game/online/AdsManager.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenStore.h"
#include "game/ui/popups/UIPopupBuyEnergy.h"
#include "game/ui/popups/UIPopupCrateReward.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "services/RewardedVideos.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace {

// The store and its popups in the menu of a started game, against the real local backend. The
// fixture's starting profile holds 123 HC, 4567 SC, 2 silver keys and no golden key; silver crates
// cost 30 then 40 HC, golden ones 150.
class StoreScreenTest : public onlinetest::OnlineTest {
 protected:
  // The rewarded-video state is reached through static calls and outlives a test, so it is reset
  // before the game starts and again in TearDown. A failed ASSERT here keeps the test body from
  // running, so the tests can rely on an open store.
  void SetUp() override {
    OnlineTest::SetUp();
    services::RewardedVideos::ResetForTests();
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
    Frames(5);  // the menu has shown its first screen
    UIScreenManager::Instance()->ShowScreen(ScreenType::Store);
    Frames(2);
    ASSERT_TRUE(Store().gameObject().activeInHierarchy());
  }
  void TearDown() override {
    services::RewardedVideos::ResetForTests();
    OnlineTest::TearDown();
  }

  static UIScreenStore& Store() { return *UIScreenManager::Instance()->GetScreen<UIScreenStore>(ScreenType::Store); }
  // Returns a reference, so an unknown type throws instead of giving null; gtest reports the
  // exception as a failure of the test.
  static UIStoreCrateButton& Crate(const std::string& type) {
    for (const auto& button : Store().crateButtons)
      if (button->crateType == type) return *button;
    throw std::runtime_error("no crate " + type);
  }
  static UIPopupManagerMain& Popups() { return *UIPopupManagerMain::Instance(); }
  static UIPopupCrateReward& Reward() { return *Popups().GetPopup<UIPopupCrateReward>(PopupType::CrateReward); }
  static const SpritesData& Sprites() { return *AssetManager::Instance()->sprites; }
  static bool Shows(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    return image->sprite() == SpriteLibrary::Get(sprite);
  }

  // Opens a crate by tapping and waits for the reveal.
  void OpenAndReveal(const std::function<void()>& tap) {
    // The count is taken before the tap, because the wait is for exactly one more item than the
    // player had. An ASSERT that fails in this helper returns only from the helper, and the
    // calling test goes on.
    const std::size_t items = PlayerProfile::items.size();
    tap();
    ASSERT_TRUE(RunUntil([items] { return PlayerProfile::items.size() == items + 1; }));
    RunFor(1.f);
    ASSERT_TRUE(Reward().buyButton->activeSelf());
  }
};

TEST_F(StoreScreenTest, KeysPayFirstThenEachPaidOpeningCostsTheNextPriceAndTheLastRepeats) {
  UIStoreCrateButton& silver = Crate("silver");
  // Keys held over keys needed: two silver keys at the start, one per opening. With no golden key,
  // the golden crate shows its HC price instead.
  EXPECT_EQ(silver.itemPriceText->text(), "2/1");
  EXPECT_TRUE(Shows(silver.currencyIcon, Sprites().silverKeyIcon));
  EXPECT_TRUE(silver.alert->activeSelf());
  EXPECT_EQ(Crate("golden").itemPriceText->text(), "150");

  OpenAndReveal([&] { silver.OnClickBuyButton(); });
  // An opening paid with a key doesn't count as a paid one, so the price list is still at its
  // first entry when the keys run out.
  EXPECT_EQ(Reward().openCount, 0);
  EXPECT_EQ(Reward().cratePrice->text(), "1/1");
  EXPECT_EQ(silver.itemPriceText->text(), "1/1");  // the store's crates follow the opening
  // The second key is spent from the reward popup, not from the store. HC is still untouched, and
  // the popup now offers the first HC price.
  OpenAndReveal([] { Reward().OnClickBuy(); });
  EXPECT_EQ(PlayerProfile::silverKey, 0);
  EXPECT_EQ(PlayerProfile::hc, 123);
  EXPECT_EQ(Reward().cratePrice->text(), "30");

  struct Opening {
    int hcAfter;
    const char* nextPrice;
    const char* oldPrice;
  };
  // 123 - 30 = 93, 93 - 40 = 53, 53 - 40 = 13: the first paid opening costs 30, and the later ones
  // repeat the last price, 40. The old price beside it stays at the first entry, 30.
  for (const Opening& o : {Opening{93, "40", "30"}, Opening{53, "40", "30"}, Opening{13, "40", "30"}}) {
    OpenAndReveal([] { Reward().OnClickBuy(); });
    EXPECT_EQ(PlayerProfile::hc, o.hcAfter);
    EXPECT_EQ(Reward().cratePrice->text(), o.nextPrice);
    EXPECT_TRUE(Reward().cratePriceOld->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(Reward().cratePriceOld->text(), o.oldPrice);
  }
  // 13 HC for a 40 HC crate: the insufficient-HC popup, and no call.
  const std::size_t items = PlayerProfile::items.size();
  Reward().OnClickBuy();
  EXPECT_TRUE(Popups().IsShowing(PopupType::InsufficientHC));
  Frames(10);
  EXPECT_EQ(PlayerProfile::items.size(), items);
}

TEST_F(StoreScreenTest, TheVideoCrateIsOfferedOnlyOnceAnAdIsReadyAndItsTimeHasCome) {
  UIStoreCrateButton& golden = Crate("golden");
  EXPECT_FALSE(golden.adButton->activeSelf());  // due, but no ad yet
  EXPECT_TRUE(golden.buyButton->activeSelf());
  // The two buttons exclude each other: once the ad button appears, the buy button is gone.
  ASSERT_TRUE(RunUntil([&] { return golden.adButton->activeSelf(); }, 200));
  EXPECT_FALSE(golden.buyButton->activeSelf());

  // The outcome is scripted before the click, so that it is in place when the video is shown.
  services::RewardedVideos::ScriptOutcome(services::RewardedVideos::ShowResult::Skipped);
  golden.OnClickAdButton();
  Frames(10);
  EXPECT_TRUE(PlayerProfile::items.empty());  // a skipped video claims nothing

  ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->IsReady(); }, 200));  // the next ad
  services::RewardedVideos::ScriptOutcome(services::RewardedVideos::ShowResult::Finished);
  golden.OnClickAdButton();
  ASSERT_TRUE(RunUntil([] { return PlayerProfile::items.size() == 1; }));
  EXPECT_EQ(PlayerProfile::hc, 123);
  // The next free opening is an hour away on the server clock.
  EXPECT_GT(PlayerProfile::rewaredVideoData.goldenCrateResetTime, MyProfile::backendTimestamp() + 3'500'000);
  Frames(2);
  EXPECT_FALSE(golden.adButton->activeSelf());
  // rfind from position 0 can match only at the start, which makes this a prefix check. The time
  // that follows depends on the clock and is left open.
  EXPECT_EQ(golden.nextAdTimer->text().rfind("Get for free in ", 0), 0u) << golden.nextAdTimer->text();
}

TEST_F(StoreScreenTest, MissingSCIsBoughtWithHCAndThenTheActionRunsAgain) {
  const int sc = PlayerProfile::sc;
  const int hc = PlayerProfile::hc;
  // The cost is read from the catalog, so the expected label and the HC left over follow its rate.
  const int cost = *Catalog::Instance()->ConvertSCtoHC(500);
  auto* popup = Popups().ShowPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC);
  int retried = 0;
  popup->Setup(500, [&retried] { ++retried; });
  EXPECT_EQ(popup->hcPrice->text(), "x" + std::to_string(cost));
  popup->OnClickBuySC();
  // The popup closes when the purchase is through. By then the callback given to Setup has run,
  // once.
  ASSERT_TRUE(RunUntil([] { return !Popups().IsShowing(PopupType::InsufficientSC); }));
  EXPECT_EQ(retried, 1);
  EXPECT_EQ(PlayerProfile::sc, sc + 500);
  EXPECT_EQ(PlayerProfile::hc, hc - cost);
}

TEST_F(StoreScreenTest, EnergyIsRefilledForHC) {
  const int energy = PlayerProfile::energyData.energy;
  auto* popup = Popups().ShowPopup<UIPopupBuyEnergy>(PopupType::BuyEnergy);
  EXPECT_EQ(popup->costRefillInHC->text(), "x15");
  EXPECT_EQ(popup->refillAmountHC->text(), "x20");
  popup->OnClickBuy();
  ASSERT_TRUE(RunUntil([] { return !Popups().IsShowing(PopupType::BuyEnergy); }));
  EXPECT_EQ(PlayerProfile::hc, 123 - 15);
  // The 20 points are added to the energy the player had; the refill doesn't set it to 20.
  EXPECT_EQ(PlayerProfile::energyData.energy, energy + 20);
  EXPECT_FALSE(UINetworkWait::IsShown());
}

TEST_F(StoreScreenTest, AnEnergyVideoPlaysInThePlayerWindowAndASkipGrantsNothing) {
  AdsManager& ads = *AdsManager::Instance();
  // An ad has to be ready before the popup opens, since its video offer is checked right after
  // ShowPopup.
  ASSERT_TRUE(RunUntil([&ads] { return ads.IsReady(); }, 200));
  const int energy = PlayerProfile::energyData.energy;
  auto* popup = Popups().ShowPopup<UIPopupBuyEnergy>(PopupType::BuyEnergy);
  ASSERT_TRUE(popup->refillWithAdGO->activeSelf());
  popup->OnClickVideo();
  Frames(1);
  ASSERT_TRUE(ads.player->activeSelf());
  EXPECT_EQ(ads.countdown->text(), "15");
  RunFor(2.f);
  EXPECT_EQ(ads.countdown->text(), "13");
  ads.OnClickSkip();
  // A skip closes the popup just as a purchase does, so only the unchanged energy shows that
  // nothing was granted.
  ASSERT_TRUE(RunUntil([] { return !Popups().IsShowing(PopupType::BuyEnergy); }, 20));
  Frames(10);
  EXPECT_FALSE(ads.player->activeSelf());
  EXPECT_EQ(PlayerProfile::energyData.energy, energy);
}

TEST_F(StoreScreenTest, ACrateWithoutPricesCannotBeBoughtWithHC) {
  TitleData::cratesData.golden.price.clear();
  // The prices were emptied after the store was drawn, so the button is refreshed by hand to read
  // them again.
  Crate("golden").UpdateInfo();
  EXPECT_EQ(Crate("golden").itemPriceText->text(), "");
  const int hc = PlayerProfile::hc;
  // Goes past the button and calls the profile directly, so what is tested is that OpenCrate
  // itself refuses a crate without a price.
  MyProfile::Instance()->OpenCrate("golden", 3, false);
  EXPECT_FALSE(Popups().IsShowing(PopupType::CrateReward));
  Frames(10);
  EXPECT_EQ(PlayerProfile::hc, hc);
  EXPECT_TRUE(PlayerProfile::items.empty());
}

}  // namespace
