#include "platform/data/prefs_store.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/bounded_file.h"
#include "platform/services/clock.h"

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
constexpr const char* kReadAllSql = "SELECT key, value FROM prefs";

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
constexpr int kLookFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
constexpr int kBusyTimeoutMs = 2000;
// How often a store running from memory tries its file again.
constexpr std::chrono::seconds kRetryPeriod{1};
// The browser gives SQLite no shared memory, which the write-ahead log needs:
// there every commit goes through a rollback journal into the main file.
#ifdef __EMSCRIPTEN__
constexpr bool kWriteAheadLog = false;
#else
constexpr bool kWriteAheadLog = true;
#endif

std::function<void()>& WrittenListener() {
  static std::function<void()> listener;
  return listener;
}

void TellWritten() {
  if (const auto& listener = WrittenListener()) listener();
}

// The files SQLite keeps beside a store while it works on it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

struct Failure {
  int code = SQLITE_OK;
  std::string message;
  // The file is another program's database: it holds tables, none of them the store's.
  bool foreign = false;

  bool ok() const { return code == SQLITE_OK; }
  int primary() const { return code & 0xff; }
  // Damage is what SQLite finds in the bytes of the file; a missing
  // descriptor, a full disk, a permission or a lock says nothing about them.
  bool IsDamage() const { return primary() == SQLITE_CORRUPT || primary() == SQLITE_NOTADB; }
  bool IsInUse() const { return primary() == SQLITE_BUSY || primary() == SQLITE_LOCKED; }
  // The file was reached, and the database said no to the content.
  bool IsRefusal() const {
    return primary() == SQLITE_CONSTRAINT || primary() == SQLITE_TOOBIG || primary() == SQLITE_MISMATCH;
  }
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

// A database whose "prefs" is not the store's table is not a store.
Failure AsStoreFailure(Failure failure) {
  if (failure.primary() == SQLITE_ERROR) failure = {SQLITE_NOTADB, "not a preference store: " + failure.message};
  return failure;
}

// Looks `key` up with the read statement; true when its row came back (the
// statement stays on the row until it is reset). A failure is logged.
bool StepRead(sqlite3_stmt* read, std::string_view key, sqlite3* db) {
  BindText(read, 1, key);
  const int code = sqlite3_step(read);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) {
    Log::Error("prefs: reading \"" + std::string(key) + "\" failed: " + FailureOf(db, code).message);
  }
  return false;
}

std::variant<int32_t, std::string> Owned(const std::variant<int32_t, std::string_view>& value) {
  if (const int32_t* number = std::get_if<int32_t>(&value)) return *number;
  return std::string(std::get<std::string_view>(value));
}

std::variant<int32_t, std::string_view> Viewed(const std::variant<int32_t, std::string>& value) {
  if (const int32_t* number = std::get_if<int32_t>(&value)) return *number;
  return std::string_view(std::get<std::string>(value));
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

std::string KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a file";
  }
}

void RefuseIfTooBig(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::is_regular_file(file, error) ? fs::file_size(file, error) : 0;
  if (!error && size > kStoreLimit.mostBytes)
    throw StoreRefused("prefs: " + file.string() + " is " + SizeText(size) + "; " + kStoreLimit.kind + " is at most " +
                       SizeText(kStoreLimit.mostBytes) + ", so it is left as it is");
}

void RefuseUnlessRegularFile(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status) || fs::is_regular_file(status)) return;
  throw StoreRefused("prefs: " + file.string() + " is " + KindOf(status) +
                     ", not a regular file; preferences cannot be kept there");
}

