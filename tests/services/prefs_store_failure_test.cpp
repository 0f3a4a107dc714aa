// The preference store when its file cannot be used as it should: a lock held
// elsewhere, a path that is not a file, too few file descriptors, a full disk,
// a read-only file or folder. Cases that need another user, a small disk or a
// descriptor limit run in the writer program (support/prefs_writer.cpp).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/services/digest.h"
#include "services/support/prefs_files.h"
#include "services/support/writer_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::PrefsStore;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing_support::RawDatabase;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kDigestKey = "money md5";

// Lists one folder without descending into it. The set makes comparisons independent of the order
// in which the directory is read.
std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Marks the test skipped; the caller returns.
void Skip(const std::string& why) { GTEST_SKIP() << why; }

::testing::Matcher<const std::string&> ErrorAbout(const fs::path& file) {
  // Asks for the prefix and the path but leaves the rest of the wording open.
  return AllOf(StartsWith("error: prefs: "), HasSubstr(file.string()));
}

// Holds a scratch folder for each test and the helpers around it. MakeStore and ExpectStoreHolds
// work in this process, while RunWriter hands a list of steps to a separate one, so that limits,
// mounts and a change of user do not touch the test itself.
class PrefsStoreFailureTest : public ::testing::Test {
 protected:
  // A closed store holding money 100 with its digest.
  static void MakeStore(const fs::path& file) {
    auto store = PrefsStore::Open(file);
    // The store closes when the pointer goes out of scope on return, so callers can take the
    // file's bytes as a fixed reference.
    store->WriteGroup({{"money", 100}, {kDigestKey, platform::Md5Hex("100")}});
  }

  static void ExpectStoreHolds(const fs::path& file, int32_t money) {
    // Capturing starts before the store opens, so a complaint made while opening counts against it
    // as well.
    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_TRUE(store->persists());
    EXPECT_EQ(store->ReadInt("money"), money);
    EXPECT_EQ(store->ReadString(kDigestKey), platform::Md5Hex(std::to_string(money)));
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
  }

  // The writer's output; nothing, with the test skipped, when this machine
  // cannot set the case up.
  static std::optional<std::vector<std::string>> RunWriter(const std::vector<std::string>& steps) {
    // A case that cannot be set up gives nullopt with the test already marked skipped, so the
    // caller has to return at once. Any other nonzero exit code is a failure, but the lines still
    // come back for the caller to compare.
    testing_support::WriterRun run = testing_support::RunWriter(steps);
    if (run.exitCode == testing_support::kWriterCannot) {
      Skip("this machine cannot set the case up: " + run.lines.back());
      return std::nullopt;
    }
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    return run.lines;
  }

  // A folder that the unprivileged user owns, with a store in it, or nothing
  // (and the test skipped) when there is no such user to run as.
  std::optional<fs::path> NobodysStore() {
    const passwd* nobody = getpwnam("nobody");
    // Root is needed to give the files away with chown and to let the writer become another user.
    if (geteuid() != 0 || nobody == nullptr) {
      Skip("needs root and a user \"nobody\" to run the store without privileges");
      return std::nullopt;
    }
    // A checkout in a private folder (root's home) may give a temporary
    // folder nobody can enter.
    for (fs::path folder = dir_.path().parent_path(); !folder.empty(); folder = folder.parent_path()) {
      // Passing through a folder takes its execute permission, so one closed parent anywhere up
      // the path is enough to keep the user out.
      if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none) {
        Skip("\"nobody\" cannot enter " + folder.string() + "; set TMPDIR to a folder everyone can enter");
        return std::nullopt;
      }
      // The parent of the root folder is the root folder itself, so without this break the loop
      // would never end.
      if (folder == folder.root_path()) break;
    }
    // The loop above checked the parents only; the scratch folder itself is opened here, to mode
    // 0755.
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const fs::path home = dir_ / "nobody";
    fs::create_directory(home);
    MakeStore(home / "prefs.db");
    for (const fs::path& path : {home, home / "prefs.db"}) {
      // The store was made by root, so folder and file are both handed over; otherwise the user
      // could not write to either.
      EXPECT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    return home;
  }

