/*
 * Drives the adverts manager over the simulated SDK and checks its loads, retries, rewards,
 * interstitial gap and store pages. A typical test sets how the SDK will answer, makes a request,
 * runs frames until a flag or a log line shows the answer, and then runs on to show that nothing
 * more happens. Times are compared with a tolerance of a few frames, because the clock moves in
 * whole frames. The fixture resets the SDK for each test, but the URL opener is global, so whoever
 * sets it must take it out again.
 */
#include "ads/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "platform/services/desktop.h"
#include "platform/engine/engine.h"

namespace {

using ads_testing::AdsFixture;
using ads_testing::kFrame;
using game::AdsManager;
using game::LoadRetry;
using platform::ShowOutcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AdsManagerTest = AdsFixture;

TEST_F(AdsManagerTest, StartsTheSdkAndLoadsBothPlacements) {
  AdsManager* manager = AddManager(5);
  EXPECT_EQ(AdsManager::Instance, manager);
  EXPECT_TRUE(manager->gameObject().survivesLoad());

  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Initialization Completed"); }));
  EXPECT_EQ(Sdk().GameId(), "1234567");
  EXPECT_TRUE(Sdk().TestMode());
  // At most two frames of the 5 s gap may have run off by the time the initialisation is heard.
  EXPECT_NEAR(manager->timeToShowAdsDelay, 5, 2 * kFrame);
  // The loads start 1 s of real time after the host's drain.
  const double initialised = Now();
  ASSERT_TRUE(FramesUntil([&] { return manager->_loadingInt && manager->_loadingRew; }));
  EXPECT_NEAR(Now() - initialised, 1.0, 2 * kFrame);

  ASSERT_TRUE(FramesUntil([&] { return manager->isInterstitialLoaded && manager->isRewardedLoaded; }));
  EXPECT_FALSE(manager->_loadingInt);
  EXPECT_FALSE(manager->_loadingRew);
  EXPECT_TRUE(log.Contains("[AdNet] Load completed video"));
  EXPECT_TRUE(log.Contains("[AdNet] Load completed rewardedVideo"));
}

TEST_F(AdsManagerTest, InitFailureLogsOnceAndLoadsNothing) {
  // Set before the manager is made, because the manager's first frame starts the SDK.
  Sdk().SetInitOutcome(false);
  AdsManager* manager = AddManager();
  // Three seconds outlast the 1 s that loads wait after an initialisation, so a load scheduled by
  // mistake would have begun by now.
  FramesFor(3);
  EXPECT_TRUE(log.Contains("[AdNet] Init failed: InitFailed initialization failed (simulated)"));
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
  EXPECT_FALSE(manager->_loadingInt || manager->_loadingRew || manager->isRewardedLoaded);
}

// The reward runs once, on the main thread, in the host's first drain after
// the completion; the rewarded placement starts loading again 1 s later.
TEST_F(AdsManagerTest, CompletedRewardIsDeliveredOnceAndThePlacementReloads) {
  AdsManager* manager = AddLoadedManager();
  int rewards = 0;
  double rewardedAtClock = 0;
  std::thread::id rewardedOn;
  // The time is noted inside the callback, on the SDK's clock, so it is the moment of delivery and
  // not the moment at which the test notices it.
  manager->ShowAdsReward([&] {
    ++rewards;
    rewardedAtClock = Sdk().ClockSeconds();
    rewardedOn = std::this_thread::get_id();
  });
  const double shownAtClock = Sdk().ClockSeconds();
  EXPECT_TRUE(manager->isRewardedLoaded) << "stays set until the show ends";

  ASSERT_TRUE(FramesUntil([&] { return rewards > 0; }));
  // The show is asked for between frames, so its end is due one latency and one video length after
  // the clock's present reading.
  const double completedAt = shownAtClock + platform::AdSdk::kDefaultLatencySeconds +
                             platform::AdSdk::kDefaultVideoLengthSeconds;
  EXPECT_GE(rewardedAtClock, completedAt - 1e-9);
  // The window is one frame wide: the first frame whose clock reaches the end must deliver the
  // reward. The 1e-9 above takes up rounding in the summed clock.
  EXPECT_LT(rewardedAtClock, completedAt + kFrame);
  EXPECT_EQ(rewardedOn, std::this_thread::get_id());
  EXPECT_FALSE(manager->isRewardedLoaded);
  EXPECT_FALSE(static_cast<bool>(manager->onReward));
  EXPECT_TRUE(log.Contains("[AdNet] Show completed rewardedVideo with state Completed"));

  const double completed = Now();
  ASSERT_TRUE(FramesUntil([&] { return manager->_loadingRew.load(); }));
  EXPECT_NEAR(Now() - completed, 1.0, 2 * kFrame);
  ASSERT_TRUE(FramesUntil([&] { return manager->isRewardedLoaded.load(); }));
  // Runs past the reload, so that a reward delivered a second time with the newly loaded video
  // would be counted.
  FramesFor(2);
  EXPECT_EQ(rewards, 1);
}

// A way for a rewarded show to end without paying: the outcome set on the SDK, the log line that
// tells of it, and whether the placement is loaded again 3 s later.
struct EndingCase {
  ShowOutcome outcome;
  const char* logged;
  bool reloads;
};

class UnrewardedEnding : public AdsFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(UnrewardedEnding, NeverCallsTheReward) {
  AdsManager* manager = AddLoadedManager();
  Sdk().SetShowOutcome(GetParam().outcome);
  int rewards = 0;
  manager->ShowAdsReward([&] { ++rewards; });
  ASSERT_TRUE(FramesUntil([&] { return log.Contains(GetParam().logged); }));
  EXPECT_FALSE(manager->isRewardedLoaded);
  FramesFor(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(static_cast<bool>(manager->onReward));
  // A skipped video is followed by a new load after about 1 s, so it is back within the 3 s; after
  // a failed show the placement is still empty then.
  EXPECT_EQ(manager->isRewardedLoaded.load(), GetParam().reloads);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnrewardedEnding,
    ::testing::Values(EndingCase{ShowOutcome::Skipped, "[AdNet] Show completed rewardedVideo with state Skipped", true},
                      EndingCase{ShowOutcome::Failed,
                                 "[AdNet] Show failed rewardedVideo: InternalError the advert failed to play (simulated)",
                                 false}),
    [](const ::testing::TestParamInfo<EndingCase>& p) { return std::string(platform::ToString(p.param.outcome)); });

TEST_F(AdsManagerTest, RewardRequestWithoutAVideoOnlySchedulesALoad) {
  Sdk().SetFill(false);
  AdsManager* manager = AddManager();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Load failed rewardedVideo: NoFill"); }));
  FramesFor(3);
  EXPECT_FALSE(manager->_loadingRew) << "the retry waits 8 s";

  Sdk().SetFill(true);
  int rewards = 0;
  manager->ShowAdsReward([&] { ++rewards; });
  const double asked = Now();
  ASSERT_TRUE(FramesUntil([&] { return manager->isRewardedLoaded.load(); }));
  // The load asked for starts after 1 s and fits under this bound. The retry was set for 8 s and
  // only 3 s of it had passed, so it could not come this early.
  EXPECT_LT(Now() - asked, 2.0) << "the load asked for, not the retry";
  FramesFor(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(manager->isRewardedLoaded) << "nothing was shown";
}

// Frames until `placement` has failed to load `failures` more times (ten
// minutes at most), with the real time at which each failure was heard.
class RetryFixture : public AdsFixture {
 protected:
  std::vector<double> FailureTimes(const std::string& placement, size_t failures) {
    std::vector<double> times;
    // Starts from the failures already in the log, so a second call goes on where the first one
    // stopped.
    size_t heard = Failures(placement);
    // When the frames run out the list comes back short, which is why callers check its size
    // before they index it.
    for (int frame = 0; times.size() < failures && frame < 60 * 600; ++frame) {
      Frame();
      // Several failures heard in one frame all get that frame's time.
      for (const size_t now = Failures(placement); heard < now; ++heard) times.push_back(Now());
    }
    return times;
  }
  size_t Failures(const std::string& placement) const {
    // The words before the id keep the placements apart: "Load failed video" does not occur in
    // "Load failed rewardedVideo", though a search for "video:" alone could mislead if ids
    // changed.
    const std::string line = "[AdNet] Load failed " + placement + ": NoFill";
    size_t n = 0;
    for (const platform::LogLine& l : log.Lines()) n += l.text.find(line) != std::string::npos;
    return n;
  }
};

// Runs its test once for each placement, so the interstitial's and the rewarded video's retries
// are held to the same waits.
class LoadRetries : public RetryFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  bool Interstitial() const { return std::string(GetParam()) == "video"; }
};

// A failed load is tried again 8 s later, then after 16, 32, 64 and at most
// 120 s, on real time: the game is frozen all along. The load that succeeds
// starts the waits again from 8 s.
TEST_P(LoadRetries, WaitDoublesUpToTwoMinutesOnRealTimeAndStartsAgainAfterALoad) {
  Sdk().SetFill(false);
  engine.time().SetTimeScale(1e-9f);
  AdsManager* manager = AddManager();
  // Seven failures give six gaps. The waits add up to 8 + 16 + 32 + 64 + 120 + 120 = 360 s, well
  // inside the ten minutes that FailureTimes allows.
  const std::vector<double> failed = FailureTimes(GetParam(), 7);
  ASSERT_EQ(failed.size(), 7u);
  const double waits[] = {8, 16, 32, 64, 120, 120};
  // From one failure to the next pass the wait and the SDK's latency for the new try, so the
  // latency is taken off before comparing. The fifth wait would double to 128 s and is held at
  // 120.
  for (size_t i = 0; i + 1 < failed.size(); ++i)
    EXPECT_NEAR(failed[i + 1] - failed[i] - platform::AdSdk::kDefaultLatencySeconds, waits[i], 3 * kFrame)
        << "try " << i + 2;

  Sdk().SetFill(true);
  const LoadRetry& retry = Interstitial() ? manager->_retryInt : manager->_retryRew;
  const std::atomic<bool>& loaded = Interstitial() ? manager->isInterstitialLoaded : manager->isRewardedLoaded;
  EXPECT_EQ(retry.nextWait(), 120);
  // 125 s of frames cover the longest wait of 120 s and leave time for the load itself.
  ASSERT_TRUE(FramesUntil([&] { return loaded.load(); }, 60 * 125));
  // One frame more, so that calls still queued on the host have run before the retry is read.
  Frame();
  EXPECT_EQ(retry.nextWait(), 8);
  EXPECT_FALSE(retry.waiting());
}

INSTANTIATE_TEST_SUITE_P(Placements, LoadRetries, ::testing::Values("video", "rewardedVideo"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// A show request while a retry waits asks for its own load 1 s later, as it
// would without retries; that load's failure schedules no second retry, so
// the retry still comes 8 s after the first failure.
TEST_F(RetryFixture, ShowRequestWhileARetryWaitsLoadsOnceMoreWithoutASecondRetry) {
  Sdk().SetFill(false);
  AdsManager* manager = AddManager();
  const std::vector<double> first = FailureTimes("rewardedVideo", 1);
  ASSERT_EQ(first.size(), 1u);
  // Puts the request 2 s into the retry's wait of 8 s, so the load it asks for fails well before
  // the retry and the two can be told apart.
  FramesFor(2);
  manager->ShowAdsReward([] {});
  const std::vector<double> failed = FailureTimes("rewardedVideo", 2);
  ASSERT_EQ(failed.size(), 2u);
  const double latency = platform::AdSdk::kDefaultLatencySeconds;
  EXPECT_NEAR(failed[0] - first[0], 2 + 1 + latency, 3 * kFrame) << "the load asked for";
  EXPECT_NEAR(failed[1] - first[0], 8 + latency, 3 * kFrame) << "the retry";
  const std::vector<double> next = FailureTimes("rewardedVideo", 1);
  ASSERT_EQ(next.size(), 1u);
  // 16 s after the retry, not 32: the failure of the load asked for in between did not double the
  // wait.
  EXPECT_NEAR(next[0] - failed[1], 16 + latency, 3 * kFrame) << "the one after it";
}

TEST_F(AdsManagerTest, InterstitialKeepsARealTimeGapAfterStartAndAfterEachShow) {
  AdsManager* manager = AddLoadedManager(5);
  engine.time().SetTimeScale(1e-9f);  // the gap runs on real time
  manager->ShowAds();
  FramesFor(1);
  EXPECT_TRUE(manager->isInterstitialLoaded) << "nothing shown within the gap";
  EXPECT_FALSE(log.Contains("[AdNet] Show completed video"));

  // The countdown stops at exactly 0 and does not go below it, so comparing a float with == is
  // sound here.
  ASSERT_TRUE(FramesUntil([&] { return manager->timeToShowAdsDelay == 0; }));
  manager->ShowAds();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Show completed video with state Completed"); }));
  EXPECT_FALSE(manager->isInterstitialLoaded);
  // Nearly the full 5 s are left when the end of the show is heard, so the gap starts at the end
  // and not at the request.
  EXPECT_NEAR(manager->timeToShowAdsDelay, 5, 2 * kFrame);

  // Reloaded a second later, but still inside the restarted gap.
  ASSERT_TRUE(FramesUntil([&] { return manager->isInterstitialLoaded.load(); }));
  // The first show's lines must go, or the check for "[AdNet] Show" below would find them.
  log.Clear();
  manager->ShowAds();
  FramesFor(1);
  EXPECT_TRUE(manager->isInterstitialLoaded);
  EXPECT_FALSE(log.Contains("[AdNet] Show"));
}

TEST_F(AdsManagerTest, InterstitialShowFailureDoesNotRestartTheGapAndReloadsOnlyByTheRetry) {
  AdsManager* manager = AddLoadedManager(2);
  ASSERT_TRUE(FramesUntil([&] { return manager->timeToShowAdsDelay == 0; }));
  Sdk().SetShowOutcome(ShowOutcome::Failed);
  // The gap is already at 0 here, so a value above 0 later on could only come from a restart.
  manager->ShowAds();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Show failed video: InternalError"); }));
  const double failed = Now();
  FramesFor(3);
  EXPECT_EQ(manager->timeToShowAdsDelay, 0);
  EXPECT_FALSE(manager->isInterstitialLoaded);
  // After 3 s the usual reload, which starts after 1 s, would have begun; with both flags down,
  // only the longer wait is left.
  EXPECT_FALSE(manager->_loadingInt);
  ASSERT_TRUE(FramesUntil([&] { return manager->_loadingInt.load(); }));
  // Measured to the start of the load and not to its answer, so no latency is added to the 8 s.
  EXPECT_NEAR(Now() - failed, 8, 2 * kFrame);
}

TEST_F(AdsManagerTest, InterstitialRequestWithoutAVideoSchedulesALoad) {
  Sdk().SetFill(false);
  AdsManager* manager = AddManager();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Load failed video: NoFill"); }));
  // Filled again before the request, so that the load it schedules can succeed.
  Sdk().SetFill(true);
  manager->ShowAds();
  ASSERT_TRUE(FramesUntil([&] { return manager->isInterstitialLoaded.load(); }));
}

// A snapshot of the manager's state that a report might change, compared as a whole by the
// defaulted operator.
struct Flags {
  bool interstitial, rewarded, loadingInt, loadingRew;
  float delay;
  bool operator==(const Flags&) const = default;
};
// The flags are read one after another and not as one unit, which is enough because the test runs
// no frame between its two snapshots.
Flags FlagsOf(const AdsManager& m) {
  return {m.isInterstitialLoaded, m.isRewardedLoaded, m._loadingInt, m._loadingRew, m.timeToShowAdsDelay};
}
// GoogleTest finds this by argument-dependent lookup and prints readable values when a comparison
// of Flags fails, instead of raw bytes.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << "{" << f.interstitial << f.rewarded << f.loadingInt << f.loadingRew << " " << f.delay << "}";
}

struct UnknownIdCase {
  const char* name;
  // A plain function pointer is enough: the lambdas below capture nothing and so convert to it.
  void (*report)(AdsManager&);
  const char* logged;
};

class UnknownPlacement : public AdsFixture, public ::testing::WithParamInterface<UnknownIdCase> {};

TEST_P(UnknownPlacement, ChangesNoFlag) {
  AdsManager* manager = AddLoadedManager(5);
  const Flags before = FlagsOf(*manager);
  // Calls the manager's SDK callbacks directly, with an id that belongs to neither of its two
  // placements.
  GetParam().report(*manager);
  EXPECT_TRUE(log.Contains(GetParam().logged));
  // The delay can be compared exactly only because no frame has passed since `before` was taken; a
  // frame may count it down.
  EXPECT_EQ(FlagsOf(*manager), before);
  // Lets the host run whatever the report may have posted. From here on just the two loaded flags
  // are checked, as the delay may have moved.
  Frame();
  EXPECT_TRUE(manager->isInterstitialLoaded && manager->isRewardedLoaded);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UnknownPlacement,
    ::testing::Values(
        UnknownIdCase{"Loaded", [](AdsManager& m) { m.OnAdNetAdLoaded("banner"); }, "[AdNet] Load completed banner"},
        UnknownIdCase{"FailedToLoad",
                      [](AdsManager& m) { m.OnAdNetFailedToLoad("banner", platform::AdError::NoFill, "none"); },
                      "[AdNet] Load failed banner: NoFill none"},
        UnknownIdCase{"ShowFailure",
                      [](AdsManager& m) { m.OnAdNetShowFailure("banner", platform::AdError::NotReady, "gone"); },
                      "[AdNet] Show failed banner: NotReady gone"},
        UnknownIdCase{"ShowComplete",
                      [](AdsManager& m) { m.OnAdNetShowComplete("banner", platform::ShowCompletion::Completed); },
                      "[AdNet] Show completed banner with state Completed"}),
    [](const ::testing::TestParamInfo<UnknownIdCase>& p) { return std::string(p.param.name); });

TEST_F(AdsManagerTest, SecondManagerRemovesItsOwnObject) {
  AdsManager* first = AddLoadedManager();
  // The scene brings a second manager and an unrelated object, so the test can tell the removal of
  // one object from the loss of the whole scene.
  engine.RegisterScene("again", [](platform::Engine& e) {
    platform::GameObject* object = e.CreateObject("AdsManager");
    object->AddComponent<AdsManager>();
    e.CreateObject("Other");
  });
  engine.LoadSceneNow("again");
  Frames(2);
  EXPECT_EQ(AdsManager::Instance, first);
  // The manager left over is the first one, which came through the scene load on its surviving
  // object.
  EXPECT_EQ(engine.FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_NE(engine.FindByPath("/Other"), nullptr);
  EXPECT_TRUE(first->isInterstitialLoaded && first->isRewardedLoaded);
  FramesFor(2);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
}

// A market with the two pages it must open: the game's store page and the developer's page.
struct MarketCase {
  game::Market market;
  const char* storePage;
  const char* developerPage;
};

class StorePages : public AdsFixture, public ::testing::WithParamInterface<MarketCase> {
 protected:
  // The opener refers to a local of the test. Taking it out in the destructor also covers a test
  // that a failed assertion ends early.
  ~StorePages() override { platform::SetUrlOpener(nullptr); }
};

TEST_P(StorePages, OpenTheMarketsAddresses) {
  std::vector<std::string> opened;
  platform::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  AdsManager* manager = AddManager();
  manager->market = GetParam().market;
  // All six addresses differ, so a mix-up of markets or of the two kinds of page shows in the
  // result.
  manager->googlePlayUrl = "https://play.example/store";
  manager->profileGooglePlayUrl = "https://play.example/dev";
  manager->amazonUrl = "https://amazon.example/store";
  manager->profileAmazonUrl = "https://amazon.example/dev";
  manager->appstoreUrl = "https://apple.example/store";
  manager->profileAppStoreUrl = "https://apple.example/dev";
  manager->OpenMarketPage();
  manager->ShowMoreGames();
  // ElementsAre checks the order and the number too: one address for each call, the store page
  // first.
  EXPECT_THAT(opened, ElementsAre(GetParam().storePage, GetParam().developerPage));
}

INSTANTIATE_TEST_SUITE_P(Markets, StorePages,
                         ::testing::Values(MarketCase{game::Market::GooglePlay, "https://play.example/store",
                                                      "https://play.example/dev"},
                                           MarketCase{game::Market::Amazon, "https://amazon.example/store",
                                                      "https://amazon.example/dev"},
                                           MarketCase{game::Market::AppStore, "https://apple.example/store",
                                                      "https://apple.example/dev"}),
                         [](const ::testing::TestParamInfo<MarketCase>& p) {
                           switch (p.param.market) {
                             case game::Market::GooglePlay: return "GooglePlay";
                             case game::Market::Amazon: return "Amazon";
                             case game::Market::AppStore: return "AppStore";
                           }
                           // Reached only by a value outside the three cases; without it the
                           // function could run off its end.
                           return "Other";
                         });

TEST_F(AdsManagerTest, AmazonWithDefaultSettingsHasEmptyAddressesThatOpenNothing) {
  std::vector<std::string> opened;
  platform::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  AdsManager* manager = AddManager();
  // Read before the market is changed: with the manager's default settings the address is the
  // Google Play one.
  EXPECT_EQ(manager->MarketUrl(), AdsManager::kDefaultGooglePlayUrl);
  manager->market = game::Market::Amazon;
  EXPECT_EQ(manager->MarketUrl(), "");
  EXPECT_EQ(manager->DeveloperProfileUrl(), "");
  manager->OpenMarketPage();
  manager->ShowMoreGames();
  // Taken out while `opened`, which the opener refers to, still exists.
  platform::SetUrlOpener(nullptr);
  // The opener notes every address it is handed, so an empty list shows that the empty ones never
  // got as far as the opener.
  EXPECT_THAT(opened, IsEmpty());
}

}  // namespace
