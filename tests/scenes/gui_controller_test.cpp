/*
 * Checks the HUD controller by calling it directly and reading the widgets it is wired to. The
 * tests start from a scene that has run its first frame, so the label texts are already looked up
 * and the first run's control scheme is in place. The money flash takes up the largest share: it
 * is timed in game time, so these tests step fixed frames and look a little before and a little
 * after the one-second mark. The rest cover panels that are swapped, opened or left alone, and
 * texts passed through to their labels.
 */
#include "scenes/gui_controller.h"

#include <gtest/gtest.h>

#include "mission_scene_fixture.h"
#include "platform/data/assets.h"
#include "platform/core/world.h"

namespace {

using mission_testing::MissionScene;
using platform::Color;
using platform::GameObject;

// Builds the scene in SetUp, so a test cannot change settings before the main object is switched
// on; it works on the running HUD.
class Hud : public MissionScene {
 protected:
  void SetUp() override {
    MissionScene::SetUp();
    Build();
  }
  static constexpr Color kFlash{1, 0, 0, 0.5f};
  // The colour the money label has when a test sets no other, and so the one a flash has to return
  // to.
  static constexpr Color kPlain{1, 1, 1, 1};
};

TEST_F(Hud, LooksUpTheTextsOfItsLabelsWhenCreated) {
  EXPECT_EQ(gui->moneyTxt.get(), moneyText->GetComponent<platform::Text>());
  EXPECT_EQ(gui->timerTxt.get(), timerText->GetComponent<platform::Text>());
  EXPECT_EQ(gui->speedTxt.get(), speedText->GetComponent<platform::Text>());
  EXPECT_EQ(TextOn(moneyText), "$ 0");  // shown by the money holder beside it
}

TEST_F(Hud, AMoneyFlashLastsOneSecondOfGameTime) {
  gui->ShowMoney("$ 10", kFlash);
  EXPECT_EQ(TextOn(moneyText), "$ 10");
  EXPECT_EQ(ColorOn(moneyText), kFlash);
  // At 1/60 s a frame, 55 frames are 0.92 s and 65 are 1.08 s. Staying clear of frame 60 keeps
  // rounding in the summed time from deciding the result.
  Frames(55);
  EXPECT_EQ(ColorOn(moneyText), kFlash);
  Frames(10);
  EXPECT_EQ(ColorOn(moneyText), kPlain);
}

TEST_F(Hud, FlashesLessThanASecondApartEndInTheNormalColourASecondAfterTheLast) {
  const Color normal{0.9f, 0.8f, 0.1f, 1};
  // A normal colour other than white shows that the flash brings back what the label had, not a
  // fixed colour.
  moneyText->GetComponent<platform::Text>()->color = normal;
  gui->ShowMoney("$ 10", kFlash);
  Frames(30);
  gui->ShowMoney("$ 20", {0, 1, 0, 1});
  // The first flash is now 65 frames old and the second 35. The end of the first must neither cut
  // the second short nor leave its own red behind as the normal colour.
  Frames(35);
  EXPECT_EQ(ColorOn(moneyText), (Color{0, 1, 0, 1})) << "the second flash still runs";
  Frames(30);
  EXPECT_EQ(TextOn(moneyText), "$ 20");
  EXPECT_EQ(ColorOn(moneyText), normal);
}

TEST_F(Hud, AHudSwitchedOffMidFlashShowsTheNormalColourAndKeepsIt) {
  gui->ShowMoney("$ 10", kFlash);
  Frames(10);
  gui->SetEnabled(false);
  // No frame runs between the switch-off and this check, so the colour has to come back within
  // SetEnabled itself.
  EXPECT_EQ(ColorOn(moneyText), kPlain);
  gui->SetEnabled(true);
  gui->ShowMoney("$ 20", kFlash);
  Frames(55);  // the first flash's second is over, the second one's is not
  EXPECT_EQ(ColorOn(moneyText), kFlash);
  Frames(10);
  EXPECT_EQ(ColorOn(moneyText), kPlain);
}

TEST_F(Hud, FlashesMoreThanASecondApartEachEnd) {
  gui->ShowMoney("$ 10", kFlash);
  Frames(65);
  gui->ShowMoney("$ 20", kFlash);
  Frames(65);
  EXPECT_EQ(ColorOn(moneyText), kPlain);
}

TEST_F(Hud, AFlashStandsStillWhileTheGameIsFrozen) {
  gui->ShowMoney("$ 10", kFlash);
  game->PauseTime();
  // Ten seconds of frames, but at a time scale of 1e-9 they add up to about 1e-8 s of game time,
  // so the flash has its whole second left.
  Frames(600);
  EXPECT_EQ(ColorOn(moneyText), kFlash);
  game->UnpauseTime();
  Frames(65);
  EXPECT_EQ(ColorOn(moneyText), kPlain);
}

TEST_F(Hud, ThePlainShowMoneyDoesNotFlash) {
  gui->ShowMoney("$ 99");
  EXPECT_EQ(TextOn(moneyText), "$ 99");
  EXPECT_EQ(ColorOn(moneyText), kPlain);
}

TEST_F(Hud, PauseSwapsThePauseButtonForThePauseMenu) {
  gui->Pause(true);
  EXPECT_TRUE(pauseGUI->activeSelf());
  EXPECT_FALSE(btnPause->activeSelf());
  gui->Pause(false);
  EXPECT_FALSE(pauseGUI->activeSelf());
  EXPECT_TRUE(btnPause->activeSelf());
}

TEST_F(Hud, SetControlTypeShowsTheChosenPanelAndClosesTheChoice) {
  selectControl->SetActive(true);
  // The scene already opened on panel 1, so this call has to close the choice while leaving that
  // panel on.
  gui->SetControlType(1);
  EXPECT_TRUE(controls[1]->activeSelf());
  EXPECT_FALSE(selectControl->activeSelf());
  EXPECT_EQ(gui->controlGUICurrent.get(), controls[1]);
  // The other panels are left as they are.
  gui->SetControlType(2);
  EXPECT_TRUE(controls[1]->activeSelf());
  EXPECT_TRUE(controls[2]->activeSelf());
  EXPECT_FALSE(controls[0]->activeSelf());
  EXPECT_EQ(gui->controlGUICurrent.get(), controls[2]);

  // -1 opens the choice again and keeps the current panel, so there is still a scheme to go back
  // to.
  gui->SetControlType(-1);
  EXPECT_TRUE(selectControl->activeSelf());
  EXPECT_EQ(gui->controlGUICurrent.get(), controls[2]);
}

TEST_F(Hud, SetControlTypeIgnoresOtherValues) {
  // The scene opened on the first run's scheme, the arrows.
  for (int type : {3, 4, -2, 100}) {
    // With -1 opening the choice and 0 to 2 picking a panel, -2 and 3 are the nearest values
    // outside the range on either side.
    gui->SetControlType(type);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(controls[i]->activeSelf(), i == 1) << type;
    EXPECT_FALSE(selectControl->activeSelf()) << type;
    EXPECT_EQ(gui->controlGUICurrent.get(), controls[1]) << type;
  }
}

TEST_F(Hud, ShowBriefShowsThePicturesPanelWithItsPictureAndText) {
  const platform::Sprite* picture = engine.assets().Sprite("brief_race");
  gui->ShowBrief(picture, "Beat the clock");
  EXPECT_TRUE(briefing->activeSelf());
  EXPECT_EQ(briefPicture->GetComponent<platform::Image>()->sprite, picture);
  EXPECT_EQ(TextOn(briefText), "Beat the clock");
}

TEST_F(Hud, TheWinPanelShowsAPlusDirectlyBeforeTheAward) {
  // The caller passes the bare amount; the plus sign is added by the HUD.
  gui->ShowWinGui("150");
  EXPECT_TRUE(winGui->activeSelf());
  EXPECT_EQ(TextOn(award), "+150");
}

TEST_F(Hud, CarButtonsShowAndHideTogether) {
  // The buttons start out visible, so hiding comes first to give the second call something to
  // change.
  gui->ShowCarButtons(false);
  for (GameObject* b : carButtons) EXPECT_FALSE(b->activeSelf());
  gui->ShowCarButtons(true);
  for (GameObject* b : carButtons) EXPECT_TRUE(b->activeSelf());
}

TEST_F(Hud, TimerAndSpeedSetTheirTexts) {
  gui->ShowTimer("12.34");
  gui->ShowSpeed("87");
  EXPECT_EQ(TextOn(timerText), "12.34");
  EXPECT_EQ(TextOn(speedText), "87");
}

}  // namespace
