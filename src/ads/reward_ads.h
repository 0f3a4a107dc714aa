#pragma once
// Rewarded videos as a yes-or-no answer: IRewardAds asks for one and hears
// whether the reward was earned. RewardAdsAdapter answers over the ads
// manager; without one in the run it grants the reward at once.

#include <functional>

namespace game {

class IRewardAds {
 public:
  using OnReward = std::function<void(bool rewarded)>;
  virtual ~IRewardAds() = default;
  // A rewarded video can be asked for now.
  virtual bool IsReady() = 0;
  // Answers true once the video was watched to the end (later, on the main
  // thread), false at once when no video is loaded; a video skipped or failed
  // while showing never answers.
  virtual void ShowRewardAd(OnReward onReward) = 0;
};

class RewardAdsAdapter : public IRewardAds {
 public:
  bool IsReady() override;
  void ShowRewardAd(OnReward onReward) override;
};

}  // namespace game
