/*
 * Runs the game controller inside a mission scene built in code and checks what it leaves in the
 * other objects: the clock, the audio, the HUD widgets, the cars and the preference store. Build()
 * switches the main object on and runs one frame, so the checks after it see the state at the end
 * of the first frame. Tests on the fixture share one scene from start to finish, while tables that
 * need an untouched store or engine for each row make a StandaloneScene per row. Settings that
 * must be in force at the start go in before Build() or through its callback.
 */
#include "scenes/game_controller.h"

#include <gtest/gtest.h>

#include "mission_scene_fixture.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

using mission_testing::MissionsController;
using mission_testing::MissionScene;
using mission_testing::StandaloneScene;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

using GameControllerTest = MissionScene;

TEST(GameControllerScene, TheSelectedCarIsTheOneSwitchedOnAtTheStartPoint) {
  struct Case {
    int stored;
    // False leaves the key out of the store altogether, which is a different starting point from a
    // stored 0.
    bool isStored;
    int active;
  };
  // An index the scene has no car for falls back to the first car.
  const Case cases[] = {{0, false, 0}, {1, true, 1}, {2, true, 2}, {3, true, 0}, {-1, true, 0}};
  for (const Case& c : cases) {
    StandaloneScene scene;
    // Constructing the scene installs an empty store and Build() makes the choice of car, so the
    // write has to stand between the two.
    if (c.isStored) platform::PrefsStore::Current().WriteInt("SelectedCarIndex", c.stored);
    scene.Build();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.cars[i]->activeSelf(), i == c.active) << c.stored << " car " << i;
    GameObject* car = scene.cars[c.active];
    EXPECT_EQ(scene.game->GetPlayerCar(), car) << c.stored;
    EXPECT_TRUE(platform::ApproxEqual(car->transform().position(), {10, 0, 20})) << c.stored;
    // The start point is turned 90 degrees about the vertical axis, so a car that has taken over
    // its rotation faces along +x.
    EXPECT_TRUE(platform::ApproxEqual(car->transform().forward(), {1, 0, 0})) << c.stored;
  }
}

TEST_F(GameControllerTest, TheFirstFrameResumesTheGameAndStartsTheSpeedReadout) {
  // The engine is frozen and muted before the scene exists, as if a paused scene had come before;
  // the frame inside Build() has to undo both.
  engine.time().SetTimeScale(kFrozen);
  engine.audio().SetPaused(true);
  // The flag is cleared while the main object is still off, so finding it true afterwards shows
  // that the start-up set it.
  Build([this] { game->calcSpeed = false; });
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(audioPaused());
  EXPECT_TRUE(game->calcSpeed);
  EXPECT_EQ(game->guiCtrl.get(), gui);
  EXPECT_EQ(game->timer.get(), timer);
  EXPECT_EQ(game->money.get(), money);
}

TEST_F(GameControllerTest, TheBackKeyOpensAndClosesThePauseMenu) {
  Build();
  PressBack();
  EXPECT_TRUE(game->isPause);
  EXPECT_EQ(timeScale(), kFrozen);
  EXPECT_TRUE(audioPaused());
  EXPECT_TRUE(pauseGUI->activeSelf());
  EXPECT_FALSE(btnPause->activeSelf());
  PressBack();
  EXPECT_FALSE(game->isPause);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(audioPaused());
  EXPECT_FALSE(pauseGUI->activeSelf());
  EXPECT_TRUE(btnPause->activeSelf());
}

TEST_F(GameControllerTest, TheBackKeyDoesNothingWhileABlockingPanelHasItsOwnFlagOn) {
  Build();
  // The briefing sits under a hidden parent here: its own flag still counts.
  GameObject* hidden = engine.CreateObject("Hidden", canvas);
  briefing->transform().SetParent(&hidden->transform());
  hidden->SetActive(false);
  // One panel at a time is switched on and then off again, so each row shows that this panel alone
  // is enough to block the key.
  for (GameObject* panel : {selectControl, briefing, winGui, loseGui}) {
    panel->SetActive(true);
    EXPECT_TRUE(gui->ShowAnything()) << panel->name();
    PressBack();
    EXPECT_FALSE(game->isPause) << panel->name();
    EXPECT_FALSE(pauseGUI->activeSelf()) << panel->name();
    EXPECT_EQ(timeScale(), 1) << panel->name();
    panel->SetActive(false);
  }
  EXPECT_FALSE(gui->ShowAnything());
  PressBack();
  EXPECT_TRUE(game->isPause);
}

TEST_F(GameControllerTest, PauseTimeAndUnpauseTimeLeaveThePauseMenuAlone) {
  Build();
  game->PauseTime();
  EXPECT_EQ(timeScale(), kFrozen);
  EXPECT_TRUE(audioPaused());
  EXPECT_FALSE(game->isPause);
  EXPECT_FALSE(pauseGUI->activeSelf());
  // Opens the menu and then restarts only time and sound: isPause and the menu have to stay as
  // SetPause left them, the reverse of the half above.
  game->SetPause();
  game->UnpauseTime();
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(audioPaused());
  EXPECT_TRUE(game->isPause);
  EXPECT_TRUE(pauseGUI->activeSelf());
}

