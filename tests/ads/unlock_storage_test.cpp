/*
 * Checks that the unlock storage treats only the stored integer 1 as unlocked and writes that
 * value under a prefixed key, then stresses the unlock bus with concurrent subscribers. The store
 * and the bus are both reached through static members, so each test has to reset or clean up what
 * it shares with the others.
 */
#include "ads/unlock_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/unlock_bus.h"
#include "platform/data/prefs_store.h"

namespace {

using game::PrefsUnlockStorage;
using platform::PrefsStore;

struct StoredCase {
  const char* name;
  // Without a value the key is never written, which is a different case from a stored 0.
  std::optional<int> stored;
  bool unlocked;
};

class StoredValue : public ::testing::TestWithParam<StoredCase> {
 protected:
  // Runs before each case: a 1 left behind by an earlier case would make Missing read as unlocked.
  StoredValue() { PrefsStore::SetCurrent(nullptr); }
};

TEST_P(StoredValue, OnlyOneCountsAsUnlocked) {
  if (GetParam().stored) PrefsStore::Current().WriteInt("unlock_door", *GetParam().stored);
  EXPECT_EQ(PrefsUnlockStorage().IsUnlocked("door"), GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValue,
                         ::testing::Values(StoredCase{"Missing", std::nullopt, false}, StoredCase{"One", 1, true},
                                           StoredCase{"Zero", 0, false}, StoredCase{"Two", 2, false},
                                           StoredCase{"Negative", -1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PrefsUnlockStorage, SetUnlockedStoresOneUnderThePrefixedKey) {
  PrefsStore::SetCurrent(nullptr);
  PrefsStore::Current().WriteString("unlock_feature_id", "1");
  PrefsUnlockStorage storage;
  EXPECT_FALSE(storage.IsUnlocked("feature_id")) << "a text is not the number 1";
  storage.SetUnlocked("feature_id");
  // The fallback of -1 keeps a missing key from passing for a stored 1.
  EXPECT_EQ(PrefsStore::Current().ReadInt("unlock_feature_id", -1), 1);
  EXPECT_TRUE(storage.IsUnlocked("feature_id"));
  EXPECT_FALSE(storage.IsUnlocked("other"));
}

// Threads subscribe and unsubscribe while the main thread raises: no
// subscription is lost, and a handler that stays subscribed hears every raise.
TEST(UnlockBus, SubscribingFromManyThreadsIsAtomic) {
  std::atomic<int> heardByStayer{0};
  platform::Subscription stayer = game::UnlockBus::Unlocked.Subscribe([&](const std::string& id) {
    if (id == "door") heardByStayer.fetch_add(1);
  });
  std::atomic<bool> stop{false};
  std::vector<std::thread> churners;
  for (int t = 0; t < 4; ++t) {
    churners.emplace_back([&] {
      while (!stop.load()) {
        // Each thread removes its own subscription before it looks at stop again, so after the
        // joins only the stayer is left and the count is 1.
        platform::Subscription s = game::UnlockBus::Unlocked.Subscribe([](const std::string&) {});
        game::UnlockBus::Unlocked.Unsubscribe(s);
      }
    });
  }
  constexpr int kRaises = 2000;
  for (int i = 0; i < kRaises; ++i) game::UnlockBus::RaiseUnlocked("door");
  // Set only after the last raise, so that the churn can go on through all of them.
  stop = true;
  for (std::thread& t : churners) t.join();
  EXPECT_EQ(heardByStayer.load(), kRaises);
  EXPECT_EQ(game::UnlockBus::Unlocked.Count(), 1u);
  // The handler refers to a local counter, so it has to leave the static bus before the test
  // returns.
  game::UnlockBus::Unlocked.Unsubscribe(stayer);
}

}  // namespace