  testing_support::ScratchDir dir_;
  // Built from dir_, which therefore has to be declared first.
  fs::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefsStoreFailureTest, StoreLockedElsewhereIsLeftAloneAndTheRunGoesOnFromMemory) {
  MakeStore(file_);
  // Taken while the store is closed, to be compared once the lock holder has gone.
  const std::string bytes = ReadFile(file_);
  {
    RawDatabase holder(file_);
    // Setting each value to itself makes this a real write that changes no data, and the ROLLBACK
    // further down drops it.
    holder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;");

    LogCapture log;
    auto store = PrefsStore::Open(file_);

    // One error and no warning: a locked file must not be treated like a damaged one, which is
    // moved aside with a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(log.Contains(file_.string()));
    EXPECT_FALSE(store->persists());
    EXPECT_FALSE(store->Contains("money")) << "read past another process's lock";
    // This 5 lives in memory only; the check at the end still finds 100 in the file.
    store->WriteInt("money", 5);
    EXPECT_EQ(store->ReadInt("money"), 5);
    holder.Exec("ROLLBACK");
  }
  EXPECT_TRUE(ReadFile(file_) == bytes);
  // No log, shared-memory file or copy moved aside may stay behind.
  EXPECT_EQ(NamesIn(dir_.path()), (std::set<std::string>{"prefs.db"}));
  ExpectStoreHolds(file_, 100);
}

TEST_F(PrefsStoreFailureTest, WritesThatCannotReachTheFileStayInMemoryUntilAFlushLandsThem) {
  auto store = PrefsStore::Open(file_);
  store->WriteGroup({{"money", 100}, {kDigestKey, "d100"}});
  store->WriteString("name", "Driver");
  RawDatabase other(file_);
  // Takes the write lock but still lets others read, so the open store begins to fail only when it
  // writes.
  other.Exec("BEGIN IMMEDIATE");

  LogCapture log;
  store->WriteInt("money", 150);
  // True although the file did not take the group: the values are kept in memory and read back
  // from there.
  EXPECT_TRUE(store->WriteGroup({{"money", 200}, {kDigestKey, "d200"}}));
  store->WriteString("fuel", "full");
  // Replaces a string with an integer while the file is out of reach, so memory must also hide the
  // old string that the file still has.
  store->WriteInt("name", 7);

  // Four writes miss the file, yet only the first failure is reported.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(file_.string()));
  EXPECT_FALSE(store->persists());
  EXPECT_EQ(store->ReadInt("money"), 200);
  EXPECT_EQ(store->ReadString(kDigestKey), "d200");
  // Money is an integer, so reading it as a string gives the fallback in memory just as it does
  // from the file.
  EXPECT_EQ(store->ReadString("money", "fallback"), "fallback");
  EXPECT_TRUE(store->Contains("fuel"));
  EXPECT_EQ(store->ReadString("fuel"), "full");
  EXPECT_EQ(store->ReadInt("name", -1), 7);
  EXPECT_EQ(store->ReadString("name", "fallback"), "fallback");
  // The other connection still sees 100; neither 150 nor 200 has slipped into the file.
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "100");

  other.Exec("COMMIT");
  // With the lock released, the flush brings over what memory gathered: money arrives as 200, the
  // last value, and name as 7.
  store->Flush();
  EXPECT_TRUE(store->persists());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "200");
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'name'"), "7");
  // After the flush, writes go straight to the file again, without another flush.
  store->WriteInt("money", 250);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "250");
}

// One kind of thing that can stand where the store's file should be.
struct Place {
  const char* name;
  // Words that the refusal must contain; the skip message uses them too.
  const char* kind;
  // False when this machine cannot make one.
  bool (*make)(const fs::path& path);
};

