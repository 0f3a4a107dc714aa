/*
 * Checks a trigger cube that fires once for the player's car, hides itself and arms again after a
 * second of game time, together with the spinner it drives and the start area of the race.
 * Entering sends the parent point up to the receiver; leaving, or a call to Restore on an active
 * cube, starts the wait that re-arms it. Visibility is a second input: it switches the spinner and
 * the decoration without touching the fired state. The tests move cars along x and let game time
 * pass between the steps.
 */
#include "missions/check_cube.h"

#include <gtest/gtest.h>

#include "missions/rotate.h"
#include "missions/start_point.h"
#include "trigger_fixture.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MessageLog;
using missions_testing::TriggerWorld;
using platform::GameObject;
using platform::Quat;
using platform::Renderer;
using platform::VisibilityMode;

// receiver / point (Rotate) / cube (CheckCube, renderer, trigger) / decoration
class CubeTest : public TriggerWorld {
 public:
  void SetUp() override { Build(VisibilityMode::Always); }

  // The point is inactive while its parts are added, so the cube first wakes with its renderer,
  // spinner and decoration all there. Kept apart from SetUp so that a test can choose another
  // visibility or speed.
  void Build(VisibilityMode visibility, float rotateSpeed = 50) {
    receiver = engine.CreateObject("Receiver");
    log = receiver->AddComponent<MessageLog>();
    point = engine.CreateObject("Point", receiver);
    point->SetActive(false);
    spinner = point->AddComponent<game::Rotate>();
    spinner->rotateSpeed = rotateSpeed;
    GameObject* cubeObject = engine.CreateObject("Cube", point);
    renderer = cubeObject->AddComponent<Renderer>();
    renderer->visibility = visibility;
    Volume(cubeObject);
    cube = cubeObject->AddComponent<game::CheckCube>();
    decoration = engine.CreateObject("Sparkle", cubeObject);
    point->SetActive(true);
    car = Car("Car", "Player", 20);
    Frames(1);
  }

  // Not the opposite of Fired(): a cube that is merely out of sight has not triggered but has its
  // decoration off, so both return false. Tests therefore ask for the state they expect instead of
  // negating the other.
  bool Armed() const { return !cube->triggered && renderer->enabled() && decoration->activeSelf(); }
  bool Fired() const { return cube->triggered && !renderer->enabled() && !decoration->activeSelf(); }

  GameObject* receiver = nullptr;
  MessageLog* log = nullptr;
  GameObject* point = nullptr;
  game::Rotate* spinner = nullptr;
  Renderer* renderer = nullptr;
  game::CheckCube* cube = nullptr;
  GameObject* decoration = nullptr;
};

TEST_F(CubeTest, ThePlayersCarFiresItOnceAndThePointReachesTheReceiver) {
  ASSERT_TRUE(Armed());
  Drive(0);
  ASSERT_EQ(log->points.size(), 1u);
  EXPECT_EQ(log->points[0], point);
  EXPECT_TRUE(Fired());
  EXPECT_EQ(cube->myTransformParent.get(), point);
  EXPECT_EQ(cube->onTriggerMessage, "CheckCubeTriggered");

  // A second car of the player's, and the same car moving inside: nothing more.
  GameObject* other = Car("Other", "Player", 30);
  Drive(other, 0.5f);
  Drive(0.3f);
  EXPECT_EQ(log->points.size(), 1u);
}

TEST_F(CubeTest, CollidersNotTaggedPlayerNeverFireIt) {
  // The lower-case "player" shows that the tag must match in case as well.
  for (const char* tag : {"car", "Untagged", "player"}) {
    GameObject* traffic = Car(std::string("Traffic ") + tag, tag, 40);
    Drive(traffic, 0);
    Drive(traffic, 40);
    EXPECT_TRUE(log->points.empty()) << tag;
    EXPECT_TRUE(Armed()) << tag;
  }
}

TEST_F(CubeTest, ItReArmsOneSecondOfGameTimeAfterTheCarLeaves) {
  Drive(0);
  Drive(20);
  // The two waits bracket the delay: still fired at 0.9 s, armed by 1.05 s.
  Seconds(0.9);
  EXPECT_TRUE(Fired());
  Seconds(0.15);
  EXPECT_TRUE(Armed());
  Drive(0);
  EXPECT_EQ(log->points.size(), 2u);
}

