/*
 * Checks the countdown from the clock text to the end of the mission. A started timer takes scaled
 * frame time off timeLeft and writes the rest to the HUD; at zero it reports the time-out, shows
 * the lose panel and freezes the game. Because of that freeze, a test that goes on after a
 * time-out has to set the time scale back to 1 first.
 */
#include "scenes/timer.h"

#include <gtest/gtest.h>

#include "mission_scene_fixture.h"

namespace {

using mission_testing::MissionsController;
using mission_testing::MissionScene;

TEST(ClockFormat, TwoDigitsBeforeThePointAndTwoAfterRoundedHalfAwayFromZero) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 0.125 is exact in binary and so a true tie: it becomes 00.13, where rounding to even would
  // give 00.12. 9.999 carries into the tens, and 123.456 shows that two digits are a minimum
  // width, not a limit.
  const Case cases[] = {
      {60, "60.00"},     {7.5f, "07.50"},   {0, "00.00"},       {0.125f, "00.13"},  {9.999f, "10.00"},
      {59.994f, "59.99"}, {123.456f, "123.46"}, {0.004f, "00.00"}, {1.005f, "01.00"},  // 1.005f lies just below
  };
  for (const Case& c : cases) EXPECT_EQ(game::FormatClock(c.seconds), c.shown) << c.seconds;
}

class Clock : public MissionScene {
 protected:
  void SetUp() override {
    MissionScene::SetUp();
    Build();
    // Created after the first frame, so a lookup made while the scene starts would not find it.
    missions = engine.CreateObject("Missions")->AddComponent<MissionsController>();
  }
  MissionsController* missions = nullptr;
};

TEST_F(Clock, CountsDownOnScaledTimeAndShowsTheTimeLeft) {
  timer->StartTimer(10);
  Frames(60);
  EXPECT_NEAR(timer->timeLeft, 9, 1e-3);
  EXPECT_EQ(TextOn(timerText), "09.00");
  // At half speed 60 frames take only 0.5 s off, from 9 to 8.5.
  engine.time().SetTimeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(timer->timeLeft, 8.5, 1e-3);
  EXPECT_EQ(TextOn(timerText), "08.50");
}

TEST_F(Clock, RunsOutOnceAndTheLastFrameStillShowsZero) {
  // Two frames are 0.033 s and three are 0.05 s. The third overshoots by 0.01 s, yet the time left
  // must read exactly 0.
  timer->StartTimer(0.04f);  // between the 2nd and the 3rd frame
  Frames(2);
  EXPECT_FALSE(loseGui->activeSelf());
  EXPECT_EQ(missions->timeOuts, 0);
  Frames(1);
  EXPECT_EQ(missions->timeOuts, 1);
  EXPECT_TRUE(loseGui->activeSelf());
  EXPECT_EQ(TextOn(timerText), "00.00");
  EXPECT_EQ(timer->timeLeft, 0);
  EXPECT_FALSE(timer->startTimer);

  // Later frames neither report again nor show anything new.
  timerText->GetComponent<platform::Text>()->text = "untouched";
  // Running out froze the game; without this the 120 frames would pass almost no scaled time and
  // prove little.
  engine.time().SetTimeScale(1);
  Frames(120);
  EXPECT_EQ(missions->timeOuts, 1);
  EXPECT_EQ(TextOn(timerText), "untouched");
}

TEST_F(Clock, StartedWithNoTimeLeftRunsOutAtTheNextFrame) {
  for (float start : {0.0f, -5.0f}) {
    // The run before left time frozen, the panel open and the count at 1, so all three are put
    // back.
    engine.time().SetTimeScale(1);
    loseGui->SetActive(false);
    missions->timeOuts = 0;
    timer->StartTimer(start);
    Frames(1);
    EXPECT_EQ(missions->timeOuts, 1) << start;
    EXPECT_TRUE(loseGui->activeSelf()) << start;
    EXPECT_EQ(TextOn(timerText), "00.00") << start;
    EXPECT_EQ(timeScale(), kFrozen) << start;
  }
}

TEST_F(Clock, StoppedKeepsItsTimeAndStartedAgainGoesOnFromThere) {
  timer->StartTimer(5);
  Frames(60);
  timer->StopTimer();
  Frames(120);
  EXPECT_NEAR(timer->timeLeft, 4, 1e-3);
  // Without an argument the timer resumes: 5 - 1 = 4 is kept through the stop, and another second
  // gives 3.
  timer->StartTimer();
  Frames(60);
  EXPECT_NEAR(timer->timeLeft, 3, 1e-3);
  EXPECT_EQ(TextOn(timerText), "03.00");
}

TEST_F(Clock, StandsStillWhileTheGameIsFrozen) {
  game->StartTimer(5);
  game->PauseTime();
  // Ten seconds of frames would use up the five seconds twice over if the timer ignored the
  // freeze.
  Frames(600);
  EXPECT_NEAR(timer->timeLeft, 5, 1e-3);
  EXPECT_EQ(missions->timeOuts, 0);
  game->UnpauseTime();
  Frames(60);
  EXPECT_NEAR(timer->timeLeft, 4, 1e-3);
}

TEST_F(Clock, FindsItsCollaboratorsOnTheMainObject) {
  EXPECT_EQ(timer->gameCtrl.get(), game);
  EXPECT_EQ(timer->guiCtrl.get(), gui);
}

}  // namespace
