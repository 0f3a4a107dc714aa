/*
 * Moves a car in and out of trigger volumes and checks what that does to the fuel level, the drain
 * flag, the prompt and the bar. Station lays out the scene, and its DriveTo puts the car somewhere
 * and runs one frame, in which overlaps are noticed and a fill can begin. Can extends that scene
 * with a pickup 30 m away, and the last test adds a separate marker area. The level lives in the
 * static FuelService, not in the car, so tests set it before the car arrives and read it back
 * afterwards. A non-null refuelCR on the zone means that a fill is running.
 */
#include "fuel/fuel_station_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fuel/car_fuel_enforcer.h"
#include "fuel/car_fuel_ticker.h"
#include "fuel/fuel_can_pickup.h"
#include "fuel/gas_station_trigger.h"
#include "fuel_fixture.h"
#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "support/recorder.h"
#include "platform/core/world.h"

namespace {

using fuel_testing::FuelScene;
using fuel_testing::kFrame;
using game::FuelCanPickup;
using game::FuelService;
using game::FuelStationZone;
using platform::GameObject;
using platform::Vec3;
using testing_support::CallLog;

// The forecourt reaches 5 m from the origin, so a car 50 m along x is clear of it.
constexpr Vec3 kAway{50, 0, 0};
constexpr Vec3 kInside{0, 0, 0};

// How often an object was switched on and off, from its recorder's log.
int Count(const CallLog& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class Station : public FuelScene {
 protected:
  // A forecourt 10 m square at the origin with its prompt and bar, and the
  // player's car standing well away from it.
  void Build() {
    // The forecourt stays inactive until its collider, prompt and bar are set, so the zone is
    // switched on with its references in place.
    GameObject* forecourt = Inactive("Station");
    auto* volume = forecourt->AddComponent<platform::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {10, 4, 10};
    zone = forecourt->AddComponent<FuelStationZone>();
    prompt = engine.CreateObject("Prompt");
    testing_support::Record(*prompt, promptLog, "prompt");
    bar = engine.CreateObject("Bar")->AddComponent<platform::Slider>();
    zone->promptPanel = prompt;
    zone->localProgressBar = bar;
    forecourt->SetActive(true);
    car = AddCar("Car", kAway);
    car->SetActive(true);
    Frame();
    // The prompt is created switched on and the zone hides it while starting. Dropping that entry
    // lets the tests count prompt switches from zero.
    promptLog.clear();
  }
  // The speed is set before the move, so the frame that finds the car inside judges it by the new
  // speed. That frame counts as well: a fill may already have started and added fuel when this
  // returns. The car jumps to its place without crossing the ground between.
  void DriveTo(Vec3 at, float kmh = 0) {
    SetSpeedKmh(car, kmh);
    car->transform().SetPosition(at);
    Frame();
  }
  // Seconds until the fill ends, or -1.
  double SecondsOfFilling(double limit = 20) {
    // Runs frames until refuelCR is null. With no fill running at the call it returns one kFrame,
    // not -1, which is left for a fill that outlasts the limit.
    for (int i = 1; i <= static_cast<int>(limit / kFrame); ++i) {
      Frame();
      if (!zone->refuelCR) return i * kFrame;
    }
    return -1;
  }
  bool promptShown() const { return prompt->activeSelf(); }
  bool barShown() const { return bar->gameObject().activeSelf(); }

  // Build sets these pointers. The engine creates the objects behind them, and the fixture deletes
  // none of them.
  FuelStationZone* zone = nullptr;
  GameObject* prompt = nullptr;
  CallLog promptLog;
  platform::Slider* bar = nullptr;
  GameObject* car = nullptr;
};

// A fill adds a sixth of a tank per second and so lasts (1 - from) * 6 seconds: from 0.2 there is
// 0.8 to add, which takes 4.8.
TEST_F(Station, ACarStandingInTheZoneIsFilledInSixSecondsFromEmptyAndThreeFromHalf) {
  Build();
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(barShown());
  struct Case {
    float from;
    double seconds;
  };
  for (const Case c : {Case{0, 6}, Case{0.5f, 3}, Case{0.2f, 4.8}}) {
    SCOPED_TRACE(c.from);
    // Driving off first ends the previous case's visit, so that the car enters anew with the level
    // set for this case.
    DriveTo(kAway);
    FuelService::SetFuel01(c.from);
    DriveTo(kInside);
    EXPECT_TRUE(zone->refuelCR);
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(barShown());
    EXPECT_FALSE(FuelService::IsDraining());
    // DriveTo already ran the first frame of the fill, hence the added kFrame.
    EXPECT_NEAR(SecondsOfFilling() + kFrame, c.seconds, 2 * kFrame);
    // Full: a millionth short of 1 is "the same level" to the service.
    EXPECT_NEAR(FuelService::Fuel01(), 1, 1e-6);
    EXPECT_TRUE(FuelService::IsDraining());
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(barShown());
    // Reaching full also resets the low-fuel warning, which a fill stopped at 5 percent does not
    // do.
    EXPECT_FALSE(FuelService::ReadableValue("_warnShown")->AsBool());
    Frames(10);
    EXPECT_FALSE(zone->refuelCR);  // a full tank keeps the station idle
  }
}

// The limit is inclusive and lies at 5 km/h or just above: 5.5 still gets nothing, while 5 starts
// the fill without the car having to leave and come back.
TEST_F(Station, ACarTooFastGetsNoFillAndThePromptFlashesOffUntilItSlowsDown) {
  Build();
  FuelService::SetFuel01(0.3f);
  DriveTo(kInside, 40);
  // One switch on and one off within the single frame of DriveTo make up the flash. The final
  // state alone could not tell this from a prompt that never appeared.
  EXPECT_EQ(Count(promptLog, "prompt:enabled"), 1);
  EXPECT_EQ(Count(promptLog, "prompt:disabled"), 1);
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(zone->refuelCR);
  EXPECT_TRUE(FuelService::IsDraining());
  // Exact equality holds because nothing may write the level while the car is refused.
  EXPECT_EQ(FuelService::Fuel01(), 0.3f);
  SetSpeedKmh(car, 5.5f);
  Frames(20);
  EXPECT_EQ(FuelService::Fuel01(), 0.3f);
  SetSpeedKmh(car, 5);
  Frame();
  EXPECT_TRUE(zone->refuelCR);
  EXPECT_GT(FuelService::Fuel01(), 0.3f);
  SetSpeedKmh(car, 30);  // speeding up mid-fill stops it, keeping the level
  Frame();
  EXPECT_FALSE(zone->refuelCR);
  EXPECT_FALSE(promptShown());
  const float reached = FuelService::Fuel01();
  Frames(20);
  EXPECT_EQ(FuelService::Fuel01(), reached);
}

TEST_F(Station, WithoutTheSpeedRuleAnyCarInsideIsFilled) {
  Build();
  zone->requireLowSpeedToStart = false;
  FuelService::SetFuel01(0.3f);
  DriveTo(kInside, 80);
  EXPECT_TRUE(zone->refuelCR);
}

// 0.99995 lies within the last 0.0001 of a tank, which the station treats as full. The car is
// still registered as inside, so only the fill is skipped.
TEST_F(Station, AFullTankShowsNothingAndChangesNothing) {
  Build();
  FuelService::SetFuel01(0.99995f);
  DriveTo(kInside);
  Frames(10);
  EXPECT_EQ(Count(promptLog, "prompt:enabled"), 0);
  EXPECT_EQ(FuelService::Fuel01(), 0.99995f);
  EXPECT_TRUE(zone->carInside);
}

// The car's ticker drains while it stands, so a full tank falls a hair below
// full every frame or two.
TEST_F(Station, OnceTheTankIsFullNoFillStartsUntilTheCarHasLeft) {
  Build();
  car->AddComponent<game::CarFuelTicker>();
  struct Case {
    const char* name;
    float arrivesWith;
  };
  // The two ways of being full must both block a new fill: arriving with 1, where no fill starts,
  // and being filled from 0.5, which takes about 3 seconds.
  for (const Case c : {Case{"arrived full", 1}, Case{"filled here", 0.5f}}) {
    SCOPED_TRACE(c.name);
    DriveTo(kAway);
    FuelService::SetFuel01(c.arrivesWith);
    DriveTo(kInside);
    // For the car that arrived full this returns after one frame. The assertion only rules out -1,
    // a fill that never ends.
    ASSERT_GE(SecondsOfFilling(), 0);
    promptLog.clear();
    FramesFor(5);
    EXPECT_TRUE(promptLog.empty());
    EXPECT_FALSE(zone->refuelCR);
    // Five seconds of draining bring the level well below full, so the missing fill is due to the
    // earlier full tank and not to the present level.
    EXPECT_LT(FuelService::Fuel01(), 0.98f);
    EXPECT_TRUE(FuelService::IsDraining());
  }
  // Leaving clears the block, and the drained tank is then filled on the next entry.
  DriveTo(kAway);
  DriveTo(kInside);
  EXPECT_TRUE(zone->refuelCR);
  EXPECT_TRUE(promptShown());
}

// With showSessionProgress the bar runs from 0 to 1 over this fill. Without it the bar follows the
// tank, so a fill from 0.2 starts at 0.2. Both end near 1.
TEST_F(Station, TheBarShowsThisFillsShareOrTheTankLevel) {
  Build();
  struct Case {
    bool session;
    float first;
  };
  for (const Case c : {Case{true, 0}, Case{false, 0.2f}}) {
    SCOPED_TRACE(c.session);
    DriveTo(kAway);
    zone->showSessionProgress = c.session;
    FuelService::SetFuel01(0.2f);
    DriveTo(kInside);
    EXPECT_NEAR(bar->value, c.first, 0.01);
    float last = bar->value;
    while (zone->refuelCR) {
      // The value is taken before each frame, because the frame that ends the fill also puts the
      // bar away.
      last = bar->value;
      Frame();
    }
    EXPECT_NEAR(last, 1, 0.005);
  }
}

// One second of filling from empty gives 1/6 of a tank. The drain flag comes back on, yet the
// level stays exact for 20 frames because this car has no ticker to act on the flag.
TEST_F(Station, TheCarLeavingMidFillKeepsTheLevelReachedAndTurnsTheDrainBackOn) {
  Build();
  FuelService::SetFuel01(0);
  DriveTo(kInside);
  FramesFor(1);
  const float reached = FuelService::Fuel01();
  EXPECT_NEAR(reached, 1.0f / 6, 0.01);
  DriveTo(kAway);
  EXPECT_FALSE(zone->refuelCR);
  EXPECT_FALSE(zone->carInside);
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(barShown());
  EXPECT_TRUE(FuelService::IsDraining());
  Frames(20);
  EXPECT_EQ(FuelService::Fuel01(), reached);
}

TEST_F(Station, AnyColliderOfTheCarLeavingEndsTheFillAndTheNextOneEnteringStartsIt) {
  Build();
  // A child collider makes the car overlap the zone with two colliders. At 2 m the bumper lies
  // inside the volume; at 30 m it is outside while the body has not moved.
  GameObject* bumper = engine.CreateObject("Bumper", car);
  bumper->transform().SetLocalPosition({0, 0, 2});
  bumper->AddComponent<platform::BoxCollider>()->size = {2, 1, 0.5f};
  FuelService::SetFuel01(0.1f);
  DriveTo(kInside);
  Frame();
  ASSERT_TRUE(zone->refuelCR);
  bumper->transform().SetLocalPosition({0, 0, 30});
  Frame();
  EXPECT_FALSE(zone->refuelCR);
  const float reached = FuelService::Fuel01();
  Frames(10);  // the body's own collider is still inside
  EXPECT_EQ(FuelService::Fuel01(), reached);
  // The bumper's return is a new entry and is enough to start the fill, although the body never
  // left.
  bumper->transform().SetLocalPosition({0, 0, 2});
  Frame();
  EXPECT_TRUE(zone->refuelCR);
}

TEST_F(Station, CollidersOfObjectsWithoutADriveControllerAreIgnored) {
  Build();
  GameObject* crate = Inactive("Crate");
  // The crate has a body and a collider like a car but no vehicle controller. Being kinematic, it
  // stays where it is put, inside the zone.
  crate->AddComponent<platform::RigidBody>()->isKinematic = true;
  crate->AddComponent<platform::BoxCollider>();
  crate->SetActive(true);
  FuelService::SetFuel01(0.1f);
  Frames(10);
  EXPECT_FALSE(zone->carInside);
  EXPECT_EQ(FuelService::Fuel01(), 0.1f);
}

TEST_F(Station, AFillFromEmptyStoppedAt5PercentReArmsTheEmptyEventButNotTheWarning) {
  Build();
  // The tank is run down to 0 here, not set to it, and the fill then stops just above 0.05. That
  // is enough to reset _emptyFired, while _warnShown stays set. An AutoRefillSecondsLeft of -1
  // means that no refill clock is running.
  DriveDownTo(0);
  DriveTo(kInside);
  while (FuelService::Fuel01() < 0.05f) Frame();
  DriveTo(kAway);
  EXPECT_FALSE(FuelService::ReadableValue("_emptyFired")->AsBool());
  EXPECT_TRUE(FuelService::ReadableValue("_warnShown")->AsBool());
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), -1);
}

