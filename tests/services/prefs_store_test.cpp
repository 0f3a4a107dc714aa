/*
 * Exercises the preference store on ordinary, empty, damaged and foreign files, along with its
 * in-memory form. The fixture gives each test its own folder and file; stores are closed and
 * reopened on it, while raw database connections look at the file from outside or tamper with it.
 * Values come back only under the type they were last written with, and a write is on disk when
 * the call returns. The current store, the listener for writes and the frozen clock are shared by
 * the process, so tests that set them also put them back.
 */
#include "platform/data/prefs_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/clock.h"
#include "platform/core/log.h"
#include "services/support/prefs_files.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::PrefsStore;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RawDatabase;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The keys include quotes, SQL fragments, an empty key and text beyond ASCII, all of which must be
// treated as plain data. The values reach both ends of the 32-bit range.
const std::vector<std::pair<std::string, int32_t>> kIntEntries = {
    {"money", 1500},
    {"zero", 0},
    {"minus one", -1},
    {"lowest", std::numeric_limits<int32_t>::min()},
    {"highest", std::numeric_limits<int32_t>::max()},
    {"it's", 7},
    {"say \"hi\"", 8},
    {"k; DROP TABLE prefs; --", 9},
    {"' OR 1=1 --", 10},
    {"", 11},
    {"ключ 🚗", 12},
};

const std::vector<std::pair<std::string, std::string>> kStringEntries = {
    {"name", "Driver"},
    {"empty", ""},
    {"utf8", "Grüße, 日本語, 🚗"},
    {"with zero", std::string("a\0b", 3)},
    {"sql text", "'); DROP TABLE prefs; --"},
    {"long", std::string(100000, 'x')},
    {"a\"b;c'd", "quoted key"},
};

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Some tests freeze the clock, and a frozen time would carry over into later tests.
  void TearDown() override { platform::Clock::UseSystem(); }

  // Each call opens the same file anew, also while another store has it open.
  std::unique_ptr<PrefsStore> OpenStore() { return PrefsStore::Open(file_); }

  // The fallbacks differ from every stored value, so a value that was not found cannot pass as a
  // correct read. This also tells a stored empty string from a missing one.
  static void ExpectAllEntries(PrefsStore& store) {
    for (const auto& [key, value] : kIntEntries) {
      EXPECT_TRUE(store.Contains(key)) << key;
      EXPECT_EQ(store.ReadInt(key, 42), value) << key;
    }
    for (const auto& [key, value] : kStringEntries) {
      EXPECT_TRUE(store.Contains(key)) << key;
      EXPECT_EQ(store.ReadString(key, "fallback"), value) << key;
    }
  }

  testing_support::ScratchDir dir_;
  fs::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefsStoreTest, ValuesRoundTripAndSurviveReopening) {
  {
    // The braces close this store first, so the second round of checks reads from the file and not
    // from anything the first store kept.
    auto store = OpenStore();
    ASSERT_EQ(store->file(), file_);
    for (const auto& [key, value] : kIntEntries) store->WriteInt(key, value);
    for (const auto& [key, value] : kStringEntries) store->WriteString(key, value);
    ExpectAllEntries(*store);
  }
  auto reopened = OpenStore();
  ExpectAllEntries(*reopened);
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheFallback) {
  auto store = OpenStore();
  EXPECT_FALSE(store->Contains("absent"));
  EXPECT_EQ(store->ReadInt("absent"), 0);
  EXPECT_EQ(store->ReadInt("absent", -5), -5);
  EXPECT_EQ(store->ReadString("absent"), "");
  EXPECT_EQ(store->ReadString("absent", "fallback"), "fallback");
}

TEST_F(PrefsStoreTest, IntegersAndStringsAreKeptApart) {
  auto store = OpenStore();
  store->WriteInt("number", 5);
  store->WriteString("digits", "5");

  EXPECT_TRUE(store->Contains("number"));
  EXPECT_TRUE(store->Contains("digits"));
  // The type counts, not the look of the value: the number 5 is not readable as text, and the text
  // 5 is not readable as a number.
  EXPECT_EQ(store->ReadString("number", "fallback"), "fallback");
  EXPECT_EQ(store->ReadString("number"), "");
  EXPECT_EQ(store->ReadInt("digits", 9), 9);
  EXPECT_EQ(store->ReadInt("digits"), 0);
}