// Known not to be there: a path that cannot be looked at, or a link that
// leads nowhere yet, counts as there.
bool IsMissing(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

// What one attempt at opening makes: the missing folders, and the file with
// its companions when the file was not there before. After a failed attempt,
// Undo removes exactly those, so that nothing half made passes for a store.
class Making {
 public:
  explicit Making(const fs::path& file) : file_(file), fileWasThere_(!IsMissing(file)) {
    for (const char* suffix : kCompanions) {
      const fs::path companion = WithSuffix(file, suffix);
      if (IsMissing(companion)) newCompanions_.push_back(companion);
    }
    for (fs::path folder = file.parent_path(); !folder.empty() && IsMissing(folder); folder = folder.parent_path()) {
      madeFolders_.push_back(folder);
    }
    std::error_code error;
    if (!madeFolders_.empty()) fs::create_directories(file.parent_path(), error);
  }

  void Undo() const {
    std::error_code ignored;
    if (!fileWasThere_) {
      fs::remove(file_, ignored);
      for (const fs::path& companion : newCompanions_) fs::remove(companion, ignored);
    }
    // Deepest first; a folder that is not empty stays.
    for (const fs::path& folder : madeFolders_) fs::remove(folder, ignored);
  }

 private:
  fs::path file_;
  bool fileWasThere_;
  std::vector<fs::path> newCompanions_;
  std::vector<fs::path> madeFolders_;
};

// SQLite reads a file it is told cannot change without locks, shared memory
// or a log, so even in a folder where it may make none of them. That is safe
// only while no other process writes the file (no lock was in the way) and the
// main file alone holds every commit (no journal, no log with frames beside it).
bool CanBeReadAsItIs(const fs::path& file, const Failure& failure) {
  std::error_code error;
  const fs::path log = WithSuffix(file, "-wal");
  return !failure.IsInUse() && fs::is_regular_file(file, error) && !fs::exists(WithSuffix(file, "-journal"), error) &&
         (!fs::exists(log, error) || fs::file_size(log, error) == 0);
}

// The file as an SQLite URI that reads it as it is: every byte of the path
// but the unreserved ones is escaped.
std::optional<std::string> AsItIsUri(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  if (error) return std::nullopt;
  std::string uri = "file://";
  for (const unsigned char c : absolute.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

class PrefsStore::Connection {
  // First member, so that the statements below are finalized before it closes.
  Database db_;

 public:
  // Opens, checks and configures the database; null, with the reason in
  // `failure`, when it cannot be used.
  static std::unique_ptr<Connection> Open(const std::string& location, int flags, Failure& failure,
                                          int busyTimeoutMs = kBusyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    auto connection = std::unique_ptr<Connection>(new Connection(Database(raw)));
    if (code != SQLITE_OK) {
      failure = FailureOf(raw, code);
      return nullptr;
    }
    connection->WaitOnLocks(busyTimeoutMs);
    // The checks come first and only read, and until they pass SQLite must not
    // delete a log it finds, so a damaged file is moved aside as it was found.
    connection->KeepLogOnClose(true);
    if (!connection->Check(failure) || !connection->IsStoreOrEmpty(failure) || !connection->MakeTable(failure) ||
        !connection->Prepare(failure) || !connection->Configure(location, failure)) {
      // A file that is not damaged stays in use; SQLite tidies its log away.
      if (!failure.IsDamage()) connection->KeepLogOnClose(false);
      return nullptr;
    }
    connection->KeepLogOnClose(false);
    connection->WaitOnLocks(kBusyTimeoutMs);
    return connection;
  }

  sqlite3* db() const { return db_.get(); }
  // How long a statement waits for a lock held elsewhere; 0 does not wait.
  void WaitOnLocks(int milliseconds) { sqlite3_busy_timeout(db(), milliseconds); }
  bool readOnly() const { return sqlite3_db_readonly(db(), "main") == 1; }

  // Runs a statement that returns no rows.
  int Run(sqlite3_stmt* statement) {
    ResetOnExit reset(statement);
    return sqlite3_step(statement);
  }

  // Lands the entries in one transaction; the first failure, if any.
  Failure Write(std::span<const Entry> entries) {
    int code = Run(begin.get());
    if (code != SQLITE_DONE) return FailureOf(db(), code);
    for (const Entry& entry : entries) {
      code = WriteOne(entry);
      if (code != SQLITE_DONE) {
        return RolledBack({code, "writing \"" + std::string(entry.key) + "\": " + sqlite3_errmsg(db())});
      }
    }
    code = Run(commit.get());
    if (code != SQLITE_DONE) return RolledBack(FailureOf(db(), code));
    return {};
  }

  // Copies every row of `source` in one transaction: all of them or none.
  bool CopyFrom(Connection& source) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(source.db(), kReadAllSql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Statement rows(raw);
    if (Run(begin.get()) != SQLITE_DONE) return false;
    int code = sqlite3_step(raw);
    for (; code == SQLITE_ROW; code = sqlite3_step(raw)) {
      sqlite3_bind_value(write.get(), 1, sqlite3_column_value(raw, 0));
      sqlite3_bind_value(write.get(), 2, sqlite3_column_value(raw, 1));
      if (Run(write.get()) != SQLITE_DONE) break;
    }
    const bool copied = code == SQLITE_DONE && Run(commit.get()) == SQLITE_DONE;
    if (!copied) RolledBack({});
    return copied;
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

  int WriteOne(const Entry& entry) {
    sqlite3_stmt* statement = write.get();
    ResetOnExit reset(statement);
    BindText(statement, 1, entry.key);
    if (const int32_t* number = std::get_if<int32_t>(&entry.value)) {
      sqlite3_bind_int(statement, 2, *number);
    } else {
      BindText(statement, 2, std::get<std::string_view>(entry.value));
    }
    return sqlite3_step(statement);
  }

  // SQLite may already have rolled back by itself after some failures.
  Failure RolledBack(Failure failure) {
    if (!sqlite3_get_autocommit(db())) Run(rollback.get());
    return failure;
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

  bool Check(Failure& failure) {
    const std::optional<std::string> verdict = QueryText("PRAGMA quick_check", failure);
    if (!verdict) return false;
    if (*verdict != "ok") failure = {SQLITE_CORRUPT, "integrity check: " + *verdict};
    return *verdict == "ok";
  }

  // A database that holds anything (tables, views) but no table "prefs" is
  // another program's, which the store must not add its table to.
  bool IsStoreOrEmpty(Failure& failure) {
    constexpr const char* kSchemaSql =
        "SELECT name, name = 'prefs' AND type = 'table' FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY name";
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db(), kSchemaSql, -1, &raw, nullptr);
    Statement statement(raw);
    std::string names;
    bool hasStoreTable = false;
    if (code == SQLITE_OK) code = SQLITE_ROW;
    while (code == SQLITE_ROW && (code = sqlite3_step(raw)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(raw, 0);
      names += (names.empty() ? "" : ", ") + std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "");
      hasStoreTable = hasStoreTable || sqlite3_column_int(raw, 1) == 1;
    }
    if (code != SQLITE_DONE) {
      failure = FailureOf(db(), code);
      return false;
    }
    if (names.empty() || hasStoreTable) return true;
    failure = {SQLITE_ERROR, "it holds another program's database (" + names + "), not a Kerbside store", true};
    return false;
  }

  bool MakeTable(Failure& failure) {
    const bool made = Exec(kCreateTable, failure);
    if (!made) failure = AsStoreFailure(std::move(failure));
    return made;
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
    if (code != SQLITE_OK) failure = AsStoreFailure(FailureOf(db(), code));
    return code == SQLITE_OK;
  }

  // A read-only file stays in the journal mode it has.
  bool Configure(const std::string& location, Failure& failure) {
    if (readOnly()) return true;
    if (!kWriteAheadLog) {
      const std::optional<std::string> mode = QueryText("PRAGMA journal_mode = DELETE", failure);
      return mode && Exec("PRAGMA synchronous = FULL", failure);
    }
    const std::optional<std::string> mode = QueryText("PRAGMA journal_mode = WAL", failure);
    if (!mode) return false;
    if (*mode != "wal" && *mode != "memory") {
      Log::Warning("prefs: " + location + " runs in journal mode " + *mode + " instead of WAL");
    }
    return Exec("PRAGMA synchronous = NORMAL", failure);
  }
};

class PrefsStore::Opening {
 public:
  static std::unique_ptr<PrefsStore> Open(const fs::path& file, MissingFolder missingFolder) {
    RefuseUnlessRegularFile(file);
    RefuseIfTooBig(file);
    if (missingFolder == MissingFolder::Refuse && !file.parent_path().empty() && IsMissing(file.parent_path()))
      throw StoreRefused("prefs: " + file.string() + ": the folder " + file.parent_path().string() +
                         " does not exist");
    Failure failure;
    if (auto store = OpenFile(file, failure)) return store;
    RefuseIfForeign(file, failure);
    if (failure.IsDamage()) return ReplaceDamaged(file, failure);
    return FallBackToMemory(file, failure);
  }

  // The file of a store that fell back to memory because another program
  // held it, opened again without waiting on its lock; null while it is
  // still held, or when it cannot be used any more (`stillHeld` false).
  static std::unique_ptr<Connection> Reopen(const fs::path& file, bool& stillHeld) {
    Failure failure;
    auto connection = Connection::Open(file.string(), kOpenFlags & ~SQLITE_OPEN_CREATE, failure, 0);
    stillHeld = !connection && failure.IsInUse();
    return connection;
  }

 private:
  static void RefuseIfForeign(const fs::path& file, const Failure& failure) {
    if (failure.foreign) throw StoreRefused("prefs: " + file.string() + ": " + failure.message + "; it is left as it is");
  }

  static std::unique_ptr<PrefsStore> OpenFile(const fs::path& file, Failure& failure) {
    const Making making(file);
    auto connection = Connection::Open(file.string(), kOpenFlags, failure);
    if (!connection) {
      making.Undo();
      return nullptr;
    }
    const bool readOnly = connection->readOnly();
    auto store = std::unique_ptr<PrefsStore>(new PrefsStore(std::move(connection), file));
    if (readOnly) {
      Log::Error("prefs: " + file.string() +
                 " is read-only; keeping this run's changes in memory, nothing will persist");
      store->keepsInMemory_ = true;
    }
    return store;
  }

  static std::unique_ptr<PrefsStore> ReplaceDamaged(const fs::path& file, const Failure& damage) {
    std::string why;
    const std::optional<fs::path> moved = MoveAside(file, why);
    if (!moved) {
      Log::Error("prefs: cannot use " + file.string() + " (" + damage.message + ") nor move it aside (" + why +
                 "); keeping preferences in memory, nothing will persist");
      return InMemory();
    }
    Log::Warning("prefs: " + file.string() + " is damaged (" + damage.message + "); moved it to " + moved->string() +
                 " and started a fresh store");
    Failure failure;
    if (auto store = OpenFile(file, failure)) return store;
    return FallBackToMemory(file, failure);
  }

  // The file stays as it is; the run starts from what it holds, if it can be
  // read. A file another program holds is tried again while the run goes on.
  static std::unique_ptr<PrefsStore> FallBackToMemory(const fs::path& file, const Failure& failure) {
    std::unique_ptr<PrefsStore> store = InMemory();
    if (failure.IsInUse()) {
      Log::Error("prefs: cannot open " + file.string() + " (" + failure.message +
                 "); keeping preferences in memory and trying the file again every second");
      store->heldFile_ = file;
      store->nextTry_ = std::chrono::steady_clock::now() + kRetryPeriod;
    } else if (CanBeReadAsItIs(file, failure) && CopyInto(*store, file)) {
      Log::Error("prefs: cannot open " + file.string() + " for writing (" + failure.message +
                 "); starting from the values it holds and keeping this run's changes in memory, nothing will persist");
    } else {
      Log::Error("prefs: cannot open " + file.string() + " (" + failure.message +
                 "); keeping preferences in memory, nothing will persist");
    }
    return store;
  }

  static bool CopyInto(PrefsStore& store, const fs::path& file) {
    const std::optional<std::string> uri = AsItIsUri(file);
    Failure failure;
    auto source = uri ? Connection::Open(*uri, kLookFlags, failure) : nullptr;
    return source && store.connection_->CopyFrom(*source);
  }
};

namespace {
// One count for every store of the process, so that a store that replaces
// another never shows the count a reader kept of the old one.
uint64_t NextWriteCount() {
  static std::atomic<uint64_t> count{0};
  return ++count;
}
}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<Connection> connection, fs::path file)
    : connection_(std::move(connection)), file_(std::move(file)), writes_(NextWriteCount()) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  Failure failure;
  auto connection = Connection::Open(":memory:", kOpenFlags, failure);
  if (!connection) throw std::runtime_error("prefs: cannot make a store in memory: " + failure.message);
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(connection), {}));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file, MissingFolder missingFolder) {
  return Opening::Open(file, missingFolder);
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
  if (const Value* kept = KeptInMemory(key)) {
    const int32_t* number = std::get_if<int32_t>(kept);
    return number != nullptr ? *number : fallback;
  }
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  if (!StepRead(read, key, connection_->db()) || sqlite3_column_type(read, 0) != SQLITE_INTEGER) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(read, 0);
  const bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
  return fits ? static_cast<int32_t>(value) : fallback;
}

