#include "platform/data/prefs_store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/services/clock.h"
#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value's own
// storage class (INTEGER or TEXT); that is what keeps the two types apart.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kReadSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kWriteSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
constexpr int kBusyTimeoutMs = 2000;

struct Failure {
  int code = SQLITE_OK;
  std::string message;
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement when leaving scope, so no read transaction stays open.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// An empty view may have no data pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

Failure FailureOf(sqlite3* db, int code) {
  return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void LogFailure(std::string_view what, std::string_view key, sqlite3* db, int code);

// Looks `key` up with the read statement; true when its row came back (the
// statement stays on the row until it is reset). A failure is logged.
bool StepRead(sqlite3_stmt* read, std::string_view key, sqlite3* db) {
  BindText(read, 1, key);
  const int code = sqlite3_step(read);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) LogFailure("reading", key, db, code);
  return false;
}

void LogFailure(std::string_view what, std::string_view key, sqlite3* db, int code) {
  Log::Error("prefs: " + std::string(what) + " \"" + std::string(key) + "\" failed: " + FailureOf(db, code).message);
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(Clock::UtcNow());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

fs::path UnusedDamagedName(const fs::path& file) {
  const fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
  fs::path candidate = base;
  std::error_code error;
  for (int n = 2; fs::exists(candidate, error) || fs::exists(WithSuffix(candidate, "-wal"), error); ++n) {
    candidate = WithSuffix(base, std::string("-").append(std::to_string(n)));
  }
  return candidate;
}

// Moves the file and its -wal/-shm companions aside. A companion left behind
// would be replayed into the fresh store, so failing to move one fails all.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
  const fs::path target = UnusedDamagedName(file);
  std::error_code error;
  fs::rename(file, target, error);
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!error && fs::exists(companion, error)) fs::rename(companion, WithSuffix(target, suffix), error);
  }
  if (error) {
    why = error.message();
    return std::nullopt;
  }
  return target;
}

// A file held by another connection is in use, not damaged.
bool IsInUse(const Failure& failure) {
  const int primary = failure.code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

class PrefsStore::Connection {
  // First member, so that the statements below are finalized before it closes.
  Database db_;

 public:
  // Opens, checks and configures the database; null, with the reason in
  // `failure`, when it cannot be used.
  static std::unique_ptr<Connection> Open(const std::string& location, Failure& failure) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(location.c_str(), &raw, kOpenFlags, nullptr);
    auto connection = std::unique_ptr<Connection>(new Connection(Database(raw)));
    if (code != SQLITE_OK) {
      failure = FailureOf(raw, code);
      return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // The checks come first and only read, and until they pass SQLite must not
    // delete a log it finds, so a damaged file is moved aside as it was found.
    connection->KeepLogOnClose(true);
    if (!connection->Check(failure) || !connection->Exec(kCreateTable, failure) || !connection->Prepare(failure) ||
        !connection->Configure(location, failure)) {
      return nullptr;
    }
    connection->KeepLogOnClose(false);
    return connection;
  }

  sqlite3* db() const { return db_.get(); }

  // Runs a statement that returns no rows.
  int Run(sqlite3_stmt* statement) {
    ResetOnExit reset(statement);
    return sqlite3_step(statement);
  }

  Statement read;
  Statement write;
  Statement begin;
  Statement commit;
  Statement rollback;

 private:
  explicit Connection(Database db) : db_(std::move(db)) {}

  void KeepLogOnClose(bool keep) {
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  }

  bool Exec(const char* sql, Failure& failure) {
    const int code = sqlite3_exec(db(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) failure = FailureOf(db(), code);
    return code == SQLITE_OK;
  }

  // Runs a query and returns the first column of its first row.
  std::optional<std::string> QueryText(const char* sql, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db(), sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code == SQLITE_OK) code = sqlite3_step(raw);
    if (code != SQLITE_ROW) {
      failure = FailureOf(db(), code);
      return std::nullopt;
    }
    const unsigned char* text = sqlite3_column_text(raw, 0);
    return std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }

  bool Configure(const std::string& location, Failure& failure) {
    const std::optional<std::string> mode = QueryText("PRAGMA journal_mode = WAL", failure);
    if (!mode) return false;
    if (*mode != "wal" && *mode != "memory") {
      Log::Warning("prefs: " + location + " runs in journal mode " + *mode + " instead of WAL");
    }
    return Exec("PRAGMA synchronous = NORMAL", failure);
  }

  bool Check(Failure& failure) {
    const std::optional<std::string> verdict = QueryText("PRAGMA quick_check", failure);
    if (!verdict) return false;
    if (*verdict != "ok") failure = {SQLITE_CORRUPT, "integrity check: " + *verdict};
    return *verdict == "ok";
  }

  // Preparing against the table also proves its columns and key are right.
  bool Prepare(Failure& failure) {
    return Prepare(kReadSql, read, failure) && Prepare(kWriteSql, write, failure) &&
           Prepare("BEGIN IMMEDIATE", begin, failure) && Prepare("COMMIT", commit, failure) &&
           Prepare("ROLLBACK", rollback, failure);
  }

  bool Prepare(const char* sql, Statement& statement, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK) failure = FailureOf(db(), code);
    return code == SQLITE_OK;
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Connection> connection, fs::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  Failure failure;
  auto connection = Connection::Open(":memory:", failure);
  if (!connection) throw std::runtime_error("prefs: cannot make a store in memory: " + failure.message);
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(connection), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);

  Failure failure;
  if (auto connection = Connection::Open(file.string(), failure)) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(connection), file));
  }
  if (fs::exists(file, error) && !IsInUse(failure)) {
    std::string why;
    const std::optional<fs::path> moved = MoveAside(file, why);
    if (!moved) {
      Log::Error("prefs: cannot use " + file.string() + " (" + failure.message + ") nor move it aside (" + why +
                 "); keeping preferences in memory, nothing will persist");
      return InMemory();
    }
    Log::Warning("prefs: " + file.string() + " is damaged (" + failure.message + "); moved it to " + moved->string() +
                 " and started a fresh store");
    if (auto connection = Connection::Open(file.string(), failure)) {
      return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(connection), file));
    }
  }
  Log::Error("prefs: cannot open " + file.string() + " (" + failure.message +
             "); keeping preferences in memory, nothing will persist");
  return InMemory();
}

