/*
 * Builds a fuel HUD on a canvas and checks its bar, texts and panels as the shared tank changes.
 * Fuel events reach the HUD within the service call, so most checks need no frame. The countdown
 * on the empty panel is different: it is a routine that needs frames to step, while the seconds it
 * shows come from the wall clock. Refuel buttons go through an ads adapter, for which most tests
 * use a fake that waits until the test gives the answer.
 */
#include "fuel/fuel_hud.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "ads/confirm_dialog.h"
#include "fuel/car_fuel_ticker.h"
#include "fuel_fixture.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"
#include "support/fake_reward_ads.h"

namespace {

using fuel_testing::FuelScene;
using game::FuelHud;
using game::FuelService;
using platform::GameObject;

// Compared exactly with the bar's colour, so a change of shade in the HUD has to be made here too.
constexpr platform::Color kOk{0.22f, 0.85f, 0.22f, 1};
constexpr platform::Color kWarn{0.95f, 0.2f, 0.2f, 1};

TEST(FuelTimeText, WholeSecondsRoundedUpAsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Seconds are rounded up first: 299.2 becomes 300, shown as 05:00. Minutes do not wrap into
  // hours. Negative numbers and NaN show as zero, and infinity is held to 1,000,000,000 s, which
  // is 16666666 minutes and 40 seconds.
  const Case cases[] = {
      {299.2f, "05:00"}, {59.5f, "01:00"}, {0, "00:00"},     {300, "05:00"},  {299, "04:59"},
      {60.01f, "01:01"}, {0.001f, "00:01"}, {-4, "00:00"},   {3600, "60:00"}, {6000, "100:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00"},   {std::numeric_limits<float>::infinity(), "16666666:40"},
  };
  for (const Case& c : cases) EXPECT_EQ(FuelHud::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST(FuelWarningText, TheSecondsLeftRoundedUp) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case& c : {Case{12.3f, "13"}, Case{30, "30"}, Case{29.99f, "30"}, Case{0.2f, "1"}, Case{0, "0"}})
    EXPECT_EQ(FuelHud::FormatWarnSeconds(c.seconds), c.shown) << c.seconds;
}

using testing_support::AdRequests;
using testing_support::FakeRewardAds;

class Hud : public FuelScene {
 protected:
  // The HUD on a canvas, with its three panels, each with a refuel button,
  // and the failure dialog; switched on (and so created) last.
  void Build(bool withDialog = true) {
    // The canvas stays inactive until the end, so the HUD finds its panels, buttons and adapter in
    // place when it is created.
    GameObject* canvas = Inactive("Canvas");
    canvas->AddComponent<platform::Canvas>();
    hud = engine.CreateObject("Fuel", canvas)->AddComponent<FuelHud>();
    hud->fuelBar = engine.CreateObject("Bar", canvas)->AddComponent<platform::Image>();
    warnPanel = engine.CreateObject("Warn", canvas);
    emptyPanel = engine.CreateObject("Empty", canvas);
    nowPanel = engine.CreateObject("Now", canvas);
    hud->warnPanel = warnPanel;
    hud->emptyPanel = emptyPanel;
    hud->nowPanel = nowPanel;
    hud->warnRefuelBtn = AddButton(warnPanel);
    hud->emptyRefuelBtn = AddButton(emptyPanel);
    hud->nowRefuelBtn = AddButton(nowPanel);
    hud->warnCountdownText = engine.CreateObject("Seconds", warnPanel)->AddComponent<platform::Text>();
    hud->emptyAutoRefillText = engine.CreateObject("Countdown", emptyPanel)->AddComponent<platform::Text>();
    if (withDialog) {
      dialogObject = engine.CreateObject("FailedDialog", canvas);
      // Switched off on its own account, so activating the canvas does not bring the dialog up. A
      // failed video has to do that.
      dialogObject->SetActive(false);
      dialogRoot = engine.CreateObject("Panel", dialogObject);
      auto* dialog = dialogObject->AddComponent<game::ConfirmDialog>();
      dialog->root = dialogRoot;
      dialog->yesButton = AddButton(dialogRoot);
      dialog->noButton = engine.CreateObject("Close", dialogRoot)->AddComponent<platform::Button>();
      hud->failedDialog = dialog;
    }
    // The HUD owns the fake, but the requests are kept in the fixture, so a test can still answer
    // one after the HUD is gone.
    hud->adsAdapter = std::make_unique<FakeRewardAds>(ads);
    canvas->SetActive(true);
  }
  platform::Button* AddButton(GameObject* panel) {
    return engine.CreateObject("Refuel", panel)->AddComponent<platform::Button>();
  }
  // What a tap on the button does.
  static void Tap(const platform::Ref<platform::Button>& button) {
    // A failed ASSERT leaves only this helper. The press is skipped, but the calling test runs on.
    ASSERT_TRUE(button->responding());
    button->Press();
  }

