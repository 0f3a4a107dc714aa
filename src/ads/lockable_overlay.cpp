/*
 * Takes a locked button from setup to the answer of the video. OnCreated and Init run the same
 * three steps: find the overlay parts, wire the overlay's button, show the lock state; the wiring
 * comes after the search because it needs the button. A press then goes through the confirm
 * dialog, if there is one, to the ad adapter, and its answer, if one comes, ends in
 * OnUnlockSucceeded or OnUnlockFailed.
 */
#include "ads/lockable_overlay.h"

#include "ads/unlock_bus.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void LockableOverlay::Describe(platform::TypeBuilder<LockableOverlay>& t) {
  t.Setting("targetButton", &LockableOverlay::targetButton);
  t.Setting("overlay", &LockableOverlay::overlay);
  t.Setting("overlayButton", &LockableOverlay::overlayButton);
  t.Setting("lockId", &LockableOverlay::lockId);
  t.Setting("confirmDialog", &LockableOverlay::confirmDialog);
  t.Setting("failedDialog", &LockableOverlay::failedDialog);
  t.Readable("IsUnlocked", [](const LockableOverlay& o) { return o.IsUnlocked(); });
  t.Message("EnsureOverlayRefs", &LockableOverlay::EnsureOverlayRefs);
  t.Message("WireFallbackOnClickIfNoBridge", &LockableOverlay::WireFallbackOnClickIfNoBridge);
  t.Message("ApplyVisual", &LockableOverlay::ApplyVisual);
  t.Message("RaiseLockPressed", &LockableOverlay::RaiseLockPressed);
  t.Message("StartUnlockFlow", &LockableOverlay::StartUnlockFlow);
  t.Message("ShowAds", &LockableOverlay::ShowAds);
  t.Message("Fail", &LockableOverlay::Fail);
}

void LockableOverlay::OnCreated() {
  EnsureOverlayRefs();
  WireFallbackOnClickIfNoBridge();
  ApplyVisual();
}

void LockableOverlay::Init(platform::Button* target, const std::string& id, ConfirmDialog* dlg,
                           ConfirmDialog* fail) {
  targetButton = target;
  lockId = id;
  // A null dialog keeps the one already set, whereas the target and the id are always replaced.
  if (dlg) confirmDialog = dlg;
  if (fail) failedDialog = fail;
  EnsureOverlayRefs();
  WireFallbackOnClickIfNoBridge();
  ApplyVisual();
}

// Fills only empty references, so a second run keeps what was set or found before.
void LockableOverlay::EnsureOverlayRefs() {
  if (!overlay) {
    if (platform::Transform* child = transform().Find(kOverlayChildName)) overlay = &child->gameObject();
  }
  if (!overlayButton && overlay) overlayButton = overlay->GetComponentInChildren<platform::Button>(true);
}

void LockableOverlay::WireFallbackOnClickIfNoBridge() {
  if (!overlayButton) return;
  platform::Ref<LockableOverlay> self(this);
  // OnCreated and Init may both run on one overlay; without clearing first, one press would start
  // the flow twice.
  overlayButton->onClick.RemoveAllListeners();
  overlayButton->onClick.AddListener([self] {
    if (LockableOverlay* o = self.get()) {
      o->RaiseLockPressed();
      o->StartUnlockFlow();
    }
  });
}

void LockableOverlay::ApplyVisual() {
  const bool unlocked = IsUnlocked();
  if (overlay) overlay->SetActive(!unlocked);
  if (targetButton) targetButton->interactable = unlocked;
}

void LockableOverlay::RaiseLockPressed() { OnLockPressed.Raise(); }

void LockableOverlay::StartUnlockFlow() {
  // The id may have been stored since the lock was last drawn, for instance through another
  // overlay with the same id; then only the picture is refreshed and no event is raised.
  if (IsUnlocked()) {
    ApplyVisual();
    return;
  }
  if (!confirmDialog) {
    ShowAds();
    return;
  }
  platform::Ref<LockableOverlay> self(this);
  // Must come before Ask: the dialog's creation step hides its root and would undo the showing.
  confirmDialog->gameObject().SetActive(true);
  confirmDialog->Ask("Unlock this color?", "Watch an ad to unlock this color.", [self](bool yes) {
    LockableOverlay* o = self.get();
    if (!o) return;
    if (yes) o->ShowAds();
    else o->Fail();
  });
}

void LockableOverlay::ShowAds() {
  // The answer may come frames later, when this overlay may be gone (the
  // scene changed): a video watched to the end is stored all the same.
  platform::Ref<LockableOverlay> self(this);
  // The callback carries its own id and a share of the store, so changing lockId meanwhile does
  // not redirect the unlock.
  adsAdapter->ShowRewardAd([self, store = storage, id = lockId](bool success) {
    if (success) {
      store->SetUnlocked(id);
      UnlockBus::RaiseUnlocked(id);
    }
    // Runs after the store is written, because ApplyVisual reads the lock state back from it.
    if (LockableOverlay* o = self.get()) o->OnRewardAnswer(success);
  });
}

void LockableOverlay::OnRewardAnswer(bool success) {
  if (success) {
    ApplyVisual();
    OnUnlockSucceeded.Raise();
    return;
  }
  if (failedDialog) {
    failedDialog->gameObject().SetActive(true);
    // Closing this notice needs no answer; the failure event below is raised at once, without
    // waiting for it.
    failedDialog->Ask("No ad", "No ad available.Try again later.", [](bool) {});
  }
  Fail();
}

void LockableOverlay::Fail() { OnUnlockFailed.Raise(); }

}  // namespace game