TEST_F(GameControllerTest, TheSpeedReadoutCountsTheCarsOwnPlaneOnEverySixthFrame) {
  // Velocities are in metres per second and the readout in km/h, so 10 m/s gives 10 * 3.6 = 36.
  // The reset button goes by the unrounded speed with its limit at about 1 km/h: 0.27 * 3.6 = 0.97
  // is shown as "1" but still brings the button up, while a diagonal of 0.2 and 0.2 gives 0.283 *
  // 3.6 = 1.02 and hides it.
  struct Case {
    Vec3 rotation;
    Vec3 velocity;
    const char* shown;
    bool resetShown;
  };
  const Case cases[] = {
      {{0, 90, 0}, {10, 0, 0}, "36", false},
      {{0, 90, 0}, {0, 0, -10}, "36", false},   // sideways
      {{0, 90, 0}, {0, 10, 0}, "0", true},      // along the car's up axis
      {{-90, 0, 0}, {0, 10, 0}, "36", false},   // nose up: world up is the car's forward
      {{0, 0, 0}, {0.2f, 0, 0.2f}, "1", false}, // 1.02 km/h
      {{0, 0, 0}, {0, 0, 0.27f}, "1", true},    // 0.97 km/h: shown rounded, still slow
      {{0, 0, 0}, {0, 0, 0}, "0", true},
  };
  Build();
  for (const Case& c : cases) {
    cars[0]->transform().SetEulerAngles(c.rotation);
    Body(0)->velocity = c.velocity;
    // Five frames without a readout, then the readout on the sixth.
    for (int i = 0; i < 6 && game->showSpeedCounter != 0; ++i) Frames(1);
    // The loop above runs until the frame counter is back at zero, so each row starts at the same
    // point of the cycle. The marker text then survives five frames and is replaced on the sixth.
    speedText->GetComponent<platform::Text>()->text = "before";
    Frames(5);
    EXPECT_EQ(TextOn(speedText), "before");
    Frames(1);
    EXPECT_EQ(TextOn(speedText), c.shown) << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
    EXPECT_EQ(resetBtn->activeSelf(), c.resetShown) << c.shown;
  }
}

TEST_F(GameControllerTest, TheResetButtonKeepsItsStateBetweenReadoutsAndWhileTheReadoutIsOff) {
  Build();
  // With the frame that Build() ran this makes six, so the first readout has just happened, for a
  // standing car. The next one is six frames further on, which is why the button outlasts five
  // frames of driving.
  Frames(5);
  EXPECT_TRUE(resetBtn->activeSelf());
  Body(0)->velocity = {10, 0, 0};
  Frames(5);
  EXPECT_TRUE(resetBtn->activeSelf());
  Frames(1);
  EXPECT_FALSE(resetBtn->activeSelf());
  // The car is stopped after the readout is turned off. Thirty frames would hold five readouts,
  // and one of them would be enough to show the button and replace the "36".
  game->calcSpeed = false;
  Body(0)->velocity = {};
  Frames(30);
  EXPECT_FALSE(resetBtn->activeSelf());
  EXPECT_EQ(TextOn(speedText), "36");
}

TEST_F(GameControllerTest, ResettingLiftsTheCarAndStandsItUprightWithItsHeading) {
  struct Case {
    Vec3 rotation;
    float heading;
  };
  // The rows are a level car, one with some pitch and roll, one on its roof and one pitched almost
  // straight up or down. In each the heading is the middle angle, and it has to survive while the
  // other two go to zero.
  const Case cases[] = {{{0, 30, 0}, 30}, {{20, 30, 10}, 30}, {{0, 30, 180}, 30}, {{80, -120, 45}, -120}};
  Build();
  for (const Case& c : cases) {
    platform::Transform& car = cars[0]->transform();
    car.SetPosition({5, 2, -3});
    car.SetEulerAngles(c.rotation);
    game->ResetCar();
    // The reset adds one unit on each axis, not just upwards: {5, 2, -3} becomes {6, 3, -2}.
    EXPECT_TRUE(platform::ApproxEqual(car.position(), {6, 3, -2}));
    EXPECT_TRUE(platform::ApproxEqual(car.up(), Vec3::Up())) << c.heading;
    EXPECT_TRUE(platform::ApproxEqual(car.forward(), Quat::Euler(0, c.heading, 0) * Vec3::Forward())) << c.heading;
  }
}