TEST_F(Station, WithTheDrainLeftAloneTheStationNeverTouchesTheFlag) {
  Build();
  zone->pauseDrainWhileRefueling = false;
  FuelService::SetFuel01(0.5f);
  // The flag starts off, so a station that switched the drain back on after the fill or on the
  // car's leaving would be caught at the end.
  FuelService::SetDraining(false);
  DriveTo(kInside);
  EXPECT_TRUE(zone->refuelCR);
  EXPECT_GT(SecondsOfFilling(), 0);
  DriveTo(kAway);
  EXPECT_FALSE(FuelService::IsDraining());
}

// At the runner's 60 frames a second a frame of draining takes less than the
// last 0.0001 of a tank, so the fill still ends.
TEST_F(Station, TheFillOutpacesAPlayerCarThatKeepsDraining) {
  Build();
  car->AddComponent<game::CarFuelTicker>();  // drains whether moving or not
  FuelService::SetFuel01(0);
  DriveTo(kInside);
  int frames = 0;
  while (zone->refuelCR && frames < 600) {
    // The clock and the engine are stepped by hand because this test needs 1/60 s frames instead
    // of kFrame. Both must advance by the same amount.
    platform::Clock::Advance(1.0 / 60);
    engine.Frame(1.0 / 60);
    ++frames;
  }
  // Without a drain the fill would take 6 s, or 360 frames. Draining makes it longer, but by less
  // than half a second. A fill that never ended would stop the loop at 600 and fail the upper
  // bound.
  EXPECT_GT(frames, 6 * 60);
  EXPECT_LT(frames, 6.5 * 60);
  EXPECT_FALSE(promptShown());
}

