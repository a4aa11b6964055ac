/*
 * Exercises Database on a real file in a temporary folder, first with many threads calling Run()
 * at once, then by reopening a file marked with a higher schema version. Work is a function that
 * receives a Transaction, and its changes are expected to last only if it called Commit(). What
 * the function returns or throws comes out of Run() in the calling thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "backend/server/Database.h"
#include "backend/server/Schema.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::Database;
using backend::server::Transaction;

// Work from many threads at once lands in shared batches; each piece must keep exactly its own
// changes: committed work stays, refused or failing work leaves nothing, and results and errors
// reach their own caller.
TEST(DatabaseTest, ConcurrentWorkKeepsExactlyWhatEachPieceCommitted) {
  TempDir dir;
  std::string error;
  auto db = Database::Open(dir.path() / "test.db", error);
  ASSERT_TRUE(db) << error;
  constexpr int kThreads = 8;
  constexpr int kJobs = 60;
  std::vector<std::thread> threads;
  std::atomic<int> wrongResults{0};
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int j = 0; j < kJobs; ++j) {
        const std::string name = std::to_string(t) + "/" + std::to_string(j);
        try {
          const int result = db->Run([&](Transaction& tx) {
            // Inserts first in all three cases, so there is always something to undo: remainder 0
            // commits, 1 throws, 2 returns normally without committing.
            tx.Query("INSERT INTO settings (name, value) VALUES (?1, 'x')").Bind(1, name).Run();
            if (j % 3 == 1) throw std::runtime_error("refused " + name);
            if (j % 3 == 0) tx.Commit();
            return j;
          });
          if (result != j) ++wrongResults;
        } catch (const std::runtime_error& e) {
          if (e.what() != "refused " + name) ++wrongResults;
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrongResults, 0);
  // 8 threads with 60 jobs each make 480, and a third of them, 160, throw.
  EXPECT_EQ(failures, kThreads * kJobs / 3);
  const auto kept = db->Run([](Transaction& tx) {
    std::vector<std::string> names;
    auto query = tx.Query("SELECT name FROM settings ORDER BY name");
    while (query.Step()) names.push_back(query.Text(0));
    return names;
  });
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(kThreads * kJobs / 3));
  // Takes the job number after the slash: "5/12" gives 12, and 12 % 3 is 0. Together with the
  // count of 160 this shows that exactly the committed names are there.
  for (const auto& name : kept) EXPECT_EQ(std::stoi(name.substr(name.find('/') + 1)) % 3, 0) << name;
}

TEST(DatabaseTest, ADatabaseOfANewerServerIsRefused) {
  TempDir dir;
  std::string error;
  {
    auto db = Database::Open(dir.path() / "test.db", error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->schemaVersion(), static_cast<int>(backend::server::Schema::Migrations().size()));
    // The Commit() is needed here as well, or the raised version would not outlast the
    // transaction. The block's end then closes the database before it is reopened.
    db->Run([](Transaction& tx) { tx.Query("PRAGMA user_version = 99").Run(); tx.Commit(); });
  }
  EXPECT_FALSE(Database::Open(dir.path() / "test.db", error));
  EXPECT_NE(error.find("newer than this server knows"), std::string::npos) << error;
}

}  // namespace
}  // namespace backendtest