TEST_F(PrefsStoreTest, LastWriteWinsAcrossTypes) {
  {
    auto store = OpenStore();
    store->WriteInt("key", 1);
    store->WriteString("key", "text");
    // The string replaced the integer, so reading an integer gives the fallback and not the
    // earlier 1.
    EXPECT_EQ(store->ReadInt("key", -1), -1);
    EXPECT_EQ(store->ReadString("key"), "text");

    store->WriteInt("key", 2);
    EXPECT_EQ(store->ReadInt("key"), 2);
    EXPECT_EQ(store->ReadString("key", "fallback"), "fallback");
  }
  RawDatabase raw(file_);
  // Three writes of both types leave one row, so no old value of the other type can come back
  // after reopening.
  EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs WHERE key = 'key'"), "1");
  EXPECT_EQ(OpenStore()->ReadInt("key"), 2);
}

TEST_F(PrefsStoreTest, EveryWriteIsCommittedWhenItReturns) {
  auto store = OpenStore();
  store->WriteInt("money", 250);
  store->WriteString("name", "Driver");

  // A second connection sees only committed data. The store is still open and has not been
  // flushed, so the writes themselves must have committed.
  RawDatabase other(file_);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "250");
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'name'"), "Driver");
}

TEST_F(PrefsStoreTest, FlushMovesTheDataIntoTheMainFile) {
  auto store = OpenStore();
  store->WriteInt("money", 250);
  store->WriteString("name", "Driver");
  store->Flush();

  // The flush must empty the write-ahead log and not merely copy from it.
  EXPECT_EQ(fs::file_size(fs::path(file_.string() + "-wal")), 0u);
  // The main file alone, without its log, now holds everything.
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(file_, copy);
  RawDatabase other(copy);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "250");
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'name'"), "Driver");
}

TEST_F(PrefsStoreTest, GroupWriteLandsTogether) {
  {
    auto store = OpenStore();
    // Integers and strings may be mixed in one group.
    EXPECT_TRUE(store->WriteGroup({{"money", 300}, {"money digest", "d300"}, {"name", "Driver"}}));
    EXPECT_EQ(store->ReadInt("money"), 300);
  }
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->ReadInt("money"), 300);
  EXPECT_EQ(reopened->ReadString("money digest"), "d300");
  EXPECT_EQ(reopened->ReadString("name"), "Driver");
}

// What the browser's front end relies on to copy the file out after each write.
TEST_F(PrefsStoreTest, WrittenListenerHearsEachWriteOnceItIsInTheFile) {
  auto store = OpenStore();
  std::vector<int32_t> seenInFile;
  // The listener reads through a store of its own, so it records what has reached the file and not
  // what the writing store remembers.
  PrefsStore::SetWrittenListener([&] { seenInFile.push_back(OpenStore()->ReadInt("money", -1)); });
  store->WriteInt("money", 10);
  store->WriteString("name", "Driver");
  EXPECT_TRUE(store->WriteGroup({{"money", 30}, {"money digest", "d30"}}));
  auto inMemory = PrefsStore::InMemory();
  // A store in memory has no file to report on, so 99 is not heard.
  inMemory->WriteInt("money", 99);
  // The listener refers to local variables of this test and has to be removed before they go away.
  PrefsStore::SetWrittenListener({});
  store->WriteInt("money", 40);
  // Money is 10 after the first write and still 10 after the name is written. The group counts
  // once, with 30, and the 40 comes after the listener was removed.
  EXPECT_EQ(seenInFile, (std::vector<int32_t>{10, 10, 30}));
}

