#include "backend/server/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "backend/server/Schema.h"

namespace backend::server {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw SqlError(std::string(what) + ": " + sqlite3_errmsg(db));
}

void Check(sqlite3* db, int rc, std::string_view what) {
  if (rc != SQLITE_OK) Fail(db, what);
}

}  // namespace

Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(db_, sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  Check(db_, sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  Check(db_, sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT), "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  Check(db_, sqlite3_bind_null(stmt_, index), "bind");
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(db_, "step");
}

int Statement::Run() {
  while (Step()) {
  }
  return sqlite3_changes(db_);
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Made private before SQLite opens it; the WAL files take the same mode.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open the database " + file.string();
    return nullptr;
  }
  ::close(fd);
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open the database " + file.string() + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
    sqlite3_close(handle);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(handle));
  try {
    sqlite3_busy_timeout(handle, 5000);
    db->Execute("PRAGMA journal_mode=WAL");
    db->Execute("PRAGMA synchronous=NORMAL");
    db->Execute("PRAGMA foreign_keys=ON");
    db->Migrate();
    db->Execute("PRAGMA wal_autocheckpoint=0");  // the checkpointer's work, off the callers' path
  } catch (const SqlError& e) {
    error = "database " + file.string() + ": " + e.what();
    return nullptr;
  }
  sqlite3* checkpoints = nullptr;
  if (sqlite3_open_v2(file.c_str(), &checkpoints, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    error = "cannot open the database " + file.string() + " for its checkpoints";
    sqlite3_close(checkpoints);
    return nullptr;
  }
  db->checkpointer_ = std::thread([db = db.get(), checkpoints] { db->Checkpoints(checkpoints); });
  return db;
}

// A piece of work waiting for, or done by, the database thread.
struct Database::Job {
  std::function<void(Transaction&)> body;
  std::exception_ptr error;
  bool done = false;
  std::condition_variable wake;  // done, or the connection is free for this job's caller to run the queue
};

Database::~Database() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
  }
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Database::Checkpoints(sqlite3* connection) {
  std::unique_lock lock(mutex_);
  while (!checkpointWake_.wait_for(lock, kCheckpointEvery, [this] { return closing_; })) {
    lock.unlock();
    // Copies committed pages into the database file beside the writers; the WAL starts over once
    // all of it is copied.
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  sqlite3_close(connection);
}

void Database::Submit(std::function<void(Transaction&)> body) {
  auto job = std::make_shared<Job>();
  job->body = std::move(body);
  std::unique_lock lock(mutex_);
  queue_.push_back(job);
  // Whoever finds the connection free runs everything queued, its own work included; the others
  // wait for their work to be done (or for their turn to run the next batch).
  // Only the callers whose work is done are woken, and the first of the queue to run it next.
  while (!job->done) {
    if (running_) {
      job->wake.wait(lock);
      continue;
    }
    running_ = true;
    std::vector<std::shared_ptr<Job>> batch;
    batch.swap(queue_);
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    for (auto& done : batch) {
      done->done = true;
      done->wake.notify_one();
    }
    running_ = false;
    if (!queue_.empty()) queue_.front()->wake.notify_one();
  }
  if (job->error) std::rethrow_exception(job->error);
}

void Database::RunBatch(std::vector<std::shared_ptr<Job>>& batch) {
  // Jobs [open, i) belong to the running transaction.
  std::size_t open = 0;
  const auto failOpen = [&](std::size_t end, std::exception_ptr error) {
    for (std::size_t j = open; j < end; ++j) {
      if (!batch[j]->error) batch[j]->error = error;
    }
    open = end;
  };
  const auto begin = [&] {
    try {
      Execute("BEGIN IMMEDIATE");
      return true;
    } catch (...) {
      failOpen(batch.size(), std::current_exception());
      return false;
    }
  };
  if (!begin()) return;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    Job& job = *batch[i];
    Transaction tx(*this);
    try {
      Execute("SAVEPOINT work");
      job.body(tx);
    } catch (...) {
      job.error = std::current_exception();
    }
    if (!tx.keep_ || job.error) sqlite3_exec(db_, "ROLLBACK TO work", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "RELEASE work", nullptr, nullptr, nullptr);
    if (sqlite3_get_autocommit(db_)) {
      // A failure rolled the whole transaction back: the work before it is lost too.
      failOpen(i + 1, std::make_exception_ptr(SqlError("the transaction was rolled back")));
      if (i + 1 < batch.size() && !begin()) return;
    }
  }
  try {
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    failOpen(batch.size(), std::current_exception());
  }
}

sqlite3_stmt* Database::Prepared(std::string_view sql) {
  const std::string key(sql);
  if (const auto it = statements_.find(key); it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  Check(db_, sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr),
        "prepare");
  statements_.emplace(key, stmt);
  return stmt;
}

void Database::Execute(const char* sql) { Check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), "exec"); }

void Database::Migrate() {
  int version = 0;
  {
    Statement query(db_, Prepared("PRAGMA user_version"));
    if (query.Step()) version = static_cast<int>(query.Int(0));
  }
  const auto& migrations = Schema::Migrations();
  if (version > static_cast<int>(migrations.size())) {
    throw SqlError("schema version " + std::to_string(version) + " is newer than this server knows");
  }
  for (; version < static_cast<int>(migrations.size()); ++version) {
    Execute("BEGIN IMMEDIATE");
    try {
      const std::string sql(migrations[static_cast<std::size_t>(version)]);
      Execute(sql.c_str());
      // The pragma takes no bound value; the number is ours.
      Execute(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
      Execute("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  schemaVersion_ = version;
}

Statement Database::Transaction::Query(std::string_view sql) { return Statement(db_.db_, db_.Prepared(sql)); }

}  // namespace backend::server
