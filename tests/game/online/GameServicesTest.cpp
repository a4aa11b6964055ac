/*
 * Runs the game-services sign-in from the dialog to the linked account, against a local provider
 * and the test's own backend. A sign-in fetches tokens, has the id token checked, keeps the user
 * id and a server code in GameServicesMgr, and links the player through MyProfile; if the account
 * already belongs to another player, a dialog asks which one to keep. The tests script the
 * provider's next answer, start the flow without waiting for it, and run frames until its result
 * shows. Much of the state is static, so it is reset around each test. Link codes and the fallback
 * to the device login are covered as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/ErrorCode.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/ui/UITestHarness.h"
#include "game/data/PrefsWrapper.h"
#include "game/online/GameServicesMgr.h"
#include "game/ui/menu/GameServicesButton.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/popups/UIAccountExistPopup.h"
#include "services/GameServicesSignIn.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using backendtest::Await;
using backendtest::AwaitError;
using services::GameServicesSignIn;

// The game's game-services sign-in on the local provider, whose tokens the test's backend checks.
class GameServicesTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    ResetServices();
  }
  void TearDown() override {
    OnlineTest::TearDown();
    ResetServices();
  }
  // Both resets come before the settings, so they cannot undo them. The accounts live in the
  // test's data folder, the provider's time follows the test's clock, and the token check goes to
  // the test's server.
  void ResetServices() {
    GameServicesSignIn::ResetForTests();
    GameServicesMgr::ResetForTests();
    GameServicesSignIn::SetKeyFolder(data_.path());
    // now_ is in milliseconds, the provider's clock in seconds.
    GameServicesSignIn::SetClock([this] { return now_.load() / 1000; });
    GameServicesMgr::tokenInfoUrl = server().url();
  }

  bool InMenu() { return RunUntil([] { return ActiveScene() == "menu" && Loaded(); }); }
  // A program start: fresh game state, the same data folder and backend.
  void Restart() {
    // Background work is joined first, so that none of it is still running while the engine and
    // the game state are reset.
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Reset();
    ResetGame();
    // Only the manager is reset, not the provider behind it, just as the platform would outlive a
    // restart of the game.
    GameServicesMgr::ResetForTests();
    // Without its credentials the client has to log in again, as a newly started program does.
    client_->ForgetAllCredentials();
    StartGame();
  }
  static GameServicesMgr& Services() { return *GameServicesMgr::Instance(); }
  static MyProfile& Profile() { return *MyProfile::Instance(); }
  // Signs in with local account `choice` through the sign-in's whole flow.
  void SignIn(int choice) {
    // The answer has to be in place before Login asks for it. Login is not awaited: the caller
    // runs frames until the effect it needs shows up.
    GameServicesSignIn::ScriptNextSignIn(choice);
    Services().Login().Forget();
  }
  // Another device's player that owns local account `account`.
  std::string PlayerOwning(int account) {
    const auto owner = LoginDevice(other(), "other-device");
    Await(other(), other().LinkGameServices(
                       {GameServicesToken(GameServicesSignIn::Accounts()[account], backend::IdentityToken::kServerAuthCode),
                        false}));
    return owner.playerId;
  }
  // Looks the popup up in the connection monitor's screens by the enum's number, so the order of
  // the enum and of the screens must agree.
  static UIAccountExistPopup& Dialog() {
    return *ConnectionStatus::Instance()->screens[static_cast<int>(CSSreen::AccountExist)]->GetComponent<UIAccountExistPopup>();
  }
};

// Follows one sign-in through to the linked profile, then shows that a server code works only once
// and that the link outlives a restart.
TEST_F(GameServicesTest, SignInChecksTheTokenAndLinksTheDeviceAccount) {
  StartGame();
  ASSERT_TRUE(InMenu());
  EXPECT_FALSE(Profile().SocialLinked());
  SignIn(0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 1) << "set while the dialog is up";
  ASSERT_TRUE(RunUntil([] { return MyProfile::Instance()->SocialLinked(); }, 400));
  const std::string user = GameServicesSignIn::Accounts()[0];
  EXPECT_EQ(GameServicesMgr::userId, user);
  ASSERT_TRUE(GameServicesMgr::loginKey);
  EXPECT_EQ(Profile().socialId, user);
  EXPECT_EQ(Profile().linkedAccountCount, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 1);

  // The link used the server code up; a fresh one logs another device in to this account.
  EXPECT_EQ(AwaitError(other(), other().LoginWithGameServices({*GameServicesMgr::loginKey, false})).code,
            static_cast<int>(backend::ErrorCode::InvalidGameServicesToken));
  const std::string used = *GameServicesMgr::loginKey;
  Services().GetToken().Forget();
  // loginKey still holds the used code until the request ends, so the wait is for a different
  // value and not just for any value.
  ASSERT_TRUE(RunUntil([&used] { return GameServicesMgr::loginKey != used; }, 50));
  EXPECT_EQ(Await(other(), other().LoginWithGameServices({*GameServicesMgr::loginKey, false})).playerId,
            PlayerProfile::id);
  // The accounts are kept in the data folder: a new start signs in to the same one.
  Restart();
  ASSERT_TRUE(InMenu());
  EXPECT_TRUE(Profile().SocialLinked());
  EXPECT_EQ(Profile().socialId, user);
}

// Goes through the real buttons instead of a scripted answer. The buttons count from 1 and the
// account list from 0, so ButtonAccount2 stands for Accounts()[1].
TEST_F(GameServicesTest, TheSignInDialogOffersTheLocalAccounts) {
  StartGame();
  ASSERT_TRUE(InMenu());
  Services().Login().Forget();
  Frame();
  const std::string dialog = "GameServicesMgr/Canvas_SignIn/SignIn/Window/";
  ASSERT_TRUE(engine::UITestHarness::IsShown("GameServicesMgr/Canvas_SignIn"));
  EXPECT_EQ(engine::UITestHarness::TextOf(dialog + "ButtonAccount2/Text"),
            "Account 2\n" + GameServicesSignIn::Accounts()[1]);
  engine::UITestHarness ui;
  ASSERT_TRUE(ui.Click(dialog + "ButtonAccount2"));
  EXPECT_FALSE(engine::UITestHarness::IsShown("GameServicesMgr/Canvas_SignIn"));
  ASSERT_TRUE(RunUntil([] { return MyProfile::Instance()->SocialLinked(); }, 400));
  EXPECT_EQ(GameServicesMgr::userId, GameServicesSignIn::Accounts()[1]);
  // Cancel answers a second request with a failure.
  Services().Logout();
  Services().Login().Forget();
  Frame();
  ASSERT_TRUE(ui.Click(dialog + "ButtonCancel"));
  RunFor(0.5f);
  EXPECT_FALSE(GameServicesMgr::IsConnected());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);
}

// The failure must clear what an earlier session left behind. The two stale values are planted so
// that the checks for empty ones prove a clearing, and not merely that nothing was ever set.
TEST_F(GameServicesTest, ACancelledDialogLeavesThePlayerSignedOut) {
  StartGame();
  ASSERT_TRUE(InMenu());
  engine::LogCapture log;
  Services().debug = true;
  // An identity left from a session the platform ended is not kept.
  GameServicesMgr::userId = "stale";
  GameServicesMgr::loginKey = "stale";
  SignIn(GameServicesSignIn::kCancel);
  RunFor(1.f);
  EXPECT_FALSE(GameServicesMgr::IsConnected());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_FALSE(GameServicesMgr::loginKey);
  EXPECT_FALSE(Profile().linkedToGooglePlus);
  EXPECT_TRUE(log.Contains("GameServicesMgr> login failed"));
}

// The device's account is not new and has no game-services link, so giving it up could lose it for
// good; hence the second question. Only the second yes switches players.
TEST_F(GameServicesTest, AnotherAccountsPlayerIsOfferedAndYesSwitchesToIt) {
  const std::string owner = PlayerOwning(1);
  StartGame();
  ASSERT_TRUE(InMenu());
  Restart();  // a second start: this device's account was not made by this login
  ASSERT_TRUE(InMenu());
  const std::string mine = PlayerProfile::id;
  SignIn(1);
  ASSERT_TRUE(RunUntil([this] { return Monitor().IsShown(CSSreen::AccountExist); }, 400));
  EXPECT_NE(Dialog().message->text().find("Level: <color=#00FF00>1</color>"), std::string::npos);
  EXPECT_FALSE(Profile().linkedToGooglePlus);

  // This account is linked to no game services: the dialog asks once more.
  Dialog().OnClickYesAnotherAccount();
  EXPECT_EQ(Dialog().selectedOption, UIAccountExistPopup::CurrentScreen::removeCurrent);
  // rfind with position 0 can match only at the start, so this checks the beginning of the message
  // and leaves the details after it open.
  EXPECT_EQ(Dialog().message->text().rfind("Are you sure to REMOVE the following account?", 0), 0u);
  Dialog().OnClickYesAnotherAccount();
  // The menu is already shown and loaded for the old player, so the changed player id is what
  // proves the switch.
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "menu" && Loaded() && PlayerProfile::id == owner; }));
  EXPECT_NE(PlayerProfile::id, mine);
  EXPECT_EQ(PrefsWrapper::GetString("deviceId"), "other-device") << "the account's device id is adopted";
  EXPECT_EQ(MyProfile::loginType, LoginType::deviceId);
  EXPECT_FALSE(Monitor().IsShown(CSSreen::AccountExist));

  // With the adopted device id, an ordinary start now leads to the owner's account and not back to
  // the old one.
  Restart();
  ASSERT_TRUE(InMenu());
  EXPECT_EQ(PlayerProfile::id, owner);
}

// Unlike the test before, there is no restart, so newlyCreated still holds and the abandoned
// account is reset. currentChapter serves as a marker that the reset has to remove, while the
// adopted device id has to be there afterwards.
TEST_F(GameServicesTest, SwitchingAwayFromAnAccountThisLoginMadeResetsIt) {
  const std::string owner = PlayerOwning(1);
  StartGame();
  ASSERT_TRUE(InMenu());
  ASSERT_TRUE(Profile().newlyCreated);
  engine::PlayerPrefs::SetInt("currentChapter", 0);
  SignIn(1);
  ASSERT_TRUE(RunUntil([this] { return Monitor().IsShown(CSSreen::AccountExist); }, 400));
  Dialog().OnClickYesAnotherAccount();
  Dialog().OnClickYesAnotherAccount();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "menu" && Loaded() && PlayerProfile::id == owner; }));
  EXPECT_EQ(PrefsWrapper::GetString("deviceId"), "other-device");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("currentChapter")) << "the reset cleared this device's settings";
}

// Turning the offer down must leave nothing half done: the monitor is unfrozen, the dialog closed
// and the identity gone, all before another frame runs. The second at the end would expose a
// switch that was still under way.
TEST_F(GameServicesTest, NoKeepsThisAccountAndSignsOut) {
  PlayerOwning(1);
  StartGame();
  ASSERT_TRUE(InMenu());
  const std::string mine = PlayerProfile::id;
  SignIn(1);
  ASSERT_TRUE(RunUntil([this] { return Monitor().IsShown(CSSreen::AccountExist); }, 400));
  // In the second question, no goes back to the first.
  Dialog().OnClickYesAnotherAccount();
  Dialog().OnClickNoAnotherAccount();
  EXPECT_EQ(Dialog().selectedOption, UIAccountExistPopup::CurrentScreen::main);
  EXPECT_EQ(Dialog().message->text().rfind("Do you want to load the following data on this device?", 0), 0u);
  Dialog().OnClickNoAnotherAccount();
  EXPECT_FALSE(Monitor().freeze);
  EXPECT_FALSE(Monitor().IsShown(CSSreen::AccountExist));
  EXPECT_FALSE(GameServicesMgr::IsConnected());
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);
  RunFor(1.f);
  EXPECT_EQ(PlayerProfile::id, mine);
}

TEST_F(GameServicesTest, APlatformSignOutIsNoticedByTheCheckAndByTheButton) {
  StartGame();
  ASSERT_TRUE(InMenu());
  SignIn(0);
  ASSERT_TRUE(RunUntil([] { return MyProfile::Instance()->SocialLinked(); }, 400));
  // Off the settings screen, the ten-second check notices.
  GameServicesSignIn::PlatformSignOut();
  // The two waits make 10.5 seconds, just over one interval of the check, and the first of them
  // ends halfway through it.
  RunFor(5.f);
  EXPECT_TRUE(GameServicesMgr::userId) << "not yet checked";
  RunFor(5.5f);
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_FALSE(GameServicesMgr::loginKey);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);

  // On the settings screen, the button notices within half a second and forgets the identity.
  UIScreenManager::Instance()->ShowScreen(ScreenType::Settings);
  SignIn(0);
  // Waits for the login key, which the check above has cleared, so its return proves that this
  // second sign-in went through.
  ASSERT_TRUE(RunUntil([] { return GameServicesMgr::loginKey.has_value(); }, 400));
  auto* button = engine::UITestHarness::Find<GameServicesButton>("MenuCanvas/Screens/ScreenSettings/ButtonGameServices");
  ASSERT_NE(button, nullptr);
  // Slightly more than the button's half-second interval, so at least one check falls into the
  // wait.
  RunFor(0.6f);
  EXPECT_TRUE(button->connected);
  EXPECT_EQ(button->buttonBackground->color(), button->connectedColor);
  GameServicesSignIn::PlatformSignOut();
  RunFor(0.6f);
  EXPECT_FALSE(button->connected);
  EXPECT_EQ(button->buttonBackground->color(), button->disconnectedColor);
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_FALSE(GameServicesMgr::loginKey);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);
}

// The same button does both jobs, depending on the connection. The answer is scripted before the
// first click because the click itself starts the sign-in, and the second click is checked without
// running a frame.
TEST_F(GameServicesTest, TheButtonSignsInAndOut) {
  StartGame();
  ASSERT_TRUE(InMenu());
  UIScreenManager::Instance()->ShowScreen(ScreenType::Settings);
  auto* button = engine::UITestHarness::Find<GameServicesButton>("MenuCanvas/Screens/ScreenSettings/ButtonGameServices");
  ASSERT_NE(button, nullptr);
  Frame();
  EXPECT_EQ(button->buttonBackground->color(), button->disconnectedColor) << "a signed-out player's first check";
  GameServicesSignIn::ScriptNextSignIn(0);
  button->OnClickGameServices();
  ASSERT_TRUE(RunUntil([] { return MyProfile::Instance()->SocialLinked(); }, 400));
  button->OnClickGameServices();
  EXPECT_FALSE(GameServicesMgr::IsConnected()) << "at once, without asking";
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG), 0);
}

// The platform sign-in itself succeeds, so IsConnected holds; it is the check of the id token that
// fails. No user id or server code may be kept then, and nothing may be linked.
TEST_F(GameServicesTest, AnExpiredIdTokenIsRefusedAndNothingIsLinked) {
  StartGame();
  ASSERT_TRUE(InMenu());
  // The provider's clock lags: its tokens expired before the server's now.
  GameServicesSignIn::SetClock([this] { return now_.load() / 1000 - 2 * GameServicesSignIn::kTokenLifetimeSeconds; });
  engine::LogCapture log;
  Services().debug = true;
  SignIn(0);
  RunFor(1.f);
  EXPECT_TRUE(GameServicesMgr::IsConnected());
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_FALSE(GameServicesMgr::loginKey) << "the flow stopped at the token check";
  EXPECT_FALSE(Profile().linkedToGooglePlus);
  EXPECT_TRUE(log.Contains("GameServicesMgr> Invalid Value"));
}

// Needs no running game, as CheckTokenInfo works on the reply's text alone. It returns the user
// for a good reply and throws SignInError for a bad one, including text that is not JSON.
TEST_F(GameServicesTest, TheTokenCheckReadsAudienceAndExpiry) {
  const auto body = [](const std::string& aud, const std::string& exp, const std::string& sub,
                       const std::string& error = "") {
    // The description is present in every body made here, so an empty one has to count as no
    // error.
    return nlohmann::json{{"aud", aud}, {"exp", exp}, {"sub", sub}, {"error_description", error}}.dump();
  };
  // At time 1999 an expiry of 2000 is still good, while the "expired" case below shows that 1999
  // is not: the expiry has to lie after the current time.
  EXPECT_EQ(GameServicesMgr::CheckTokenInfo(body("vantorra-client", "2000", "g1"), "vantorra-client", 1999), "g1");
  struct Case {
    const char* name;
    std::string body;
  };
  const Case refused[] = {
      {"refused", body("vantorra-client", "2000", "g1", "Invalid Value")},
      {"another client", body("someone-else", "2000", "g1")},
      {"expired", body("vantorra-client", "1999", "g1")},
      {"expiry not a number", body("vantorra-client", "soon", "g1")},
      {"no expiry", body("vantorra-client", "", "g1")},
      {"no user", body("vantorra-client", "2000", "")},
      {"not JSON", "<html>"},
      {"wrong types", R"({"aud": 1, "exp": "2000", "sub": "g1"})"},
  };
  for (const Case& c : refused) {
    // Names the case in a failure message, which otherwise would not tell the loop's rounds apart.
    SCOPED_TRACE(c.name);
    EXPECT_THROW(GameServicesMgr::CheckTokenInfo(c.body, "vantorra-client", 1999), GameServicesMgr::SignInError);
  }
}

// Small numbers are padded with zeros, so a code always has eight characters and 42 becomes
// "00000042".
TEST_F(GameServicesTest, LinkCodesAreEightSecureDigitsThatLogInToTheAccount) {
  EXPECT_EQ(MyProfile::FormatLinkCode(42), "00000042");
  EXPECT_EQ(MyProfile::FormatLinkCode(99'999'998), "99999998");
  std::set<std::string> codes;
  for (int i = 0; i < 50; ++i) {
    // Seeding anew in each round would make all 50 codes equal if they came from this generator,
    // and the set would hold just one.
    engine::Random::InitState(7);  // the engine's seeded generator plays no part
    const std::string code = MyProfile::NewLinkCode();
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    codes.insert(code);
  }
  // Not 50, because random codes may repeat by chance.
  EXPECT_GT(codes.size(), 45u);

  StartGame();
  ASSERT_TRUE(InMenu());
  bool called = false;
  Profile().GenerateCustomLink([&called] { called = true; });
  ASSERT_TRUE(RunUntil([&called] { return called; }, 200));
  ASSERT_TRUE(MyProfile::customLinkId);
  EXPECT_EQ(Await(other(), other().LoginWithCustomId({*MyProfile::customLinkId, false})).playerId, PlayerProfile::id);
}

TEST_F(GameServicesTest, AFailedDeviceLinkIsReportedAsAFailure) {
  StartGame();
  ASSERT_TRUE(InMenu());
  // Without credentials the request cannot succeed. The failure has to arrive as a false result.
  client_->ForgetAllCredentials();
  auto link = Profile().LinkDeviceId(true);
  ASSERT_TRUE(RunUntil([&link] { return link.IsCompleted(); }, 200));
  EXPECT_FALSE(link.Result());
}

// Login with a code goes on to link, and here that link cannot work. The game has to end up in the
// menu with the same player through the device login, and the code must stay valid, or the player
// would lose a way back to the account.
TEST_F(GameServicesTest, ALinkCodeLoginWhoseLinkFailsFallsBackToTheDeviceKeepingTheCode) {
  StartGame();
  ASSERT_TRUE(InMenu());
  bool made = false;
  Profile().GenerateCustomLink([&made] { made = true; });
  ASSERT_TRUE(RunUntil([&made] { return made; }, 200));
  const std::string code = *MyProfile::customLinkId;
  const std::string player = PlayerProfile::id;
  // A server code the backend refuses, and no new one: the game-services link fails.
  GameServicesMgr::loginKey = "not-a-code";
  GameServicesSignIn::ScriptNextSignIn(GameServicesSignIn::kCancel);
  MyProfile::loginType = LoginType::custom;
  MyProfile::customLinkId = code;
  Profile().Login(true);
  // The menu and the old profile are still there when Login is called. Seeing loaded drop first
  // makes sure that the next line waits for the new login and does not pass on the old state.
  ASSERT_TRUE(RunUntil([] { return !PlayerProfile::loaded; }, 50));
  ASSERT_TRUE(InMenu()) << "the start-up is not left without a profile";
  EXPECT_EQ(PlayerProfile::id, player);
  EXPECT_EQ(MyProfile::loginType, LoginType::deviceId);
  // The code was not removed: it still names the account.
  EXPECT_EQ(Await(other(), other().LoginWithCustomId({code, false})).playerId, player);
}

}  // namespace
}  // namespace onlinetest
