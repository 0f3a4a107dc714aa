// Drives a preference store in a process of its own, for the tests that need
// a process to kill, a user without privileges, a small disk or few file
// descriptors. Each argument group is one step, run in order:
//
//   open FILE       opens the store ("refused: ..." when Open refuses it)
//   close           closes it
//   write KEY N     writes an integer
//   group N         writes "money" = N and "money md5" = MD5 of N, together
//   read KEY        prints "KEY = N" or "KEY missing"
//   digest          prints "digest ok" when "money md5" matches "money"
//   persists        prints "persists: yes" or "persists: no"
//   flush           flushes the store
//   money-loop      group-writes money + 1, + 2, ... for ever, printing
//                   "ack N" after each write has returned
//   money-every MS  the same, one write every MS milliseconds, whether it
//                   reached the file or was kept in memory, printing the log
//                   lines of each write after its "ack N"
//   tmpfs DIR       mounts a 64 KiB tmpfs on DIR, in a mount namespace of
//                   this process only
//   fill DIR        fills the disk under DIR with DIR/filler
//   free DIR        removes DIR/filler
//   md5 FILE        prints "md5 <hex>" of the file's bytes
//   list DIR        prints "files: " and the sorted names in DIR
//   user NAME       drops to that user and its group
//   files N         allows N more file descriptors than are open now
//
// The log lines each step writes are printed after it as "error: ...",
// "warning: ..." or "info: ...". A step whose setup this machine does not
// allow prints "cannot: ..." and ends the program with exit code 77.

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/services/digest.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefsStore;

constexpr int kCannot = 77;
constexpr const char* kDigestKey = "money md5";

// Lines go out through write(2), not a stream: with few descriptors left the
// undefined-behaviour sanitizer cannot check a stream's type, and says so.
void Say(const std::string& line) {
  const std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

[[noreturn]] void Cannot(const std::string& what) {
  Say("cannot: " + what + ": " + std::strerror(errno));
  std::exit(kCannot);
}

[[noreturn]] void Misuse(const std::string& what) {
  Say("misuse: " + what);
  std::exit(2);
}

bool WriteMoney(PrefsStore& store, int32_t amount) {
  const std::string digest = platform::Md5Hex(std::to_string(amount));
  return store.WriteGroup({{"money", amount}, {kDigestKey, digest}});
}

[[noreturn]] void MoneyLoop(PrefsStore& store) {
  for (int32_t amount = store.ReadInt("money") + 1;; ++amount) {
    if (!WriteMoney(store, amount) || !store.persists()) Misuse("money-loop: a write did not reach the file");
    Say("ack " + std::to_string(amount));
    if (amount % 16 == 0) store.Flush();
  }
}

void MountSmallDisk(const fs::path& dir) {
  if (unshare(CLONE_NEWNS) != 0) Cannot("unshare");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) Cannot("mount --make-rprivate /");
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) Cannot("mount tmpfs");
}

void FillDisk(const fs::path& dir) {
  std::ofstream filler(dir / "filler", std::ios::binary);
  const std::string block(512, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
}

void DropTo(const std::string& name) {
  const passwd* user = getpwnam(name.c_str());
  if (user == nullptr) Cannot("no user " + name);
  if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) Cannot("become " + name);
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

class Steps {
 public:
  Steps(int argc, char** argv) : args_(argv + 1, argv + argc) {}

  void Run() {
    while (next_ < args_.size()) {
      RunStep(Take());
      PrintLog();
    }
    // The sanitizers need descriptors of their own when the program ends.
    if (filesBefore_) setrlimit(RLIMIT_NOFILE, &*filesBefore_);
  }

 private:
  std::string Take() {
    if (next_ >= args_.size()) Misuse("a step misses its argument");
    return args_[next_++];
  }

  PrefsStore& Store() {
    if (!store_) Misuse("no store is open");
    return *store_;
  }

  void RunStep(const std::string& step) {
    if (step == "open") return Open(Take());
    if (step == "close") return store_.reset();
    if (step == "write") {
      const std::string key = Take();
      return Store().WriteInt(key, std::stoi(Take()));
    }
    if (step == "group") return static_cast<void>(WriteMoney(Store(), std::stoi(Take())));
    if (step == "read") return Read(Take());
    if (step == "digest") return Digest();
    if (step == "persists") return Say(std::string("persists: ") + (Store().persists() ? "yes" : "no"));
    if (step == "flush") return Store().Flush();
    if (step == "money-loop") MoneyLoop(Store());
    if (step == "money-every") PacedMoneyLoop(std::stoi(Take()));
    if (step == "tmpfs") return MountSmallDisk(Take());
    if (step == "fill") return FillDisk(Take());
    if (step == "free") return static_cast<void>(fs::remove(fs::path(Take()) / "filler"));
    if (step == "md5") return Say("md5 " + platform::Md5Hex(FileBytes(Take())));
    if (step == "list") return Say("files: " + Names(Take()));
    if (step == "user") return DropTo(Take());
    if (step == "files") return AllowMoreFiles(std::stoi(Take()));
    Misuse("unknown step " + step);
  }

  [[noreturn]] void PacedMoneyLoop(int milliseconds) {
    for (int32_t amount = Store().ReadInt("money") + 1;; ++amount) {
      if (!WriteMoney(Store(), amount)) Misuse("money-every: a write was refused");
      Say("ack " + std::to_string(amount));
      PrintLog();
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
  }

  void Open(const fs::path& file) {
    try {
      store_ = PrefsStore::Open(file);
    } catch (const platform::StoreRefused& refused) {
      Say(std::string("refused: ") + refused.what());
    }
  }

  void AllowMoreFiles(int more) {
    const int lowestFree = dup(0);
    if (lowestFree < 0) Cannot("dup");
    close(lowestFree);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) Cannot("getrlimit");
    filesBefore_ = limit;
    limit.rlim_cur = static_cast<rlim_t>(lowestFree + more);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) Cannot("setrlimit");
  }

  void Read(const std::string& key) {
    Say(Store().Contains(key) ? key + " = " + std::to_string(Store().ReadInt(key)) : key + " missing");
  }

  void Digest() {
    const bool matches = Store().ReadString(kDigestKey) == platform::Md5Hex(std::to_string(Store().ReadInt("money")));
    Say(matches ? "digest ok" : "digest wrong");
  }

  void PrintLog() {
    for (const platform::LogLine& line : log_.Lines()) {
      Say(std::string(platform::ToString(line.level)) + ": " + line.text);
    }
    log_.Clear();
  }

  std::vector<std::string> args_;
  size_t next_ = 0;
  platform::LogCapture log_;
  std::unique_ptr<PrefsStore> store_;
  std::optional<rlimit> filesBefore_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEcho(false);
  Steps(argc, argv).Run();
  return 0;
}
