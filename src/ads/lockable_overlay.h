#pragma once
// A button locked until the player watches a rewarded video. While the
// unlock id is not stored the lock picture covers the button and the button
// does not respond; pressing the lock asks for confirmation (when there is a
// confirm dialog), shows the video, and once it was watched to the end stores
// the unlock for good, removes the lock and announces the id on UnlockBus.
// The lock state is read from the store each time it is needed.

#include <memory>
#include <string>

#include "ads/confirm_dialog.h"
#include "ads/reward_ads.h"
#include "ads/unlock_storage.h"
#include "platform/engine/behaviour.h"
#include "platform/core/event.h"
#include "platform/ui/ui.h"

namespace game {

class LockableOverlay : public platform::Behaviour {
  KB_COMPONENT(LockableOverlay)
 public:
  static constexpr const char* kOverlayChildName = "LockOverlay";

  // Settings
  platform::Ref<platform::Button> targetButton;
  platform::Ref<platform::GameObject> overlay;   // else the child "LockOverlay"
  platform::Ref<platform::Button> overlayButton;  // else the first button on or under overlay
  std::string lockId = "feature_id";
  platform::Ref<ConfirmDialog> confirmDialog;  // may be none
  platform::Ref<ConfirmDialog> failedDialog;   // may be none

  // State
  std::shared_ptr<IUnlockStorage> storage = std::make_shared<PrefsUnlockStorage>();
  std::unique_ptr<IRewardAds> adsAdapter = std::make_unique<RewardAdsAdapter>();

  // Events; subscribing is atomic.
  platform::Event<> OnLockPressed;
  platform::Event<> OnUnlockSucceeded;
  platform::Event<> OnUnlockFailed;

  bool IsUnlocked() const { return storage->IsUnlocked(lockId); }

  // For code that builds locked buttons; scenes set the settings instead.
  void Init(platform::Button* target, const std::string& id, ConfirmDialog* dlg, ConfirmDialog* fail);
  void EnsureOverlayRefs();
  // Makes the overlay button start the unlock: its run-time listeners are
  // replaced by one, those wired in the scene file stay.
  void WireFallbackOnClickIfNoBridge();
  void ApplyVisual();
  void RaiseLockPressed();
  void StartUnlockFlow();
  void ShowAds();
  void Fail();

  void OnCreated() override;

 private:
  void OnRewardAnswer(bool success);
};

}  // namespace game
