/*
 * Checks who may call the server and what it leaves on disk. The tests cover tickets that are
 * unknown, expired or of a banned account, the search for tickets in logs and files, SQL
 * characters in string arguments, and the permissions of the data folder. Most calls go through
 * the normal clients, while CallWithTicket sends a ticket they would not send. Tests that look at
 * the files stop the server first, except where the running database's own files are the subject.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/client/HttpTransport.h"
#include "engine/core/Debug.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

class SessionSecurityTest : public BackendTest {
 protected:
  // A raw script call with a ticket of the test's choosing.
  backend::BackendError CallWithTicket(const std::string& ticket) {
    // Talks to the server without BackendClient, which would send the ticket from its own login.
    backend::HttpTransport transport({server_->url()});
    try {
      transport.Post(backend::protocol::kScript, {{"function", "pullInfo"}}, backend::protocol::kDefaultTitleId, ticket);
    } catch (const backend::BackendCallError& e) {
      return e.error();
    }
    // Reached when no error was thrown. The failure is recorded here, and the empty error lets the
    // caller carry on.
    ADD_FAILURE() << "the call succeeded";
    return {};
  }
};

TEST_F(SessionSecurityTest, ScriptCallsNeedALiveTicketOfAnAccountInGoodStanding) {
  const auto login = LoginDevice(client(), "device-1");
  const auto otherLogin = LoginDevice(other(), "device-2");
  // Of a plausible length but not issued by the server. An unknown ticket gives 1074, while one
  // that was real and ran out gives 1153.
  EXPECT_EQ(CallWithTicket(std::string(64, '0')).code, 1074);
  EXPECT_EQ(CallWithTicket("").code, 1074);
  // A real ticket with one character too many must not match on its beginning.
  EXPECT_EQ(CallWithTicket(login.sessionTicket + "0").code, 1074);

  // The ticket's lifetime runs out...
  now_ += backend::server::ServerOptions{}.ticketLifetimeMs;
  const auto expired = ScriptError(client(), "pullInfo");
  EXPECT_EQ(expired.code, 1153);
  EXPECT_EQ(expired.httpStatus, 401);
  // ...and a new login gives a working one.
  LoginDevice(client(), "device-1");
  EXPECT_TRUE(Script(client(), "pullInfo").functionResult);

  // The operator expires one account's tickets; the other's keep working.
  LoginDevice(other(), "device-2");
  // Returns how many tickets were expired: the one from the new login, not the one that had
  // already run out.
  EXPECT_EQ(server_->ExpireTickets(client().playerId()), 1);
  EXPECT_EQ(ScriptError(client(), "getAllUserData").code, 1153);
  EXPECT_TRUE(Script(other(), "getAllUserData").functionResult);

  // A banned account can neither call nor log in; lifting the ban restores both.
  ASSERT_TRUE(server_->BanAccount(otherLogin.playerId));
  EXPECT_EQ(ScriptError(other(), "pullInfo").code, 1002);
  // The device is known and its id is right, so the ban alone stops the login.
  EXPECT_EQ(AwaitError(other(), other().LoginWithAndroidDeviceId({"device-2", true, {}})).code, 1002);
  EXPECT_EQ(AwaitError(other(), other().GetPlayerCombinedInfo({})).code, 1002);
  EXPECT_FALSE(server_->BanAccount("NO-SUCH-PLAYER"));
  ASSERT_TRUE(server_->BanAccount(otherLogin.playerId, false));
  // No login has succeeded since the ban, so the ticket from before it works again.
  EXPECT_TRUE(Script(other(), "pullInfo").functionResult);
}

TEST_F(SessionSecurityTest, TicketsAndDeviceIdsAreNeitherLoggedNorStoredInTheClear) {
  // Starts before the login, so that the lines written while the ticket is issued are caught as
  // well.
  engine::LogCapture log;
  const std::string deviceId = "device-secret-5f1a9c03";
  const auto login = LoginDevice(client(), deviceId);
  Script(client(), "getAllUserData");
  // A failing call too, because errors are logged on a different path from successes.
  ScriptError(client(), "noSuchScript");
  const std::string ticket = login.sessionTicket;
  StopServer();  // everything on disk

  for (const auto& entry : log.entries()) {
    EXPECT_EQ(entry.message.find(ticket), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find(deviceId), std::string::npos) << entry.message;
  }
  std::string stored;
  for (const auto& file : std::filesystem::directory_iterator(data_.path())) stored += ReadBytes(file.path());
  // The device id is expected in the files as it is. Finding it proves that these are the files
  // the server writes, without which the missing ticket would prove nothing.
  EXPECT_NE(stored.find(deviceId), std::string::npos) << "the test reads the wrong files";
  EXPECT_EQ(stored.find(ticket), std::string::npos);
  // The ticket is hex text, so its decoded bytes are looked for as well; a store that kept those
  // would pass the search above.
  const auto raw = backend::Codec::FromHex(ticket);
  ASSERT_TRUE(raw);
  EXPECT_EQ(stored.find(*raw), std::string::npos);
}

TEST_F(SessionSecurityTest, SqlMetacharactersInEveryStringArgumentAreHarmless) {
  const std::vector<std::string> hostile = {
      "x'; DROP TABLE accounts; --",
      "\" OR 1=1 --",
      "'); DELETE FROM sessions; --",
      "%_\\'\"`;/*",
      "Robert'); UPDATE profiles SET data='{}'; --",
  };
  for (const auto& text : hostile) {
    SCOPED_TRACE(text);
    // Each text is a device id of its own, so every round makes a new account.
    const auto login = LoginDevice(client(), text);
    EXPECT_TRUE(login.newlyCreated);
    ASSERT_TRUE(login.infoResultPayload.accountInfo);
    EXPECT_EQ(login.infoResultPayload.accountInfo->androidDeviceId, text);
    // A second client with the same text must find the same account, so the text was stored and
    // looked up unchanged.
    EXPECT_EQ(LoginDevice(other(), text).playerId, login.playerId);

    Await(client(), client().LinkCustomId({text, false}));
    EXPECT_EQ(Await(other(), other().LoginWithCustomId({text, false, {}})).playerId, login.playerId);
    Await(client(), client().UnlinkCustomId({text}));
    // The account already has a device id, so linking another is refused for that reason and not
    // because of its characters.
    EXPECT_EQ(AwaitError(client(), client().LinkAndroidDeviceId({text + "2", false})).code,
              static_cast<int>(backend::ErrorCode::IdentityKindAlreadyLinked));
    // An id nobody has linked comes back as an entry without a player, not as an error.
    EXPECT_EQ(Await(client(), client().GetPlayerIdsFromGameServicesIds({{text}})).data.at(0).playerId, std::nullopt);
    EXPECT_EQ(ScriptError(client(), text).code, 1210);
    // The text is used as an argument's name as well as its value.
    Script(client(), "getAllUserData", {{text, text}, {"sessionTicket", text}, {"version", text}});
    Await(client(), client().WritePlayerEvent({"battle", {{text, text}}}));
    EXPECT_EQ(AwaitError(client(), client().WritePlayerEvent({text + std::string(64, 'x'), {}})).code,
              static_cast<int>(backend::ErrorCode::InvalidRequest));
    EXPECT_EQ(AwaitError(client(), client().GetCatalogItems({text})).code,
              static_cast<int>(backend::ErrorCode::InvalidRequest));
    EXPECT_TRUE(Await(client(), client().GetTitleData({{text}})).data.empty());
    // 1021 is for a signature that does not match; a genuine receipt used twice gives 1022.
    EXPECT_EQ(AwaitError(client(), client().ValidatePurchaseReceipt({text, text})).code, 1021);
  }
  // Every account is still there and works.
  for (const auto& text : hostile) {
    const auto again = LoginDevice(client(), text);
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(Currencies(client()).at("HC"), 123);
  }
  StopServer();
  // Opens the database directly, read-only, once the server has let go of it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data_.path() / "backend.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM accounts", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // One account for each text: the second client's logins found existing ones, and no statement
  // inside the texts removed any.
  EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(hostile.size()));
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(count);
  sqlite3_close(db);
}

// However the data folder and its files were left, a start makes them private again, and the WAL
// files the running database makes are private too.
TEST_F(SessionSecurityTest, TheDataFolderAndItsFilesArePrivateAtEveryStart) {
  namespace fs = std::filesystem;
  LoginDevice(client(), "device-1");
  // The first start made the files; the server is stopped so that the next start finds them with
  // the wrong permissions.
  StopServer();
  const fs::path dir = data_.path();
  fs::permissions(dir, fs::perms::all);
  // The WAL files are not in this list, because SQLite normally removes them when the last
  // connection closes.
  for (const char* name : {"backend.db", "receipt-signing.key", "identity-signing.key"}) {
    ASSERT_TRUE(fs::exists(dir / name)) << name;
    // Mode 0644, readable by everyone. The next start has to bring it back to 0600, and the folder
    // from 0777 to 0700.
    fs::permissions(dir / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  server_ = MakeServer();
  ASSERT_TRUE(server_->Start());
  client_ = MakeClient();
  LoginDevice(client(), "device-1");  // the database writes, so its WAL files exist
  EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
  // Now with the WAL files, which the second server made itself.
  for (const char* name : {"backend.db", "backend.db-wal", "backend.db-shm", "receipt-signing.key", "identity-signing.key"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

}  // namespace
}  // namespace backendtest
