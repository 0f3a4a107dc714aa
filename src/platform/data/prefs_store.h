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
//   Flush() only folds the log back into the main file.
// - WriteGroup lands all its entries in one transaction, or none of them.
// - A damaged file found by Open is moved aside to
//   "<file>.damaged-YYYYMMDD-HHMMSS" (UTC, with its -wal and -shm companions),
//   one warning is logged, and a fresh store starts in its place. When no file
//   can be made at all, Open logs one error and returns a store in memory:
//   the game runs on, but nothing persists.
// - A failed write logs an error; the game is not interrupted.
// - A store, and the current store, belong to the main thread.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PrefsStore {
 public:
  struct Entry {
    std::string_view key;
    std::variant<int32_t, std::string_view> value;
  };

  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  static std::unique_ptr<PrefsStore> InMemory();

  // The process-wide store the game reads and writes. Until SetCurrent is
  // called it is a store in memory.
  static PrefsStore& Current();
  // Replaces the current store; a null store puts a fresh one in memory.
  // References taken from Current() end with the store they refer to.
  static void SetCurrent(std::unique_ptr<PrefsStore> store);
  static void Use(const std::filesystem::path& file) { SetCurrent(Open(file)); }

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

  // Writes every entry in one transaction. Returns false, with nothing
  // written, if any entry could not be written.
  bool WriteGroup(std::initializer_list<Entry> entries);

  // Moves everything committed from the log into the main file.
  void Flush();

  // Where the store lives; empty for a store in memory.
  const std::filesystem::path& file() const { return file_; }

 private:
  class Connection;
  PrefsStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
  bool Write(const Entry& entry);

  std::unique_ptr<Connection> connection_;
  std::filesystem::path file_;
};

}  // namespace platform
