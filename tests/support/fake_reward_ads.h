#pragma once
// Stands in for the rewarded videos: holds each request until the test
// answers it, as the ads manager answers once a video has ended.

#include <functional>
#include <utility>

#include "ads/reward_ads.h"

namespace testing_support {

struct AdRequests {
  int asked = 0;
  game::IRewardAds::OnReward pending;
  void Answer(bool rewarded) { std::exchange(pending, nullptr)(rewarded); }
};

class FakeRewardAds : public game::IRewardAds {
 public:
  explicit FakeRewardAds(AdRequests& requests) : requests_(requests) {}
  bool IsReady() override { return true; }
  void ShowRewardAd(OnReward onReward) override {
    ++requests_.asked;
    requests_.pending = std::move(onReward);
  }

 private:
  AdRequests& requests_;
};

}  // namespace testing_support
