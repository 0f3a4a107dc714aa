/*
 * Checks the deferred-call host through Post and InvokeLater by looking at what has run after each
 * simulated frame. The fixture boots the host, and a posted call waits until Frame() drains the
 * queue, which lets the tests tell "posted" from "run". The calls capture test locals by
 * reference, so the frames that run them come before those locals go out of scope.
 */
#include "ads/ads_delay_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "platform/engine/engine.h"

namespace {

using ads_testing::AdsFixture;
using game::AdsDelayHost;
using ::testing::ElementsAre;

using HostTest = AdsFixture;

TEST_F(HostTest, BootMakesOneHostOnItsOwnSurvivingObject) {
  AdsDelayHost* host = AdsDelayHost::I();
  ASSERT_NE(host, nullptr);
  platform::GameObject& object = host->gameObject();
  EXPECT_EQ(object.name(), "AdsDelayHost");
  EXPECT_EQ(object.components().size(), 1u);
  EXPECT_TRUE(object.survivesLoad());

  // The fixture has booted once already; a second boot must keep the host it finds.
  game::BootAds(engine);
  EXPECT_EQ(AdsDelayHost::I(), host);

  engine.RegisterScene("next", [](platform::Engine&) {});
  engine.LoadSceneNow("next");
  EXPECT_EQ(AdsDelayHost::I(), host);
  // `object` was taken before the load, so equal addresses mean the same object and not a new one
  // of the same name.
  EXPECT_EQ(engine.FindByPath("/AdsDelayHost"), &object);
}

TEST_F(HostTest, BackgroundPostRunsOnTheMainThreadAfterEarlierPosts) {
  std::vector<std::string> ran;
  std::thread::id ranOn;
  AdsDelayHost::I()->Post([&] { ran.push_back("main"); });
  std::thread([&] {
    AdsDelayHost::I()->Post([&] {
      ran.push_back("background");
      ranOn = std::this_thread::get_id();
    });
  }).join();
  // After the join both calls are queued for certain, so an empty list shows that Post itself runs
  // nothing.
  EXPECT_TRUE(ran.empty());
  Frame();
  EXPECT_THAT(ran, ElementsAre("main", "background"));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(HostTest, CallPostedByARunningCallRunsInTheSameDrain) {
  std::vector<std::string> ran;
  AdsDelayHost* host = AdsDelayHost::I();
  host->Post([&] {
    ran.push_back("first");
    host->Post([&] {
      ran.push_back("posted by first");
      host->Post([&] { ran.push_back("posted by second"); });
    });
  });
  host->Post([&] { ran.push_back("second"); });
  Frame();
  // New calls go to the end of the queue, behind "second", and a single frame runs them all, so
  // the drain goes on until the queue is empty.
  EXPECT_THAT(ran, ElementsAre("first", "second", "posted by first", "posted by second"));
}

TEST_F(HostTest, ThrowingCallIsLoggedAndTheRestStillRun) {
  std::vector<int> ran;
  AdsDelayHost* host = AdsDelayHost::I();
  host->Post([&] { ran.push_back(1); });
  host->Post([] { throw std::runtime_error("load went wrong"); });
  host->Post([&] { ran.push_back(2); });
  // An int is no std::exception, so a handler for that type alone would let it through. Each of
  // the two throws must leave one warning.
  host->Post([] { throw 42; });
  host->Post([&] { ran.push_back(3); });
  Frame();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains("load went wrong"));
}

TEST_F(HostTest, EmptyPostIsIgnored) {
  AdsDelayHost::I()->Post(nullptr);
  AdsDelayHost::I()->InvokeLater(0, nullptr);
  // Enough frames for a drain, a zero wait and one to spare, so an empty call that had been queued
  // would show in the log.
  Frames(3);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(platform::LogLevel::Exception), 0u);
}

TEST_F(HostTest, InvokeLaterZeroRunsOneFrameAfterTheDrain) {
  int ran = 0;
  AdsDelayHost::I()->InvokeLater(0, [&] { ++ran; });
  Frame();  // the drain starts the wait
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
  Frames(3);
  EXPECT_EQ(ran, 1);
}

// The delay counts real time, so it also runs while the game is frozen.
TEST_F(HostTest, InvokeLaterWaitsRealTimeFromTheNextDrainEvenWhenFrozen) {
  // At this scale a real second adds a billionth of a second of scaled time, so a wait on scaled
  // time would not end within the 120 frames allowed below.
  engine.time().SetTimeScale(1e-9f);
  int ran = 0;
  AdsDelayHost::I()->InvokeLater(1.0f, [&] { ++ran; });
  Frame();
  const double started = Now();
  ASSERT_TRUE(FramesUntil([&] { return ran > 0; }, 120));
  EXPECT_GE(Now() - started, 1.0 - 1e-6);
  // A wait can end only on a frame, so it may run over by a part of one; two frames are allowed.
  EXPECT_LT(Now() - started, 1.0 + 2 * ads_testing::kFrame);
}

TEST_F(HostTest, ThrowingDelayedCallEndsOnlyItsOwnWait) {
  int ran = 0;
  AdsDelayHost::I()->InvokeLater(0, [] { throw std::runtime_error("delayed call failed"); });
  AdsDelayHost::I()->InvokeLater(0, [&] { ++ran; });
  // The first frame drains both calls and starts their waits, the second ends both.
  Frames(2);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("delayed call failed"));
}

// Eight threads post numbered calls while the main thread drains frame by
// frame: every call runs once, on the main thread, in its producer's order.
TEST_F(HostTest, StressEightProducersKeepTheirOrder) {
  constexpr int kProducers = 8;
  constexpr int kCallsEach = 100'000;
  AdsDelayHost* host = AdsDelayHost::I();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Touched by the calls only; they must all run on the main thread.
  std::vector<int> nextExpected(kProducers, 0);
  long outOfOrder = 0;
  long offMainThread = 0;
  long ranCount = 0;

  std::atomic<int> producersDone{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int n = 0; n < kCallsEach; ++n) {
        // `p` and `n` are copied because the call runs later, when the loop has moved on.
        host->Post([&, p, n] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          if (nextExpected[p] != n) ++outOfOrder;
          // Set from `n` and not counted up, so one lost call is counted once and does not put
          // every later one out of order.
          nextExpected[p] = n + 1;
          ++ranCount;
        });
      }
      // Pairs with the acquire load in the main loop: when that loop sees all eight, every post
      // has happened before it.
      producersDone.fetch_add(1, std::memory_order_release);
    });
  }
  int frames = 0;
  // Draining while the producers post is the point of the test: calls are taken out as others are
  // put in.
  while (producersDone.load(std::memory_order_acquire) < kProducers) {
    Frame();
    ++frames;
  }
  for (std::thread& t : producers) t.join();
  Frame();  // whatever was posted after the last drain

  EXPECT_EQ(ranCount, static_cast<long>(kProducers) * kCallsEach);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(offMainThread, 0);
  for (int p = 0; p < kProducers; ++p) EXPECT_EQ(nextExpected[p], kCallsEach) << "producer " << p;
  RecordProperty("frames", frames);
}

}  // namespace
