// A durable PrefsStore write against the bare SQLite work it stands for: one
// row inserted or replaced in its own transaction, in WAL mode with
// synchronous=NORMAL, through a kept prepared statement.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/data/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// Times writes and reads through the store, and the same write done by hand with SQLite calls.
// Both write runs take these keys in turn with a rising value: value 5 goes to index 1, "fuel",
// and from the fifth write on a row is replaced, not added. The scratch file is declared before
// whatever opens it, so that its directory is removed last.
constexpr std::array<const char*, 4> kKeys = {"money", "fuel", "distance", "car"};

// Removes its whole directory at the end, which also takes any files that WAL mode leaves beside
// the database. The process id in the name keeps simultaneous runs apart.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name)
      : dir_(fs::temp_directory_path() / ("kb-prefs-bench-" + std::to_string(getpid()))), file_(dir_ / name) {
    fs::create_directories(dir_);
  }
  ~ScratchFile() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const fs::path& path() const { return file_; }

 private:
  // Must stay ahead of file_, which is built from it.
  fs::path dir_;
  fs::path file_;
};

void PrefsWriteInt(benchmark::State& state) {
  ScratchFile file("prefs.db");
  auto store = platform::PrefsStore::Open(file.path());
  int32_t value = 0;
  for (auto _ : state) {
    store->WriteInt(kKeys[static_cast<size_t>(value) % kKeys.size()], value);
    ++value;
  }
}
BENCHMARK(PrefsWriteInt);

void PrefsReadInt(benchmark::State& state) {
  ScratchFile file("prefs.db");
  auto store = platform::PrefsStore::Open(file.path());
  // Gives each key a row, so that the timed reads have something to find.
  for (const char* key : kKeys) store->WriteInt(key, 1);
  size_t index = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->ReadInt(kKeys[index++ % kKeys.size()]));
}
BENCHMARK(PrefsReadInt);

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return statement;
}

// Fits only statements that return no rows, as a row would count as a failure. The reset is needed
// before the statement can be bound and stepped again.
void StepAndReset(sqlite3_stmt* statement, benchmark::State& state) {
  if (sqlite3_step(statement) != SQLITE_DONE) state.SkipWithError("sqlite step failed");
  sqlite3_reset(statement);
}

void BareInsertOrReplace(benchmark::State& state) {
  ScratchFile file("bare.db");
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
               "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* begin = Prepare(db, "BEGIN");
  sqlite3_stmt* commit = Prepare(db, "COMMIT");
  sqlite3_stmt* insert = Prepare(db, "INSERT OR REPLACE INTO t (key, value) VALUES (?1, ?2)");
  int32_t value = 0;
  for (auto _ : state) {
    StepAndReset(begin, state);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the keys
    // are string literals.
    sqlite3_bind_text(insert, 1, kKeys[static_cast<size_t>(value) % kKeys.size()], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, value);
    StepAndReset(insert, state);
    StepAndReset(commit, state);
    ++value;
  }
  // sqlite3_close refuses while a statement is still open, so these go first.
  sqlite3_finalize(insert);
  sqlite3_finalize(commit);
  sqlite3_finalize(begin);
  sqlite3_close(db);
}
BENCHMARK(BareInsertOrReplace);

}  // namespace

BENCHMARK_MAIN();
