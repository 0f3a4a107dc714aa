// The advert screen's rules, without a window: how long an advert runs,
// what its close button does, and what it draws.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window/advert_screen.h"

namespace {

using platform::ShowOutcome;
using platform::Vec2;

constexpr double kFrame = 1.0 / 60;
constexpr Vec2 kCanvas{1280, 720};

class AdvertScreenTest : public ::testing::Test {
 protected:
  // The callback keeps its own copy of the placement, since it runs long after this call has
  // returned. Endings are appended in the order they happen.
  void Ask(const std::string& placement) {
    screen.Present(placement, [this, placement](ShowOutcome outcome) { endings.push_back({placement, outcome}); });
  }
  void RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 90 for 1.5 seconds
    // still gives 90 frames.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) screen.Advance(kFrame);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // Panels without text are left out; the rest keep the order in which the screen lists them.
    for (const window::Panel& panel : screen.Panels(kCanvas))
      if (!panel.text.empty()) texts.push_back(panel.text);
    return texts;
  }

  struct Ending {
    std::string placement;
    ShowOutcome outcome;
    // Lets whole vectors of endings be compared, which also catches an ending reported twice.
    bool operator==(const Ending&) const = default;
  };

  window::AdvertScreen screen;
  std::vector<Ending> endings;
};

TEST_F(AdvertScreenTest, RunsItsLengthCountingDownAndEndsWatched) {
  Ask("rewardedVideo");
  EXPECT_FALSE(screen.showing()) << "it comes up with the next frame";
  screen.Advance(kFrame);
  ASSERT_TRUE(screen.showing());
  EXPECT_EQ(screen.placementShown(), "rewardedVideo");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Advert", "5", "X"}));
  RunFor(1.5);
  // The countdown rounds up: about 3.5 of the 5 seconds are left here, shown as 4, and after 3
  // more about 0.5 is left, shown as 1.
  EXPECT_EQ(screen.secondsLeft(), 4);
  RunFor(3);
  EXPECT_EQ(screen.secondsLeft(), 1);
  EXPECT_TRUE(endings.empty());
  // This brings the total to about 5.1 seconds, a few frames past the end, so frame rounding
  // cannot decide the result.
  RunFor(0.6);
  EXPECT_FALSE(screen.showing());
  EXPECT_EQ(endings, (std::vector<Ending>{{"rewardedVideo", ShowOutcome::Watched}}));
  EXPECT_TRUE(screen.Panels(kCanvas).empty());
}

TEST_F(AdvertScreenTest, ItsLengthIsASetting) {
  screen.lengthSeconds = 2;
  Ask("video");
  screen.Advance(kFrame);
  // Index 1 is the countdown, between the title and the close button's "X".
  EXPECT_EQ(Texts()[1], "2");
  RunFor(2.1);
  EXPECT_EQ(endings, (std::vector<Ending>{{"video", ShowOutcome::Watched}}));
}

TEST_F(AdvertScreenTest, TheCloseButtonEndsItEarlyAsSkippedAndTheRestOfTheScreenDoesNothing) {
  Ask("rewardedVideo");
  screen.Advance(kFrame);
  RunFor(2);
  EXPECT_TRUE(screen.Press({640, 360}, kCanvas)) << "the advert takes every press";
  EXPECT_TRUE(screen.showing());
  const platform::ScreenRect close = window::AdvertScreen::CloseButton(kCanvas);
  // The canvas is 1280 by 720 with y growing upwards, so these bounds put the button in the top
  // right corner.
  EXPECT_GT(close.centre.x, 1100);
  EXPECT_GT(close.centre.y, 600);
  EXPECT_TRUE(screen.Press(close.centre, kCanvas));
  EXPECT_FALSE(screen.showing());
  EXPECT_EQ(endings, (std::vector<Ending>{{"rewardedVideo", ShowOutcome::Skipped}}));
  // With nothing shown a press is the game's.
  EXPECT_FALSE(screen.Press(close.centre, kCanvas));
  // Longer than a whole advert, so a skipped one that went on counting would add a second ending.
  RunFor(6);
  EXPECT_EQ(endings.size(), 1u);
}

TEST_F(AdvertScreenTest, AnAdvertAskedForMeanwhileWaitsItsTurn) {
  Ask("first");
  screen.Advance(kFrame);
  Ask("second");
  RunFor(5.1);
  EXPECT_EQ(endings, (std::vector<Ending>{{"first", ShowOutcome::Watched}}));
  screen.Advance(kFrame);
  EXPECT_EQ(screen.placementShown(), "second");
  // The second advert has run for only a few frames, so the rounded-up countdown still reads 5.
  EXPECT_EQ(screen.secondsLeft(), 5);
}

TEST_F(AdvertScreenTest, ThePresenterShowsTheSdksAdvertsOnlyWhileItLives) {
  platform::AdSdk sdk;
  // The SDK is given a listener, but this test looks only at the screen, so every callback is
  // empty.
  struct Quiet : platform::AdSdkListener {
    void OnInitializationComplete() override {}
    void OnInitializationFailed(platform::AdError, std::string) override {}
    void OnAdLoaded(std::string) override {}
    void OnAdFailedToLoad(std::string, platform::AdError, std::string) override {}
    void OnShowFailure(std::string, platform::AdError, std::string) override {}
    void OnShowStart(std::string) override {}
    void OnShowClick(std::string) override {}
    void OnShowComplete(std::string, platform::ShowCompletion) override {}
  } listener;
  sdk.Initialize("game", true, &listener);
  // Time in the SDK moves only by hand here: the clock is advanced, then what has fallen due is
  // delivered.
  sdk.AdvanceClock(1);
  sdk.DeliverDue();
  auto loadNow = [&] {
    sdk.Load("video");
    sdk.AdvanceClock(1);
    sdk.DeliverDue();
  };
  {
    // The inner scope sets the presenter's lifetime: its destruction at the closing brace has to
    // take the running advert off the screen.
    window::AdvertPresenter presenting(screen, sdk);
    loadNow();
    sdk.Show("video");
    screen.Advance(kFrame);
    EXPECT_EQ(screen.placementShown(), "video");
  }
  EXPECT_FALSE(screen.showing()) << "nobody is left to watch it";
  // Loaded afresh, so that the blank screen below comes from the missing presenter and not from a
  // missing advert.
  loadNow();
  sdk.Show("video");
  screen.Advance(kFrame);
  EXPECT_FALSE(screen.showing());
  // The listener is declared after the SDK and destroyed before it, so the reset is done while
  // both still exist.
  sdk.Reset();
}

}  // namespace
