// Adverts that a person watches: with a presenter on the SDK, a rewarded
// video lasts until the viewer is done with it, and only one watched to the
// end pays its reward.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_fixture.h"

namespace {

using ads_testing::AdsFixture;
using platform::ShowOutcome;

// Stands in for the window's advert screen: notes what it is asked to show
// and ends it when the test says.
class FakePresenter {
 public:
  explicit FakePresenter(platform::AdSdk& sdk) : sdk_(sdk) {
    sdk_.SetShowPresenter([this](std::string placementId, std::function<void(ShowOutcome)> finish) {
      shown.push_back(std::move(placementId));
      finish_ = std::move(finish);
    });
  }
  ~FakePresenter() { sdk_.SetShowPresenter({}); }

  void End(ShowOutcome outcome) { finish_(outcome); }

  std::vector<std::string> shown;

 private:
  platform::AdSdk& sdk_;
  std::function<void(ShowOutcome)> finish_;
};

struct ViewerCase {
  ShowOutcome ending;
  int rewards;
  const char* logged;
};

class ViewerDecides : public AdsFixture, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerDecides, TheRewardComesOnlyForAVideoWatchedToTheEnd) {
  game::AdsManager* manager = AddLoadedManager();
  FakePresenter viewer(Sdk());
  // What the script says counts for nothing while a person watches.
  Sdk().SetShowOutcome(ShowOutcome::Failed);
  int rewards = 0;
  manager->ShowAdsReward([&] { ++rewards; });
  ASSERT_EQ(viewer.shown, std::vector<std::string>{"rewardedVideo"});

  // However long the viewer takes, nothing is decided before they are done.
  FramesFor(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(manager->isRewardedLoaded);
  EXPECT_FALSE(log.Contains("[AdNet] Show completed"));

  viewer.End(GetParam().ending);
  ASSERT_TRUE(FramesUntil([&] { return log.Contains(GetParam().logged); }));
  FramesFor(1);
  EXPECT_EQ(rewards, GetParam().rewards);
  EXPECT_FALSE(static_cast<bool>(manager->onReward));
  // Watched or closed early, the placement is loaded again for the next one.
  EXPECT_TRUE(FramesUntil([&] { return manager->isRewardedLoaded.load(); }));
  FramesFor(2);
  EXPECT_EQ(rewards, GetParam().rewards);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ViewerDecides,
    ::testing::Values(ViewerCase{ShowOutcome::Watched, 1, "[AdNet] Show completed rewardedVideo with state Completed"},
                      ViewerCase{ShowOutcome::Skipped, 0, "[AdNet] Show completed rewardedVideo with state Skipped"}),
    [](const ::testing::TestParamInfo<ViewerCase>& p) { return std::string(platform::ToString(p.param.ending)); });

}  // namespace