namespace {

std::unique_ptr<PrefsStore>& CurrentSlot() {
  static std::unique_ptr<PrefsStore> current;
  return current;
}

}  // namespace

PrefsStore& PrefsStore::Current() {
  std::unique_ptr<PrefsStore>& current = CurrentSlot();
  if (!current) current = InMemory();
  return *current;
}

void PrefsStore::SetCurrent(std::unique_ptr<PrefsStore> store) {
  CurrentSlot() = store ? std::move(store) : InMemory();
}

int32_t PrefsStore::ReadInt(std::string_view key, int32_t fallback) {
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  if (!StepRead(read, key, connection_->db()) || sqlite3_column_type(read, 0) != SQLITE_INTEGER) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(read, 0);
  const bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
  return fits ? static_cast<int32_t>(value) : fallback;
}

std::string PrefsStore::ReadString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  if (!StepRead(read, key, connection_->db()) || sqlite3_column_type(read, 0) != SQLITE_TEXT)
    return std::string(fallback);
  const auto* text = static_cast<const char*>(sqlite3_column_blob(read, 0));
  const int length = sqlite3_column_bytes(read, 0);
  return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

bool PrefsStore::Contains(std::string_view key) {
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  return StepRead(read, key, connection_->db());
}

void PrefsStore::WriteInt(std::string_view key, int32_t value) { Write({key, value}); }

void PrefsStore::WriteString(std::string_view key, std::string_view value) { Write({key, value}); }

bool PrefsStore::Write(const Entry& entry) {
  sqlite3_stmt* write = connection_->write.get();
  ResetOnExit reset(write);
  BindText(write, 1, entry.key);
  if (const int32_t* number = std::get_if<int32_t>(&entry.value)) {
    sqlite3_bind_int(write, 2, *number);
  } else {
    BindText(write, 2, std::get<std::string_view>(entry.value));
  }
  const int code = sqlite3_step(write);
  if (code != SQLITE_DONE) LogFailure("writing", entry.key, connection_->db(), code);
  return code == SQLITE_DONE;
}

bool PrefsStore::WriteGroup(std::initializer_list<Entry> entries) {
  Connection& connection = *connection_;
  const int began = connection.Run(connection.begin.get());
  if (began != SQLITE_DONE) {
    Log::Error("prefs: cannot start a group write: " + FailureOf(connection.db(), began).message);
    return false;
  }
  bool written = true;
  for (const Entry& entry : entries) {
    written = Write(entry);
    if (!written) break;
  }
  if (written) {
    const int committed = connection.Run(connection.commit.get());
    written = committed == SQLITE_DONE;
    if (!written) Log::Error("prefs: cannot commit a group write: " + FailureOf(connection.db(), committed).message);
  }
  // SQLite may already have rolled back by itself after some failures.
  if (!written && !sqlite3_get_autocommit(connection.db())) connection.Run(connection.rollback.get());
  return written;
}

void PrefsStore::Flush() {
  const int code =
      sqlite3_wal_checkpoint_v2(connection_->db(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) Log::Warning("prefs: checkpoint failed: " + FailureOf(connection_->db(), code).message);
}

}  // namespace platform