TEST_F(PrefsStoreTest, GroupWriteIsAllOrNothing) {
  auto store = OpenStore();
  store->WriteInt("money", 10);
  store->WriteString("money digest", "d10");

  // Another connection makes the file refuse any write of the digest.
  RawDatabase other(file_);
  // Two triggers, since a write may reach the table as an insert or as an update. Money comes
  // first in the group, so it may already have been changed when the digest is refused.
  other.Exec(
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs WHEN NEW.key = 'money digest' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
      "CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs WHEN NEW.key = 'money digest' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

  LogCapture log;
  // A refused group returns false and changes nothing, so both reads below still give the old
  // pair.
  EXPECT_FALSE(store->WriteGroup({{"money", 20}, {"money digest", "d20"}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(store->ReadInt("money"), 10);
  EXPECT_EQ(store->ReadString("money digest"), "d10");
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), "10");

  // The failed group left no transaction open behind it.
  store->WriteInt("fuel", 3);
  // If the failed group had left its transaction open, this connection would not see the new
  // value.
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'fuel'"), "3");

  other.Exec("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
  // The same group goes through once the triggers are gone, so one failure does not spoil the
  // store for later writes.
  EXPECT_TRUE(store->WriteGroup({{"money", 20}, {"money digest", "d20"}}));
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money digest'"), "d20");
}

TEST_F(PrefsStoreTest, OpenMakesMissingFolders) {
  // Two folder levels are missing, so making just the last one would not be enough.
  const fs::path nested = dir_ / "a" / "b" / "prefs.db";
  auto store = PrefsStore::Open(nested);
  store->WriteInt("money", 1);
  EXPECT_EQ(store->file(), nested);
  EXPECT_TRUE(fs::exists(nested));
}

// One way to spoil the store's file; make runs before the store is opened.
struct Damage {
  const char* name;
  void (*make)(const fs::path& file);
};

void WriteGarbage(const fs::path& file) {
  WriteFile(file, "this is not a database, just some bytes\n" + std::string(5000, '\x7f'));
  // A log left beside the garbage belongs to the old file, so it has to move along with it and
  // must not be applied to the fresh store.
  WriteFile(fs::path(file.string() + "-wal"), "stale log bytes");
}

void WriteTruncatedDatabase(const fs::path& file) {
  {
    auto store = PrefsStore::Open(file);
    // 400 values of 300 bytes come to 120000 bytes, enough to spread over many pages, so halving
    // the file cuts off real data.
    for (int i = 0; i < 400; ++i) store->WriteString("key " + std::to_string(i), std::string(300, 'v'));
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

void WriteForeignSchema(const fs::path& file) {
  RawDatabase raw(file);
  // A sound database whose table has the right name but the wrong columns. It is handled as
  // damage, unlike a database without the store's table, which is refused.
  raw.Exec("CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('money', 5);");
}

class DamagedFile : public PrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(file_);
  const std::string damagedBytes = ReadFile(file_);
  const fs::path log = file_.string() + "-wal";
  const std::string damagedLog = fs::exists(log) ? ReadFile(log) : "";
  // The name of the file moved aside carries the time, so the clock is stopped: March 5, 2024 at
  // 07:08:09 gives 20240305-070809.
  platform::Clock::Freeze(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(7) +
                          std::chrono::minutes(8) + std::chrono::seconds(9));
  const fs::path aside = file_.string() + ".damaged-20240305-070809";

  LogCapture capture;
  auto store = OpenStore();

  // Has to stop the test on failure, because the first captured line is read right after it.
  ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
  const std::string warning = capture.Lines().front().text;
  EXPECT_THAT(warning, HasSubstr(file_.string()));
  EXPECT_THAT(warning, HasSubstr(aside.string()));
  EXPECT_TRUE(ReadFile(aside) == damagedBytes) << "the file moved aside differs from the damaged one";
  if (!damagedLog.empty()) {
    // The log keeps its suffix after the new name, so it still belongs to the file it was written
    // for.
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), damagedLog);
  }

  EXPECT_EQ(store->file(), file_);
  // Nothing is rescued from the damaged file, not even the money row of the foreign table.
  EXPECT_FALSE(store->Contains("money"));
  store->WriteInt("money", 77);
  // A second store opened on the same path finds the 77, so the fresh store is really on disk.
  EXPECT_EQ(OpenStore()->ReadInt("money"), 77);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"Garbage", WriteGarbage},
                                           Damage{"TruncatedDatabase", WriteTruncatedDatabase},
                                           Damage{"ForeignSchema", WriteForeignSchema}),
                         [](const ::testing::TestParamInfo<Damage>& kind) { return std::string(kind.param.name); });

// Another program's database is no store: adding the store's table to it
// would change a file the store does not own.
TEST_F(PrefsStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
  // The temporary connection closes at the end of this statement, before the bytes are read.
  RawDatabase(file_).Exec("CREATE TABLE other (x); INSERT INTO other VALUES (1);");
  const std::string bytes = ReadFile(file_);

  try {
    OpenStore();
    ADD_FAILURE() << "opened another program's database as a store";
  } catch (const platform::StoreRefused& refused) {
    EXPECT_THAT(refused.what(), HasSubstr(file_.string()));
    // The refusal names the tables it found, here the one called other.
    EXPECT_THAT(refused.what(), HasSubstr("(other), not a Kerbside store"));
  }
  EXPECT_TRUE(ReadFile(file_) == bytes);
  // The database is still the only entry: nothing was moved aside and no log was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(PrefsStoreTest, AnEmptyDatabaseBecomesAStore) {
  // Setting the version writes a header without making a table, so the file has content but
  // belongs to no program yet.
  RawDatabase(file_).Exec("PRAGMA user_version = 7");
  ASSERT_GT(fs::file_size(file_), 0u);

  LogCapture log;
  OpenStore()->WriteInt("money", 3);
  EXPECT_EQ(OpenStore()->ReadInt("money"), 3);
  EXPECT_EQ(log.Lines().size(), 0u);
}