std::string PrefsStore::ReadString(std::string_view key, std::string_view fallback) {
  if (const Value* kept = KeptInMemory(key)) {
    const std::string* text = std::get_if<std::string>(kept);
    return text != nullptr ? *text : std::string(fallback);
  }
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  if (!StepRead(read, key, connection_->db()) || sqlite3_column_type(read, 0) != SQLITE_TEXT)
    return std::string(fallback);
  const auto* text = static_cast<const char*>(sqlite3_column_blob(read, 0));
  const int length = sqlite3_column_bytes(read, 0);
  return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

bool PrefsStore::Contains(std::string_view key) {
  if (KeptInMemory(key) != nullptr) return true;
  sqlite3_stmt* read = connection_->read.get();
  ResetOnExit reset(read);
  return StepRead(read, key, connection_->db());
}

std::vector<std::string> PrefsStore::Keys() {
  std::set<std::string> keys;
  for (const auto& [key, value] : keptInMemory_) keys.insert(key);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection_->db(), kReadAllSql, -1, &raw, nullptr) == SQLITE_OK) {
    Statement rows(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
      const auto* key = static_cast<const char*>(sqlite3_column_blob(raw, 0));
      keys.emplace(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    }
  }
  return {keys.begin(), keys.end()};
}

void PrefsStore::WriteInt(std::string_view key, int32_t value) {
  const Entry entry{key, value};
  Write({&entry, 1});
}