bool MakeFolder(const fs::path& path) { return fs::create_directory(path); }
bool MakeNamedPipe(const fs::path& path) { return mkfifo(path.c_str(), 0644) == 0; }
// Making a device node usually takes privileges; without them mknod fails and the test is skipped.
bool MakeDevice(const fs::path& path) { return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }

// The target lies beside the link and so shows up in the folder listing, which the test takes
// after this has run.
bool MakeLinkToFolder(const fs::path& path) {
  fs::create_directory(path.string() + "-target");
  fs::create_directory_symlink(path.string() + "-target", path);
  return true;
}

bool MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that fills the whole array would leave no room for the closing zero. Shorter ones are
  // ended by the zeros that address starts with.
  if (path.string().size() >= sizeof address.sun_path) return false;
  path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // Closing the descriptor does not remove the socket's entry from the folder, and that entry is
  // what the test needs.
  close(socket);
  return bound;
}

class NotARegularFile : public PrefsStoreFailureTest, public ::testing::WithParamInterface<Place> {};

TEST_P(NotARegularFile, IsRefusedAndLeftAlone) {
  if (!GetParam().make(file_)) GTEST_SKIP() << "this machine cannot make " << GetParam().kind;
  // symlink_status looks at the link and not at its target, so a link replaced by a folder would
  // be noticed.
  const fs::file_type type = fs::symlink_status(file_).type();
  const std::set<std::string> names = NamesIn(dir_.path());

  try {
    PrefsStore::Open(file_);
    // Reached only when Open returns instead of throwing.
    ADD_FAILURE() << "opened " << GetParam().kind << " as a store";
  } catch (const platform::StoreRefused& refused) {
    EXPECT_THAT(refused.what(), HasSubstr(file_.string()));
    EXPECT_THAT(refused.what(), HasSubstr(GetParam().kind));
  }

  EXPECT_EQ(fs::symlink_status(file_).type(), type);
  EXPECT_EQ(NamesIn(dir_.path()), names);
}

TEST_P(NotARegularFile, KeepsTheCurrentStore) {
  if (!GetParam().make(file_)) GTEST_SKIP() << "this machine cannot make " << GetParam().kind;
  PrefsStore::SetCurrent(PrefsStore::InMemory());
  PrefsStore::Current().WriteInt("money", 5);

  // The refusal must come before the current store is replaced; the 5 read next shows that the old
  // one is still in place.
  EXPECT_THROW(PrefsStore::Use(file_), platform::StoreRefused);
  EXPECT_EQ(PrefsStore::Current().ReadInt("money"), 5);
  // The current store is shared by the whole process, so it is dropped here for the tests that
  // follow.
  PrefsStore::SetCurrent(nullptr);
}

// A link to a folder is refused with the same words as the folder. The last argument names each
// test after its case; such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile,
                         ::testing::Values(Place{"Folder", "a directory", MakeFolder},
                                           Place{"LinkToFolder", "a directory", MakeLinkToFolder},
                                           Place{"NamedPipe", "a named pipe", MakeNamedPipe},
                                           Place{"Device", "a character device", MakeDevice},
                                           Place{"Socket", "a socket", MakeSocket}),
                         [](const ::testing::TestParamInfo<Place>& place) { return std::string(place.param.name); });

struct DescriptorLimit {
  const char* name;
  int more;            // descriptors allowed beyond those already open
  const char* money;   // what the run reads first
};

// Runs the same steps under each descriptor limit; only the first value read may differ.
class TooFewFileDescriptors : public PrefsStoreFailureTest, public ::testing::WithParamInterface<DescriptorLimit> {};

