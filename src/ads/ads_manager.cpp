/*
 * Loads an interstitial and a rewarded video through the ad SDK, shows them on request and loads
 * the next ones. The SDK's callbacks set the atomic flags at once, then post retry bookkeeping,
 * reward delivery and new loads to AdsDelayHost, which runs them in the main thread's frame. A
 * finished show clears its loaded flag and schedules a load one second later; a failed load or
 * show waits as long as LoadRetry says. AdsDelayHost must be booted before the first frame,
 * because without a host these steps are dropped and the SDK is never initialised.
 */
#include "ads/ads_manager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ads/ads_delay_host.h"
#include "platform/services/desktop.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/services/service_fields.h"
#include "platform/core/world.h"

namespace game {

using platform::AdSdk;
using platform::Log;

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::Describe(platform::TypeBuilder<AdsManager>& t) {
  t.Setting("market", &AdsManager::market);
  t.Setting("adnetGameId", &AdsManager::adnetGameId);
  t.Setting("adnetZoneV4VC", &AdsManager::adnetZoneV4VC);
  t.Setting("adnetDefaultZone", &AdsManager::adnetDefaultZone);
  t.Setting("delayBetweenAds", &AdsManager::delayBetweenAds);
  t.Setting("isTestMode", &AdsManager::isTestMode);
  t.Setting("googlePlayUrl", &AdsManager::googlePlayUrl);
  t.Setting("amazonUrl", &AdsManager::amazonUrl);
  t.Setting("appstoreUrl", &AdsManager::appstoreUrl);
  t.Setting("profileGooglePlayUrl", &AdsManager::profileGooglePlayUrl);
  t.Setting("profileAmazonUrl", &AdsManager::profileAmazonUrl);
  t.Setting("profileAppStoreUrl", &AdsManager::profileAppStoreUrl);
  // The flags and the gap are atomics that the SDK's thread may write, so each is copied out with
  // load(). For onReward the reader gets only whether a callback is waiting.
  t.Readable("timeToShowAdsDelay", [](const AdsManager& m) { return m.timeToShowAdsDelay.load(); });
  t.Readable("onReward", [](const AdsManager& m) { return static_cast<bool>(m.onReward); });
  t.Readable("isInterstitialLoaded", [](const AdsManager& m) { return m.isInterstitialLoaded.load(); });
  t.Readable("isRewardedLoaded", [](const AdsManager& m) { return m.isRewardedLoaded.load(); });
  t.Readable("_loadingInt", [](const AdsManager& m) { return m._loadingInt.load(); });
  t.Readable("_loadingRew", [](const AdsManager& m) { return m._loadingRew.load(); });
  t.Readable("_retryIntWaiting", [](const AdsManager& m) { return m._retryInt.waiting(); });
  t.Readable("_retryRewWaiting", [](const AdsManager& m) { return m._retryRew.waiting(); });
  t.Readable("_retryIntNextWait", [](const AdsManager& m) { return m._retryInt.nextWait(); });
  t.Readable("_retryRewNextWait", [](const AdsManager& m) { return m._retryRew.nextWait(); });
  t.Readable("HasAdsReward", [](const AdsManager& m) { return m.HasAdsReward(); });
  t.Readable("MarketUrl", [](const AdsManager& m) { return m.MarketUrl(); });
  t.Readable("DeveloperProfileUrl", [](const AdsManager& m) { return m.DeveloperProfileUrl(); });
  t.Message("IsRewardReady", &AdsManager::IsRewardReady);
  t.Message("ShowAds", &AdsManager::ShowAds);
  t.Message("ShowMoreGames", &AdsManager::ShowMoreGames);
  t.Message("OpenMarketPage", &AdsManager::OpenMarketPage);
}

AdsManager::~AdsManager() {
  // A duplicate destroyed by OnCreated never became Instance, so its end leaves the first
  // manager's pointer alone.
  if (Instance == this) Instance = nullptr;
  // Waits for a callback under way and drops the rest: none may reach a
  // manager that is gone.
  if (isSdkListener_) AdSdk::Instance().Reset();
}

// ---- properties -------------------------------------------------------------

std::string AdsManager::MarketUrl() const {
  switch (market) {
    case game::Market::GooglePlay: return googlePlayUrl;
    case game::Market::AppStore: return appstoreUrl;
    case game::Market::Amazon: return amazonUrl;
  }
  // Reached when market holds none of the three values; OpenMarketPage then passes an empty
  // address on.
  return {};
}

std::string AdsManager::DeveloperProfileUrl() const {
  switch (market) {
    case game::Market::GooglePlay: return profileGooglePlayUrl;
    case game::Market::AppStore: return profileAppStoreUrl;
    case game::Market::Amazon: return profileAmazonUrl;
  }
  return {};
}

// Sorts an SDK placement id by the two configured zones. The default zone is compared first, so if
// both settings held the same id it would count as the interstitial.
AdsManager::Placement AdsManager::PlacementOf(const std::string& placementId) const {
  if (placementId == adnetDefaultZone) return Placement::Interstitial;
  if (placementId == adnetZoneV4VC) return Placement::Rewarded;
  return Placement::Neither;
}

// ---- operations ---------------------------------------------------------------

void AdsManager::ShowAds() {
  // While the gap runs, a call neither shows an ad nor asks for a load.
  if (timeToShowAdsDelay > 0) return;
  if (isInterstitialLoaded) {
    AdSdk::Instance().Show(adnetDefaultZone);
    return;
  }
  // Only asks for a load. Nothing shows the ad once it arrives, so the caller has to call ShowAds
  // again.
  OnMainThread([](AdsManager& m) { m.ScheduleLoadImmediate(m.adnetDefaultZone); });
}

void AdsManager::ShowAdsReward(std::function<void()> onRewardCallback) {
  if (isRewardedLoaded) {
    // The loaded flag stays set until the show ends.
    onReward = std::move(onRewardCallback);
    AdSdk::Instance().Show(adnetZoneV4VC);
    return;
  }
  // With no video loaded the callback is discarded, not kept for the coming load; the player has
  // to ask again.
  OnMainThread([](AdsManager& m) { m.ScheduleLoadImmediate(m.adnetZoneV4VC); });
}

void AdsManager::ShowMoreGames() { platform::OpenUrl(DeveloperProfileUrl()); }

void AdsManager::OpenMarketPage() { platform::OpenUrl(MarketUrl()); }

// ---- listener callbacks (any thread) ----------------------------------------------

void AdsManager::OnInitializationComplete() {
  Log::Info("[AdNet] Initialization Completed");
  OnMainThread([](AdsManager& m) {
    m.ScheduleLoadImmediate(m.adnetDefaultZone);
    m.ScheduleLoadImmediate(m.adnetZoneV4VC);
  });
  // The gap also runs from initialisation: with delayBetweenAds at 30, ShowAds returns early for
  // the first 30 seconds even if an interstitial has loaded by then.
  timeToShowAdsDelay = delayBetweenAds;
}

void AdsManager::OnInitializationFailed(platform::AdError error, std::string message) {
  // The SDK is not initialised again in this run.
  Log::Warning("[AdNet] Init failed: " + std::string(ToString(error)) + " " + message);
}

void AdsManager::OnAdNetAdLoaded(const std::string& placementId) {
  Log::Info("[AdNet] Load completed " + placementId);
  switch (PlacementOf(placementId)) {
    case Placement::Interstitial:
      _loadingInt = false;
      isInterstitialLoaded = true;
      break;
    case Placement::Rewarded:
      isRewardedLoaded = true;
      _loadingRew = false;
      break;
    case Placement::Neither: return;
  }
  // The retry counters are touched in posted steps, so they need no atomics of their own.
  OnMainThread([placementId](AdsManager& m) { m.ResetLoadRetries(placementId); });
}

void AdsManager::OnAdNetFailedToLoad(const std::string& placementId, platform::AdError error,
                                     const std::string& message) {
  Log::Warning("[AdNet] Load failed " + placementId + ": " + std::string(ToString(error)) + " " + message);
  switch (PlacementOf(placementId)) {
    case Placement::Interstitial:
      // The loading flag is cleared before the retry is posted; left set, it would make
      // LoadPlacement return early on every later try.
      _loadingInt = false;
      isInterstitialLoaded = false;
      break;
    case Placement::Rewarded:
      isRewardedLoaded = false;
      _loadingRew = false;
      break;
    case Placement::Neither: break;
  }
  OnMainThread([placementId](AdsManager& m) { m.ScheduleLoadWithBackoff(placementId); });
}

void AdsManager::OnAdNetShowStart(const std::string&) {}

void AdsManager::OnAdNetShowClick(const std::string&) {}

void AdsManager::OnAdNetShowFailure(const std::string& placementId, platform::AdError error,
                                    const std::string& message) {
  Log::Warning("[AdNet] Show failed " + placementId + ": " + std::string(ToString(error)) + " " + message);
  const Placement placement = PlacementOf(placementId);
  // The queue keeps one thread's order, so the reward is dropped before the retry step below runs.
  if (placement == Placement::Rewarded) OnMainThread(&AdsManager::DropReward);
  // The retry skips a placement that still counts as loaded, so the flag has to go first.
  ClearLoaded(placement);
  // No reload but the retry, and the interstitial gap is not restarted.
  OnMainThread([placementId](AdsManager& m) { m.ScheduleLoadWithBackoff(placementId); });
}

void AdsManager::OnAdNetShowComplete(const std::string& placementId, platform::ShowCompletion state) {
  Log::Info("[AdNet] Show completed " + placementId + " with state " + std::string(ToString(state)));
  const Placement placement = PlacementOf(placementId);
  // Only a rewarded video watched to the end earns the reward.
  if (state == platform::ShowCompletion::Completed && placement == Placement::Rewarded) {
    OnMainThread(&AdsManager::DeliverReward);
  } else {
    OnMainThread(&AdsManager::DropReward);
  }
  // Cleared before the reload is posted: LoadPlacement turns back when an interstitial is still
  // marked as loaded, and no new one would be fetched.
  ClearLoaded(placement);
  OnMainThread([placementId](AdsManager& m) { m.ScheduleLoadImmediate(placementId); });
  // The gap is counted from the end of an interstitial; a rewarded video does not restart it.
  if (placement == Placement::Interstitial) timeToShowAdsDelay = delayBetweenAds;
}

// ---- lifecycle ------------------------------------------------------------------------

void AdsManager::OnCreated() {
  if (Instance && Instance != this) {
    // The first manager stays. This duplicate never becomes the SDK's listener, so destroying it
    // does not reset the SDK.
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().MarkSurvivesLoad(&gameObject());
}

void AdsManager::OnFirstFrame() {
  // A copy on its way out starts nothing.
  if (Instance != this) return;
  // Posted, not called directly, so initialisation runs in the host's drain like the other steps.
  OnMainThread(&AdsManager::AdNetInitialization);
}

void AdsManager::OnFrame() { TickAdsDelay(world().time().unscaledDeltaTime()); }

// ---- internal operations (main thread) ---------------------------------------------------

void AdsManager::AdNetInitialization() {
  AdSdk& sdk = AdSdk::Instance();
  if (!sdk.IsInitialized()) {
    // The loads follow from OnInitializationComplete.
    isSdkListener_ = true;
    // The flag above is what makes the destructor reset the SDK, which is handed `this` here and
    // must not call it after its end.
    sdk.Initialize(adnetGameId, isTestMode, this);
    return;
  }
  // The SDK was already initialised, so no completion callback is awaited and both loads are
  // scheduled here.
  ScheduleLoadImmediate(adnetDefaultZone);
  ScheduleLoadImmediate(adnetZoneV4VC);
}

void AdsManager::ScheduleLoadImmediate(const std::string& placementId) {
  // The placement is looked at again when the second is over, so several requests may be pending
  // at once; LoadPlacement sorts them out.
  AfterRealTime(1.0f, [placementId](AdsManager& m) { m.LoadPlacement(placementId); });
}

void AdsManager::LoadPlacement(const std::string& placementId) {
  switch (PlacementOf(placementId)) {
    case Placement::Interstitial:
      // exchange tests and sets the flag in one step: if ShowAds is called three times with
      // nothing loaded, the first load to come due sets _loadingInt and the other two return while
      // it is under way. The loaded test must stay first, or a loaded interstitial would leave
      // _loadingInt set with no load to clear it.
      if (isInterstitialLoaded || _loadingInt.exchange(true)) return;
      break;
    case Placement::Rewarded:
      // A loaded rewarded video is loaded again; only a load under way blocks it.
      if (_loadingRew.exchange(true)) return;
      break;
    case Placement::Neither: break;
  }
  AdSdk::Instance().Load(placementId);
}

void AdsManager::ScheduleLoadWithBackoff(const std::string& placementId) {
  const Placement placement = PlacementOf(placementId);
  LoadRetry* retry = RetryOf(placement);
  // An id that is neither zone has no retry state, so its failure ends here.
  if (!retry) return;
  const std::optional<float> wait = retry->Failed();
  if (!wait) return;
  AfterRealTime(*wait, [placement, placementId](AdsManager& m) {
    // Reported even when the load below is skipped. RetryOf cannot return null here, since the
    // same placement passed the check above.
    m.RetryOf(placement)->TryStarted();
    // A load that a show request asked for may have filled it meanwhile.
    if (!m.IsLoaded(placement)) m.LoadPlacement(placementId);
  });
}

void AdsManager::ResetLoadRetries(const std::string& placementId) {
  // Called after a successful load, so the next failure does not carry on from earlier ones.
  if (LoadRetry* retry = RetryOf(PlacementOf(placementId))) retry->Succeeded();
}

void AdsManager::DeliverReward() {
  // Taken before the call, so a reward runs once even if it asks for another.
  std::function<void()> reward = std::exchange(onReward, nullptr);
  if (reward) reward();
}

void AdsManager::DropReward() { onReward = nullptr; }

// ---- helpers ------------------------------------------------------------------------------

void AdsManager::OnMainThread(std::function<void(AdsManager&)> step) {
  // Without a host the step is dropped silently.
  AdsDelayHost* host = AdsDelayHost::I();
  if (!host) return;
  // The step may run after the manager is destroyed, so it holds a Ref and looks the manager up
  // again instead of capturing `this`.
  platform::Ref<AdsManager> self(this);
  host->Post([self, step = std::move(step)] {
    if (AdsManager* m = self.get()) step(*m);
  });
}

void AdsManager::AfterRealTime(float seconds, std::function<void(AdsManager&)> load) {
  AdsDelayHost* host = AdsDelayHost::I();
  if (!host) return;
  platform::Ref<AdsManager> self(this);
  // The delay starts at the host's next drain, and the manager is looked up only when it has
  // passed.
  host->InvokeLater(seconds, [self, load = std::move(load)] {
    if (AdsManager* m = self.get()) load(*m);
  });
}

LoadRetry* AdsManager::RetryOf(Placement placement) {
  if (placement == Placement::Interstitial) return &_retryInt;
  if (placement == Placement::Rewarded) return &_retryRew;
  return nullptr;
}

bool AdsManager::IsLoaded(Placement placement) const {
  // Anything but the interstitial is read as the rewarded video, so callers rule out Neither
  // first, as ScheduleLoadWithBackoff does through RetryOf.
  return placement == Placement::Interstitial ? isInterstitialLoaded.load() : isRewardedLoaded.load();
}

void AdsManager::ClearLoaded(Placement placement) {
  if (placement == Placement::Interstitial) isInterstitialLoaded = false;
  else if (placement == Placement::Rewarded) isRewardedLoaded = false;
}

void AdsManager::TickAdsDelay(float realDeltaTime) {
  // The SDK's thread may restart the gap meanwhile; a restart is never lost.
  float left = timeToShowAdsDelay.load();
  // A failed exchange reloads `left`, so the subtraction is redone on the newest value: if a
  // callback stores 30 in the middle of a 0.5 s frame, the result is 29.5. The floor at zero turns
  // 0.2 left into 0, not -0.3, and the loop then stops at once on later frames.
  while (left > 0 && !timeToShowAdsDelay.compare_exchange_weak(left, std::max(0.0f, left - realDeltaTime))) {
  }
}

namespace {

// "Instance" is answered even with no manager, as false. Other fields need both a live manager and
// a described name; otherwise the result is empty.
std::optional<platform::Value> ReadLiveManagerField(std::string_view field) {
  std::optional<platform::Value> value;
  const platform::FieldInfo* info = platform::TypeOf<AdsManager>().FindField(field);
  if (field == "Instance") value.emplace(AdsManager::Instance != nullptr);
  else if (AdsManager::Instance && info) value.emplace(info->read(*AdsManager::Instance));
  return value;
}

}  // namespace

// Instance is looked up at each read, so this may run before a manager exists.
void RegisterAdsManagerServiceFields() { platform::RegisterServiceFields("AdsManager", ReadLiveManagerField); }

}  // namespace game
