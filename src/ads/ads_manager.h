#pragma once
// The game's one link to the advertising SDK: initialises it once per run,
// keeps an interstitial and a rewarded-video placement loaded, shows them,
// hands the reward of a video watched to the end to whoever asked for it,
// keeps a real-time gap between interstitials and opens the store pages.
//
// Threads. The SDK calls the listener callbacks on its own thread. They only
// log, set the loaded and loading flags and the interstitial gap (atomics),
// and post every further step to the deferred-call host: loads, waits and
// the reward callback (`onReward` is touched on the main thread only) run on
// the main thread.
//
// Retries. A load of either placement that fails (no fill, no network), or a
// show that fails, leaves the placement unloaded; it is tried again after
// LOAD_RETRY_BASE seconds of real time, each further failure waiting twice as
// long up to LOAD_RETRY_MAX, until a load succeeds, which starts the waits
// from the base again. The waits run on real time, so also while the game is
// frozen. Show requests meanwhile behave as without retries: one for an
// unloaded placement only schedules a load 1 s later. The initialisation is
// not retried.
//
// Lifetime. The first manager lives for the whole run on an object that
// survives scene changes; a copy made when its scene is entered again
// destroys its own object. Being the SDK's listener, a manager that goes
// away (when its engine is torn down) resets the SDK, so that no callback
// reaches it afterwards.

#include <atomic>
#include <functional>
#include <string>

#include "ads/load_retry.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/behaviour.h"

namespace game {

// The store the build is published on.
enum class Market { GooglePlay = 0, Amazon = 1, AppStore = 2 };
KB_ENUM(Market, {"GooglePlay", 0}, {"Amazon", 1}, {"AppStore", 2})

class AdsManager : public platform::Behaviour, private platform::AdSdkListener {
  KB_COMPONENT(AdsManager)
 public:
  static constexpr const char* kDefaultGooglePlayUrl = "https://play.google.com/store/apps/developer?id=Kerbside";

  // Settings
  game::Market market = game::Market::GooglePlay;
  std::string adnetGameId;
  std::string adnetZoneV4VC = "rewardedVideo";
  std::string adnetDefaultZone = "video";
  float delayBetweenAds = 0;
  bool isTestMode = true;
  std::string googlePlayUrl = kDefaultGooglePlayUrl;
  std::string amazonUrl;
  std::string appstoreUrl;
  std::string profileGooglePlayUrl;
  std::string profileAmazonUrl;
  std::string profileAppStoreUrl;

  // Retry waits, in seconds of real time. The initialisation's are declared
  // for a retry that does not exist yet; nothing reads them.
  static constexpr float LOAD_RETRY_BASE = 8;
  static constexpr float LOAD_RETRY_MAX = 120;
  static constexpr float INIT_RETRY_BASE = 12;
  static constexpr float INIT_RETRY_MAX = 180;

  // The live manager, or none. Main thread.
  static AdsManager* Instance;

  // State
  std::atomic<float> timeToShowAdsDelay{0};
  std::function<void()> onReward;
  std::atomic<bool> isInterstitialLoaded{false};
  std::atomic<bool> isRewardedLoaded{false};
  std::atomic<bool> _loadingInt{false};
  std::atomic<bool> _loadingRew{false};
  // When each placement is tried again after a failure (main thread).
  LoadRetry _retryInt{LOAD_RETRY_BASE, LOAD_RETRY_MAX};
  LoadRetry _retryRew{LOAD_RETRY_BASE, LOAD_RETRY_MAX};

  ~AdsManager() override;

  // Properties
  game::Market Market() const { return market; }
  bool HasAdsReward() const { return isRewardedLoaded; }
  std::string MarketUrl() const;
  std::string DeveloperProfileUrl() const;

  // Operations (main thread)
  bool IsRewardReady() const { return isRewardedLoaded; }
  void ShowAds();
  void ShowAdsReward(std::function<void()> onRewardCallback);
  void ShowMoreGames();
  void OpenMarketPage();

  // Listener callbacks (any thread)
  void OnInitializationComplete() override;
  void OnInitializationFailed(platform::AdError error, std::string message) override;
  void OnAdNetAdLoaded(const std::string& placementId);
  void OnAdNetFailedToLoad(const std::string& placementId, platform::AdError error, const std::string& message);
  void OnAdNetShowStart(const std::string& placementId);
  void OnAdNetShowClick(const std::string& placementId);
  void OnAdNetShowFailure(const std::string& placementId, platform::AdError error, const std::string& message);
  void OnAdNetShowComplete(const std::string& placementId, platform::ShowCompletion state);

  // Lifecycle
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  enum class Placement { Interstitial, Rewarded, Neither };
  Placement PlacementOf(const std::string& placementId) const;

  // Internal operations (main thread)
  void AdNetInitialization();
  void ScheduleLoadImmediate(const std::string& placementId);
  void LoadPlacement(const std::string& placementId);
  void ScheduleLoadWithBackoff(const std::string& placementId);
  void ResetLoadRetries(const std::string& placementId);
  void DeliverReward();
  void DropReward();

  // Any thread: runs `step` on this manager at the host's next drain, if the
  // manager is still alive then.
  void OnMainThread(std::function<void(AdsManager&)> step);
  // Main thread: runs `load` on this manager `seconds` of real time after the
  // host's next drain, if the manager is still alive then.
  void AfterRealTime(float seconds, std::function<void(AdsManager&)> load);
  LoadRetry* RetryOf(Placement placement);
  bool IsLoaded(Placement placement) const;
  void ClearLoaded(Placement placement);
  void TickAdsDelay(float realDeltaTime);

  // The SDK's listener interface, under its own names.
  void OnAdLoaded(std::string placementId) override { OnAdNetAdLoaded(placementId); }
  void OnAdFailedToLoad(std::string placementId, platform::AdError error, std::string message) override {
    OnAdNetFailedToLoad(placementId, error, message);
  }
  void OnShowFailure(std::string placementId, platform::AdError error, std::string message) override {
    OnAdNetShowFailure(placementId, error, message);
  }
  void OnShowStart(std::string placementId) override { OnAdNetShowStart(placementId); }
  void OnShowClick(std::string placementId) override { OnAdNetShowClick(placementId); }
  void OnShowComplete(std::string placementId, platform::ShowCompletion state) override {
    OnAdNetShowComplete(placementId, state);
  }

  bool isSdkListener_ = false;
};

// Makes the live manager's readable values known as "@AdsManager.NAME";
// "Instance" tells whether there is one.
void RegisterAdsManagerServiceFields();

}  // namespace game