TEST_F(CubeTest, ComingBackWithinTheSecondSendsNothingAndOnlyTheNextEntryFires) {
  Drive(0);
  Drive(20);
  Seconds(0.3);
  // An entry while the cube is still fired is ignored and does not stop the wait already begun,
  // which ends during the full second that follows.
  Drive(0);
  EXPECT_EQ(log->points.size(), 1u);
  Seconds(1);
  EXPECT_TRUE(Armed());  // armed with the car inside: that is not an entry
  EXPECT_EQ(log->points.size(), 1u);
  Drive(20);
  Drive(0);
  EXPECT_EQ(log->points.size(), 2u);
}

TEST_F(CubeTest, NothingReArmsWhileTheGameIsFrozen) {
  Drive(0);
  Drive(20);
  engine.time().SetTimeScale(kFrozen);
  Seconds(10);
  EXPECT_TRUE(Fired());
  engine.time().SetTimeScale(1);
  // Ten frozen seconds counted for nothing, so the whole delay has still to pass here.
  Seconds(1.05);
  EXPECT_TRUE(Armed());
}

TEST_F(CubeTest, SwitchingThePointOffAndOnDoesNotReArmIt) {
  Drive(0);
  point->SetActive(false);
  Drive(20);  // leaving an inactive cube is no leave
  point->SetActive(true);
  // Twice the delay, so a wait left running would have shown itself by now.
  Seconds(2);
  EXPECT_TRUE(Fired());
  Drive(0);
  EXPECT_EQ(log->points.size(), 1u);
}

TEST_F(CubeTest, RestoreOnAnInactiveCubeStartsNothing) {
  Drive(0);
  point->SetActive(false);
  Drive(20);
  cube->Restore();
  // With no routine pending, nothing can re-arm the cube later, when the point is switched on
  // again.
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
  point->SetActive(true);
  Seconds(2);
  EXPECT_TRUE(Fired());
}

TEST_F(CubeTest, AMissionRestoringItsActiveCubeReArmsItASecondLater) {
  Drive(0);
  point->SetActive(false);
  Drive(20);
  point->SetActive(true);
  // The car left while the cube was inactive, so no wait has begun; this call starts the same
  // one-second wait that a leave would.
  cube->Restore();
  Seconds(0.9);
  EXPECT_TRUE(Fired());
  Seconds(0.15);
  EXPECT_TRUE(Armed());
  Drive(0);
  EXPECT_EQ(log->points.size(), 2u);
}

TEST_F(CubeTest, WithoutAReceiverTheEngineLogsTheMissingAnswerAndTheCubeStillFires) {
  engine.Destroy(log);
  Frames(1);
  // Must exist before the drive, because the unanswered message is sent during it.
  platform::LogCapture captured;
  Drive(0);
  EXPECT_TRUE(Fired());
  EXPECT_TRUE(captured.Contains("CheckCubeTriggered"));
}

TEST_F(CubeTest, ItsVisibilityDrivesTheSpinnerAndTheDecorationsWhetherFiredOrNot) {
  EXPECT_TRUE(spinner->enabled());
  // Hidden without having fired: the spinner and decoration follow the renderer while triggered
  // stays false.
  renderer->ForceVisibility(false);
  Frames(1);
  EXPECT_FALSE(spinner->enabled());
  EXPECT_FALSE(decoration->activeSelf());
  EXPECT_FALSE(cube->triggered);
  renderer->ForceVisibility(true);
  Frames(1);
  EXPECT_TRUE(spinner->enabled());
  EXPECT_TRUE(decoration->activeSelf());

  // Firing hides the renderer, so the icon stops; re-arming shows it again.
  Drive(0);
  EXPECT_FALSE(spinner->enabled());
  Drive(20);
  Seconds(1.1);
  EXPECT_TRUE(spinner->enabled());
  EXPECT_TRUE(decoration->activeSelf());
}

