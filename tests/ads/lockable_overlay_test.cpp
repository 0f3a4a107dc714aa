/*
 * Drives a lock overlay and the yes/no dialog it uses through a simulated engine, pressing buttons
 * and stepping frames. LockTest builds the scene objects and gathers the overlay's events in one
 * list, so a test can check what happened and in which order. The stored unlock, the unlock bus,
 * the log and the time scale are read as further evidence. A press either answers at once or
 * starts a video whose reward arrives in later frames, so tests with a loaded manager step frames
 * before judging the result. The dialog tests at the end reuse the same fixture without a lock.
 */
#include "ads/lockable_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/confirm_dialog.h"
#include "ads/unlock_bus.h"
#include "ads_fixture.h"
#include "platform/ui/ui.h"
#include "support/recorder.h"
#include "platform/core/world.h"
#include "support/case_names.h"

namespace {

using ads_testing::AdsFixture;
using game::ConfirmDialog;
using game::LockableOverlay;
using platform::Button;
using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plain pointers to objects made by the engine, so they are dead once the lock object is
// destroyed. locked() reads the picture's own active flag, which is what the overlay toggles.
struct LockedButton {
  Button* target;
  LockableOverlay* lock;
  GameObject* overlay;
  Button* overlayButton;
  bool locked() const { return overlay->activeSelf(); }
};

class LockTest : public AdsFixture {
 protected:
  LockTest() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  // A button covered by a lock whose picture is the child "LockOverlay".
  LockedButton AddLockedButton(const char* id = nullptr, ConfirmDialog* confirm = nullptr,
                               ConfirmDialog* failed = nullptr) {
    GameObject* targetObject = engine.CreateObject("Target", canvas);
    auto* target = targetObject->AddComponent<Button>();
    GameObject* lockObject = engine.CreateObject("Lock", canvas);
    // The lock object stays off while its fields are filled in, so the component first comes on
    // with its target, id and dialogs in place. Switching it on earlier could make it look up the
    // default id instead of the one given.
    lockObject->SetActive(false);
    GameObject* overlay = engine.CreateObject("LockOverlay", lockObject);
    overlay->AddComponent<platform::Image>();
    auto* overlayButton = overlay->AddComponent<Button>();
    auto* lock = lockObject->AddComponent<LockableOverlay>();
    lock->targetButton = target;
    // Without an id the component keeps its own default, which the first test checks.
    if (id) lock->lockId = id;
    lock->confirmDialog = confirm;
    lock->failedDialog = failed;
    lockObject->SetActive(true);
    return {target, lock, overlay, overlayButton};
  }

  // A dialog whose object stays off until it is asked.
  ConfirmDialog* AddDialog(const std::string& name) {
    GameObject* object = engine.CreateObject(name, canvas);
    // The dialog is returned still off. Asking it must switch on this object as well as the panel,
    // and the tests with a confirm dialog check both.
    object->SetActive(false);
    GameObject* panel = engine.CreateObject("Panel", object);
    auto* dialog = object->AddComponent<ConfirmDialog>();
    dialog->root = panel;
    dialog->yesButton = engine.CreateObject("Yes", panel)->AddComponent<Button>();
    dialog->noButton = engine.CreateObject("No", panel)->AddComponent<Button>();
    return dialog;
  }

  // Writes the overlay's events into `events`.
  void Listen(LockedButton& b) {
    // The listeners capture the fixture and not `b`, so the struct passed in need not outlive this
    // call.
    b.lock->OnLockPressed.Subscribe([this] { events.push_back("pressed"); });
    b.lock->OnUnlockSucceeded.Subscribe([this] { events.push_back("succeeded"); });
    b.lock->OnUnlockFailed.Subscribe([this] { events.push_back("failed"); });
  }

  // The fallback of -1 tells an id that was never written from one stored as 0.
  static int StoredUnlock(const std::string& id) { return platform::PrefsStore::Current().ReadInt("unlock_" + id, -1); }