TEST_F(Station, AFillEndsAtFullWhateverTheFrameRateWhileTheTickerDrains) {
  Build();
  car->AddComponent<game::CarFuelTicker>();  // drains whether moving or not
  // Longer frames drain more at a time, up to three times as much at 1/20 s as at 1/60 s, so the
  // fill has to reach full at each step size. From 0.5 it takes about 3 seconds.
  for (const double frame : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
    SCOPED_TRACE(frame);
    DriveTo(kAway);
    FuelService::SetFuel01(0.5f);
    DriveTo(kInside);
    double filling = 0;
    while (zone->refuelCR && filling < 10) {
      platform::Clock::Advance(frame);
      engine.Frame(frame);
      filling += frame;
    }
    EXPECT_NEAR(filling, 3, 0.2);
    EXPECT_FALSE(promptShown());
  }
}

// Switching the station off ends its overlaps without leave events and
// stops its routine; it must not be left filling, or holding the car.
TEST_F(Station, SwitchedOffMidFillItEndsTheFillAndStartsAgainWhenSwitchedOn) {
  Build();
  FuelService::SetFuel01(0.2f);
  DriveTo(kInside);
  zone->gameObject().SetActive(false);
  EXPECT_FALSE(zone->refuelCR);
  EXPECT_FALSE(zone->carInside);
  EXPECT_FALSE(promptShown());
  EXPECT_TRUE(FuelService::IsDraining());
  // The car has not moved, so switching the station on must find it again as a fresh entry.
  zone->gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(zone->refuelCR);
}

