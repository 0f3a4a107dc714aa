// A writer process saving money and its digest together is killed at random
// moments, over and over; every reopening must find at least the last
// acknowledged amount and no less than it found before, with a digest that
// matches. Killed after a lock held elsewhere kept it from its file for a
// while, it has lost nothing either.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/services/digest.h"
#include "services/support/prefs_files.h"
#include "services/support/writer_process.h"
#include "support/scratch_dir.h"

namespace {

using platform::PrefsStore;

constexpr int kKills = 200;
// Most kills come this long at most after the first acknowledged write; every
// fourth comes before it, while the writer starts and opens the store.
constexpr int kLongestWritingMicroseconds = 3000;
constexpr int kKillsWhileOpening = 4;

TEST(PrefsStoreCrash, KilledWritersLoseNothingAndKeepMoneyAndDigestTogether) {
  testing_support::ScratchDir dir;
  const std::string file = (dir / "prefs.db").string();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> writing(0, kLongestWritingMicroseconds);
  std::uniform_real_distribution<double> opening(0, 1);
  std::chrono::steady_clock::duration startup{};

  int32_t acknowledged = 0;
  int32_t saved = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const auto started = std::chrono::steady_clock::now();
    testing_support::WriterProcess writer({"open", file, "money-loop"});
    std::vector<std::string> lines;
    if (kill % kKillsWhileOpening == 0) {
      std::this_thread::sleep_for(startup * opening(random));
    } else {
      if (std::optional<std::string> first = writer.NextLine()) lines.push_back(*first);
      startup = std::chrono::steady_clock::now() - started;
      std::this_thread::sleep_for(std::chrono::microseconds(writing(random)));
    }
    writer.Kill();
    for (std::string& line : writer.Lines()) lines.push_back(std::move(line));
    for (const std::string& line : lines) {
      ASSERT_EQ(line.rfind("ack ", 0), 0u) << "the writer said: " << line;
      acknowledged = std::stoi(line.substr(4));
    }

    platform::LogCapture log;
    auto store = PrefsStore::Open(file);
    ASSERT_EQ(log.Lines().size(), 0u) << "after kill " << kill << ": " << log.Lines().front().text;
    const int32_t money = store->ReadInt("money");
    ASSERT_GE(money, acknowledged) << "after kill " << kill << " an acknowledged write is lost";
    ASSERT_GE(money, saved) << "after kill " << kill << " a write seen on disk before is lost";
    ASSERT_EQ(store->Contains("money"), store->Contains("money md5")) << "after kill " << kill;
    if (store->Contains("money")) {
      ASSERT_EQ(store->ReadString("money md5"), platform::Md5Hex(std::to_string(money))) << "after kill " << kill;
    }
    saved = money;
  }
  EXPECT_GT(acknowledged, 0) << "no write was ever acknowledged";
  RecordProperty("kills", kKills);
  RecordProperty("acknowledged", acknowledged);
}

// A lock held by another program longer than a write waits puts the store in
// memory; once the lock is gone, the store takes its file again and says so.
// Killed right after that line, every acknowledged write is in the file.
TEST(PrefsStoreCrash, APassingLockLosesNothingOnceTheFileTakesWritesAgain) {
  using Clock = std::chrono::steady_clock;
  testing_support::ScratchDir dir;
  const std::string file = (dir / "prefs.db").string();
  PrefsStore::Open(file)->WriteGroup({{"money", 0}, {"money md5", platform::Md5Hex("0")}});

  testing_support::WriterProcess writer({"open", file, "money-every", "20"});
  std::vector<std::string> lines;
  auto next = [&] {
    std::optional<std::string> line = writer.NextLine();
    if (line) lines.push_back(*line);
    return line;
  };
  ASSERT_TRUE(next()) << "the writer said nothing";
  {
    testing_support::RawDatabase holder(file);
    holder.Exec("BEGIN IMMEDIATE");
    for (const auto held = Clock::now(); Clock::now() - held < std::chrono::seconds(3);) ASSERT_TRUE(next());
    holder.Exec("ROLLBACK");
  }
  bool fileAgain = false;
  for (const auto freed = Clock::now(); !fileAgain && Clock::now() - freed < std::chrono::seconds(30);) {
    const std::optional<std::string> line = next();
    ASSERT_TRUE(line);
    fileAgain = line->find("info: prefs: writing to " + file + " again") == 0;
  }
  writer.Kill();
  while (next()) {
  }
  ASSERT_TRUE(fileAgain) << "the store never took its file again";

  int32_t acknowledged = 0;
  int errors = 0;
  for (const std::string& line : lines) {
    if (line.rfind("ack ", 0) == 0) acknowledged = std::stoi(line.substr(4));
    if (line.rfind("error: ", 0) == 0) ++errors;
  }
  EXPECT_EQ(errors, 1) << "one error when the store went to memory, none for the tries after it";
  platform::LogCapture log;
  auto store = PrefsStore::Open(file);
  EXPECT_GE(store->ReadInt("money"), acknowledged) << "an acknowledged write is lost";
  EXPECT_EQ(store->ReadString("money md5"), platform::Md5Hex(std::to_string(store->ReadInt("money"))));
}

}  // namespace