void PrefsStore::WriteString(std::string_view key, std::string_view value) {
  const Entry entry{key, value};
  Write({&entry, 1});
}

bool PrefsStore::WriteGroup(std::initializer_list<Entry> entries) { return Write({entries.begin(), entries.size()}); }

bool PrefsStore::Write(std::span<const Entry> entries) {
  writes_ = NextWriteCount();
  if (keepsInMemory_) {
    KeepInMemory(entries);
    TryTheFileAgain();
    return true;
  }
  const Failure failure = connection_->Write(entries);
  if (failure.ok()) {
    if (!file_.empty()) TellWritten();
    if (!heldFile_.empty()) TryTheFileAgain();
    return true;
  }
  if (failure.IsRefusal()) {
    Log::Error("prefs: " + failure.message);
    return false;
  }
  if (file_.empty()) {
    Log::Error("prefs: cannot write to the store in memory (" + failure.message + ")");
    return false;
  }
  Log::Error("prefs: cannot write to " + file_.string() + " (" + failure.message +
             "); keeping this run's changes in memory and trying the file again every second");
  keepsInMemory_ = true;
  nextTry_ = std::chrono::steady_clock::now() + kRetryPeriod;
  KeepInMemory(entries);
  return true;
}

void PrefsStore::TryTheFileAgain() {
  const bool landing = keepsInMemory_ && !file_.empty() && !connection_->readOnly();
  if (!landing && heldFile_.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextTry_) return;
  nextTry_ = now + kRetryPeriod;
  if (landing) {
    // Without waiting: a lock still held must not stall the frame again.
    connection_->WaitOnLocks(0);
    LandKeptChanges();
    connection_->WaitOnLocks(kBusyTimeoutMs);
  } else {
    TakeTheHeldFile();
  }
}