// ---- fuel cans -----------------------------------------------------------------

class Can : public Station {
 protected:
  // The can lies 30 m along z, beyond the forecourt's 5 m, so a change in level there comes from
  // the can and not from the station. It is activated last, with both options and the listener
  // already set.
  void BuildCan(bool consume, bool respawn) {
    Build();
    canObject = Inactive("Can");
    canObject->transform().SetPosition({0, 0, 30});
    canObject->AddComponent<platform::SphereCollider>();
    can = canObject->AddComponent<FuelCanPickup>();
    can->consumeOnPickup = consume;
    can->respawn = respawn;
    can->onPicked.AddListener([this] { ++picked; });
    canObject->SetActive(true);
  }
  void TouchCan() { DriveTo({0, 0, 30}); }

  GameObject* canObject = nullptr;
  FuelCanPickup* can = nullptr;
  int picked = 0;
};

TEST_F(Can, ACanFillsTheTankAtOnceAndIsGoneForGoodASecondLater) {
  BuildCan(true, false);
  // BuildCan leaves isTrigger alone; the pickup sets it on the collider itself.
  EXPECT_TRUE(canObject->GetComponent<platform::SphereCollider>()->isTrigger);
  DriveDownTo(0);
  TouchCan();
  EXPECT_EQ(FuelService::Fuel01(), 1);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(canObject->activeSelf());
  EXPECT_FALSE(can->_col->enabled());
  EXPECT_FALSE(can->_available);
  FramesFor(0.9);
  // The can is switched off at once but stays in the world for about a second. It is looked up by
  // path because canObject must not be used once the can is destroyed.
  EXPECT_NE(engine.FindByPath("/Can"), nullptr);
  FramesFor(0.2);
  EXPECT_EQ(engine.FindByPath("/Can"), nullptr);
}