  GameObject* canvas = nullptr;
  // One list for all sources, so its order is the order in which things were raised.
  std::vector<std::string> events;
};

TEST_F(LockTest, FirstRunShowsTheLockOverAButtonThatDoesNotRespond) {
  LockedButton b = AddLockedButton();
  EXPECT_EQ(b.lock->lockId, "feature_id");
  // The fixture sets neither the overlay nor its button, so these two show that the lock finds
  // them itself in its child.
  EXPECT_EQ(b.lock->overlay.get(), b.overlay);
  EXPECT_EQ(b.lock->overlayButton.get(), b.overlayButton);
  EXPECT_TRUE(b.locked());
  EXPECT_FALSE(b.target->interactable);
}

// A value found in the prefs and whether it counts as unlocked.
struct StoredCase {
  int stored;
  bool unlocked;
};
class StoredUnlockAtCreation : public LockTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredUnlockAtCreation, DecidesTheLook) {
  // Written before the lock exists, because the look is decided when the lock comes on.
  platform::PrefsStore::Current().WriteInt("unlock_door", GetParam().stored);
  LockedButton b = AddLockedButton("door");
  EXPECT_EQ(b.locked(), !GetParam().unlocked);
  EXPECT_EQ(b.target->interactable, GetParam().unlocked);
}

// The 2 shows that exactly 1 means unlocked, not just anything other than zero.
INSTANTIATE_TEST_SUITE_P(Values, StoredUnlockAtCreation,
                         ::testing::Values(StoredCase{1, true}, StoredCase{2, false}, StoredCase{0, false}),
                         [](const ::testing::TestParamInfo<StoredCase>& p) {
                           return "Stored" + testing_support::CaseName(p.param.stored);
                         });

TEST_F(LockTest, WatchedVideoStoresAnnouncesUnlocksThenReportsInThatOrder) {
  AddLoadedManager();
  LockedButton b = AddLockedButton("door");
  Listen(b);
  // The bus is shared by the whole process and this listener refers to locals, so the subscription
  // is scoped to end with the test.
  platform::ScopedSubscription bus = game::UnlockBus::Unlocked.SubscribeScoped([&](const std::string& id) {
    events.push_back("bus " + id + " stored " + std::to_string(StoredUnlock(id)) + (b.locked() ? " locked" : " open"));
  });
  // Subscribed after Listen, so its entry follows "succeeded" in the list.
  b.lock->OnUnlockSucceeded.Subscribe(
      [&] { events.push_back(std::string(b.locked() ? "locked" : "open") + (b.target->interactable ? " responds" : "")); });

  b.overlayButton->Press();
  EXPECT_THAT(events, ElementsAre("pressed"));
  // The press only starts the video; nothing is unlocked until the reward comes in a later frame.
  EXPECT_TRUE(b.locked());
  FramesFor(3);
  // When the bus speaks the prefs already hold 1 but the picture is still up. By the time success
  // is raised the picture is gone and the target responds.
  EXPECT_THAT(events, ElementsAre("pressed", "bus door stored 1 locked", "succeeded", "open responds"));
  EXPECT_TRUE(b.target->responding());
}

TEST_F(LockTest, AnsweringNoRaisesFailedAndShowsNoVideo) {
  game::AdsManager* manager = AddLoadedManager();
  ConfirmDialog* confirm = AddDialog("Confirm");
  LockedButton b = AddLockedButton("door", confirm);
  Listen(b);
  // A nearly stopped clock stands for a frozen game; answering the dialog must bring it back to 1.
  engine.time().SetTimeScale(1e-9f);

  b.overlayButton->Press();
  EXPECT_TRUE(confirm->gameObject().activeSelf());
  EXPECT_TRUE(confirm->root->activeSelf());
  confirm->noButton->Press();
  EXPECT_FALSE(confirm->root->activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  // Gives a video started by mistake the same three frames in which a real one pays its reward.
  FramesFor(3);
  EXPECT_THAT(events, ElementsAre("pressed", "failed"));
  // Showing would use up the loaded video, so the flag still being set is evidence that none ran.
  EXPECT_TRUE(manager->isRewardedLoaded) << "no video was shown";
  EXPECT_FALSE(log.Contains("[AdNet] Show"));
  EXPECT_TRUE(b.locked());
}

TEST_F(LockTest, AnsweringYesShowsTheVideoAndUnlocks) {
  AddLoadedManager();
  ConfirmDialog* confirm = AddDialog("Confirm");
  LockedButton b = AddLockedButton("door", confirm);
  Listen(b);
  b.overlayButton->Press();
  confirm->yesButton->Press();
  FramesFor(3);
  EXPECT_THAT(events, ElementsAre("pressed", "succeeded"));
  EXPECT_EQ(StoredUnlock("door"), 1);
  EXPECT_FALSE(b.locked());
}

TEST_F(LockTest, NoVideoShowsTheFailedDialogAndKeepsTheLock) {
  // Set before the manager exists, so that its very first load already finds no video.
  Sdk().SetFill(false);
  AddManager();
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("[AdNet] Load failed rewardedVideo"); }));
  ConfirmDialog* failed = AddDialog("Failed");
  LockedButton b = AddLockedButton("door", nullptr, failed);
  Listen(b);
  b.overlayButton->Press();
  // Checked through the hierarchy because the dialog's own object starts off, and a panel under it
  // would be invisible.
  EXPECT_TRUE(failed->root->activeInHierarchy());
  EXPECT_THAT(events, ElementsAre("pressed", "failed"));
  failed->yesButton->Press();
  EXPECT_FALSE(failed->root->activeInHierarchy());
  FramesFor(3);
  // Closing the failed dialog must not raise a second "failed".
  EXPECT_THAT(events, ElementsAre("pressed", "failed"));
  EXPECT_TRUE(b.locked());
  EXPECT_EQ(StoredUnlock("door"), -1);
}