TEST_F(GameControllerTest, WinningFreezesBehindTheWinPanelAndPaysNothing) {
  Build();
  // The timer is started first so that finding it stopped afterwards is the work of PlayerWin.
  game->StartTimer(30);
  game->PlayerWin("150");
  EXPECT_FALSE(timer->startTimer);
  EXPECT_EQ(timeScale(), kFrozen);
  EXPECT_TRUE(audioPaused());
  EXPECT_FALSE(navigator->activeSelf());
  EXPECT_TRUE(winGui->activeSelf());
  EXPECT_EQ(TextOn(award), "+150");
  // The award is text for the panel. Neither the balance nor the store changes, and the "money"
  // key is not even created.
  EXPECT_EQ(money->GetMoney(), 0);
  EXPECT_FALSE(platform::PrefsStore::Current().Contains("money"));
  EXPECT_FALSE(loseGui->activeSelf());
}

TEST_F(GameControllerTest, TheTimeOutReachesTheMissionsControllerThenTheLosePanelShows) {
  Build();
  // The controller sits on an object of its own, added after the scene was built, and the game
  // controller holds no reference to it that the test sets.
  auto* missions = engine.CreateObject("Missions")->AddComponent<MissionsController>();
  game->StartTimer(30);
  game->TimeIsOut();
  EXPECT_EQ(missions->timeOuts, 1);
  EXPECT_FALSE(timer->startTimer);
  EXPECT_EQ(timeScale(), kFrozen);
  EXPECT_TRUE(audioPaused());
  EXPECT_FALSE(navigator->activeSelf());
  EXPECT_TRUE(loseGui->activeSelf());
  EXPECT_FALSE(winGui->activeSelf());
}

TEST_F(GameControllerTest, TheLosePanelShowsWhateverBecomesOfTheMissionsController) {
  platform::LogCapture log;
  Build();
  // None at all, one switched off, one that fails, one on the main object.
  game->TimeIsOut();
  EXPECT_TRUE(loseGui->activeSelf());

  GameObject* off = engine.CreateObject("Off");
  auto* silent = off->AddComponent<MissionsController>();
  off->SetActive(false);
  // The panel is hidden again before each further time-out, otherwise the check would pass on what
  // the previous call left behind.
  loseGui->SetActive(false);
  game->TimeIsOut();
  EXPECT_EQ(silent->timeOuts, 0);
  EXPECT_TRUE(loseGui->activeSelf());

  auto* failing = engine.CreateObject("Failing")->AddComponent<MissionsController>();
  failing->throws = true;
  loseGui->SetActive(false);
  game->TimeIsOut();
  // The count goes up before the exception is thrown, so 1 proves that the message arrived and
  // that the failure did not keep the panel from showing.
  EXPECT_EQ(failing->timeOuts, 1);
  EXPECT_TRUE(loseGui->activeSelf());
  // The failing controller is removed, and a frame run, before the next one is added; the
  // switched-off one stays in the scene.
  engine.Destroy(&failing->gameObject());
  Frames(1);

  // This controller shares its object with the game controller, which has a TimeIsOut of its own;
  // the count must still be exactly one.
  auto* beside = main->AddComponent<MissionsController>();
  loseGui->SetActive(false);
  game->TimeIsOut();
  EXPECT_EQ(beside->timeOuts, 1);
  EXPECT_TRUE(loseGui->activeSelf());
}

TEST_F(GameControllerTest, AddMoneyGoesThroughThePlayersMoneyAndFlashes) {
  Build();
  game->AddMoney(150);
  EXPECT_EQ(money->GetMoney(), 150);
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("money"), 150);
  EXPECT_EQ(TextOn(moneyText), "$ 150");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ColorOn(moneyText), (platform::Color{1, 0, 0, 0.5f}));
}

TEST(GameControllerScene, RestartAndMenuResumeTheGameAndLoadTheirScenes) {
  // A null name leaves the controller's own default in place, so the first two rows check the
  // defaults and the last two the overrides.
  struct Case {
    const char* loading;
    const char* menu;
    bool restart;
    const char* expected;
  };
  const Case cases[] = {{nullptr, nullptr, true, "loading"},
                        {nullptr, nullptr, false, "menu2"},
                        {"Preview", nullptr, true, "Preview"},
                        {nullptr, "menu", false, "menu"}};
  for (const Case& c : cases) {
    StandaloneScene scene;
    for (const char* name : {"loading", "menu2", "Preview", "menu"}) scene.engine.RegisterScene(name, [](auto&) {});
    scene.Build([&] {
      if (c.loading) scene.game->loadingScene = c.loading;
      if (c.menu) scene.game->menuScene = c.menu;
    });
    scene.game->SetPause();
    if (c.restart) scene.game->OnBtnRestart();
    else scene.game->OnBtnMenu();
    // Time and sound are checked before the next frame, so they have to be restored by the
    // button's own call. The new scene's name is checked after that frame.
    EXPECT_EQ(scene.engine.time().timeScale(), 1) << c.expected;
    EXPECT_FALSE(scene.engine.audio().paused()) << c.expected;
    scene.engine.Frame(MissionScene::kDt);
    EXPECT_EQ(scene.engine.sceneName(), c.expected);
  }
}

}  // namespace