// With both options on, respawning wins over being used up. The second round shows that a can that
// came back works like a new one.
TEST_F(Can, ARespawningCanComesBackAfter30SecondsAndIsNeverDestroyed) {
  BuildCan(true, true);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    FuelService::SetFuel01(0.4f);
    TouchCan();
    EXPECT_EQ(FuelService::Fuel01(), 1);
    // The car leaves so that the returning can is not picked up again at once.
    DriveTo(kAway);
    FramesFor(29.8);
    ASSERT_NE(engine.FindByPath("/Can"), nullptr);
    EXPECT_FALSE(canObject->activeSelf());
    FramesFor(0.3);
    EXPECT_TRUE(canObject->activeSelf());
    EXPECT_TRUE(can->_col->enabled());
    EXPECT_TRUE(can->_available);
  }
  EXPECT_EQ(picked, 2);
}

// The car drives off after each touch, since a new pickup needs a new entry. The final count is
// only a lower bound, so more than one pickup per visit is allowed.
TEST_F(Can, ACanThatIsNeitherUsedUpNorRespawnedFillsTheTankEveryTimeItIsTouched) {
  BuildCan(false, false);
  for (int touch = 0; touch < 3; ++touch) {
    FuelService::SetFuel01(0.3f);
    TouchCan();
    EXPECT_EQ(FuelService::Fuel01(), 1) << touch;
    EXPECT_TRUE(canObject->activeSelf());
    EXPECT_TRUE(can->_available);
    DriveTo(kAway);
  }
  EXPECT_GE(picked, 3);
}

