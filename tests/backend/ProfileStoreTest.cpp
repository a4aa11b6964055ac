/*
 * Checks that ProfileStore, which keeps profiles in memory between transactions, agrees with what
 * the database really holds. Load and Save wrap each store call in its own transaction, and work
 * that is not committed is rolled back, so the tests can alternate kept and discarded saves. The
 * last test starts from a database with the first schema, runs the whole server on it twice and
 * reads the profile through a client. Items are stored apart from the rest of the profile, which
 * is why several cases change one part without the other.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "backend/server/Database.h"
#include "backend/server/ProfileStore.h"
#include "backend/server/Schema.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::Database;
using backend::server::ProfileStore;
using backend::server::Transaction;

class ProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    db_ = Database::Open(dir_.path() / "test.db", error);
    ASSERT_TRUE(db_) << error;
    // The account has to exist before a profile is saved for it, and without the explicit Commit
    // the insert would be rolled back when the transaction ends.
    db_->Run([](Transaction& tx) {
      tx.Query("INSERT INTO accounts (player_id, created_ms) VALUES ('p1', 0)").Run();
      tx.Commit();
    });
  }
  // Copies the profile out of the store and returns JSON null if the player has none.
  nlohmann::json Load() {
    return db_->Run([this](Transaction& tx) {
      auto profile = store_.Load(tx, "p1");
      return profile ? *profile : nlohmann::json();
    });
  }
  // As a script saves: the stored profile taken to be changed, then saved.
  void Save(const nlohmann::json& profile, bool commit) {
    db_->Run([&](Transaction& tx) {
      // Stays without a value when the player has no profile yet. Otherwise it hands Save the
      // items as they were stored, the basis for telling whether they changed.
      std::optional<std::string> storedItems;
      if (auto before = store_.Load(tx, "p1")) storedItems = store_.Take("p1", before).storedItems;
      store_.Save(tx, "p1", profile, storedItems);
      if (commit) tx.Commit();
    });
  }

  TempDir dir_;
  std::unique_ptr<Database> db_;
  ProfileStore store_;
};

TEST_F(ProfileStoreTest, AKeptProfileNeverOutlivesItsRollback) {
  EXPECT_TRUE(Load().is_null());
  const nlohmann::json first = {{"SC", 1}, {"items", {{{"instanceId", "a"}}}}};
  Save(first, true);
  EXPECT_EQ(Load(), first);

  const nlohmann::json refused = {{"SC", 2}, {"items", nlohmann::json::array()}};
  // Saved but not committed: the store has seen SC 2 while the database still holds SC 1, and the
  // next Load must give the committed one.
  Save(refused, false);
  EXPECT_EQ(Load(), first);

  // The same revision as the refused save, with other content.
  const nlohmann::json second = {{"SC", 3}, {"items", {{{"instanceId", "a"}}, {{"instanceId", "b"}}}}};
  Save(second, true);
  EXPECT_EQ(Load(), second);

  // Parts written on their own: a change of SC alone keeps the items; dropping them drops them.
  const nlohmann::json third = {{"SC", 4}, {"items", second["items"]}};
  Save(third, true);
  // With no items field at all, the stored items must go too instead of lingering from the save
  // before.
  const nlohmann::json none = {{"SC", 5}};
  Save(none, true);
  ProfileStore fresh;  // nothing kept: read back from the database
  const auto stored = db_->Run([&](Transaction& tx) { return *fresh.Load(tx, "p1"); });
  EXPECT_EQ(stored, none);
}

TEST_F(ProfileStoreTest, AProfileHeldElsewhereIsCopiedNotTakenForAnEdit) {
  Save({{"SC", 1}}, true);
  db_->Run([&](Transaction& tx) {
    const auto held = store_.Load(tx, "p1");
    // held still refers to the loaded profile, so Take has to give the edit a copy; changing SC to
    // 2 must not show through held.
    auto edit = store_.Take("p1", store_.Load(tx, "p1"));
    edit.profile["SC"] = 2;
    EXPECT_EQ(*held, nlohmann::json({{"SC", 1}}));
    EXPECT_EQ(edit.storedItems, "");
  });
  EXPECT_EQ(Load(), nlohmann::json({{"SC", 1}}));  // nothing saved
}

// A database of the first schema, which kept each profile whole, reads the same after the upgrade.
TEST(ProfileUpgradeTest, AProfileStoredWholeKeepsEverythingThroughTheUpgrade) {
  TempDir data;
  const nlohmann::json profile = {{"SC", 77},
                                  {"name", "Mara"},
                                  {"items", {{{"type", "weapon"}, {"rarity", 1}, {"level", 2}, {"id", "weapon_test_rifle"},
                                              {"instanceId", "r1"}}}}};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "backend.db").c_str(), &db), SQLITE_OK);
  // Recreates an old data directory by hand: the first migration alone, user_version 1 so that the
  // server applies the later ones, and the profile as a single JSON text. The JSON is placed
  // between single quotes, so the profile above must not contain any.
  const std::string setup = std::string(backend::server::Schema::Migrations()[0]) +
                            "PRAGMA user_version = 1;"
                            "INSERT INTO accounts (player_id, created_ms) VALUES ('p1', 0);"
                            "INSERT INTO identities (kind, value, player_id, linked_ms) VALUES ('custom', 'old', 'p1', 0);"
                            "INSERT INTO profiles (player_id, data, revision) VALUES ('p1', '" +
                            profile.dump() + "', 3);";
  ASSERT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  // This test has no BackendTest fixture, so it resets the engine itself, before the first client
  // and again at the end.
  engine::Engine::Reset();
  backend::server::ServerOptions options;
  options.dataDir = data.path();
  options.contentDir = kContent;
  options.builtTitleDataDir.clear();
  // The first start upgrades the old database; the second opens the upgraded one and must find the
  // same data.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    backend::server::BackendServer server(options);
    ASSERT_TRUE(server.Start());
    backend::BackendClient client({server.url()});
    // Creation is not allowed, so the login succeeds only if the old identity row survived the
    // upgrade.
    Await(client, client.LoginWithCustomId({"old", false, {}}));
    const auto stored = Await(client, client.ExecuteScript({"getAllUserData"})).functionResult.value();
    EXPECT_EQ(stored["items"], profile["items"]);
    EXPECT_EQ(stored["name"], "Mara");
    EXPECT_EQ(stored["SC"], 77);
    // The second pass still expects the name "Mara", so sending "MaraDE" has to leave "Mara" as
    // the stored name.
    Await(client, client.ExecuteScript({"changePlayerName", {{"name", "MaraDE"}}}));  // a save without the items
    EXPECT_EQ(Await(client, client.ExecuteScript({"getAllUserData"})).functionResult.value()["items"], profile["items"]);
    client.CloseIdleConnections();
    server.Stop();
  }
  engine::Engine::Reset();
}

}  // namespace
}  // namespace backendtest
