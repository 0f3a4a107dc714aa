#pragma once
// The fuel part of a play scene's interface: the tank level as a bar that
// turns red when little fuel is left, a warning panel when the fuel runs low,
// an empty panel with the countdown to the automatic refill (whose waiting
// routine is what makes that refill happen), and a refuel for a rewarded
// video from three buttons.
// - The HUD holds no fuel state of its own: when created it brings its panels
//   in line with the tank, which outlives scenes.
// - It listens to the fuel service from creation to destruction, so events
//   reach it while it is disabled too.
// - Any fill that leaves more than the warning's 30 s in the tank hides the
//   warning panel (a station or a can as well as a video): left up, it would
//   warn of a tank that is no longer low and keep the refuel-now offer shut.
//   Such a fill re-arms the service's warning, so the panel comes back when
//   the fuel runs low again.
// - The countdown steps every 0.5 s of scaled time: while the game is frozen
//   it stands still, and its first step afterwards catches up with the
//   refill clock, which counts wall-clock time.
// Every reference may be missing; a missing one is skipped.

#include <memory>
#include <string>

#include "ads/confirm_dialog.h"
#include "ads/reward_ads.h"
#include "platform/engine/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"

namespace game {

class FuelHud : public platform::Behaviour {
  KB_COMPONENT(FuelHud)
 public:
  static constexpr float kStepSeconds = 0.5f;
  static constexpr const char* kCountdownPrefix = "Auto-refill in ";
  static constexpr const char* kNoAdTitle = "No ad";
  static constexpr const char* kNoAdMessage = "No ad available.Try again later.";

  // Settings
  platform::Ref<platform::Image> fuelBar;
  platform::Ref<platform::GameObject> warnPanel;
  platform::Ref<platform::GameObject> emptyPanel;
  platform::Ref<platform::GameObject> nowPanel;
  platform::Ref<platform::Button> warnRefuelBtn;
  platform::Ref<platform::Button> emptyRefuelBtn;
  platform::Ref<platform::Button> nowRefuelBtn;
  platform::Ref<platform::Text> warnCountdownText;
  platform::Ref<ConfirmDialog> failedDialog;
  platform::Color fuelOkColor{0.22f, 0.85f, 0.22f, 1};
  platform::Color fuelWarnColor{0.95f, 0.2f, 0.2f, 1};
  platform::Ref<platform::Text> emptyAutoRefillText;

  // State
  platform::RoutineHandle emptyAutoRefillCR;  // the countdown while it runs
  std::unique_ptr<IRewardAds> adsAdapter = std::make_unique<RewardAdsAdapter>();

  // Handlers of the fuel service's events
  void OnFuelChanged(float f01);
  void OnWarn(float secondsLeft);
  void OnEmpty();
  void OnAutoRefillTick(float secondsLeft);
  void OnAutoRefilled();

  void RefuelFromAd();
  void OpenDialogRefuelNow();
  void SyncPanelsOnSceneEnter();
  void StartEmptyAutoRefillCountdown();
  void StopEmptyAutoRefillCountdown();
  platform::Routine EmptyAutoRefillCR();
  // Whole minutes and seconds of the smallest whole number of seconds at or
  // above `seconds` (0 for less): 299.2 gives "05:00", 59.5 "01:00", 0 "00:00".
  static std::string FormatTime(float seconds);
  // The smallest whole number at or above `seconds`, in plain digits: 12.3 gives "13".
  static std::string FormatWarnSeconds(float seconds);

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void HidePanels();
  void OnRewardAnswer(bool success);
  void AddRefuelListener(const platform::Ref<platform::Button>& button, platform::ListenerId& id);
  static void RemoveRefuelListener(const platform::Ref<platform::Button>& button, platform::ListenerId id);

  platform::ScopedSubscription changedSubscription_;
  platform::ScopedSubscription warnSubscription_;
  platform::ScopedSubscription emptySubscription_;
  platform::ScopedSubscription refillTickSubscription_;
  platform::ScopedSubscription refilledSubscription_;
  platform::ListenerId warnListener_ = 0;
  platform::ListenerId emptyListener_ = 0;
  platform::ListenerId nowListener_ = 0;
};

}  // namespace game
