// Fuzz target: the preference store reading a file it finds on the disk. The
// input is the file's bytes; the store opens it (moving it aside when it is
// damaged, refusing it when it is another program's database) and every key
// in it is read back as a number and as a text.

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// The keys the file claims to hold, read without the store, so that keys the
// store would never write itself are asked for too.
std::vector<std::string> KeysIn(const fs::path& file) {
  std::vector<std::string> keys = {"money", "", "playerLevel"};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs LIMIT 64", -1, &select, nullptr) == SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        keys.emplace_back(key ? reinterpret_cast<const char*>(key) : "",
                          static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return keys;
}

// A folder of this process's own, removed at exit.
class Scratch {
 public:
  Scratch() : path_(fs::temp_directory_path() / ("kb-fuzz-prefs-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }
  void Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

const Scratch& Folder() {
  static const Scratch folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::Log::SetEcho(false);
    return true;
  }();
  (void)ready;
  const fs::path file = Folder().path() / "prefs.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::vector<std::string> keys = KeysIn(file);
  try {
    std::unique_ptr<platform::PrefsStore> store = platform::PrefsStore::Open(file);
    for (const std::string& key : keys) {
      store->ReadInt(key, -1);
      store->ReadString(key, "none");
      store->Contains(key);
    }
    store->WriteInt("fuzz", 1);
    store->Flush();
  } catch (const platform::StoreRefused&) {
    // Another program's database is refused and left as it is.
  }
  Folder().Empty();
  return 0;
}
