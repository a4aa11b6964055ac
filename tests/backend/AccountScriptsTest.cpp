/*
 * Checks the rules for a player's name and the account scripts that store, look up and reset a
 * profile. The name test calls the validator directly, while the others log in a device and run
 * scripts by name through a client against a started server. A script's own reply is not taken as
 * proof of a change: the tests read the profile back with getAllUserData. Time comes from the
 * fixture's clock, which moves only when a test moves it.
 */
#include <gtest/gtest.h>

#include "backend/server/AccountScripts.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::AccountScripts;

TEST(PlayerNameTest, ANameIsPrintableTextFollowedByACountryCode) {
  // The last two letters are the country and the rest is the name, so "US" alone leaves an empty
  // name. The limit of 20 characters applies to the name without the country. Some code points
  // depend on their place: a joiner passes inside a word but cannot make up a name by itself, and
  // a letter may carry three combining marks but not four.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"MaraUS", true},
      {"Jöran Ødegård" "NO", true},
      {"xDE", true},
      {"12345678901234567890FR", true},
      {"123456789012345678901FR", false},  // 21 characters
      {"US", false},                        // no name
      {"Mara", true},                       // "Ma" + "ra": a country is any two letters
      {"Mara1", false},
      {"Ma\nraUS", false},
      {"Ma\x7fraUS", false},
      {"Ma\xc3raUS", false},      // a broken sequence
      {"Ma\xc0\xafraUS", false},  // an overlong one
      {"", false},
      {"Ma\u202EraUS", false},              // a right-to-left override
      {"Ma\u00ADraUS", false},              // a soft hyphen
      {"Ma\u2028raUS", false},              // a line separator
      {"\u200B\u200BUS", false},            // nothing but zero-width characters
      {"\u200D\u200CUS", false},            // nothing but joiners
      {"\u3164 US", false},                 // a filler and a space
      {"   US", false},
      {"Ma\uFDD0US", false},                // noncharacters
      {"Ma\U0001FFFEUS", false},
      {"Z\u0301\u0301\u0301\u0301aUS", false},  // four marks on one letter
      {"Z\u0301\u0301\u0301aUS", true},
      {"Vie\u0302\u0323tVN", true},           // two marks, decomposed
      {"\u0915\u094D\u200D\u0937IN", true},  // a joiner inside a word
      {"\U0001F600FR", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AccountScripts::IsNameWithCountry(c.text), c.valid);
  }
}

class AccountScriptsTest : public BackendTest {
 protected:
  // Every test starts logged in as device-1; the id is kept because banning goes through the
  // server object, which takes a player id.
  void SetUp() override {
    BackendTest::SetUp();
    playerId_ = LoginDevice(client(), "device-1").playerId;
  }
  // A script that replies without a result makes value() throw, which ends the test there instead
  // of comparing against an empty reply.
  nlohmann::json Run(const std::string& name, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return Script(client(), name, std::move(args)).functionResult.value();
  }
  nlohmann::json Profile() { return Run("getAllUserData"); }
  std::string playerId_;
};

TEST_F(AccountScriptsTest, ChangePlayerNameStoresTheNameAndCountry) {
  const auto reply = Run("changePlayerName", {{"name", "Mara VossDE"}});
  EXPECT_EQ(reply, nlohmann::json({{"success", true}, {"status", "Mara VossDE"}}));
  const auto stored = Profile();
  EXPECT_EQ(stored["name"], "Mara Voss");
  EXPECT_EQ(stored["country"], "DE");

  // Each breaks a different rule: no name before the country, 32 characters before DE where 20 are
  // allowed, and a tab, which is not printable. A refusal is a normal reply with success false,
  // not a script error.
  for (const char* bad : {"DE", "Robert'); DROP TABLE profiles;--DE", "a\tbDE"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run("changePlayerName", {{"name", bad}}), nlohmann::json({{"success", false}, {"status", ""}}));
  }
  EXPECT_EQ(Profile()["name"], "Mara Voss");
}

TEST_F(AccountScriptsTest, GetPlayerInfoSmallLooksUpAnotherAccount) {
  const auto otherLogin = LoginDevice(other(), "device-2");
  // Awaited before the lookup so that the second account's name is stored by then. "RiaIT" comes
  // back split into "Ria" and "IT".
  Await(other(), other().ExecuteScript({"changePlayerName", {{"name", "RiaIT"}}}));
  const auto found = Run("getPlayerInfoSmall", {{"userId", otherLogin.playerId}});
  // The whole object is compared, so a field added to this public view of another account fails
  // the test.
  EXPECT_EQ(found, nlohmann::json({{"name", "Ria"}, {"country", "IT"}, {"level", 0}, {"error", false}, {"accountDontExist", false}}));

  for (const char* unknown : {"no-such-player", "' OR 1=1 --"}) {
    SCOPED_TRACE(unknown);
    const auto missing = Run("getPlayerInfoSmall", {{"userId", unknown}});
    EXPECT_EQ(missing["error"], true);
    EXPECT_EQ(missing["accountDontExist"], true);
  }
}

TEST_F(AccountScriptsTest, ResetProfileStartsOverAndABannedAccountCannot) {
  Run("enterGame");
  // Moves both currencies off their starting amounts, so that 123 and 4567 after the reset show
  // they were put back.
  Run("convertSCtoHC", {{"amount", 600}});
  Run("changePlayerName", {{"name", "MaraDE"}});
  // Five seconds pass so that the new profile's startTime, kStartMs + 5000, can be told from one
  // stamped at the first login.
  now_ += 5000;
  EXPECT_EQ(Run("resetProfile"), nlohmann::json({{"success", true}}));
  const auto fresh = Profile();
  EXPECT_EQ(fresh["HC"], 123);
  EXPECT_EQ(fresh["SC"], 4567);
  EXPECT_EQ(fresh["name"], "");
  EXPECT_EQ(fresh["energyData"]["energy"], 20);
  EXPECT_EQ(fresh["timeReward"]["startTime"], kStartMs + 5000);
  EXPECT_EQ(fresh["security"]["key"], "");

  // Names the new profile again so that the refused reset has something to lose. The name is read
  // only after the ban is lifted, and "Mara" shows that the refused call changed nothing.
  Run("changePlayerName", {{"name", "MaraDE"}});
  server_->BanAccount(playerId_, true);
  EXPECT_EQ(ScriptError(client(), "resetProfile").code, 1002);
  server_->BanAccount(playerId_, false);
  EXPECT_EQ(Profile()["name"], "Mara");
}

}  // namespace
}  // namespace backendtest
