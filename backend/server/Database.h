#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backend::server {

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared statement of a transaction, reset when it goes out of scope. Values are only ever
// bound, never spliced into the SQL text. Throws SqlError on failure.
class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& BindNull(int index);

  // Runs to the next row: true when one is ready, false when done.
  bool Step();
  // Runs a statement that returns no rows; the number of rows it changed.
  int Run();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// The backend's SQLite database in WAL mode, its schema brought up to date by the user_version
// pragma when opened. One connection, one piece of work at a time: a caller that finds it free
// runs its work at once; work that arrives meanwhile queues, and the next caller to take the
// connection runs the whole queue as one batch that commits once (each piece in a savepoint of
// its own). So the connection does not idle between waiting callers, and Run returns only after
// the commit that holds its work. A second connection copies the WAL into the database file in the
// background, so that no caller waits for a checkpoint (or its sync).
class Database {
 public:
  class Transaction;

  // Opens (creating when missing) the database file; null with `error` set on failure, or when the
  // file was made by a newer server.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  int schemaVersion() const { return schemaVersion_; }

  // Runs `work(transaction)` (on this thread or on another caller's) and gives back its result, or
  // throws what it threw. Its changes are kept only when it called Commit() and did not throw.
  // Never call Run from inside work.
  template <class F>
  std::invoke_result_t<F&, Transaction&> Run(F&& work) {
    using R = std::invoke_result_t<F&, Transaction&>;
    if constexpr (std::is_void_v<R>) {
      Submit([&work](Transaction& tx) { work(tx); });
    } else {
      std::optional<R> result;
      Submit([&work, &result](Transaction& tx) { result.emplace(work(tx)); });
      return std::move(*result);
    }
  }

  // One piece of work's view of the database.
  class Transaction {
   public:
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Statement Query(std::string_view sql);
    // Keep this work's changes.
    void Commit() { keep_ = true; }

   private:
    friend class Database;
    explicit Transaction(Database& db) : db_(db) {}
    Database& db_;
    bool keep_ = false;
  };

 private:
  struct Job;

  static constexpr std::chrono::milliseconds kCheckpointEvery{100};

  explicit Database(sqlite3* db) : db_(db) {}
  // The checkpointer's loop on its own connection, until the database closes.
  void Checkpoints(sqlite3* connection);
  void Submit(std::function<void(Transaction&)> body);
  void RunBatch(std::vector<std::shared_ptr<Job>>& batch);
  sqlite3_stmt* Prepared(std::string_view sql);
  void Execute(const char* sql);
  void Migrate();

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  int schemaVersion_ = 0;

  std::mutex mutex_;
  std::vector<std::shared_ptr<Job>> queue_;
  bool running_ = false;  // a caller is running a batch
  bool closing_ = false;
  std::condition_variable checkpointWake_;
  std::thread checkpointer_;
};

using Transaction = Database::Transaction;

}  // namespace backend::server
