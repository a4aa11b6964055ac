/*
 * Exercises account creation, login, linking and sessions through real clients talking to a test
 * server. client() and other() stand for two independent devices or players, and Await or
 * AwaitError drives a call to its result or its error. An identity (a device id, a custom link
 * code or a game-services account) leads to one account at a time, and the tests follow how it is
 * created, claimed, moved by force and removed. The server's clock is the fixture's now_, so times
 * can be compared exactly. The last tests cover client behavior without a session, with another
 * title, and when resuming a coroutine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <tuple>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::ErrorCode;

class LoginTest : public BackendTest {};

TEST_F(LoginTest, ANewDeviceCreatesAnAccountAndTheSameDeviceLogsBackIntoIt) {
  EXPECT_FALSE(client().IsClientLoggedIn());
  const auto first = LoginDevice(client(), "device-aaaa");
  EXPECT_TRUE(first.newlyCreated);
  // Player ids are 16 uppercase hex digits and session tickets 64 lowercase ones.
  EXPECT_TRUE(std::regex_match(first.playerId, std::regex("[0-9A-F]{16}"))) << first.playerId;
  EXPECT_TRUE(std::regex_match(first.sessionTicket, std::regex("[0-9a-f]{64}")));
  // A first login has no earlier one to report, so the field is empty rather than equal to the
  // creation time.
  EXPECT_FALSE(first.lastLoginTime);
  EXPECT_TRUE(client().IsClientLoggedIn());
  EXPECT_EQ(client().playerId(), first.playerId);

  const auto& info = first.infoResultPayload;
  ASSERT_TRUE(info.accountInfo);
  EXPECT_EQ(info.accountInfo->playerId, first.playerId);
  EXPECT_EQ(info.accountInfo->created, kStartMs);
  EXPECT_EQ(info.accountInfo->androidDeviceId, "device-aaaa");
  EXPECT_FALSE(info.accountInfo->gameServicesId);
  ASSERT_TRUE(info.playerProfile);
  EXPECT_EQ(info.playerProfile->playerId, first.playerId);
  const std::map<std::string, int> starting = {{"GK", 0}, {"HC", 123}, {"SC", 4567}, {"SK", 2}};
  EXPECT_EQ(info.virtualCurrency, starting);
  // "forceUpdate" first, the rest by key.
  ASSERT_GE(info.titleData.size(), 3u);
  EXPECT_EQ(info.titleData[0], (std::pair<std::string, std::string>{"forceUpdate", R"({"android":1,"ios":1})"}));
  // Pairs compare by key first, so this checks key order; the search starts one past the front
  // because forceUpdate is placed ahead of the sorted rest.
  EXPECT_TRUE(std::is_sorted(info.titleData.begin() + 1, info.titleData.end()));
  EXPECT_NE(std::find(info.titleData.begin(), info.titleData.end(),
                      std::pair<std::string, std::string>{
                          "energyData_1", R"({"maxEnergy":20,"rechageDuration":60000,"refillAmount":20,"refillCost":15})"}),
            info.titleData.end());

  // Moves the server's clock between the logins. The second one must then report the time of the
  // login before it, kStartMs, and not its own time of kStartMs + 5000.
  now_ += 5000;
  const auto second = LoginDevice(other(), "device-aaaa");
  EXPECT_FALSE(second.newlyCreated);
  EXPECT_EQ(second.playerId, first.playerId);
  EXPECT_EQ(second.lastLoginTime, kStartMs);
  EXPECT_NE(second.sessionTicket, first.sessionTicket);
  // Both sessions stay valid.
  EXPECT_EQ(Script(client(), "pullInfo").functionResult, nlohmann::json({{"playfabTime", kStartMs + 5000}}));
  EXPECT_EQ(Script(other(), "pullInfo").functionResult, nlohmann::json({{"playfabTime", kStartMs + 5000}}));

  const auto stranger = LoginDevice(other(), "device-bbbb");
  EXPECT_TRUE(stranger.newlyCreated);
  EXPECT_NE(stranger.playerId, first.playerId);
}

// The route's answer without the network (what the fuzz harnesses call) is the one a client gets.
TEST_F(LoginTest, AnAnswerWithoutTheNetworkIsTheRoutesReply) {
  namespace protocol = backend::protocol;
  // Answer takes the route, title id, session ticket and body directly. A login needs no ticket,
  // so it is empty here; the ticket from this reply then authorizes the script call below.
  const auto [status, body] = server_->Answer(protocol::kLoginCustom, protocol::kDefaultTitleId, "",
                                              R"({"customId": "answer-1", "createAccount": true})");
  EXPECT_EQ(status, 200);
  const auto reply = nlohmann::json::parse(body);
  EXPECT_TRUE(reply["data"]["newlyCreated"].get<bool>());
  const std::string ticket = reply["data"]["sessionTicket"].get<std::string>();
  const auto script = server_->Answer(protocol::kScript, protocol::kDefaultTitleId, ticket,
                                      R"({"function": "pullInfo", "arguments": {}})");
  EXPECT_EQ(script.first, 200) << script.second;
  EXPECT_EQ(nlohmann::json::parse(script.second)["data"]["result"]["playfabTime"].get<std::int64_t>(), kStartMs);

  // Each row fails at a different check: a wrong title gives 403 although its body is valid,
  // unparsable JSON gives 400, and an unknown route gives 404 even with the right title.
  const std::vector<std::tuple<const char*, const char*, const char*, int>> refused = {
      {protocol::kLoginCustom, "another-title", R"({"customId": "answer-1"})", 403},
      {protocol::kLoginCustom, protocol::kDefaultTitleId, "{not json", 400},
      {"/client/nowhere", protocol::kDefaultTitleId, "{}", 404},
  };
  for (const auto& [path, title, text, expected] : refused) {
    EXPECT_EQ(server_->Answer(path, title, "", text).first, expected) << path << " " << title << " " << text;
  }
  // Once stopped, the server answers 503 even on a known route with the right title.
  server_->Stop();
  EXPECT_EQ(server_->Answer(protocol::kLoginCustom, protocol::kDefaultTitleId, "", "{}").first, 503);
}

TEST_F(LoginTest, LoginsThatMayNotCreateAnAccountFindNone) {
  // The false in each request forbids creating an account, so an unknown identity has to end in
  // AccountNotFound instead of a new player.
  EXPECT_EQ(AwaitError(client(), client().LoginWithCustomId({"00000042", false, {}})).code,
            static_cast<int>(ErrorCode::AccountNotFound));
  EXPECT_EQ(AwaitError(client(), client().LoginWithAndroidDeviceId({"device-new", false, {}})).code,
            static_cast<int>(ErrorCode::AccountNotFound));
  const std::string code = GameServicesToken("gs-user-1", backend::IdentityToken::kServerAuthCode);
  EXPECT_EQ(AwaitError(client(), client().LoginWithGameServices({code, false, {}})).code,
            static_cast<int>(ErrorCode::AccountNotFound));
  EXPECT_FALSE(client().IsClientLoggedIn());
  // Nothing was created on the way.
  EXPECT_TRUE(LoginDevice(client(), "device-new").newlyCreated);
}

TEST_F(LoginTest, ALinkCodeClaimedByAnotherAccountGives1184UnlessForced) {
  const auto owner = LoginDevice(client(), "device-owner");
  Await(client(), client().LinkCustomId({"00000042", false}));
  const auto intruder = LoginDevice(other(), "device-intruder");

  const auto refused = AwaitError(other(), other().LinkCustomId({"00000042", false}));
  EXPECT_EQ(refused.code, 1184);
  EXPECT_EQ(refused.httpStatus, 409);
  // A third client with no session of its own shows which account the code leads to, without
  // disturbing the logins of the other two.
  backend::BackendClient fresh({server_->url()});
  EXPECT_EQ(Await(fresh, fresh.LoginWithCustomId({"00000042", false, {}})).playerId, owner.playerId);

  // Force moves the code to the account asking for it. The same login that led to the owner a
  // moment ago now leads to the intruder.
  Await(other(), other().LinkCustomId({"00000042", true}));
  EXPECT_EQ(Await(fresh, fresh.LoginWithCustomId({"00000042", false, {}})).playerId, intruder.playerId);
}

TEST_F(LoginTest, AGameServicesAccountClaimedElsewhereGives1012AndTheLookupFindsItsOwner) {
  const auto owner = LoginDevice(client(), "device-owner");
  Await(client(), client().LinkGameServices({GameServicesToken("gs-7", backend::IdentityToken::kServerAuthCode), false}));
  const auto other_player = LoginDevice(other(), "device-other");

  // A new token is minted for every use of "gs-7", because a server auth code is accepted only
  // once; the refusal has to come from the existing claim, not from a spent code.
  const auto refused =
      AwaitError(other(), other().LinkGameServices({GameServicesToken("gs-7", backend::IdentityToken::kServerAuthCode), false}));
  EXPECT_EQ(refused.code, 1012);
  // The lookup answers with one entry per requested id in the order asked, and an id nobody has
  // linked keeps its entry with an empty playerId.
  const auto lookup = Await(other(), other().GetPlayerIdsFromGameServicesIds({{"gs-7", "gs-unknown"}}));
  ASSERT_EQ(lookup.data.size(), 2u);
  EXPECT_EQ(lookup.data[0].gameServicesId, "gs-7");
  EXPECT_EQ(lookup.data[0].playerId, owner.playerId);
  EXPECT_FALSE(lookup.data[1].playerId);

  // Logging in with the game-services account reaches its owner, whose account info shows the link.
  const auto login =
      Await(other(), other().LoginWithGameServices({GameServicesToken("gs-7", backend::IdentityToken::kServerAuthCode), false,
                                                    EverythingInfo()}));
  EXPECT_EQ(login.playerId, owner.playerId);
  // other() was logged in as its own player until now, so this also shows that a login replaces
  // the client's earlier session.
  EXPECT_NE(login.playerId, other_player.playerId);
  ASSERT_TRUE(login.infoResultPayload.accountInfo);
  EXPECT_EQ(login.infoResultPayload.accountInfo->gameServicesId, "gs-7");
  EXPECT_EQ(login.infoResultPayload.accountInfo->androidDeviceId, "device-owner");
}

TEST_F(LoginTest, GameServicesCodesThatProveNothingGive1026) {
  LoginDevice(client(), "device-1");
  const auto foreignKey = backend::SigningKey::Generate();
  // Token times are in seconds while now_ counts milliseconds, hence the division.
  const std::int64_t now = now_.load() / 1000;
  const std::string good = GameServicesToken("gs-1", backend::IdentityToken::kServerAuthCode);
  const struct {
    const char* what;
    std::string code;
  } cases[] = {
      {"an ID token instead of a code", GameServicesToken("gs-1", backend::IdentityToken::kIdToken)},
      {"an expired code", GameServicesToken("gs-1", backend::IdentityToken::kServerAuthCode, -1)},
      {"another key's code",
       backend::IdentityToken::Mint(foreignKey, {"x", "gs-1", "y", now, now + 60, std::string("code")})},
      {"a tampered code", good.substr(0, good.size() - 4) + (good.ends_with("AAAA") ? "BBBB" : "AAAA")},
      {"garbage", "not-a-token"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls ask for the most lenient handling, creation for the login and force for the link,
    // so neither a missing account nor an existing claim can be the reason for the error.
    EXPECT_EQ(AwaitError(client(), client().LoginWithGameServices({c.code, true, {}})).code, 1026);
    EXPECT_EQ(AwaitError(client(), client().LinkGameServices({c.code, true})).code, 1026);
  }
}

// A server auth code logs in or links once, wherever it is used first; a call refused for another
// reason leaves it unused.
TEST_F(LoginTest, AServerAuthCodeIsUsedOnce) {
  const std::string code = GameServicesToken("gs-9", backend::IdentityToken::kServerAuthCode);
  // No account exists yet and creation is not allowed, so this fails for a reason other than the
  // code; the next login with the same code must still succeed.
  EXPECT_EQ(AwaitError(client(), client().LoginWithGameServices({code, false, {}})).code,
            static_cast<int>(ErrorCode::AccountNotFound));
  const auto first = Await(client(), client().LoginWithGameServices({code, true, {}}));
  EXPECT_TRUE(first.newlyCreated);
  EXPECT_EQ(AwaitError(other(), other().LoginWithGameServices({code, true, {}})).code, 1026);
  LoginDevice(other(), "device-2");
  // Force does not help here: the code was spent by a login, and that also rules it out for
  // linking. The second half checks the reverse, a link first and then a login.
  EXPECT_EQ(AwaitError(other(), other().LinkGameServices({code, true})).code, 1026);

  const std::string linkCode = GameServicesToken("gs-10", backend::IdentityToken::kServerAuthCode);
  Await(other(), other().LinkGameServices({linkCode, false}));
  EXPECT_EQ(AwaitError(client(), client().LoginWithGameServices({linkCode, false, {}})).code, 1026);
  // A fresh code of the same user still works.
  EXPECT_EQ(Await(client(), client().LoginWithGameServices({GameServicesToken("gs-9", backend::IdentityToken::kServerAuthCode),
                                                            false, {}}))
                .playerId,
            first.playerId);
}

TEST_F(LoginTest, AnAccountHoldsOneDeviceIdUntilAForcedLinkReplacesIt) {
  const auto player = LoginDevice(client(), "device-old");
  // "device-new" belongs to nobody yet. The refusal comes from the account already holding another
  // device id, which only a forced link replaces.
  EXPECT_EQ(AwaitError(client(), client().LinkAndroidDeviceId({"device-new", false})).code,
            static_cast<int>(ErrorCode::IdentityKindAlreadyLinked));
  Await(client(), client().LinkAndroidDeviceId({"device-new", true}));
  // Linking the id it already has is a no-op success.
  Await(client(), client().LinkAndroidDeviceId({"device-new", false}));

  EXPECT_EQ(LoginDevice(other(), "device-new").playerId, player.playerId);
  // The forced link released "device-old", so logging in with it opens a new account, which then
  // owns the id for the check below.
  EXPECT_TRUE(LoginDevice(other(), "device-old").newlyCreated);
  // Taking a device id from another account needs force as well.
  EXPECT_EQ(AwaitError(client(), client().LinkAndroidDeviceId({"device-old", false})).code, 1012);
}

TEST_F(LoginTest, AnUnlinkedCodeNoLongerLogsIn) {
  LoginDevice(client(), "device-1");
  Await(client(), client().LinkCustomId({"12345678", false}));
  Await(client(), client().UnlinkCustomId({"12345678"}));
  // Unlinking twice is an error, not a silent success, since the code no longer belongs to the
  // account.
  EXPECT_EQ(AwaitError(client(), client().UnlinkCustomId({"12345678"})).code,
            static_cast<int>(ErrorCode::IdentityNotLinked));
  EXPECT_EQ(AwaitError(other(), other().LoginWithCustomId({"12345678", false, {}})).code,
            static_cast<int>(ErrorCode::AccountNotFound));
}

TEST_F(LoginTest, SessionCallsBeforeAnyLoginFailWith1074WithoutAskingTheServer) {
  backend::BackendClient offline({"http://127.0.0.1:1"});  // nothing listens there
  // An httpStatus of 0 means that no HTTP reply was involved. The unreachable address proves the
  // point: had the call gone out, it would have ended in ConnectionFailed like the login below.
  const auto receipt = AwaitError(offline, offline.ValidatePurchaseReceipt({"{}", "sig"}));
  EXPECT_EQ(receipt.code, 1074);
  EXPECT_EQ(receipt.httpStatus, 0);
  EXPECT_EQ(AwaitError(offline, offline.ExecuteScript({"getAllUserData"})).code, 1074);
  // A login does go out, and finds nobody.
  EXPECT_EQ(AwaitError(offline, offline.LoginWithCustomId({"x", true, {}})).code,
            static_cast<int>(ErrorCode::ConnectionFailed));
}

TEST_F(LoginTest, AClientOfAnotherTitleIsRefused) {
  backend::BackendClientOptions options{server_->url(), "some-other-game"};
  backend::BackendClient stranger(options);
  const auto error = AwaitError(stranger, stranger.LoginWithAndroidDeviceId({"device-1", true, {}}));
  EXPECT_EQ(error.code, static_cast<int>(ErrorCode::UnknownTitle));
  // The title id can be changed on an existing client and applies to its next call. The login then
  // creates the account, so the refused attempt had not created one.
  stranger.SetTitleId(backend::protocol::kDefaultTitleId);
  EXPECT_TRUE(Await(stranger, stranger.LoginWithAndroidDeviceId({"device-1", true, {}})).newlyCreated);
}

TEST_F(LoginTest, ACompletedCallResumesItsAwaiterOnTheMainThreadInAFrame) {
  bool resumedOnMain = false;
  std::string playerId;
  // The lambda is kept in a named variable because the coroutine reaches its captures through the
  // lambda object, which must outlive the suspended task.
  auto flow = [&]() -> engine::Task<void> {
    const auto login = co_await client().LoginWithAndroidDeviceId({"device-1", true, {}});
    resumedOnMain = engine::MainThreadQueue::IsMainThread();
    playerId = login.playerId;
  };
  auto task = flow();
  // Waits for the reply to arrive without running a frame. The coroutine must still be suspended
  // afterwards; only the single Step below may resume it.
  ASSERT_TRUE(client().WaitForIdle(kGenerous));
  EXPECT_TRUE(playerId.empty()) << "resumed before a frame ran";
  engine::Engine::Step(0.02f);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(resumedOnMain);
  EXPECT_EQ(playerId, client().playerId());
}

}  // namespace
}  // namespace backendtest
