/*
 * Runs the game's profile calls, store purchases and rewarded videos against a real local backend
 * and checks what the player ends up with on both sides. A test usually reaches the menu, sets
 * fields of the static PlayerProfile or GameProgress, starts a call and steps frames until its
 * effect shows, since replies arrive across frames. GameProgress::saving marks a game-over report
 * still in progress, so tests wait for it to fall before they read balances. Several tests stop
 * the server or spoil its reply, to show that kept runs and purchases are credited exactly once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "game/data/GameProgress.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/AdsManager.h"
#include "game/online/Purchaser.h"
#include "game/stage/StageManager.h"
#include "game/ui/popups/UIPopupBuyEnergy.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "services/LocalStore.h"
#include "services/RewardedVideos.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace {

constexpr const char* kSmallPack = "com.ferrovane.vantorra.hc.small";  // 80 HC in the fixture's catalog
constexpr int kSmallPackHC = 80;

// MyProfile's calls, the purchases and the videos against the real local backend, from a started game
// that has reached the menu.
class ProfileCallsTest : public onlinetest::OnlineTest {
 protected:
  // The base SetUp has to come first: it starts the server, calling EditContent and AddScripts on
  // the way, and the store needs that server's receipt key to sign what the backend will accept.
  void SetUp() override {
    OnlineTest::SetUp();
    services::LocalStore::ResetForTests();
    services::RewardedVideos::ResetForTests();
    services::LocalStore::receiptKeyFolder = data_.path();  // the test server's receipt key
    GameProgress::Reset();
    GameProgress::saving = false;
  }
  void TearDown() override {
    services::LocalStore::ResetForTests();
    services::RewardedVideos::ResetForTests();
    OnlineTest::TearDown();
  }

  // Loading the menu scene and loading the data finish independently, so both are awaited; the
  // extra frames let the menu settle.
  void ReachMenu() {
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
    Frames(3);
  }
  static MyProfile& Profile() { return *MyProfile::Instance(); }

  // A run started on the server and reported with `sc` SC.
  void PlayRun(int sc) {
    // Cleared so that the wait below sees the answer to this enterGame, not the security data of
    // an earlier run. GameOverCall returns before the report is through; callers wait for saving
    // to become false.
    PlayerProfile::gameSecurity.reset();
    Profile().EnterGame(false);
    ASSERT_TRUE(RunUntil([] { return PlayerProfile::gameSecurity.has_value(); }));
    GameProgress::SC = sc;
    Profile().GameOverCall();
  }


  // The runs here end as soon as they start: no minimum time per stage.
  void EditContent(const std::filesystem::path& content) override {
    // Overwrites the file in the test's own copy of the content, before the server reads it. With
    // a minimum time per stage, a run reported right after its start could be refused.
    std::ofstream(content / "titledata" / "runLimits_1.json") << R"({"minStageTime": 0})";
  }

  // "gameOver" credits the run but answers what the game cannot read while the test says so: a
  // call that was applied without a usable reply.
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    // The real handler is copied before Register replaces it, and the wrapper keeps that copy.
    // StartBackend calls this again, so a restarted server behaves the same way.
    auto original = *scripts.Find("gameOver");
    scripts.Register("gameOver", [this, original](backend::server::ScriptContext& ctx) {
      auto reply = original(ctx);
      // The original has already run, so the credit stands; just the answer is spoiled.
      if (loseGameOverReply) reply.result = {{"virtualCurrency", "unreadable"}};
      return reply;
    });
  }

  // Atomic, because the server's handler reads it while the test changes it.
  std::atomic<bool> loseGameOverReply{false};
};

TEST_F(ProfileCallsTest, TheEnergyCountdownIsClampedAndWaitsForTheProfile) {
  PlayerProfile::loaded = false;
  PlayerProfile::energyData.energyTime = -5;
  // Before the profile is loaded the timer is a fixed 10000 ms, whatever energyTime holds, so no
  // energy point looks due.
  EXPECT_EQ(MyProfile::energyTimer(), 10000);
  PlayerProfile::loaded = true;
  struct Case {
    std::int64_t energyTime, rechargeDuration, now;
    std::int32_t expected;
  };
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // The timer is energyTime + rechargeDuration - now, clamped to 32 bits. The first case gives
  // 1,000,000 + 60,000 - 1,030,000 = 30,000. The low 32 bits of 2^40 and 2^41 are zero, so plain
  // truncation would read as due now. In the last case the sum itself exceeds 64 bits, so the
  // addition has to be guarded too.
  for (const Case& c : {Case{1'000'000, 60'000, 1'030'000, 30'000},
                        Case{0, 60'000, 1'000'000, -940'000},
                        Case{std::int64_t{1} << 40, 0, 0, kMax},          // would wrap to a small number
                        Case{0, 0, std::int64_t{1} << 41, kMin},
                        Case{std::numeric_limits<std::int64_t>::max(), 1, 0, kMax}}) {
    PlayerProfile::energyData.energyTime = c.energyTime;
    PlayerProfile::energyData.rechargeDuration = c.rechargeDuration;
    MyProfile::set_backendTimestamp(c.now);
    EXPECT_EQ(MyProfile::energyTimer(), c.expected) << c.energyTime << " + " << c.rechargeDuration << " - " << c.now;
  }
}

TEST_F(ProfileCallsTest, TheClockFollowsTheServerThroughThePullAndTheDueEnergyRefresh) {
  ReachMenu();
  // 5 ms is far below the backend's start time, so reaching kStartMs proves that a server answer
  // set the clock.
  MyProfile::set_backendTimestamp(5);
  Profile().OnApplicationPause(false);  // resumed: one pull at once
  ASSERT_TRUE(RunUntil([] { return MyProfile::backendTimestamp() >= backendtest::kStartMs; }));

  // An energy point due by the clock: "getEnergy" sets the clock again (the pull loop is ended).
  Profile().pullInfoCancelToken->Cancel();
  // With the pull loop ended, the energy refresh is what can move the clock. The timer is 0 + 1 -
  // 5 = -4, so a point is due, and energy 1 is below the maximum of 20.
  MyProfile::set_backendTimestamp(5);
  PlayerProfile::energyData.energy = 1;
  PlayerProfile::energyData.energyTime = 0;
  PlayerProfile::energyData.rechargeDuration = 1;
  ASSERT_TRUE(RunUntil([] { return MyProfile::backendTimestamp() >= backendtest::kStartMs; }, 100));
  // The flag must drop after the reply, or later refreshes would be held back.
  EXPECT_FALSE(Profile().updatingEnergy);
  EXPECT_GE(PlayerProfile::energyData.energy, 1);
  EXPECT_EQ(PlayerProfile::energyData.maxEnergy, 20);
}

TEST_F(ProfileCallsTest, GameOverReportsTheFirstXpEntryTheStageBeforeAndChapterZeroAndSurvivesAnEmptyTable) {
  struct Case {
    std::vector<int> xpTable;
    int expectedXp;
  };
  StartGame();
  for (const Case& c : {Case{{120, 240}, 120}, Case{{}, 0}}) {
    TitleData::xpPerChapter = c.xpTable;
    // Placeholder values that the call has to overwrite: xp with the first table entry, or 0 for
    // an empty table, and chapter with 0.
    GameProgress::xp = 999;
    GameProgress::stage = 7;
    GameProgress::chapter = 3;
    Profile().GameOverCall();
    EXPECT_EQ(GameProgress::xp, c.expectedXp);
    EXPECT_EQ(GameProgress::stage, 7);  // no run scene: the run's own count
    EXPECT_EQ(GameProgress::chapter, 0);
    ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));  // no run was started: nothing to send
    EXPECT_FALSE(MyProfile::HasPendingGameOver());
  }
  // In the run's scene: the stage before the one being played.
  engine::GameObject::Create("Stages")->AddComponent<StageManager>()->currentStage = 5;
  // With a StageManager present its currentStage counts, not the run's own number: 5 being played
  // means 4 passed.
  Profile().GameOverCall();
  EXPECT_EQ(GameProgress::stage, 4);
  ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
}

TEST_F(ProfileCallsTest, TheRequestHashIsIteratedSha512OfTheValuesKeyTimeAndSalt) {
  Ferrovane::Json::GameSecurity wire;
  wire.key = "k3y";
  wire.time = 1234;
  for (int iterations : {1, 2}) {
    wire.iterations = iterations;
    BackendUtils::Arguments args = {{"SC", 5}, {"collectedItems", "a,b"}, {"version", "_1"}};
    MyProfile::AddHash(args, GameSecurity(wire));
    // The values are joined in argument order without names or separators: "5", "a,b" and "_1",
    // then key "k3y", time "1234" and the salt. Reordering the arguments would change the hash.
    std::string expected = Ferrovane::Utils::Utils::SHA512("5a,b_1k3y1234" + Const::securitySalt());
    // A second iteration hashes the text of the first digest, with no key or salt added again.
    if (iterations == 2) expected = Ferrovane::Utils::Utils::SHA512(expected);
    EXPECT_EQ(args["hash"], expected);
    // The hash is appended after the values it covers and is not part of its own input.
    EXPECT_EQ(std::prev(args.end()).key(), "hash");
  }
}

TEST_F(ProfileCallsTest, FourEnergyOpensTheRefillAndFiveStartsARunThatGameOverCredits) {
  ReachMenu();
  PlayerProfile::energyData.energy = 4;
  // Cleared so that a value present after the five frames could come just from a new call.
  PlayerProfile::gameSecurity.reset();
  Profile().EnterGame(false);
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::BuyEnergy));
  Frames(5);
  EXPECT_FALSE(PlayerProfile::gameSecurity.has_value());  // no call was made
  UIPopupManagerMain::Instance()->HideAllPopups();

  // Five is the smallest energy that starts a run.
  PlayerProfile::energyData.energy = 5;
  // Read before the run, as the fixture's balance is not assumed; 150 SC must come on top of it.
  const int sc = PlayerProfile::sc;
  PlayRun(150);
  ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
  EXPECT_EQ(PlayerProfile::sc, sc + 150);
  EXPECT_FALSE(MyProfile::HasPendingGameOver());
}

// A death in the first stage reports stage -1, one in the tutorial down to -5: the loot is
// credited and the best stage stays.
TEST_F(ProfileCallsTest, AGameOverBeforeAnyStageWasPassedCreditsTheLootWithoutStageProgress) {
  ReachMenu();
  auto* stages = engine::GameObject::Create("Stages")->AddComponent<StageManager>();
  // Stage 0 being played reports -1, and -4 reports -5, the two ends of the range below the first
  // passed stage.
  for (int playing : {0, -4}) {
    SCOPED_TRACE(playing);
    stages->currentStage = playing;
    // Refilled each round, because a run needs five energy to start.
    PlayerProfile::energyData.energy = 5;
    const int sc = PlayerProfile::sc;
    // A negative report must not lower the stored best stage.
    const int best = PlayerProfile::stage;
    PlayRun(40);
    EXPECT_EQ(GameProgress::stage, playing - 1);
    ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
    EXPECT_EQ(PlayerProfile::sc, sc + 40);
    EXPECT_EQ(PlayerProfile::stage, best);
    EXPECT_FALSE(MyProfile::HasPendingGameOver());
  }
}

TEST_F(ProfileCallsTest, AGameOverLostWithTheBackendIsSentAgainBeforeTheNextRunAndCreditedOnce) {
  ReachMenu();
  // The kept run goes out after the next login, or at the latest before the next run's start.
  for (bool byLogin : {true, false}) {
    SCOPED_TRACE(byLogin ? "after a login" : "before enterGame");
    const int sc = PlayerProfile::sc;
    PlayerProfile::energyData.energy = 5;
    PlayerProfile::gameSecurity.reset();
    Profile().EnterGame(false);
    // The run must be open on the server before the stop; otherwise there would be nothing to
    // credit later.
    ASSERT_TRUE(RunUntil([] { return PlayerProfile::gameSecurity.has_value(); }));
    StopBackend();
    GameProgress::SC = 200;
    Profile().GameOverCall();
    // saving also falls when the call fails. The report is then kept as pending and the balance
    // stays as it was.
    ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
    EXPECT_EQ(PlayerProfile::sc, sc);
    EXPECT_TRUE(MyProfile::HasPendingGameOver());

    // Same port and same data, so the server still knows the open run.
    StartBackend();
    if (byLogin) {
      Profile().Login(true);
    } else {
      PlayerProfile::energyData.energy = 5;
      // Cleared again, so that the later wait proves a new run started after the kept one had gone
      // out.
      PlayerProfile::gameSecurity.reset();
      Profile().EnterGame(false);
    }
    ASSERT_TRUE(RunUntil([] { return !MyProfile::HasPendingGameOver() && PlayerProfile::loaded; }));
    Frames(5);
    // Compared with the balance read at the top of this round, so each round must add exactly 200.
    EXPECT_EQ(PlayerProfile::sc, sc + 200);
    if (!byLogin) {
      ASSERT_TRUE(RunUntil([] { return PlayerProfile::gameSecurity.has_value(); }));  // the new run started
    }
    // A second login finds nothing more to send.
    Profile().Login(true);
    ASSERT_TRUE(RunUntil([] { return PlayerProfile::loaded; }));
    Frames(5);
    // A report sent twice would show here as sc + 400.
    EXPECT_EQ(PlayerProfile::sc, sc + 200);
  }
}

TEST_F(ProfileCallsTest, AGameOverAppliedWithoutAReadableReplyIsFoundCreditedAndTheProfileReloaded) {
  ReachMenu();
  const int sc = PlayerProfile::sc;
  PlayerProfile::energyData.energy = 5;
  loseGameOverReply = true;
  PlayRun(250);
  ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
  // The server has credited 250, but without a readable reply the client keeps its old balance and
  // the pending report.
  EXPECT_EQ(PlayerProfile::sc, sc);
  ASSERT_TRUE(MyProfile::HasPendingGameOver());
  loseGameOverReply = false;

  // Counted before the login, so that the two loads can be told apart from earlier ones.
  const int loads = profileCalls;
  Profile().Login(true);
  // The resend is refused (the run is closed), so the profile is read again: two loads.
  ASSERT_TRUE(RunUntil([loads, this] { return !MyProfile::HasPendingGameOver() && profileCalls >= loads + 2; }));
  ASSERT_TRUE(RunUntil([] { return PlayerProfile::loaded; }));
  EXPECT_EQ(PlayerProfile::sc, sc + 250);
}

TEST_F(ProfileCallsTest, AnHCPackBoughtInTheStoreIsValidatedCreditedAndDroppedOnce) {
  ReachMenu();
  // The store becomes ready some frames after the menu, and a product can be bought once it has.
  ASSERT_TRUE(RunUntil([] { return Purchaser::Instance()->IsInitialized(); }));
  const int hc = PlayerProfile::hc;
  // Decides the outcome of the purchase in advance, in place of a player's answer.
  services::LocalStore::ScriptOutcome(services::LocalStore::Outcome::Buy);
  Purchaser::Instance()->BuyProductID(kSmallPack);
  EXPECT_TRUE(UINetworkWait::IsShown());
  ASSERT_TRUE(RunUntil([hc] { return PlayerProfile::hc == hc + kSmallPackHC; }));
  Frames(3);
  EXPECT_FALSE(UINetworkWait::IsShown());
  // The key stays with an empty list; dropping a purchase rewrites the list and does not delete
  // the key.
  EXPECT_EQ(engine::PlayerPrefs::GetString(Purchaser::kPendingKey), R"({"purchases":[]})");
  EXPECT_TRUE(services::LocalStore::Unfinished().empty());
}

TEST_F(ProfileCallsTest, APurchaseWhoseValidationIsCutOffCreditsExactlyOnceAfterTheNextStart) {
  ReachMenu();
  ASSERT_TRUE(RunUntil([] { return Purchaser::Instance()->IsInitialized(); }));
  const int hc = PlayerProfile::hc;
  // Stopped before buying, so the store delivers but the backend cannot validate.
  StopBackend();
  services::LocalStore::ScriptOutcome(services::LocalStore::Outcome::Buy);
  Purchaser::Instance()->BuyProductID(kSmallPack);
  // Delivered and recorded; the validation is on its way.
  ASSERT_TRUE(RunUntil([] { return !Purchaser::ReadPending().purchases.empty(); }));
  // Kept in the test's memory, since the list on disk is empty by the time the receipt is
  // delivered again.
  const Purchaser::PendingPurchases pending = Purchaser::ReadPending();
  ASSERT_EQ(pending.purchases.size(), 1u);
  EXPECT_EQ(pending.purchases[0].itemType, "hc");

  // As after kill -9: memory gone, the stored settings read back from disk.
  engine::MainThreadQueue::JoinWorkers();
  engine::Engine::Reset();
  // The data folder survives this reset, and with it the recorded purchase; everything in memory
  // starts over.
  ResetGame();
  services::LocalStore::ResetForTests();
  services::LocalStore::receiptKeyFolder = data_.path();
  StartBackend();
  // The client, the status host and the receipt key folder are set up anew, as SetUp does, before
  // the game starts again.
  client_ = MakeClient();
  BackendUtils::SetClient(client_.get());
  ConnectionStatus::statusHosts = {server_->url() + "/"};
  ReachMenu();
  // The restarted game validates the recorded purchase by itself; the test makes no call for it.
  ASSERT_TRUE(RunUntil([] { return Purchaser::ReadPending().purchases.empty(); }));
  Frames(5);
  EXPECT_EQ(PlayerProfile::hc, hc + kSmallPackHC);

  // Delivered again (the same receipt twice): refused as used, dropped, nothing more credited.
  Purchaser::SaveNewPurchase(pending.purchases[0]);
  Purchaser::SaveNewPurchase(pending.purchases[0]);
  // Saving is idempotent: an equal purchase already in the list is not added again.
  EXPECT_EQ(Purchaser::ReadPending().purchases.size(), 1u);
  Purchaser::Instance()->ValidatePurchase(pending.purchases[0], true).Forget();
  ASSERT_TRUE(RunUntil([] { return Purchaser::ReadPending().purchases.empty(); }));
  // Reads the balance from the server again, so a second credit there would show up in hc.
  Profile().UpdateCurrencys(kSmallPack);
  Frames(10);
  EXPECT_EQ(PlayerProfile::hc, hc + kSmallPackHC);
}

TEST_F(ProfileCallsTest, PriceLabelsAndTheStoredListOfPendingPurchases) {
  StartGame();
  Purchaser& purchaser = *Purchaser::Instance();
  // No price rather than an empty text, both before the store is ready and for an unknown product.
  EXPECT_FALSE(purchaser.GetItemLocalizedPrice(kSmallPack));  // not initialised yet
  ASSERT_TRUE(RunUntil([] { return Purchaser::Instance()->IsInitialized(); }));
  EXPECT_EQ(purchaser.GetItemLocalizedPrice(kSmallPack), "USD 0.99");
  EXPECT_FALSE(purchaser.GetItemLocalizedPrice("com.ferrovane.vantorra.unknown"));
  purchaser.BuyProductID("com.ferrovane.vantorra.unknown");
  // An unknown product ends before the overlay goes up; otherwise nothing would take it down.
  EXPECT_FALSE(UINetworkWait::IsShown());

  // Only a ".hc." product is an HC pack; a delivery without a receipt is kept and never validated.
  EXPECT_EQ(purchaser.ProcessPurchase({"T1", "com.ferrovane.vantorra.bundle", ""}),
            services::StoreListener::ProcessingResult::Complete);
  // Frames in which a validation could have run; the purchase is still in the list afterwards.
  Frames(5);
  const auto pending = Purchaser::ReadPending().purchases;
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].itemType, "");
  EXPECT_FALSE(pending[0].hasReceipt);

  // A list that does not parse is kept aside, not overwritten.
  engine::PlayerPrefs::SetString(Purchaser::kPendingKey, R"({"purchases": [{"receipt": 5}]})");
  // Reading is what moves the broken text: it goes unchanged to the ".corrupt" key, the normal key
  // is removed, and the caller gets an empty list.
  EXPECT_TRUE(Purchaser::ReadPending().purchases.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(Purchaser::kPendingKey) + ".corrupt"),
            R"({"purchases": [{"receipt": 5}]})");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Purchaser::kPendingKey));
}

TEST_F(ProfileCallsTest, AReceiptThatDoesNotParseStaysPendingAndTheOverlayGoesOff) {
  ReachMenu();
  Purchaser::PendingPurchase broken;
  // The outer JSON parses but its payload does not, so the failure comes one level down, after the
  // receipt has been opened.
  broken.receipt = R"({"Store":"GooglePlay","Payload":"not json"})";
  broken.hasReceipt = true;
  broken.itemId = kSmallPack;
  Purchaser::SaveNewPurchase(broken);
  // Switched on by hand, because calling ValidatePurchase directly skips BuyProductID, which
  // normally shows it.
  UINetworkWait::Instance()->Toggle(true);
  Purchaser::Instance()->ValidatePurchase(broken, false).Forget();
  Frames(3);
  EXPECT_FALSE(UINetworkWait::IsShown());
  // A paid purchase is not thrown away because its receipt cannot be read.
  EXPECT_EQ(Purchaser::ReadPending().purchases, std::vector<Purchaser::PendingPurchase>{broken});
}

TEST_F(ProfileCallsTest, OnlyAFinishedEnergyVideoIsRewarded) {
  ReachMenu();
  auto* popup = UIPopupManagerMain::Instance()->ShowPopup<UIPopupBuyEnergy>(PopupType::BuyEnergy);
  ASSERT_NE(popup, nullptr);
  const int energy = PlayerProfile::energyData.energy;
  for (auto result : {AdsManager::ShowResult::Skipped, AdsManager::ShowResult::Failed}) {
    // Shown again each round, as the callback closes the popup whatever the result.
    UIPopupManagerMain::Instance()->ShowPopup(PopupType::BuyEnergy);
    popup->OnRewardCallback(result);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Enough frames for a reward call to finish and change the energy, had one been made.
    Frames(10);
    EXPECT_EQ(PlayerProfile::energyData.energy, energy);
  }
  UIPopupManagerMain::Instance()->ShowPopup(PopupType::BuyEnergy);
  popup->OnRewardCallback(AdsManager::ShowResult::Finished);
  // The reward comes with the server's reply, so the energy rises some frames after the callback.
  ASSERT_TRUE(RunUntil([energy] { return PlayerProfile::energyData.energy > energy; }));
}

TEST_F(ProfileCallsTest, AProfileResetKeepsPendingPurchasesAndRestartsIntoTheStartingProfile) {
  ReachMenu();
  Purchaser::PendingPurchase paid;
  paid.receipt = "unvalidated";
  paid.itemId = kSmallPack;
  Purchaser::SaveNewPurchase(paid);
  // A marker setting: its disappearance shows that the reset has wiped the preferences, while the
  // purchase list must outlive the same wipe.
  engine::PlayerPrefs::SetString("musicMuted", "1");
  PlayerProfile::energyData.energy = 5;
  // Moves the balance 300 away from the starting profile, so that the reset has something visible
  // to undo.
  PlayRun(300);
  ASSERT_TRUE(RunUntil([] { return !GameProgress::saving; }));
  const int reachedSC = PlayerProfile::sc;
  Profile().RemoveProfile().Forget();
  ASSERT_TRUE(RunUntil([] { return !engine::PlayerPrefs::HasKey("musicMuted"); }));
  EXPECT_EQ(Purchaser::ReadPending().purchases, std::vector<Purchaser::PendingPurchase>{paid});
  // After the wipe the game goes through its start scene again and loads a profile from the
  // server.
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
  // The run's 300 SC are gone, which leaves the balance the player began with.
  EXPECT_EQ(PlayerProfile::sc, reachedSC - 300);
  // The restarted start scene's adapters gave way to the running ones.
  EXPECT_EQ(engine::FindObjectsOfType<Purchaser>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