TEST_P(TooFewFileDescriptors, LeaveTheStoreAloneAndTheRunConsistent) {
  MakeStore(file_);
  const std::string bytes = ReadFile(file_);

  // The limit is set before the store opens. The group step replaces money and digest while the
  // file cannot take them, so the reads after it have to be answered from memory.
  const auto lines = RunWriter({"files", std::to_string(GetParam().more), "open", file_.string(), "read", "money",
                                "group", "5", "read", "money", "digest", "persists"});
  if (!lines) return;

  // The single error comes before the first read, so the later group write adds none.
  EXPECT_THAT(*lines, ElementsAre(ErrorAbout(file_), GetParam().money, "money = 5", "digest ok", "persists: no"));
  EXPECT_TRUE(ReadFile(file_) == bytes);
  for (const std::string& name : NamesIn(dir_.path())) EXPECT_THAT(name, Not(HasSubstr("damaged")));
  // Opened without the limit, the store still has 100, not the 5 written during the run.
  ExpectStoreHolds(file_, 100);
}

// With no spare descriptor the run finds no money at all. With one or two it can read the 100 from
// the file, yet it still does not persist what it writes.
INSTANTIATE_TEST_SUITE_P(Limits, TooFewFileDescriptors,
                         ::testing::Values(DescriptorLimit{"None", 0, "money missing"},
                                           DescriptorLimit{"One", 1, "money = 100"},
                                           DescriptorLimit{"Two", 2, "money = 100"}),
                         [](const ::testing::TestParamInfo<DescriptorLimit>& limit) {
                           return std::string(limit.param.name);
                         });

// The small disk exists only inside the writer's own mount namespace, so the
// writer also makes the store there and reports what it finds.
TEST_F(PrefsStoreFailureTest, FullDiskLeavesAnIntactStoreAsItIs) {
  // The small disk is mounted over the scratch folder, so paths inside the writer look the same as
  // outside it.
  const std::string disk = dir_.path().string();
  const std::string file = disk + "/prefs.db";
  // The digest of the file is printed once before the store opens on the full disk and once after
  // it has closed. In between, money goes from 100 to 200 in memory.
  const auto lines = RunWriter({"tmpfs", disk, "open", file, "group", "100", "close", "fill", disk, "md5", file,
                                "open", file, "read", "money", "group", "200", "read", "money", "digest", "persists",
                                "close", "md5", file, "list", disk});
  if (!lines) return;

  // Stops here on a wrong count, since the next line reads the first element.
  ASSERT_EQ(lines->size(), 8u) << Joined(*lines);
  const std::string bytesBefore = (*lines)[0];
  // The seventh line must equal the first: the file has the same bytes after the run as before it.
  EXPECT_THAT(*lines, ElementsAre(StartsWith("md5 "), ErrorAbout(file), "money = 100", "money = 200", "digest ok",
                                  "persists: no", bytesBefore,
                                  AllOf(HasSubstr(" prefs.db"), Not(HasSubstr("damaged")))));
}

TEST_F(PrefsStoreFailureTest, FullDiskLeavesNoHalfMadeStore) {
  const std::string disk = dir_.path().string();
  // The saves folder does not exist yet, so opening would have to make it on a disk that is
  // already full.
  const std::string file = disk + "/saves/prefs.db";
  const auto lines = RunWriter({"tmpfs", disk, "fill", disk, "open", file, "persists", "group", "5", "read", "money",
                                "close", "list", disk});
  if (!lines) return;

  // The listing shows just the file that fills the disk, so neither the saves folder nor a partial
  // database is left.
  EXPECT_THAT(*lines, ElementsAre(ErrorAbout(file), "persists: no", "money = 5", "files: filler"));
}