// The run so far was kept in the store in memory: all of it goes to the file
// in one transaction, and the store reads and writes the file from then on.
void PrefsStore::TakeTheHeldFile() {
  bool stillHeld = false;
  std::unique_ptr<Connection> file = Opening::Reopen(heldFile_, stillHeld);
  if (!file) {
    if (!stillHeld) heldFile_.clear();
    return;
  }
  file->WaitOnLocks(0);
  if (!file->CopyFrom(*connection_)) return;
  file->WaitOnLocks(kBusyTimeoutMs);
  connection_ = std::move(file);
  file_ = std::move(heldFile_);
  heldFile_.clear();
  TellWritten();
  Log::Info("prefs: writing to " + file_.string() + " again; everything kept in memory since is in it");
}

void PrefsStore::KeepInMemory(std::span<const Entry> entries) {
  for (const Entry& entry : entries) keptInMemory_.insert_or_assign(std::string(entry.key), Owned(entry.value));
}

const PrefsStore::Value* PrefsStore::KeptInMemory(std::string_view key) const {
  if (keptInMemory_.empty()) return nullptr;
  const auto found = keptInMemory_.find(key);
  return found != keptInMemory_.end() ? &found->second : nullptr;
}

// All of it in one transaction, so the file goes from one consistent state to
// the next.
bool PrefsStore::LandKeptChanges() {
  if (file_.empty() || connection_->readOnly()) return false;
  std::vector<Entry> entries;
  entries.reserve(keptInMemory_.size());
  for (const auto& [key, value] : keptInMemory_) entries.push_back({key, Viewed(value)});
  if (!connection_->Write(entries).ok()) return false;
  keptInMemory_.clear();
  keepsInMemory_ = false;
  TellWritten();
  Log::Info("prefs: writing to " + file_.string() + " again; everything kept in memory since is in it");
  return true;
}

void PrefsStore::Flush() {
  if (!heldFile_.empty()) {
    nextTry_ = {};
    TryTheFileAgain();
  }
  if (keepsInMemory_ && !LandKeptChanges()) return;
  const int code =
      sqlite3_wal_checkpoint_v2(connection_->db(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) Log::Warning("prefs: checkpoint failed: " + FailureOf(connection_->db(), code).message);
}

void PrefsStore::SetWrittenListener(std::function<void()> listener) { WrittenListener() = std::move(listener); }

}  // namespace platform