TEST_F(LockTest, SkippedVideoAnswersNothingAndKeepsTheLock) {
  AddLoadedManager();
  Sdk().SetShowOutcome(platform::ShowOutcome::Skipped);
  LockedButton b = AddLockedButton("door");
  Listen(b);
  b.overlayButton->Press();
  FramesFor(3);
  // A skipped video raises neither success nor failure, so a listener waiting for one of them
  // hears nothing.
  EXPECT_THAT(events, ElementsAre("pressed"));
  EXPECT_TRUE(b.locked());
  EXPECT_EQ(StoredUnlock("door"), -1);
}

TEST_F(LockTest, WithoutAManagerUnlocksAtOnce) {
  LockedButton b = AddLockedButton("door");
  Listen(b);
  b.overlayButton->Press();
  // No frames are stepped here: without a manager the adapter answers success inside the press
  // itself.
  EXPECT_THAT(events, ElementsAre("pressed", "succeeded"));
  EXPECT_TRUE(log.Contains("RewardAdsAdapter.Show() — эмуляция успеха"));
  EXPECT_EQ(StoredUnlock("door"), 1);
  EXPECT_FALSE(b.locked());
}

TEST_F(LockTest, SecondOverlayOfTheSameIdOnlyRefreshesWhenPressed) {
  LockedButton first = AddLockedButton("door");
  LockedButton second = AddLockedButton("door");
  Listen(second);
  first.overlayButton->Press();
  EXPECT_FALSE(first.locked());
  EXPECT_TRUE(second.locked()) << "nothing is cached, nothing is pushed";
  // The first press logged the adapter's line; clearing it lets the last check speak for the
  // second press alone.
  log.Clear();
  second.overlayButton->Press();
  EXPECT_FALSE(second.locked());
  EXPECT_TRUE(second.target->interactable);
  // The press finds 1 already stored and just redraws, so there is no "succeeded" and no request
  // for a video.
  EXPECT_THAT(events, ElementsAre("pressed"));
  EXPECT_FALSE(log.Contains("RewardAdsAdapter"));
}

TEST_F(LockTest, WiringAgainKeepsTheScenesListenersAndOneOfItsOwn) {
  testing_support::CallLog calls;
  LockedButton b = AddLockedButton("door", AddDialog("Confirm"));
  Listen(b);
  auto* recorder = testing_support::Record(*canvas, calls, "scene");
  // A persistent listener belongs to the scene and is kept apart from the runtime ones that code
  // adds.
  b.overlayButton->onClick.persistent.push_back({platform::Ref<platform::Component>(recorder), "Ping", {}, false});
  int otherCode = 0;
  b.overlayButton->onClick.AddListener([&] { ++otherCode; });

  b.lock->WireFallbackOnClickIfNoBridge();
  b.lock->WireFallbackOnClickIfNoBridge();
  // Each wiring clears the runtime listeners and adds its own, so two calls still leave one, and
  // the counter added above is dropped with the rest.
  EXPECT_EQ(b.overlayButton->onClick.runtimeListenerCount(), 1u);
  b.overlayButton->Press();
  EXPECT_THAT(calls, ElementsAre("scene:Ping"));
  EXPECT_EQ(otherCode, 0);
  // A doubled listener would give "pressed" twice. The confirm dialog holds the flow here, so
  // nothing follows.
  EXPECT_THAT(events, ElementsAre("pressed"));
}