TEST_F(Can, ACanPickedUpWithAnEmptyTankLiftsTheCapAndStopsTheRefillClock) {
  BuildCan(true, false);
  auto* controller = car->GetComponent<platform::VehicleController>();
  // The enforcer is added before the tank runs dry, so it is there to cap the top speed at 10. The
  // pickup restores 120 and takes the refill clock from 300 seconds to -1, its stopped value.
  car->AddComponent<game::CarFuelEnforcer>();
  DriveDownTo(0);
  EXPECT_EQ(controller->TopSpeedKmh, 10);
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), 300);
  TouchCan();
  EXPECT_EQ(controller->TopSpeedKmh, 120);
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), -1);
}

TEST_F(Can, OnlyCarsPickItUp) {
  BuildCan(true, false);
  GameObject* ball = Inactive("Ball");
  // The ball is switched on right at the can while the car stays away, so a pickup could only come
  // from the ball.
  ball->transform().SetPosition({0, 0, 30});
  ball->AddComponent<platform::RigidBody>()->isKinematic = true;
  ball->AddComponent<platform::SphereCollider>();
  FuelService::SetFuel01(0.3f);
  ball->SetActive(true);
  Frames(5);
  EXPECT_TRUE(can->_available);
  EXPECT_EQ(FuelService::Fuel01(), 0.3f);
}

TEST_F(Can, ThePickupPlaysItsSoundAndStartsItsEffectAfresh) {
  // Build is used instead of BuildCan because the model, sound and effect must be set before the
  // can is activated.
  Build();
  engine.assets().DeclareClip("glug", 0.8f);
  canObject = Inactive("Can");
  canObject->transform().SetPosition({0, 0, 30});
  canObject->AddComponent<platform::SphereCollider>();
  can = canObject->AddComponent<FuelCanPickup>();
  GameObject* model = engine.CreateObject("Model", canObject);
  GameObject* sound = engine.CreateObject("Sound");
  auto* sfx = sound->AddComponent<platform::AudioSource>();
  sfx->clip = engine.assets().Clip("glug");
  GameObject* effect = engine.CreateObject("Effect");
  CallLog effectLog;
  testing_support::Record(*effect, effectLog, "fx");
  can->modelRoot = model;
  can->pickupSfx = sfx;
  can->pickupVfx = effect;
  can->consumeOnPickup = false;
  can->respawn = true;
  canObject->SetActive(true);
  TouchCan();
  EXPECT_TRUE(sfx->isPlaying());
  // The effect is already on, so it is switched off and on again to restart it.
  EXPECT_EQ(Count(effectLog, "fx:disabled"), 1);
  EXPECT_EQ(Count(effectLog, "fx:enabled"), 1);
  // With a modelRoot set, only the model is hidden and the can's object stays on. The cans without
  // one switch off their whole object.
  EXPECT_FALSE(model->activeSelf());
  EXPECT_TRUE(canObject->activeSelf());
}

// ---- the station marker --------------------------------------------------------

TEST_F(Station, TheMarkerShowsWhileThePlayersCarIsInside) {
  Build();
  GameObject* marker = engine.CreateObject("Marker");
  marker->SetActive(false);
  GameObject* area = Inactive("Area");
  // The area is 40 m from the station's origin, so the car never touches the forecourt and the
  // fuel level must not change.
  area->transform().SetPosition({0, 0, -40});
  auto* volume = area->AddComponent<platform::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {10, 4, 10};
  area->AddComponent<game::GasStationTrigger>()->place = marker;
  area->SetActive(true);
  const float level = FuelService::Fuel01();

  DriveTo({0, 0, -40});
  EXPECT_TRUE(marker->activeSelf());
  DriveTo(kAway);
  EXPECT_FALSE(marker->activeSelf());
  // The tag is changed while the car is outside, so the next entry is judged by it. The same car
  // without its tag no longer shows the marker.
  car->SetTag("Untagged");
  DriveTo({0, 0, -40});
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(FuelService::Fuel01(), level);
}

}  // namespace
