/*
 * Checks which paint a garage car wears, which colours are locked and how a lock is opened. Tests
 * prepare the preference store, call Enter to visit the garage, then click colour buttons or call
 * the garage's handlers. Two kinds of key carry the state between visits: CarColor followed by the
 * car number holds the worn colour, and ColorState followed by car and colour holds 0 once that
 * colour is open. The store therefore has to be written before Enter, or before the car is next
 * activated.
 */
#include "garage/color_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "garage_fixture.h"
#include "platform/core/world.h"

namespace {

using garage_testing::GarageScene;
using garage_testing::kAdsColour;
using garage_testing::kColourCount;
using garage_testing::kMoneyColour;
using garage_testing::kOpenColour;
using garage_testing::kTimeColour;
using garage_testing::PaintOf;

class ColorSettingTest : public GarageScene {
 protected:
  // Compares both the material's name and its colour, so the right material with the wrong tint
  // fails too.
  void ExpectWearing(int colour, const std::string& context = {}) {
    EXPECT_EQ(BodyMaterial(0), "paint" + std::to_string(colour)) << context;
    EXPECT_EQ(BodyColour(0), PaintOf(colour)) << context;
  }
  bool LockShown(int colour) const { return Shown(colourLocks[static_cast<size_t>(colour)]); }
};

TEST_F(ColorSettingTest, FirstVisitPaintsColourZeroAndShowsEveryLockIcon) {
  // The hook is handed over before Enter, and the cubemap it sets must reach the drawn material as
  // _Cube.
  configure = [this] { Paint(0)->cubemap = engine.assets().Texture("garageSky"); };
  Enter();
  ExpectWearing(kOpenColour);
  EXPECT_EQ(Body(0)->drawnMaterial()->GetTexture("_Cube"), "garageSky");
  // Painting tints the material drawn on this body. The shared asset stays white, so the paint
  // cannot spread through it to other users.
  EXPECT_EQ(engine.assets().Material("paint0")->color(), platform::Color::White()) << "the asset stays untouched";
  // The loop starts after colour 0, which is open from the start.
  for (int c = kAdsColour; c < kColourCount; ++c) EXPECT_TRUE(LockShown(c)) << c;
  for (int c = 0; c < kColourCount; ++c) {
    const platform::Color tint = colourButtons[static_cast<size_t>(c)]->GetComponent<platform::Image>()->color;
    EXPECT_EQ(tint, (platform::Color{PaintOf(c).r, PaintOf(c).g, PaintOf(c).b, 0.75f})) << c;
  }
  // Wearing the default colour writes nothing; the key appears only when a colour is applied.
  EXPECT_FALSE(Store().Contains("CarColor0"));
}

TEST_F(ColorSettingTest, EveryActivationOfTheCarRepaintsItFromTheStore) {
  Store().WriteInt("CarColor0", kAdsColour);
  Enter();
  ExpectWearing(kAdsColour, "a stored colour is worn whatever its lock");
  Store().WriteInt("CarColor0", kMoneyColour);
  // Going to the next car and back deactivates and reactivates car 0, which makes it read the
  // store again.
  garage->OnBtnNext();
  garage->OnBtnPrev();
  ExpectWearing(kMoneyColour);
}

// The first case starts from another colour, since choosing the one already worn would prove
// nothing. A null dialog marks the choices that are applied directly.
TEST_F(ColorSettingTest, ChoosingAColourAppliesItOrOpensTheDialogOfItsLock) {
  struct Case {
    int wearing;
    int chosen;
    bool applied;
    platform::GameObject* GarageScene::*dialog;
  };
  const Case cases[] = {
      {kMoneyColour, kOpenColour, true, nullptr},
      {kOpenColour, kAdsColour, false, &GarageScene::dialogShowVideo},
      {kOpenColour, kTimeColour, false, &GarageScene::dialogTimeRemain},
      {kOpenColour, kMoneyColour, true, nullptr},
  };
  for (const Case& c : cases) {
    // Drops the current store so that keys written by the previous case do not carry over.
    platform::PrefsStore::SetCurrent(nullptr);
    Store().WriteInt("CarColor0", c.wearing);
    Enter();
    Click(colourButtons[static_cast<size_t>(c.chosen)]);
    const std::string context = "colour " + std::to_string(c.chosen);
    ExpectWearing(c.applied ? c.chosen : c.wearing, context);
    EXPECT_EQ(Store().ReadInt("CarColor0", -1), c.applied ? c.chosen : c.wearing) << context;
    // The choice is remembered even when it is refused. The unlock handlers need this to know
    // which colour to open.
    EXPECT_EQ(Paint(0)->colorNum, c.chosen) << context;
    if (c.dialog) {
      EXPECT_TRUE(Shown(this->*c.dialog)) << context;
    }
    // A dialog is up exactly when the choice was refused, so an applied colour must leave both
    // closed.
    EXPECT_EQ(Shown(dialogShowVideo) || Shown(dialogTimeRemain), !c.applied) << context;
  }
}

TEST_F(ColorSettingTest, AWatchedAdvertOpensAppliesAndStoresTheLockedColourChosenLast) {
  AddLoadedManager();
  Enter();
  Click(colourButtons[kAdsColour]);
  garage->OnBtnUnlockColor();
  // The reward comes some frames after the call, so the test waits for the key to appear.
  ASSERT_TRUE(FramesUntil([] { return Store().Contains("ColorState_0_1"); }));
  EXPECT_EQ(Store().ReadInt("ColorState_0_1"), 0);
  EXPECT_EQ(Store().ReadInt("CarColor0", -1), kAdsColour);
  ExpectWearing(kAdsColour);
  EXPECT_FALSE(LockShown(kAdsColour));

  Enter();
  EXPECT_FALSE(LockShown(kAdsColour)) << "open for good";
  // Another colour is put on first, so that the next click has to change the paint.
  Click(colourButtons[kOpenColour]);
  Click(colourButtons[kAdsColour]);
  ExpectWearing(kAdsColour);
  EXPECT_FALSE(Shown(dialogShowVideo));
}

TEST_F(ColorSettingTest, AnAdvertNotWatchedToTheEndLeavesTheColourLocked) {
  game::AdsManager* manager = AddLoadedManager();
  Enter();
  for (platform::ShowOutcome outcome : {platform::ShowOutcome::Skipped, platform::ShowOutcome::Failed}) {
    Sdk().SetShowOutcome(outcome);
    // The first round uses up the loaded advert, so the second waits until the next one is ready.
    ASSERT_TRUE(FramesUntil([manager] { return manager->isRewardedLoaded.load(); }));
    Click(colourButtons[kAdsColour]);
    garage->OnBtnUnlockColor();
    // Three seconds give the outcome time to arrive; checking at once would pass before anything
    // could have happened.
    FramesFor(3);
    const std::string context(platform::ToString(outcome));
    EXPECT_FALSE(Store().Contains("ColorState_0_1")) << context;
    EXPECT_FALSE(Store().Contains("CarColor0")) << context;
    ExpectWearing(kOpenColour, context);
    EXPECT_TRUE(LockShown(kAdsColour)) << context;
  }
}

// The colour is chosen just as in the advert test, so the absent manager is the only difference.
TEST_F(ColorSettingTest, WithoutAnAdsManagerTheUnlockDoesNothing) {
  Enter();
  Click(colourButtons[kAdsColour]);
  garage->OnBtnUnlockColor();
  FramesFor(3);
  EXPECT_FALSE(Store().Contains("ColorState_0_1"));
  EXPECT_TRUE(LockShown(kAdsColour));
}

// Unlike the advert, the time unlock only opens the colour: the key becomes 0 and the lock and
// dialog go away, but the car keeps its paint until the colour is clicked again.
TEST_F(ColorSettingTest, TheTimeUnlockOpensTheBonusColourWithoutRepainting) {
  Enter();
  Click(colourButtons[kTimeColour]);
  ASSERT_TRUE(Shown(dialogTimeRemain));
  garage->OpenedTimeColor();
  // The default of -1 tells a missing key from a stored 0, which means open.
  EXPECT_EQ(Store().ReadInt("ColorState_0_2", -1), 0);
  EXPECT_FALSE(LockShown(kTimeColour));
  EXPECT_FALSE(Shown(dialogTimeRemain));
  ExpectWearing(kOpenColour);
  EXPECT_FALSE(Store().Contains("CarColor0"));

  Click(colourButtons[kTimeColour]);
  ExpectWearing(kTimeColour);
  EXPECT_EQ(Store().ReadInt("CarColor0", -1), kTimeColour);
}

TEST_F(ColorSettingTest, AStoredOpenStateOpensTheColourAtLoad) {
  Store().WriteInt("ColorState_0_1", 0);
  Enter();
  EXPECT_FALSE(LockShown(kAdsColour));
  // Only the key for colour 1 was stored, so the lock on colour 2 must stay.
  EXPECT_TRUE(LockShown(kTimeColour));
  Click(colourButtons[kAdsColour]);
  ExpectWearing(kAdsColour);
}

}  // namespace