TEST(CubeStart, ACubeOffScreenAtTheStartHasItsDecorationsOffAndItsIconStillUntilSeen) {
  // Googletest does not run this nested fixture, so its SetUp is never called and Build is called
  // by hand with the wanted visibility. The empty TestBody is there only because the base class
  // leaves it abstract.
  struct World : CubeTest {
    void TestBody() override {}
  } world;
  world.Build(VisibilityMode::Never);
  const Quat before = world.point->transform().localRotation();
  world.Seconds(1);
  EXPECT_FALSE(world.spinner->enabled());
  EXPECT_FALSE(world.decoration->activeSelf());
  EXPECT_EQ(world.point->transform().localRotation(), before);

  world.renderer->ForceVisibility(true);
  world.Seconds(1);
  EXPECT_TRUE(world.spinner->enabled());
  EXPECT_TRUE(world.decoration->activeSelf());
  EXPECT_NE(world.point->transform().localRotation(), before);
}

// ---- the spinner -----------------------------------------------------------

TEST_F(CubeTest, TheIconTurnsAboutItsOwnUpAxisOnGameTime) {
  // The tilt sets the icon's own up axis apart from the world's. Multiplying on the right turns
  // about the own axis, by 50 degrees for one second at speed 50, and leaves up() where it was; a
  // turn about the world's axis would move it.
  point->transform().SetLocalEulerAngles({30, 0, 0});
  const Quat tilted = point->transform().localRotation();
  Seconds(1);
  const Quat wanted = tilted * Quat::AngleAxis(50, platform::Vec3::Up());
  EXPECT_TRUE(platform::ApproxEqual(point->transform().localRotation(), wanted, 1.5f));
  EXPECT_TRUE(platform::ApproxEqual(point->transform().up(), tilted * platform::Vec3::Up()));

  const Quat frozenAt = point->transform().localRotation();
  engine.time().SetTimeScale(kFrozen);
  Seconds(3);
  EXPECT_TRUE(platform::ApproxEqual(point->transform().localRotation(), frozenAt, 0.001f));
}

TEST(Spinner, ASpeedOfZeroSwitchesItOffAgainAfterEveryCubeShowsIt) {
  struct World : CubeTest {
    void TestBody() override {}
  } world;
  world.Build(VisibilityMode::Always, 0);
  world.Frames(1);
  EXPECT_FALSE(world.spinner->enabled());
  world.renderer->ForceVisibility(false);
  world.Frames(1);
  world.renderer->ForceVisibility(true);
  world.Frames(1);  // shown: the cube switches it on at the end of this frame
  EXPECT_TRUE(world.spinner->enabled());
  // With nothing to turn, the spinner switches itself off on its next frame, and the rotation has
  // never left identity.
  world.Frames(1);
  EXPECT_FALSE(world.spinner->enabled());
  EXPECT_EQ(world.point->transform().localRotation(), Quat::Identity());
}

// ---- the race's start area ---------------------------------------------------

class StartAreaTest : public TriggerWorld {
 public:
  void SetUp() override {
    race = engine.CreateObject("Race");
    log = race->AddComponent<MessageLog>();
    area = engine.CreateObject("StartArea", race);
    Volume(area, 6);
    area->AddComponent<game::StartPoint>();
    // The car begins at the centre of the area, because the race starts on a leave and there must
    // be something to leave.
    car = Car("Car", "Player", 0);
    Frames(2);
  }
  GameObject* race = nullptr;
  MessageLog* log = nullptr;
  GameObject* area = nullptr;
};

TEST_F(StartAreaTest, LeavingStartsTheRaceOncePerActivation) {
  GameObject* traffic = Car("Traffic", "car", 1);
  Frames(2);
  Drive(traffic, 30);
  EXPECT_TRUE(area->activeSelf());
  Drive(30);
  // This log is not cleared after creation, so its first two entries are its own and the counts
  // below start from three.
  EXPECT_EQ(log->heard, (std::vector<std::string>{"created", "enabled", "StartRace"}));
  EXPECT_FALSE(area->activeSelf());
  // The area switched itself off when the race began, so going in and out again adds nothing.
  Drive(0);
  Drive(30);
  EXPECT_EQ(log->heard.size(), 3u);

  Drive(0);
  area->SetActive(true);  // the race is set up again with the car inside
  Frames(2);
  Drive(30);
  EXPECT_EQ(log->heard.size(), 4u);
  EXPECT_EQ(log->heard.back(), "StartRace");
}

}  // namespace