// The player watched the video to the end: the unlock is stored even if the
// overlay went away with its scene meanwhile.
TEST_F(LockTest, RewardArrivingAfterTheOverlayIsGoneIsStillStored) {
  AddLoadedManager();
  LockedButton b = AddLockedButton("door");
  std::vector<std::string> announced;
  platform::ScopedSubscription bus =
      game::UnlockBus::Unlocked.SubscribeScoped([&](const std::string& id) { announced.push_back(id); });
  b.overlayButton->Press();
  // Destroyed between the press and the reward. From here on `b` must not be used, so the checks
  // go through the prefs and the bus.
  engine.Destroy(&b.lock->gameObject());
  FramesFor(3);
  EXPECT_EQ(StoredUnlock("door"), 1);
  EXPECT_THAT(announced, ElementsAre("door"));
}

TEST_F(LockTest, InitReplacesDialogsOnlyWhenGivenOne) {
  ConfirmDialog* confirm = AddDialog("Confirm");
  LockedButton b = AddLockedButton("door", confirm);
  GameObject* otherTarget = engine.CreateObject("OtherTarget", canvas);
  auto* other = otherTarget->AddComponent<Button>();
  platform::PrefsStore::Current().WriteInt("unlock_gate", 1);

  // A null dialog means keep the present one: confirm stays and failed remains unset. The new id
  // is looked up again, and the 1 stored for "gate" opens the lock.
  b.lock->Init(other, "gate", nullptr, nullptr);
  EXPECT_EQ(b.lock->targetButton.get(), other);
  EXPECT_EQ(b.lock->lockId, "gate");
  EXPECT_EQ(b.lock->confirmDialog.get(), confirm);
  EXPECT_FALSE(b.lock->failedDialog);
  EXPECT_FALSE(b.locked());
  EXPECT_TRUE(other->interactable);
  EXPECT_EQ(b.overlayButton->onClick.runtimeListenerCount(), 1u);
}

// ---- the dialog -----------------------------------------------------------------

class DialogTest : public LockTest {
 protected:
  DialogTest() {
    dialog = AddDialog("Dialog");
    // Coming on for the first time is what hides the root, so each dialog test starts from a
    // closed panel.
    dialog->gameObject().SetActive(true);
  }
  ConfirmDialog* dialog = nullptr;
};

TEST_F(DialogTest, CreationHidesTheRoot) { EXPECT_FALSE(dialog->root->activeSelf()); }

TEST_F(DialogTest, EachButtonAnswersOnceAndUnfreezesTheGame) {
  for (bool yes : {true, false}) {
    std::vector<bool> answers;
    engine.time().SetTimeScale(1e-9f);
    dialog->Ask("title", "message", [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(dialog->root->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 1e-9f) << "asking does not freeze or unfreeze";
    (yes ? dialog->yesButton : dialog->noButton)->Press();
    EXPECT_THAT(answers, ElementsAre(yes));
    EXPECT_FALSE(dialog->root->activeSelf());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // A late close with the opposite answer must not reach the callback, which was given up with
    // the first answer.
    dialog->Close(!yes);
    EXPECT_THAT(answers, ElementsAre(yes)) << "answered once";
  }
}

TEST_F(DialogTest, AskingAgainDropsTheFirstCallback) {
  std::vector<std::string> answers;
  // The replaced callback is dropped silently; it is not told "no".
  dialog->Ask("", "", [&](bool) { answers.push_back("first"); });
  dialog->Ask("", "", [&](bool) { answers.push_back("second"); });
  dialog->yesButton->Press();
  EXPECT_THAT(answers, ElementsAre("second"));
}

// Closing has to restore the clock and hide the panel even with no callback pending, or the game
// would stay frozen.
TEST_F(DialogTest, ClosingWithNobodyWaitingStillUnfreezes) {
  engine.time().SetTimeScale(1e-9f);
  dialog->Close(true);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(dialog->root->activeSelf());
}

}  // namespace