TEST_F(PrefsStoreFailureTest, DiskFillingUpDuringTheRunKeepsTheRunConsistent) {
  const std::string disk = dir_.path().string();
  const std::string file = disk + "/prefs.db";
  // The disk fills only after 100 is stored. Groups 200 and 300 then stay in memory, the first
  // flush fails, and the second succeeds once space is free.
  const auto lines = RunWriter({"tmpfs", disk, "open", file, "group", "100", "fill", disk, "group", "200", "group",
                                "300", "read", "money", "digest", "persists", "flush", "persists", "free", disk,
                                "flush", "persists", "close", "open", file, "read", "money", "digest"});
  if (!lines) return;

  // The failed flush prints nothing, hence two lines of persists: no in a row. The info line marks
  // the return to the file, and the reopened store reads 300, the last group written.
  EXPECT_THAT(*lines, ElementsAre(ErrorAbout(file), "money = 300", "digest ok", "persists: no", "persists: no",
                                  AllOf(StartsWith("info: "), HasSubstr(file)), "persists: yes", "money = 300",
                                  "digest ok"));
}

TEST_F(PrefsStoreFailureTest, ReadOnlyFileKeepsTheRunsWritesInMemory) {
  const std::optional<fs::path> home = NobodysStore();
  if (!home) return;
  const fs::path file = *home / "prefs.db";
  // Root may write to a read-only file all the same, so the steps below run as the unprivileged
  // user.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string bytes = ReadFile(file);

  const auto lines = RunWriter({"user", "nobody", "open", file.string(), "read", "money", "group", "200", "group",
                                "300", "read", "money", "digest", "persists", "flush", "close"});
  if (!lines) return;

  // The error comes at opening, before the first read, and neither the two groups nor the flush
  // repeats it.
  EXPECT_THAT(*lines, ElementsAre(ErrorAbout(file), "money = 100", "money = 300", "digest ok", "persists: no"));
  EXPECT_TRUE(ReadFile(file) == bytes);
  // This check runs as root, for whom the file is writable, so the store can report that it
  // persists.
  ExpectStoreHolds(file, 100);
}

struct ReadOnlyFolderCase {
  const char* name;
  // Puts the file into its starting state while the folder can still be changed.
  void (*prepare)(const fs::path& file);
  const char* money;  // what the run reads first
};

void KeepStore(const fs::path&) {}
void RemoveStore(const fs::path& file) { fs::remove(file); }
// The damaged file would normally be renamed, which a folder without write permission does not
// allow.
void DamageStore(const fs::path& file) { WriteFile(file, "not a database"); }

class ReadOnlyFolder : public PrefsStoreFailureTest, public ::testing::WithParamInterface<ReadOnlyFolderCase> {};

TEST_P(ReadOnlyFolder, LeavesTheFolderAsItIsAndTheRunConsistent) {
  const std::optional<fs::path> home = NobodysStore();
  if (!home) return;
  const fs::path file = *home / "prefs.db";
  GetParam().prepare(file);
  // Mode 0555: even the owner can no longer create, rename or delete entries here, which rules out
  // log files and moving a file aside.
  fs::permissions(*home, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Names and bytes are taken after the preparation, so they describe what the writer finds.
  const std::set<std::string> names = NamesIn(*home);
  const std::string bytes = ReadFile(file);

  const auto lines = RunWriter({"user", "nobody", "open", file.string(), "read", "money", "group", "200", "read",
                                "money", "digest", "persists", "flush", "close"});
  if (!lines) return;

  // Whatever state the file was in, the run gets one error and then works from memory with 200 and
  // a matching digest.
  EXPECT_THAT(*lines, ElementsAre(ErrorAbout(file), GetParam().money, "money = 200", "digest ok", "persists: no"));
  EXPECT_EQ(NamesIn(*home), names);
  EXPECT_TRUE(ReadFile(file) == bytes);
}

// A missing store and a damaged one look alike to the run: both start without money.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolder,
                         ::testing::Values(ReadOnlyFolderCase{"WithAStore", KeepStore, "money = 100"},
                                           ReadOnlyFolderCase{"WithoutAStore", RemoveStore, "money missing"},
                                           ReadOnlyFolderCase{"WithADamagedStore", DamageStore, "money missing"}),
                         [](const ::testing::TestParamInfo<ReadOnlyFolderCase>& folder) {
                           return std::string(folder.param.name);
                         });

}  // namespace