// A folder the user named must be there; a missing one is made only for the
// store's own default place.
TEST_F(PrefsStoreTest, AMissingFolderIsMadeOnlyWhenAsked) {
  const fs::path nested = dir_ / "new" / "folder" / "prefs.db";
  EXPECT_THROW(PrefsStore::Open(nested, PrefsStore::MissingFolder::Refuse), platform::StoreRefused);
  // Checks the upper of the two missing folders, so a refusal that had already made part of the
  // path would show.
  EXPECT_FALSE(fs::exists(dir_ / "new"));

  PrefsStore::Open(nested)->WriteInt("money", 4);
  // With the folder in place, the strict mode opens the store like the default one.
  EXPECT_EQ(PrefsStore::Open(nested, PrefsStore::MissingFolder::Refuse)->ReadInt("money"), 4);
}

TEST_F(PrefsStoreTest, EmptyFileIsAFreshStore) {
  // Zero bytes count as a new store and not as damage, so there is neither a message nor a file
  // moved aside.
  WriteFile(file_, "");

  LogCapture log;
  auto store = OpenStore();

  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_TRUE(store->persists());
  EXPECT_FALSE(store->Contains("money"));
  store->WriteInt("money", 3);
  EXPECT_EQ(OpenStore()->ReadInt("money"), 3);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("damaged")));
  }
}

TEST_F(PrefsStoreTest, SecondDamageInTheSameSecondKeepsTheFirst) {
  // With the clock stopped, both damaged files ask for the same name, and renaming the second onto
  // the first would destroy it.
  platform::Clock::Freeze(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5});
  WriteFile(file_, std::string(4096, 'a'));
  // Closes the fresh store, so the next line can overwrite its file with new garbage.
  OpenStore().reset();
  WriteFile(file_, std::string(4096, 'b'));
  OpenStore().reset();

  const std::string first = file_.string() + ".damaged-20240305-000000";
  EXPECT_TRUE(ReadFile(first) == std::string(4096, 'a'));
  // The later file gets a number after the time, while the earlier one keeps its name and its
  // bytes.
  EXPECT_TRUE(ReadFile(first + "-2") == std::string(4096, 'b'));
}

TEST_F(PrefsStoreTest, UnwritablePlaceFallsBackToMemory) {
  WriteFile(dir_ / "a file", "in the way");
  // The parent is a regular file, so the folder cannot be made and no database can be opened
  // there.
  const fs::path impossible = dir_ / "a file" / "prefs.db";

  LogCapture log;
  auto store = PrefsStore::Open(impossible);

  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_TRUE(log.Contains(impossible.string()));
  // An empty path marks a store that lives in memory.
  EXPECT_TRUE(store->file().empty());
  store->WriteInt("money", 5);
  EXPECT_EQ(store->ReadInt("money"), 5);
}

TEST_F(PrefsStoreTest, CurrentStoreDefaultsToMemoryAndCanBeReplaced) {
  // Clears whatever an earlier test left, so the next call to Current starts with an empty store
  // in memory.
  PrefsStore::SetCurrent(nullptr);
  PrefsStore::Current().WriteInt("money", 5);
  EXPECT_TRUE(PrefsStore::Current().file().empty());
  EXPECT_EQ(PrefsStore::Current().ReadInt("money"), 5);

  PrefsStore::Use(file_);
  EXPECT_EQ(PrefsStore::Current().file(), file_);
  // The 5 stayed in the memory store; switching to a file does not carry values over.
  EXPECT_FALSE(PrefsStore::Current().Contains("money"));
  PrefsStore::Current().WriteInt("money", 6);

  PrefsStore::SetCurrent(nullptr);
  // The fallback is a new store in memory, with neither the earlier 5 nor the 6 from the file.
  EXPECT_FALSE(PrefsStore::Current().Contains("money"));
  EXPECT_EQ(PrefsStore::Open(file_)->ReadInt("money"), 6);
}

}  // namespace

namespace {

// A reader that keeps what it read asks the store again only when its count
// moved: every write moves it, reads do not, and a store that replaces
// another never shows the old one's count.
TEST(PrefsStoreWriteCount, MovesWithEveryWriteAndNeverRepeatsAcrossStores) {
  auto store = platform::PrefsStore::InMemory();
  // Only differences are checked below, so a count may start anywhere and move by any step.
  const uint64_t fresh = store->writeCount();
  store->ReadInt("MasterVolume", 100);
  EXPECT_EQ(store->writeCount(), fresh);
  store->WriteInt("MasterVolume", 40);
  const uint64_t once = store->writeCount();
  EXPECT_NE(once, fresh);
  store->WriteGroup({{"a", 1}, {"b", std::string_view("x")}});
  EXPECT_NE(store->writeCount(), once);
  auto replacement = platform::PrefsStore::InMemory();
  // A reader that remembers the old store's last count must notice the replacement although
  // nothing has been written to it.
  EXPECT_NE(replacement->writeCount(), store->writeCount());
  // If each store began counting from the same number, two unwritten stores would look alike, and
  // this check would fail.
  EXPECT_NE(replacement->writeCount(), fresh);
}

}  // namespace
