/*
 * Drives the adapter without a manager, with a loaded video and after a failed load, collecting
 * the callback's answers in a vector so that their number is checked as well as their value. Time
 * passes only when a test runs frames through the fixture, which separates an answer given inside
 * the call from one given later.
 */
#include "ads/reward_ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ads_fixture.h"

namespace {

using ads_testing::AdsFixture;
using game::RewardAdsAdapter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RewardAdsAdapterTest = AdsFixture;

TEST_F(RewardAdsAdapterTest, WithoutAManagerGrantsAtOnceAndSaysSo) {
  RewardAdsAdapter adapter;
  std::vector<bool> answers;
  EXPECT_TRUE(adapter.IsReady());
  adapter.ShowRewardAd([&](bool ok) { answers.push_back(ok); });
  EXPECT_THAT(answers, ElementsAre(true));
  EXPECT_TRUE(log.Contains("RewardAdsAdapter.Show() — эмуляция успеха"));
  adapter.ShowRewardAd(nullptr);  // nobody to tell: nothing happens
}

TEST_F(RewardAdsAdapterTest, WithAVideoAnswersTrueOnceAfterItWasWatched) {
  AddLoadedManager();
  RewardAdsAdapter adapter;
  std::vector<bool> answers;
  EXPECT_TRUE(adapter.IsReady());
  adapter.ShowRewardAd([&](bool ok) { answers.push_back(ok); });
  // Still empty right after the call: the answer must wait for frames in which the video plays.
  EXPECT_THAT(answers, IsEmpty());
  FramesFor(3);
  EXPECT_THAT(answers, ElementsAre(true));
}

TEST_F(RewardAdsAdapterTest, WithoutAVideoAnswersFalseAtOnce) {
  Sdk().SetFill(false);
  game::AdsManager* manager = AddManager();
  // Waits until the load has failed, so the adapter is asked in a settled state and not during a
  // load.
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Load failed rewardedVideo"); }));
  RewardAdsAdapter adapter;
  std::vector<bool> answers;
  EXPECT_FALSE(adapter.IsReady());
  adapter.ShowRewardAd([&](bool ok) { answers.push_back(ok); });
  EXPECT_THAT(answers, ElementsAre(false));
  // Further frames must not bring a second answer.
  FramesFor(3);
  EXPECT_THAT(answers, ElementsAre(false));
  EXPECT_FALSE(manager->_loadingRew) << "the adapter asks for no load";
}

TEST_F(RewardAdsAdapterTest, ThrowingRewardIsLoggedAsAnException) {
  AddLoadedManager();
  RewardAdsAdapter adapter;
  // The exception must not escape into the frame loop; it has to end as a single Exception entry.
  adapter.ShowRewardAd([](bool) { throw std::runtime_error("reward went wrong"); });
  FramesFor(3);
  EXPECT_EQ(log.Count(platform::LogLevel::Exception), 1u);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
  EXPECT_TRUE(log.Contains("reward went wrong"));
}

}  // namespace