  // What is on screen: the panels shown, by initial.
  std::string Panels() const {
    // More than one letter means that panels overlap, which the checks would catch.
    std::string shown;
    if (warnPanel->activeSelf()) shown += "W";
    if (emptyPanel->activeSelf()) shown += "E";
    if (nowPanel->activeSelf()) shown += "N";
    return shown.empty() ? "-" : shown;
  }
  std::string WarnText() const { return hud->warnCountdownText->text; }
  std::string CountdownText() const { return hud->emptyAutoRefillText->text; }

  // Runs the tank dry through Tick, as a driven car would.
  void RunDry() {
    FuelService::EnsureInit();
    while (!FuelService::IsEmpty()) FuelService::Tick(1);
  }

  AdRequests ads;
  FuelHud* hud = nullptr;
  GameObject* warnPanel = nullptr;
  GameObject* emptyPanel = nullptr;
  GameObject* nowPanel = nullptr;
  GameObject* dialogObject = nullptr;
  GameObject* dialogRoot = nullptr;
};

// ---- a scene starts ------------------------------------------------------------

struct SceneEntry {
  const char* name;
  std::function<void()> tank;
  const char* panels;
  const char* warnText;
  const char* countdown;
  float levelAfter;
};

// GoogleTest picks this up by argument-dependent lookup and prints the name of a case instead of
// its raw bytes.
void PrintTo(const SceneEntry& entry, std::ostream* os) { *os << entry.name; }

class HudOnSceneEntry : public Hud, public ::testing::WithParamInterface<SceneEntry> {};

TEST_P(HudOnSceneEntry, ShowsThePanelsTheTankCallsFor) {
  const SceneEntry& c = GetParam();
  // The tank is set before the HUD exists, so the events raised here pass it by. It has to work
  // out its panels from the state of the tank when it is created.
  c.tank();
  Build();
  EXPECT_EQ(Panels(), c.panels);
  EXPECT_EQ(WarnText(), c.warnText);
  EXPECT_EQ(CountdownText(), c.countdown);
  EXPECT_FLOAT_EQ(FuelService::Fuel01(), c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Tanks, HudOnSceneEntry,
    ::testing::Values(
        SceneEntry{"full", [] {}, "-", "", "", 1},
        SceneEntry{"a fresh run", [] { FuelService::ResetToProcessStart(); }, "-", "", "", 1},
        SceneEntry{"just above the warning", [] { FuelService::SetFuel01(30.5f / 180); }, "-", "", "", 30.5f / 180},
        SceneEntry{"at the warning", [] { FuelService::SetFuel01(30.0f / 180); }, "W", "30", "", 30.0f / 180},
        SceneEntry{"12.3 s left", [] { FuelService::SetFuel01(12.3f / 180); }, "W", "13", "", 12.3f / 180},
        SceneEntry{"empty for 100 s",
                   [] {
                     FuelService::SetFuel01(0);
                     // 100 of the 300 s have passed, which leaves 200 s, or 03:20.
                     platform::Clock::Advance(100);
                   },
                   "E", "", "Auto-refill in 03:20", 0},
        SceneEntry{"empty for 400 s",
                   [] {
                     // The wait ran out before the scene started, so building the HUD is enough to
                     // fill the tank.
                     FuelService::SetFuel01(0);
                     platform::Clock::Advance(400);
                   },
                   "-", "", "", 1}),
    [](const ::testing::TestParamInfo<SceneEntry>& entry) {
      // GoogleTest does not accept spaces or dots in parameter names, so they are dropped: "12.3 s
      // left" becomes "123sleft". The results must stay distinct.
      std::string name;
      for (const char* p = entry.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// ---- the bar -------------------------------------------------------------------

TEST_F(Hud, TheBarShowsTheLevelInGreenAndTurnsRedAtASixthAndBelow) {
  Build();
  struct Case {
    float level;
    platform::Color color;
  };
  // A sixth of the tank is 30 s, the warning level, and already counts as red; 0.17 is 30.6 s and
  // still green. The half tank after the empty one shows that the colour turns back.
  for (const Case c : {Case{1, kOk}, Case{0.17f, kOk}, Case{1.0f / 6, kWarn}, Case{0.1f, kWarn}, Case{0, kWarn},
                       Case{0.5f, kOk}}) {
    FuelService::SetFuel01(c.level);
    EXPECT_EQ(hud->fuelBar->fillAmount, c.level);
    EXPECT_EQ(hud->fuelBar->color, c.color) << c.level;
  }
}

// ---- warning, empty, refill ----------------------------------------------------

TEST_F(Hud, TheWarningShowsTheSecondsLeftWhenItIsRaisedAndThenStays) {
  Build();
  DriveDownTo(35);
  EXPECT_EQ(Panels(), "-");
  // 35 less 5.5 leaves 29.5 s, rounded up to 30. The next tick leaves 19.5 s, yet the text stays,
  // because it is written when the warning is raised and not on later changes.
  FuelService::Tick(5.5f);
  EXPECT_EQ(Panels(), "W");
  EXPECT_EQ(WarnText(), "30");
  FuelService::Tick(10);
  EXPECT_EQ(WarnText(), "30");
}

TEST_F(Hud, RunningDryCountsDownFrom5MinutesInHalfSecondStepsAndRefillsAtTheEnd) {
  Build();
  auto* car = AddCar("Car", {0, 0, 0});
  car->AddComponent<game::CarFuelTicker>();
  car->SetActive(true);
  // A tenth of a second of fuel lasts about five frames, so the ten frames below run the tank dry
  // with the countdown still in its first half second.
  FuelService::SetFuel01(0.1f / FuelService::TOTAL_SECONDS);
  Frames(10);
  ASSERT_TRUE(FuelService::IsEmpty());
  EXPECT_EQ(Panels(), "E");
  EXPECT_EQ(CountdownText(), "Auto-refill in 05:00");
  EXPECT_TRUE(hud->emptyAutoRefillCR);
  // About 1.2 s after running dry the latest half-second step was the one near 1 s, with 299 s
  // left.
  FramesFor(1.1);
  EXPECT_EQ(CountdownText(), "Auto-refill in 04:59");
  FramesFor(1.0);
  EXPECT_EQ(CountdownText(), "Auto-refill in 04:58");

  platform::Clock::Advance(300);
  EXPECT_TRUE(FuelService::IsEmpty());  // only a step of the countdown refills
  // Long enough for one more step of the countdown, which then finds the 300 s over.
  FramesFor(0.5);
  EXPECT_GT(FuelService::Fuel01(), 0.99f);  // full, and driven on since
  EXPECT_EQ(Panels(), "-");
  EXPECT_EQ(CountdownText(), "");
  EXPECT_FALSE(hud->emptyAutoRefillCR);
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), -1);
}

TEST_F(Hud, TheCountdownStandsStillWhileTheGameIsFrozenAndCatchesUpAfterwards) {
  Build();
  RunDry();
  Freeze();
  // The wait between steps runs on game time and stands still, while the deadline runs on the wall
  // clock. The first step after unfreezing therefore finds it passed and refills at once.
  platform::Clock::Advance(300);
  FramesFor(20);
  EXPECT_TRUE(FuelService::IsEmpty());
  EXPECT_EQ(CountdownText(), "Auto-refill in 05:00");
  Unfreeze();
  FramesFor(0.5);
  EXPECT_EQ(FuelService::Fuel01(), 1);
  EXPECT_EQ(Panels(), "-");
}

TEST_F(Hud, TheEmptyPanelReplacesTheOthersAndAnyFillHidesIt) {
  Build();
  hud->OpenDialogRefuelNow();
  EXPECT_EQ(Panels(), "N");
  DriveDownTo(20);
  EXPECT_EQ(Panels(), "W");
  // The refuel-now panel gives way to the other two: the request is ignored while the warning or
  // the empty panel is up.
  hud->OpenDialogRefuelNow();
  EXPECT_EQ(Panels(), "W");
  RunDry();
  EXPECT_EQ(Panels(), "E");
  hud->OpenDialogRefuelNow();
  EXPECT_EQ(Panels(), "E");
  // Adds 9 s, which is below the warning level, yet the warning panel does not come back.
  FuelService::AddFuel01(0.05f);  // a station
  EXPECT_EQ(Panels(), "-");
  EXPECT_EQ(CountdownText(), "");
  FramesFor(1);
  EXPECT_FALSE(hud->emptyAutoRefillCR);  // the countdown ended at its next step
}

TEST_F(Hud, AFillAboveTheWarningLevelHidesTheWarningWhichComesBackWhenTheFuelRunsLowAgain) {
  struct Case {
    const char* name;
    std::function<void()> fill;
    const char* panels;
  };
  // From 20 s, half a tank makes 110 s and clears the warning, while 9 s more makes 29 s, still
  // within the 30 s limit, so the panel stays.
  for (const Case& c : {Case{"a station, to 110 s", [] { FuelService::AddFuel01(0.5f); }, "-"},
                        Case{"a can", [] { FuelService::RefuelFull(); }, "-"},
                        Case{"a station, to 29 s", [] { FuelService::AddFuel01(9.0f / 180); }, "W"}}) {
    SCOPED_TRACE(c.name);
    FuelService::ResetToProcessStart();
    Build();
    DriveDownTo(20);
    ASSERT_EQ(Panels(), "W");
    c.fill();
    EXPECT_EQ(Panels(), c.panels);
    if (Panels() == std::string("-")) {
      // Opening this panel works only once the HUD takes the warning as over, and the drive down
      // to 25 s shows that a fill above the limit lets the warning be raised again.
      hud->OpenDialogRefuelNow();
      EXPECT_EQ(Panels(), "N");
      DriveDownTo(25);
      EXPECT_EQ(Panels(), "W");
    }
    // Takes the whole canvas down, and the frame after it lets the destruction happen before the
    // next round builds a new HUD on the same tank.
    engine.Destroy(hud->gameObject().parent());
    Frame();
  }
}

// ---- refuel by video -----------------------------------------------------------

TEST_F(Hud, EachPanelsButtonAsksForAVideoAndAWatchedOneFillsTheTankAndHidesThePanels) {
  Build();
  struct Case {
    const char* name;
    std::function<void()> tank;
    // A pointer to member, since the table names the button and the HUD supplies the object when
    // it is tapped.
    platform::Ref<platform::Button> FuelHud::*button;
    const char* panels;
  };
  const Case cases[] = {
      {"warning", [] { DriveDownTo(20); }, &FuelHud::warnRefuelBtn, "W"},
      {"empty", [this] { RunDry(); }, &FuelHud::emptyRefuelBtn, "E"},
      {"refuel now", [this] { hud->OpenDialogRefuelNow(); }, &FuelHud::nowRefuelBtn, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases depend on their order: the watched video of one round leaves the full tank from
    // which the next one starts.
    c.tank();
    ASSERT_EQ(Panels(), c.panels);
    Tap(hud->*c.button);
    EXPECT_EQ(ads.asked, 1);
    Frames(30);  // the video plays
    EXPECT_EQ(Panels(), c.panels);
    ads.Answer(true);
    EXPECT_EQ(FuelService::Fuel01(), 1);
    EXPECT_EQ(Panels(), "-");
    ads.asked = 0;
  }
}

TEST_F(Hud, WithoutAnAdsManagerTheRefuelIsGrantedAtOnce) {
  platform::LogCapture log;
  Build();
  // Replaces the fake with the plain adapter, which answers within the tap itself, so no Answer
  // call follows.
  hud->adsAdapter = std::make_unique<game::RewardAdsAdapter>();
  DriveDownTo(20);
  Tap(hud->warnRefuelBtn);
  EXPECT_EQ(FuelService::Fuel01(), 1);
  EXPECT_EQ(Panels(), "-");
  EXPECT_TRUE(log.Contains("RewardAdsAdapter.Show() — эмуляция успеха"));
}

TEST_F(Hud, WithNoVideoTheFailureDialogShowsAndTheTankStillRefillsItself) {
  Build();
  RunDry();
  Tap(hud->emptyRefuelBtn);
  ads.Answer(false);
  EXPECT_EQ(Panels(), "-");
  EXPECT_TRUE(dialogObject->activeSelf());
  EXPECT_TRUE(dialogRoot->activeSelf());
  EXPECT_TRUE(FuelService::IsEmpty());
  Tap(dialogObject->GetComponent<game::ConfirmDialog>()->yesButton);
  EXPECT_FALSE(dialogRoot->activeSelf());
  EXPECT_EQ(Panels(), "-");

  // With the half second of frames this makes 299.5 s, just short of the refill. One more second
  // passes 300, and the next step fills the tank although the empty panel is hidden.
  platform::Clock::Advance(299);
  FramesFor(0.5);
  EXPECT_TRUE(FuelService::IsEmpty());
  platform::Clock::Advance(1);
  FramesFor(0.5);
  EXPECT_EQ(FuelService::Fuel01(), 1);
  EXPECT_EQ(Panels(), "-");
}

TEST_F(Hud, WithNoVideoAndNoDialogThePanelsStay) {
  // Without a dialog to take its place the empty panel is kept, so its button and countdown remain
  // on screen.
  Build(false);
  RunDry();
  Tap(hud->emptyRefuelBtn);
  ads.Answer(false);
  EXPECT_EQ(Panels(), "E");
}

TEST_F(Hud, AVideoThatNeverAnswersLeavesEverythingAsItWas) {
  Build();
  DriveDownTo(20);
  Tap(hud->warnRefuelBtn);
  FramesFor(5);
  EXPECT_EQ(Panels(), "W");
  EXPECT_LT(FuelService::SecondsLeft(), 30);
}

TEST_F(Hud, AVideoWatchedAfterTheSceneChangedStillFillsTheTank) {
  Build();
  DriveDownTo(20);
  Tap(hud->warnRefuelBtn);
  // The answer arrives after the HUD has been destroyed, so granting the fuel must not depend on
  // the HUD being alive.
  engine.Destroy(&hud->gameObject().transform().parent()->gameObject());
  Frame();
  ads.Answer(true);
  EXPECT_EQ(FuelService::Fuel01(), 1);
}

TEST_F(Hud, ADestroyedHudListensToNothingAndItsCountdownStops) {
  Build();
  // Fetched while the HUD exists. The button sits on the warning panel, beside the HUD's object
  // and not under it, so it outlives the HUD and its listeners can be counted.
  platform::Button* warnButton = hud->warnRefuelBtn.get();
  const size_t routinesBefore = engine.runningRoutineCount();
  RunDry();
  EXPECT_EQ(engine.runningRoutineCount(), routinesBefore + 1);
  engine.Destroy(&hud->gameObject());
  Frame();
  // The events are static and outlive the scene. A subscription left behind would call into a
  // destroyed HUD at the next change of fuel.
  EXPECT_EQ(FuelService::OnFuelChanged01.Count(), 0u);
  EXPECT_EQ(FuelService::OnWarn.Count(), 0u);
  EXPECT_EQ(FuelService::OnEmpty.Count(), 0u);
  EXPECT_EQ(FuelService::OnAutoRefillTick.Count(), 0u);
  EXPECT_EQ(FuelService::OnAutoRefilled.Count(), 0u);
  EXPECT_EQ(warnButton->onClick.runtimeListenerCount(), 0u);
  EXPECT_EQ(engine.runningRoutineCount(), routinesBefore);
}

}  // namespace
