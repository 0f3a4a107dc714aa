#pragma once
// A persisted map from text keys to values, each value either a signed 32-bit
// integer or a string, kept in one SQLite file.
//
// - Integers and strings are kept apart: reading a key with the other type
//   finds nothing and gives the fallback. Writing a key with either type
//   replaces whatever value it had. Keys are never deleted.
// - Every write is committed before it returns. The file runs in WAL mode with
//   synchronous=NORMAL: a commit is in the log file once the call returns, so a
//   crash of the process loses nothing written. A power cut or an operating
//   system crash may lose the last commits, but never leaves the file damaged.
//   Flush() folds the log back into the main file. The browser build, whose
//   SQLite has no shared memory for the log, runs in journal_mode=DELETE with
//   synchronous=FULL: a commit is in the main file once the call returns.
// - A listener set with SetWrittenListener hears of every write that reached
//   a file, once it has (the browser's front end then copies the file to the
//   page's persistent storage).
// - WriteGroup lands all its entries in one transaction, or none of them.
//
// Opening:
// - A path that is not a regular file (a directory, a named pipe, a device, a
//   socket), or a file larger than 64 MiB (kStoreLimit), is refused: Open
//   throws StoreRefused and touches nothing.
// - So is a database of another program: one that holds tables or views but
//   no table "prefs". It is left as it is.
// - An empty file, or an empty database, is a fresh store.
// - Missing folders on the way to the file are made, unless the caller says
//   the folder must be there (a path the user gave), which is then refused.
// - Only a file that is damaged is moved aside: one that SQLite reports as
//   corrupt or as not a database, that fails its quick check, or whose
//   "prefs" is not the store's table. It goes to
//   "<file>.damaged-YYYYMMDD-HHMMSS" (UTC, with its -wal and -shm companions),
//   one warning is logged, and a fresh store starts in its place.
// - A file that cannot be used for another reason (too few file descriptors,
//   a full disk, no permission, a read-only folder, a lock held elsewhere) is
//   left exactly as it is (SQLite may leave its empty -wal and -shm beside
//   it), and one error is logged. The run goes on from memory, starting from
//   the values the file holds when they can still be read without writing
//   anything (never while another process holds a lock).
// - A file that another program holds locked is tried again, at most once a
//   second (see Writing), without waiting on the lock; once it opens, this
//   run's values go into it in one transaction and the store uses the file.
// - A read-only file is opened for reading, with one error logged; this run's
//   writes stay in memory.
// - When making a new store fails half way (a full disk), Open removes the
//   file and folders that it made itself, so no empty file is left to pass
//   for a store without saves on the next run.
//
// Writing:
// - A write the database refuses (a constraint, a value too big) logs an
//   error and changes nothing.
// - A write that cannot reach the file (disk full, read-only, I/O error, a
//   lock held longer than the 2 s a write waits) is kept in memory instead,
//   and so is every later write while the store runs from memory: reads and
//   Contains see them, so the run stays consistent, and the file keeps the
//   state it had. One error is logged when the store starts running from
//   memory.
// - Running from memory is a state the store leaves. At most once a second
//   (on a write, or when TryTheFileAgain is called, which the engine does
//   every frame) it tries the file without waiting on a lock; when the file
//   takes everything kept in memory, in one transaction, one line says so and
//   the store writes to the file again. Flush() tries at once.
// - A store, and the current store, belong to the main thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/printable.h"

namespace platform {

// Open's answer to a path that must not be made into a store; what() names
// the path and what it is.
class StoreRefused : public ShownError {
 public:
  using ShownError::ShownError;
};

class PrefsStore {
 public:
  struct Entry {
    std::string_view key;
    std::variant<int32_t, std::string_view> value;
  };

  // Whether Open makes the folders on the way to a file that is not there.
  enum class MissingFolder { Make, Refuse };

  // Throws StoreRefused for a path that must not be made into a store; any
  // other trouble is logged and gives a store that keeps its changes in memory.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file,
                                          MissingFolder missingFolder = MissingFolder::Make);
  static std::unique_ptr<PrefsStore> InMemory();

  // The process-wide store the game reads and writes. Until SetCurrent is
  // called it is a store in memory.
  static PrefsStore& Current();
  // Replaces the current store; a null store puts a fresh one in memory.
  // References taken from Current() end with the store they refer to.
  static void SetCurrent(std::unique_ptr<PrefsStore> store);
  // Opens the file and makes it current; a refused path throws StoreRefused
  // and leaves the current store as it was.
  static void Use(const std::filesystem::path& file, MissingFolder missingFolder = MissingFolder::Make) {
    SetCurrent(Open(file, missingFolder));
  }

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int32_t ReadInt(std::string_view key) { return ReadInt(key, 0); }
  int32_t ReadInt(std::string_view key, int32_t fallback);
  void WriteInt(std::string_view key, int32_t value);

  std::string ReadString(std::string_view key) { return ReadString(key, {}); }
  std::string ReadString(std::string_view key, std::string_view fallback);
  void WriteString(std::string_view key, std::string_view value);

  bool Contains(std::string_view key);
  // Every key the store holds, in byte order.
  std::vector<std::string> Keys();

  // Writes every entry in one transaction (or keeps them all in memory, when
  // the file cannot take them). Returns false, with nothing changed, when the
  // database refused an entry.
  bool WriteGroup(std::initializer_list<Entry> entries);

  // Moves everything committed from the log into the main file, after landing
  // what was kept in memory.
  void Flush();

  // While the store runs from memory: tries the file again, at most once a
  // second and without waiting on a lock. Does nothing otherwise.
  void TryTheFileAgain();

  // Main thread; an empty function removes the listener.
  static void SetWrittenListener(std::function<void()> listener);

  // Changes with every write, so that code keeping what it read (a setting
  // applied every frame) knows when to read again without asking the file;
  // no two stores of the process ever show the same count.
  uint64_t writeCount() const { return writes_; }

  // Where the store reads from; empty for a store in memory.
  const std::filesystem::path& file() const { return file_; }
  // False while this run's changes stay in memory only.
  bool persists() const { return !file_.empty() && !keepsInMemory_; }

 private:
  class Connection;
  class Opening;  // the steps of Open
  using Value = std::variant<int32_t, std::string>;

  PrefsStore(std::unique_ptr<Connection> connection, std::filesystem::path file);

  bool Write(std::span<const Entry> entries);
  void KeepInMemory(std::span<const Entry> entries);
  bool LandKeptChanges();
  void TakeTheHeldFile();
  const Value* KeptInMemory(std::string_view key) const;

  std::unique_ptr<Connection> connection_;
  std::filesystem::path file_;
  bool keepsInMemory_ = false;
  uint64_t writes_ = 0;
  std::map<std::string, Value, std::less<>> keptInMemory_;
  // A store in memory whose file another program held when it was opened.
  std::filesystem::path heldFile_;
  std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace platform
