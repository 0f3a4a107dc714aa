/*
 * Answers a request for a rewarded video: inside the call itself when there is no manager or no
 * loaded video, otherwise through the callback handed to the live AdsManager.
 */
#include "ads/reward_ads.h"

#include <exception>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "platform/core/log.h"

namespace game {

namespace {

// Only a grant passes through here. Whatever the callback throws is caught and logged instead of
// reaching the manager that runs it.
void GrantGuarded(const IRewardAds::OnReward& onReward) {
  if (!onReward) return;
  try {
    onReward(true);
  } catch (const std::exception& e) {
    platform::Log::Exception(std::string("RewardAdsAdapter: the reward callback threw: ") + e.what());
  } catch (...) {
    platform::Log::Exception("RewardAdsAdapter: the reward callback threw a value that is not an exception");
  }
}

}  // namespace

bool RewardAdsAdapter::IsReady() {
  AdsManager* ads = AdsManager::Instance;
  return !ads || ads->isRewardedLoaded;
}

void RewardAdsAdapter::ShowRewardAd(OnReward onReward) {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    platform::Log::Info("RewardAdsAdapter.Show() — эмуляция успеха");
    if (onReward) onReward(true);
    return;
  }
  if (!IsReady()) {
    if (onReward) onReward(false);
    return;
  }
  ads->ShowAdsReward([onReward = std::move(onReward)] { GrantGuarded(onReward); });
}

}  // namespace game
