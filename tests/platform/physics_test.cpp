/*
 * Builds small worlds of boxes, balls and bodies, advances them by frames of exactly one physics
 * step, and checks events, contacts, motion and queries against positions worked out by hand. The
 * fixture's helpers make objects and attach colliders and bodies; listener components gather what
 * the engine reports as strings, in order of arrival. Shape tests call Physics::Overlaps directly
 * without a step. Two randomised tests then use that same function over all pairs as the reference
 * for the grid-based search. Later tests let colliders stand still for Physics::kStillSteps first,
 * then change something and look at the next step.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/case_names.h"

namespace {

using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::Engine;
using platform::GameObject;
using platform::Physics;
using platform::Quat;
using platform::RaycastHit;
using platform::RigidBody;
using platform::SphereCollider;
using platform::Vec3;

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

// Writes what its object hears: "enter:<other>", "leave:<other>", "collide:<other>".
class Recorder : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Recorder)

 public:
  std::vector<std::string> heard;
  std::vector<Collision> collisions;
  // Optional hook, tested before the call because an empty std::function throws. It runs after the
  // event is written, so what it does cannot hide the event that set it off.
  std::function<void(Collider&)> onEnter;

  void OnTriggerEnter(Collider& other) override {
    heard.push_back("enter:" + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerLeave(Collider& other) override { heard.push_back("leave:" + other.gameObject().name()); }
  void OnCollision(const Collision& collision) override {
    heard.push_back("collide:" + collision.gameObject->name());
    collisions.push_back(collision);
  }
};

// Keeps its body's velocity up, like a driver holding the pedal.
class Driver : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Driver)

 public:
  Vec3 wanted;
  // Written afresh at each step, so a velocity taken away by a contact comes back and the body
  // pushes again.
  void OnPhysicsStep() override { GetComponent<RigidBody>()->velocity = wanted; }
};

using Log = std::vector<std::string>;

// "c" and 7 make "c7".
std::string Numbered(const char* prefix, int i) {
  std::string name = prefix;
  name += std::to_string(i);
  return name;
}

using testing_support::ByName;

// Holds one engine per test and the short builders the tests are written in. Objects belong to the
// engine; the pointers handed out are valid until the object or component is destroyed.
class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine;

  GameObject* Make(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    // Sets the world position even when there is a parent, so child positions in the tests are
    // world coordinates as well.
    o->transform().SetPosition(position);
    return o;
  }
  Recorder* Listen(GameObject* o) { return o->AddComponent<Recorder>(); }
  RigidBody* Body(GameObject* o, Vec3 velocity = {}, bool kinematic = false) {
    auto* body = o->AddComponent<RigidBody>();
    body->drag = 0;  // these bodies keep their velocity, so each test sees exactly what it set
    body->velocity = velocity;
    body->isKinematic = kinematic;
    return body;
  }
  BoxCollider* Box(GameObject* o, Vec3 size, bool trigger = false) {
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  SphereCollider* Sphere(GameObject* o, float radius, bool trigger = false) {
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kStep);
  }
  Physics& physics() { return engine.physics(); }
  // Small static balls high above the scene, so that queries go through the
  // grid rather than testing every collider.
  void ScatterFiller() {
    // 400 balls, 15 apart, from -146.5 to 138.5 in x and z. The offset keeps them off the axes:
    // the nearest columns to x = 0 are at -11.5 and 3.5, so even a ray straight up from the origin
    // misses them.
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j)
        Sphere(Make("Filler", {static_cast<float>(i) * 15 - 146.5f, 35, static_cast<float>(j) * 15 - 146.5f}), 0.5f);
  }
};

// ---- triggers ----------------------------------------------------------------

TEST_F(PhysicsTest, ABodyPassingThroughAVolumeEntersOnceAndLeavesOnce) {
  GameObject* zone = Make("Zone", {5, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {10, 0, 0});
  Sphere(car, 0.5f);
  Recorder* carLog = Listen(car);

  // At speed 10 the car moves 0.2 a step, so 17 steps put its centre at 3.4. The next step brings
  // the front to 4.1, inside the volume.
  Steps(17);  // front of the car at 3.9, the volume starts at 4
  EXPECT_TRUE(carLog->heard.empty());
  Steps(1);
  EXPECT_EQ(carLog->heard, Log{"enter:Zone"});
  // 50 steps in all put the centre at 10 and the rear at 9.5, past the volume's end at 6.
  Steps(32);  // well past the volume
  EXPECT_EQ(carLog->heard, (Log{"enter:Zone", "leave:Zone"}));
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Car", "leave:Car"}));
  EXPECT_NEAR(car->transform().position().x, 10.0f, 1e-3f);
  EXPECT_EQ(car->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, EventsReachTheBodyObjectWhenTheColliderSitsOnAChild) {
  GameObject* zone = Make("Zone", {3, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {10, 0, 0});
  Recorder* carLog = Listen(car);
  GameObject* bumper = Make("Bumper", {1, 0, 0}, car);
  Box(bumper, {0.5f, 0.5f, 0.5f});
  Recorder* bumperLog = Listen(bumper);

  // After 15 steps the bumper is at 4 and its rear at 3.75, still inside the volume that ends at
  // 4, so no leave is due.
  Steps(15);
  // The zone hears the object that holds the collider, not the one that holds the body. The event
  // itself goes to both bumper and car.
  EXPECT_EQ(zoneLog->heard, Log{"enter:Bumper"});
  EXPECT_EQ(bumperLog->heard, Log{"enter:Zone"});
  EXPECT_EQ(carLog->heard, Log{"enter:Zone"});
}

TEST_F(PhysicsTest, WithoutABodyOnEitherSideThereAreNoEventsUntilOneIsAdded) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* crate = Make("Crate", {1, 0, 0});
  Box(crate, {1, 1, 1});
  GameObject* marker = Make("Marker", {-1, 0, 0});
  Sphere(marker, 0.5f, true);

  // Crate and marker both lie inside the zone, but a pair with no body on either side is not even
  // counted as an overlap.
  Steps(3);
  EXPECT_TRUE(zoneLog->heard.empty());
  EXPECT_EQ(physics().overlapCount(), 0u);

  // A kinematic body at rest is enough to make the pair count. The marker still has none and stays
  // unheard.
  Body(crate, {}, true);
  Steps(1);
  EXPECT_EQ(zoneLog->heard, Log{"enter:Crate"});
}

TEST_F(PhysicsTest, AColliderMovedUnderABodyBelongsToIt) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {10, 0, 0});
  Body(car, {}, true);
  GameObject* bumper = Make("Bumper", {1, 0, 0});
  Collider* bumperBox = Box(bumper, {1, 1, 1});
  // The bumper is inside the zone all along, but has no body; the car has one, but stands outside
  // at x = 10.
  Steps(2);
  EXPECT_TRUE(zoneLog->heard.empty());

  // The bumper keeps its world place, so it stays in the zone although its new parent is at x =
  // 10. Moved along with the parent it would be out of reach.
  bumper->transform().SetParent(&car->transform());
  // The link to the body is up to date at once, before any step has run.
  EXPECT_EQ(bumperBox->attachedBody(), car->GetComponent<RigidBody>());
  Steps(1);
  EXPECT_EQ(zoneLog->heard, Log{"enter:Bumper"});
}

TEST_F(PhysicsTest, TwoTriggersMeetWhenOneHasABody) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* sensor = Make("Sensor", {1, 0, 0});
  Sphere(sensor, 0.5f, true);
  // One body for the pair is enough, even when both colliders are triggers.
  Body(sensor, {}, true);

  Steps(1);
  EXPECT_EQ(zoneLog->heard, Log{"enter:Sensor"});
}

// Writes which of its own colliders each trigger event is about:
// "enter:<own shape>/<other>", "leave:<own shape>/<other>".
class PairRecorder : public platform::Behaviour {
  KB_COMPONENT_PLAIN(PairRecorder)

 public:
  std::vector<std::string> heard;
  void OnTriggerPairEnter(Collider& own, Collider& other) override { Note("enter:", own, other); }
  void OnTriggerPairLeave(Collider& own, Collider& other) override { Note("leave:", own, other); }

 private:
  void Note(const char* what, const Collider& own, const Collider& other) {
    // The kind comes from this side's collider, the name from the other side: a body in this
    // object's volume gives "enter:volume/Ahead".
    heard.push_back(what + std::string(own.isTrigger ? "volume/" : "solid/") + other.gameObject().name());
  }
};

// An object with a volume and a solid collider hears which of the two each
// pair is about: a body entering its volume, or its solid inside another's.
TEST_F(PhysicsTest, ATriggerEventNamesThisSidesColliderOfThePair) {
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {}, true);
  Box(car, {2, 2, 2});
  // Spans z from 3 to 5, clear of the solid box from -1 to 1, so each of the two neighbours
  // touches exactly one of the car's colliders.
  Box(car, {2, 2, 2}, true)->center = {0, 0, 4};
  PairRecorder* carLog = car->AddComponent<PairRecorder>();
  Recorder* plainLog = Listen(car);
  GameObject* ahead = Make("Ahead", {0, 0, 4});
  Box(ahead, {1, 1, 1});
  // Spans z from -1.7 to -0.7, which overlaps the solid box and not the volume.
  GameObject* behind = Make("Behind", {0, 0, -1.2f});
  Box(behind, {1, 1, 1}, true);

  Steps(1);
  // The pair of the car's first collider comes first, although Ahead was made before Behind.
  EXPECT_EQ(carLog->heard, (Log{"enter:solid/Behind", "enter:volume/Ahead"}));
  EXPECT_EQ(plainLog->heard, (Log{"enter:Behind", "enter:Ahead"})) << "the one-collider callbacks hear them all";
  ahead->SetActive(false);
  // Moved away, not switched off: this is the case that produces a leave. The inactive Ahead adds
  // no event after it.
  behind->transform().SetPosition({0, 0, -10});
  Steps(1);
  EXPECT_EQ(carLog->heard.back(), "leave:solid/Behind");
}

// One way to switch a side off and on. Each flip gets both objects and uses the one it is about,
// so a single test body serves all four cases.
struct SwitchCase {
  const char* name;
  std::function<void(GameObject* zone, GameObject* car, bool on)> flip;
};
// GoogleTest finds this overload by the argument's type and prints the case's name where it would
// otherwise dump bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchingOff : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingOff, EndsTheOverlapSilentlyAndSwitchingOnEntersAfresh) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car);
  Sphere(car, 0.5f);
  Recorder* carLog = Listen(car);
  Steps(1);
  ASSERT_EQ(zoneLog->heard, Log{"enter:Car"});

  GetParam().flip(zone, car, false);
  Steps(3);
  // Switching off drops the overlap at once but tells neither side, so anything that counts enters
  // against leaves must not wait for a leave here.
  EXPECT_EQ(zoneLog->heard, Log{"enter:Car"});
  EXPECT_EQ(carLog->heard, Log{"enter:Zone"});
  EXPECT_EQ(physics().overlapCount(), 0u);

  GetParam().flip(zone, car, true);
  Steps(1);
  // The overlap was forgotten, not paused: both sides hear a second enter although nothing moved.
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Car", "enter:Car"}));
  EXPECT_EQ(carLog->heard, (Log{"enter:Zone", "enter:Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SwitchingOff,
    ::testing::Values(
        SwitchCase{"VolumeObject", [](GameObject* zone, GameObject*, bool on) { zone->SetActive(on); }},
        SwitchCase{"VolumeCollider",
                   [](GameObject* zone, GameObject*, bool on) { zone->GetComponent<Collider>()->SetEnabled(on); }},
        SwitchCase{"BodyObject", [](GameObject*, GameObject* car, bool on) { car->SetActive(on); }},
        SwitchCase{"BodyCollider",
                   [](GameObject*, GameObject* car, bool on) { car->GetComponent<Collider>()->SetEnabled(on); }}),
    ByName());

TEST_F(PhysicsTest, SwitchingOffAndOnBetweenStepsEntersAfresh) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car);
  Sphere(car, 0.5f);
  Steps(1);
  // By the next step the zone looks as it did before, so comparing overlaps from step to step is
  // not enough; the switch itself has to end the old overlap.
  zone->SetActive(false);
  zone->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Car", "enter:Car"}));
}

TEST_F(PhysicsTest, DestroyingAColliderOrItsObjectEndsOverlapsSilently) {
  // Both rounds share one engine, so each must clear away its objects before the next builds its
  // own at the same place.
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object" : "collider");
    GameObject* zone = Make("Zone", {0, 0, 0});
    BoxCollider* volume = Box(zone, {4, 4, 4}, true);
    Listen(zone);
    GameObject* car = Make("Car", {0, 0, 0});
    Body(car);
    Sphere(car, 0.5f);
    Recorder* carLog = Listen(car);
    Steps(1);
    ASSERT_EQ(carLog->heard, Log{"enter:Zone"});

    if (wholeObject) engine.Destroy(zone);
    else engine.Destroy(volume);
    // Destruction happens at the end of the first of these frames; the remaining ones would bring
    // a late leave to light.
    Steps(3);
    EXPECT_EQ(carLog->heard, Log{"enter:Zone"});
    EXPECT_EQ(physics().overlapCount(), 0u);
    engine.Destroy(car);
    // Only needed when just the collider was destroyed. In the other round the zone is already
    // gone, and this pointer must not be used again.
    if (!wholeObject) engine.Destroy(zone);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ACallbackSwitchingTheOtherSideOffStopsItsEvents) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car);
  Sphere(car, 0.5f);
  Recorder* carLog = Listen(car);
  // Whichever side hears first switches the other off.
  zoneLog->onEnter = [](Collider& other) { other.gameObject().SetActive(false); };
  carLog->onEnter = [](Collider& other) { other.gameObject().SetActive(false); };

  Steps(3);
  // One enter in total: the side that hears first switches the other off, so the second half of
  // the same pair is not delivered.
  EXPECT_EQ(zoneLog->heard.size() + carLog->heard.size(), 1u);
  EXPECT_EQ(physics().overlapCount(), 0u);
}

TEST_F(PhysicsTest, VolumesEnteredInOneStepAreHeardInTheOrderTheyWereSwitchedOn) {
  GameObject* car = Make("Car", {});
  Body(car);
  Sphere(car, 0.5f);
  Recorder* log = Listen(car);
  Log expected;
  for (int i = 0; i < 20; ++i) {
    // Positions repeat every seven zones and "Zone10" sorts before "Zone2", so neither place nor
    // name gives the expected order; only the order of making does.
    const std::string name = Numbered("Zone", i);
    Box(Make(name, {0.01f * static_cast<float>(i % 7), 0, 0}), {2, 2, 2}, true);
    expected.push_back("enter:" + name);
  }
  Steps(1);
  EXPECT_EQ(log->heard, expected);
}

// ---- contacts ----------------------------------------------------------------

TEST_F(PhysicsTest, TwoBodiesCollideOnceEndApartAndKeepTheirMomentum) {
  GameObject* a = Make("A", {-2, 0, 0});
  RigidBody* bodyA = Body(a, {8, 0, 0});
  BoxCollider* boxA = Box(a, {1, 1, 1});
  Recorder* logA = Listen(a);
  GameObject* b = Make("B", {2, 0, 0});
  RigidBody* bodyB = Body(b);
  bodyB->mass = 3;
  BoxCollider* boxB = Box(b, {1, 1, 1});
  Recorder* logB = Listen(b);

  // The facing sides start 3 apart and close by 0.16 a step, so they meet in the 19th step. Both
  // then move on together, still touching, and no second collision is reported.
  Steps(40);
  EXPECT_EQ(logA->heard, Log{"collide:B"});
  EXPECT_EQ(logB->heard, Log{"collide:A"});
  EXPECT_FALSE(Physics::Overlaps(*boxA, *boxB));
  // Fully inelastic along the normal: 1 * 8 = (1 + 3) * 2.
  EXPECT_NEAR(bodyA->velocity.x, 2.0f, 1e-4f);
  EXPECT_NEAR(bodyB->velocity.x, 2.0f, 1e-4f);
  // Two half widths of 0.5 make 1; the tolerance leaves room for the small gap that pushing apart
  // leaves behind.
  EXPECT_NEAR(b->transform().position().x - a->transform().position().x, 1.0f, 0.02f);

  ASSERT_EQ(logA->collisions.size(), 1u);
  const Collision& hitA = logA->collisions[0];
  EXPECT_EQ(hitA.collider, boxB);
  EXPECT_EQ(hitA.body, bodyB);
  // The velocity from before the impact, own minus other: 8 - 0 for A, 0 - 8 for B.
  EXPECT_TRUE(platform::ApproxEqual(hitA.relativeVelocity, {8, 0, 0}));
  // The normal points from the other collider towards the listener: A is on the left of B, so it
  // gets -X and B gets +X.
  EXPECT_TRUE(platform::ApproxEqual(hitA.normal, {-1, 0, 0}));
  const Collision& hitB = logB->collisions.at(0);
  EXPECT_TRUE(platform::ApproxEqual(hitB.relativeVelocity, {-8, 0, 0}));
  EXPECT_TRUE(platform::ApproxEqual(hitB.normal, {1, 0, 0}));
}

TEST_F(PhysicsTest, AKinematicBodyPushesWithoutBeingPushed) {
  GameObject* mover = Make("Mover", {0, 0, 0});
  RigidBody* moving = Body(mover, {10, 0, 0});
  Box(mover, {1, 1, 1});
  Recorder* log = Listen(mover);
  GameObject* post = Make("Post", {3, 0, 0});
  Body(post, {-5, 0, 0}, true);  // kinematic: its velocity moves nothing
  Box(post, {1, 1, 1});

  // Without the post the mover would travel 6. It stops at 3 - 0.5 - 0.5 = 2.
  Steps(30);
  EXPECT_EQ(post->transform().position(), (Vec3{3, 0, 0}));
  EXPECT_NEAR(mover->transform().position().x, 2.0f, 0.01f);
  // Zero, not -5: the velocity set on a kinematic body does not enter the contact either.
  EXPECT_EQ(moving->velocity.x, 0.0f);
  EXPECT_EQ(log->heard, Log{"collide:Post"});
}

TEST_F(PhysicsTest, KinematicAndStaticSolidsDoNotMeet) {
  GameObject* a = Make("A", {0, 0, 0});
  Body(a, {}, true);
  Box(a, {1, 1, 1});
  Recorder* log = Listen(a);
  // Half a unit deep in A. Neither side can be pushed, so the two stay overlapped with no event
  // and no shift.
  GameObject* wall = Make("Wall", {0.5f, 0, 0});
  Box(wall, {1, 1, 1});
  Steps(2);
  EXPECT_TRUE(log->heard.empty());
  EXPECT_EQ(a->transform().position(), Vec3::Zero());
}

// A box or a ball sent at a wall, from startX at the given speed. With keepsDriving the velocity
// is renewed at each step, otherwise the body coasts.
struct WallCase {
  const char* name;
  bool sphere;
  float startX;
  float speed;
  bool keepsDriving;
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class AgainstAWall : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(AgainstAWall, ABodyStopsAtAStaticWallAndCollidesOnce) {
  const WallCase& c = GetParam();
  GameObject* wall = Make("Wall", {5, 0, 0});
  // Its near face is at 4.5, so a body that reaches 0.5 from its centre stops at x = 4. That holds
  // for both shapes, which lets all cases share one expected position.
  BoxCollider* wallBox = Box(wall, {1, 4, 10});
  GameObject* car = Make("Car", {c.startX, 0, 0});
  RigidBody* body = Body(car, {c.speed, 0, 0});
  // The two branches have different pointer types, so one needs the cast for the conditional to
  // have a common type.
  Collider* shape = c.sphere ? static_cast<Collider*>(Sphere(car, 0.5f)) : Box(car, {1, 1, 1});
  Recorder* log = Listen(car);
  if (c.keepsDriving) car->AddComponent<Driver>()->wanted = {c.speed, 0, 0};

  // At speed 10 the wall is reached after about 20 steps and then pressed for the other 40. The
  // creeping cases start 0.005 away and move 0.0006 a step, so they arrive after about nine.
  Steps(60);
  // A driven body runs into the wall again step after step; that counts as one lasting contact.
  EXPECT_EQ(log->heard, Log{"collide:Wall"});
  EXPECT_NEAR(car->transform().position().x, 4.0f, 0.01f);
  EXPECT_EQ(car->transform().position().y, 0.0f);
  EXPECT_FALSE(Physics::Overlaps(*shape, *wallBox));
  // A driven body has its velocity set again by the Driver, so only coasting ones can be expected
  // to end at zero.
  if (!c.keepsDriving) {
    EXPECT_EQ(body->velocity, Vec3::Zero());
  }
  EXPECT_EQ(wall->transform().position(), (Vec3{5, 0, 0}));
}

// Creeping moves less per step than the gap a push leaves: the contact must
// still count as one.
INSTANTIATE_TEST_SUITE_P(Physics, AgainstAWall,
                         ::testing::Values(WallCase{"BoxCoasting", false, 0, 10, false},
                                           WallCase{"BoxDriven", false, 0, 10, true},
                                           WallCase{"BoxCreeping", false, 3.995f, 0.03f, true},
                                           WallCase{"SphereCoasting", true, 0, 10, false},
                                           WallCase{"SphereDriven", true, 0, 10, true},
                                           WallCase{"SphereCreeping", true, 3.995f, 0.03f, true}),
                         ByName());

TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeet) {
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {1, 0, 0});
  Box(car, {2, 1, 4});
  Recorder* log = Listen(car);
  GameObject* cabin = Make("Cabin", {0, 0.5f, 0}, car);
  // Overlaps the car's own box, from y = 0 to 0.5, but has no body of its own, so both colliders
  // belong to the car's body.
  Box(cabin, {1.8f, 1, 2});
  Steps(5);
  EXPECT_TRUE(log->heard.empty());
  // Five steps of 0.02 at speed 1. A push between the two boxes would show up as a different
  // distance.
  EXPECT_NEAR(car->transform().position().x, 0.1f, 1e-4f);
}

// ---- motion and time ---------------------------------------------------------

TEST_F(PhysicsTest, AFrozenTimeScaleRunsNoSteps) {
  GameObject* zone = Make("Zone", {1, 0, 0});
  Box(zone, {1, 1, 1}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {10, 0, 0});
  Sphere(car, 0.2f);
  engine.time().SetTimeScale(1e-9f);
  // Two seconds of frames add up to about 2e-9 scaled seconds, far less than one step of 0.02. The
  // position must be exactly zero, as no step runs at all.
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(car->transform().position(), Vec3::Zero());
  EXPECT_TRUE(zoneLog->heard.empty());
}

TEST_F(PhysicsTest, AngularVelocityTurnsInRadiansUnlessRotationIsFrozen) {
  struct Case {
    bool frozen;
    Vec3 forwardAfterOneSecond;
  };
  // The same spin with rotation free and frozen; each top is destroyed before the next one is
  // made.
  for (const Case& c : {Case{false, {0, 0, -1}}, Case{true, {0, 0, 1}}}) {
    SCOPED_TRACE(c.frozen ? "frozen" : "free");
    GameObject* top = Make("Top", {0, 0, 0});
    RigidBody* body = Body(top);
    // Pi radians a second over 50 steps of 0.02 make half a turn, so forward goes from +Z to -Z.
    // Read as degrees it would turn by about 3.
    body->angularVelocity = {0, platform::mathf::kPi, 0};
    body->freezeRotation = c.frozen;
    Steps(50);
    EXPECT_TRUE(platform::ApproxEqual(top->transform().forward(), c.forwardAfterOneSecond, 1e-3f));
    EXPECT_EQ(top->transform().position(), Vec3::Zero());
    engine.Destroy(top);
  }
}

// ---- shapes ------------------------------------------------------------------

// A unit box or a ball on an object of its own.
struct ShapeSpec {
  // Radius matters for balls only; boxes have size 1 and get their dimensions from scale.
  bool sphere = false;
  Vec3 position;
  Vec3 euler;
  Vec3 scale = {1, 1, 1};
  float radius = 0.5f;
};

ShapeSpec BoxAt(Vec3 p, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) { return {false, p, euler, scale}; }
ShapeSpec BallAt(Vec3 p, float radius = 0.5f, Vec3 scale = {1, 1, 1}) { return {true, p, {}, scale, radius}; }

struct OverlapCase {
  const char* name;
  ShapeSpec a, b;
  bool overlaps;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class ShapeOverlap : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
 protected:
  // Places the shape without stepping the engine, so the overlap test has to work from the
  // transforms as they stand.
  Collider* Build(const ShapeSpec& s, const char* name) {
    GameObject* o = Make(name, s.position);
    o->transform().SetLocalEulerAngles(s.euler);
    o->transform().SetLocalScale(s.scale);
    // A ball stays round under uneven scale and takes the largest factor: scale (1, 2, 1) turns
    // radius 0.5 into 1 along x too. With a ball of 0.5 beside it the limit is 1.5, so 1.4
    // overlaps and 1.6 does not.
    if (s.sphere) return Sphere(o, s.radius);
    return Box(o, {1, 1, 1});
  }
};

TEST_P(ShapeOverlap, MatchesTheGeometry) {
  const OverlapCase& c = GetParam();
  Collider* a = Build(c.a, "A");
  Collider* b = Build(c.b, "B");
  EXPECT_EQ(Physics::Overlaps(*a, *b), c.overlaps);
  // Asked both ways round, because the answer must not depend on which shape comes first, also for
  // a box against a ball.
  EXPECT_EQ(Physics::Overlaps(*b, *a), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"BoxesClose", BoxAt({0, 0, 0}), BoxAt({0.9f, 0, 0}), true},
        OverlapCase{"BoxesApart", BoxAt({0, 0, 0}), BoxAt({1.1f, 0, 0}), false},
        // Bounds overlap, the turned box does not reach the corner.
        OverlapCase{"TurnedBoxOffTheCorner", BoxAt({0, 0, 0}), BoxAt({1, 0, 1}, {0, 45, 0}), false},
        OverlapCase{"TurnedBoxOnTheCorner", BoxAt({0, 0, 0}), BoxAt({0.8f, 0, 0.8f}, {0, 45, 0}), true},
        // Only the cross product of two edges separates these.
        OverlapCase{"CrossedEdgesApart", BoxAt({0, 0, 0}, {0, 0, 45}), BoxAt({0, 1.414f + 0.05f, 0}, {45, 0, 0}),
                    false},
        OverlapCase{"CrossedEdgesTouching", BoxAt({0, 0, 0}, {0, 0, 45}),
                    BoxAt({0, 1.414f - 0.05f, 0}, {45, 0, 0}), true},
        OverlapCase{"BallsClose", BallAt({0, 0, 0}), BallAt({0.9f, 0, 0}), true},
        OverlapCase{"BallsApart", BallAt({0, 0, 0}), BallAt({1.1f, 0, 0}), false},
        OverlapCase{"BallAtTheBoxCorner", BoxAt({0, 0, 0}), BallAt({0.85f, 0.85f, 0}), true},
        OverlapCase{"BallOffTheBoxCorner", BoxAt({0, 0, 0}), BallAt({0.9f, 0.9f, 0}), false},
        OverlapCase{"BallInsideTheBox", BoxAt({0, 0, 0}, {}, {10, 10, 10}), BallAt({1, 1, 1}), true},
        OverlapCase{"StretchedBoxReaches", BoxAt({0, 0, 0}, {}, {4, 1, 1}), BoxAt({2.4f, 0, 0}), true},
        OverlapCase{"StretchedBoxTurnedAway", BoxAt({0, 0, 0}, {0, 90, 0}, {4, 1, 1}), BoxAt({2.4f, 0, 0}), false},
        OverlapCase{"ScaledBallReaches", BallAt({0, 0, 0}, 0.5f, {1, 2, 1}), BallAt({1.4f, 0, 0}), true},
        OverlapCase{"ScaledBallShort", BallAt({0, 0, 0}, 0.5f, {1, 2, 1}), BallAt({1.6f, 0, 0}), false}),
    ByName());

TEST_F(PhysicsTest, ShapesFollowTheParentChain) {
  GameObject* parent = Make("Parent", {10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});  // +X turns to -Z
  GameObject* child = Make("Child", {}, parent);
  child->transform().SetLocalPosition({2, 0, 0});
  BoxCollider* box = Box(child, {1, 1, 1});
  // The centre is offset in the child's own axes. Local x = 2 puts the child at (10, 0, -2), and
  // one more unit along the turned axis puts the box at (10, 0, -3).
  box->center = {1, 0, 0};
  GameObject* probe = Make("Probe", {10, 0, -3});
  SphereCollider* ball = Sphere(probe, 0.2f);
  EXPECT_TRUE(Physics::Overlaps(*box, *ball));
  // Where the box would be if the parent's rotation were left out: 10 + 2 + 1 along x.
  probe->transform().SetPosition({13, 0, 0});
  EXPECT_FALSE(Physics::Overlaps(*box, *ball));
  const platform::Bounds bounds = box->bounds();
  EXPECT_TRUE(platform::ApproxEqual(bounds.center(), {10, 0, -3}));
  EXPECT_TRUE(platform::ApproxEqual(bounds.size(), {1, 1, 1}));
}

// ---- queries -----------------------------------------------------------------

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  const char* hits;  // nullptr for a miss
  float distance;
  Vec3 normal;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class Raycasting : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasting, FindsTheNearestSolidCollider) {
  Box(Make("Wall", {0, 0, 10}), {4, 4, 1});
  // Stands between the origin and the wall. A ray that stopped at triggers would report this at
  // 4.5.
  Box(Make("Gate", {0, 0, 5}), {4, 4, 1}, true);
  Sphere(Make("Ball", {10, 0, 0}), 1);
  Box(Make("FarWall", {-100, 0, 0}), {1, 4, 4});
  Box(Make("Turned", {0, 0, -20}), {2, 2, 2})->transform().SetEulerAngles({0, 45, 0});
  // Fills the grid, so the rays below are answered by walking through cells instead of trying
  // every collider.
  ScatterFiller();
  Steps(1);

  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = physics().Raycast(c.origin, c.direction, c.maxDistance, &hit);
  ASSERT_EQ(found, c.hits != nullptr);
  // The fields of hit are compared only after a hit; a miss case leaves its distance and normal at
  // zero as mere fillers.
  if (!found) return;
  EXPECT_EQ(hit.collider->gameObject().name(), c.hits);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_TRUE(platform::ApproxEqual(hit.normal, c.normal));
  // Distance is a length, not a multiple of the direction given, so the direction is normalised
  // here: (0, 0, 7) still hits at 9.5.
  EXPECT_TRUE(platform::ApproxEqual(hit.point, c.origin + c.direction.Normalized() * c.distance));
}

// Expected distances follow from the near faces: the wall at 10 - 0.5, the ball at 10 - 1, the far
// wall at 100 - 0.5. The turned box has a corner towards the ray at 20 - 1.4142 = 18.5858; the ray
// passes 0.3 beside it, where a 45 degree face lies 0.3 further back, giving 18.8858. A ray that
// starts inside a collider does not hit it, one with no direction hits nothing, and a length of
// 1e30 must still come to an end.
INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasting,
    ::testing::Values(RayCase{"PastTheTriggerToTheWall", {0, 0, 0}, {0, 0, 1}, 50, "Wall", 9.5f, {0, 0, -1}},
                      RayCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, 50, "Wall", 9.5f, {0, 0, -1}},
                      RayCase{"ShortOfTheWall", {0, 0, 0}, {0, 0, 1}, 9, nullptr, 0, {}},
                      RayCase{"Ball", {0, 0, 0}, {1, 0, 0}, 50, "Ball", 9, {-1, 0, 0}},
                      RayCase{"StartingInsideTheWallSkipsIt", {0, 0, 10}, {0, 0, 1}, 50, nullptr, 0, {}},
                      RayCase{"ManyCellsAway", {0, 0, 0}, {-1, 0, 0}, 1000, "FarWall", 99.5f, {1, 0, 0}},
                      RayCase{"TurnedBoxFace", {0.3f, 0, 0}, {0, 0, -1}, 50, "Turned", 18.8858f,
                              {0.70711f, 0, 0.70711f}},
                      RayCase{"Upwards", {0, 0, 0}, {0, 1, 0}, 1e30f, nullptr, 0, {}},
                      RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 50, nullptr, 0, {}}),
    ByName());

TEST_F(PhysicsTest, QueriesSeeCollidersSwitchedOnOrOffSinceTheLastStep) {
  GameObject* wall = Make("Wall", {0, 0, 10});
  BoxCollider* wallBox = Box(wall, {4, 4, 1});
  Steps(1);
  GameObject* nearer = Make("Nearer", {0, 0, 5});
  // Added after the step, and no further step runs before the ray: queries must take in new
  // colliders by themselves.
  Box(nearer, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 50, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Nearer");

  nearer->SetActive(false);
  wallBox->SetEnabled(false);
  // Both ways of switching off, by object and by component, take effect in queries without a step.
  // The old hit is left from the ray above and is not read again.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 50, &hit));
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 10}, 3).empty());
}

TEST_F(PhysicsTest, QueriesFindABodyPushedOutOfItsGridCells) {
  // The push moves the car from x in [8.1, 9.1] to [7.6, 8.6], across the
  // cell border at 8; the ray crosses only cells below 8.
  GameObject* car = Make("Car", {8.6f, 0, 0});
  Body(car);
  Box(car, {1, 1, 1});
  Box(Make("Wall", {9.1f, 0, 0}), {1, 4, 4});
  ScatterFiller();
  // The search for pairs and the push fall in the same step, so the grid has to be brought up to
  // date after the push as well.
  Steps(1);
  ASSERT_NEAR(car->transform().position().x, 8.1f, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({7.8f, 0, -20}, {0, 0, 1}, 40, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
  // The ray starts at z = -20 and the car's near side is at -0.5. Looked up by its cells from
  // before the push, the car would be missed.
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
  // The small sphere touches only the 0.1 strip between the car's new left side at 7.6 and the
  // query at 7.7, also below the border.
  EXPECT_EQ(physics().OverlapSphere({7.7f, 0, 0}, 0.05f).size(), 1u);
}

TEST_F(PhysicsTest, OverlapSphereFindsBoxesSpheresAndTriggersOnce) {
  Collider* wall = Box(Make("Wall", {3, 0, 0}), {1, 10, 30});  // spans several cells
  Collider* zone = Sphere(Make("Zone", {0, 0, 2}), 1, true);
  Sphere(Make("Far", {0, 0, 20}), 1);
  Collider* ground = Box(Make("Ground", {0, -1, 0}), {1000, 1, 1000});  // too big for the grid
  ScatterFiller();
  Steps(1);
  std::vector<Collider*> found = physics().OverlapSphere({0, 0, 0}, 2.6f);
  // Each collider appears once, although the wall lies in several cells, and in the order they
  // were made. The wall's near face is 2.5 away, within 2.6; the ground is found although it is
  // not kept in the grid.
  EXPECT_EQ(found, (std::vector<Collider*>{wall, zone, ground}));
  // The ground's top is 0.5 below the centre and the zone begins 1 away, so 0.4 reaches nothing.
  found = physics().OverlapSphere({0, 0, 0}, 0.4f);
  EXPECT_TRUE(found.empty());
}

// ---- the broadphase against brute force ---------------------------------------

// Keeps the set of pairs its object currently overlaps, from enter and leave.
class PairTracker : public platform::Behaviour {
  KB_COMPONENT_PLAIN(PairTracker)

 public:
  // Shared by all trackers of a test. Both sides of a pair report to the same key, so a current
  // overlap that each side has heard stands at 2.
  std::map<std::pair<std::string, std::string>, int>* overlaps = nullptr;
  void OnTriggerEnter(Collider& other) override { ++(*overlaps)[Key(other)]; }
  void OnTriggerLeave(Collider& other) override {
    // Erased at zero, so the map can be compared as a whole with the expected one. A leave without
    // an enter gives -1 and stays in the map, where the comparison finds it.
    if (--(*overlaps)[Key(other)] == 0) overlaps->erase(Key(other));
  }

 private:
  std::pair<std::string, std::string> Key(const Collider& other) const {
    // Sorting the two names gives both sides the same key. minmax returns references, and the
    // return type turns them into copies before the arguments go away.
    return std::minmax(gameObject().name(), other.gameObject().name());
  }
};

TEST_F(PhysicsTest, TheBroadphaseFindsTheSamePairsAsBruteForce) {
  // A fixed seed repeats the same world on each run with the same library, so a failing step can
  // be run again.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(0, 1);
  auto between = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };

  std::map<std::pair<std::string, std::string>, int> heard;  // each pair is heard by both sides
  std::vector<Collider*> colliders;
  for (int i = 0; i < 400; ++i) {
    // Values in braces are evaluated from left to right, so the random draws keep a fixed order;
    // plain function arguments would not promise that.
    GameObject* o = Make(Numbered("c", i), {between(-40, 40), between(-2, 4), between(-40, 40)});
    const float turn = between(0, 1);
    // About one object in five is also tilted about X, so that boxes meet at general angles and
    // not only when turned on the spot.
    o->transform().SetEulerAngles({turn < 0.2f ? between(0, 360) : 0, between(0, 360), 0});
    if (i % 7 == 0) o->transform().SetLocalScale({between(0.5f, 3), between(0.5f, 2), between(0.5f, 3)});
    RigidBody* body = Body(o, {between(-15, 15), between(-1, 1), between(-15, 15)});
    body->angularVelocity = {0, between(-3, 3), 0};
    Collider* c = nullptr;
    if (i % 3 == 0) {
      c = Sphere(o, between(0.2f, 3));
    } else {
      // Now and then a long wall that spans many cells, or one too big for the grid.
      if (i % 100 == 1) c = Box(o, {60, 0.5f, 60});
      else c = Box(o, {i % 10 == 2 ? between(10, 30) : between(0.5f, 5), between(0.5f, 3), between(0.5f, 4)});
    }
    // Triggers do not push each other, so the positions after the step are the ones the overlaps
    // were found at and can be checked afterwards.
    c->isTrigger = true;
    colliders.push_back(c);
    o->AddComponent<PairTracker>()->overlaps = &heard;
  }

  size_t seen = 0;
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE(Numbered("step ", step));
    Steps(1);
    // Worked out anew after each step. Starting j at i + 1 visits a pair once, and the value 2
    // stands for the two sides that heard it. All objects here have a body, so no pair has to be
    // left out.
    std::map<std::pair<std::string, std::string>, int> expected;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j)
        if (Physics::Overlaps(*colliders[i], *colliders[j]))
          expected[std::minmax(colliders[i]->gameObject().name(), colliders[j]->gameObject().name())] = 2;
    // The tracked map has built up from events since the first step, so a missed enter, a missed
    // leave or a doubled one in any step shows here.
    EXPECT_EQ(heard, expected);
    // The engine counts a pair once, and so does the map's size, whatever the value stored for it.
    EXPECT_EQ(physics().overlapCount(), expected.size());
    seen += expected.size();
  }
  EXPECT_GT(seen, 8u * 100);  // the check is not vacuous
}


TEST_F(PhysicsTest, LargeCollidersMeetWhatTheBruteForceMeets) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> unit(0, 1);
  auto between = [&](float lo, float hi) { return lo + (hi - lo) * unit(random); };
  std::map<std::pair<std::string, std::string>, int> heard;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = Make(Numbered("c", i), {between(-300, 300), 0, between(-300, 300)});
    o->transform().SetEulerAngles({0, between(0, 360), 0});
    // Blocks of every size among the cars: 60 m to 500 m, and now and then one
    // larger than any grid; half of them are static.
    float width = between(1, 5);
    if (i % 10 == 0) width = between(60, 500);
    // Overrides the width drawn above for every fiftieth block, starting with the first.
    if (i % 50 == 0) width = 1200;
    // All narrow blocks get a body. Of the wide ones only 10, 30, 50 and so on do, while 0, 20, 40
    // stay static, so large blocks are tested both moving and standing.
    if (i % 20 == 10 || width < 50) Body(o, {between(-20, 20), 0, between(-20, 20)})->angularVelocity = {0, 1, 0};
    // Everything lies at the same height with the same thickness, so overlaps are decided by
    // position and turn in the plane alone.
    colliders.push_back(Box(o, {width, 2, width * between(0.2f, 1)}, true));
    o->AddComponent<PairTracker>()->overlaps = &heard;
  }
  // Measures what a sphere query should find; switched off, so it takes no part.
  auto* probe = Make("probe", {})->AddComponent<platform::SphereCollider>();
  probe->radius = 20;
  // Overlaps still measures a disabled collider, while the engine's own pairs and sphere queries
  // leave it out.
  probe->SetEnabled(false);
  size_t seen = 0;
  for (int step = 0; step < 6; ++step) {
    engine.Frame(kStep);
    // Unlike in the test above, two static blocks may overlap here. Such a pair gives no events,
    // so it is left out of the expected ones.
    std::map<std::pair<std::string, std::string>, int> expected;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j)
        if ((colliders[i]->attachedBody() || colliders[j]->attachedBody()) &&
            Physics::Overlaps(*colliders[i], *colliders[j]))
          expected[std::minmax(colliders[i]->gameObject().name(), colliders[j]->gameObject().name())] = 2;
    EXPECT_EQ(heard, expected) << "step " << step;
    seen += expected.size();

    // A sphere query finds what overlaps it, the large ones included.
    const Vec3 centre{between(-300, 300), 0, between(-300, 300)};
    probe->transform().SetPosition(centre);
    size_t wanted = 0;
    for (Collider* c : colliders) wanted += Physics::Overlaps(*c, *probe) ? 1 : 0;
    // Same centre and radius as the probe, so both counts answer one question. Static blocks count
    // here too, since a query needs no body.
    EXPECT_EQ(physics().OverlapSphere(centre, 20).size(), wanted) << "step " << step;
  }
  EXPECT_GT(seen, 6u * 50);  // the check is not vacuous
}

}  // namespace

// ---- colliders that stand still -------------------------------------------

// What is done to a wall in front of the ray once it has stood long enough to
// be kept between steps, and what the ray meets at the next step.
struct StandingChange {
  // The change is made to the wall's collider after it has settled; hitDistance is measured from
  // the origin along +Z.
  const char* name;
  std::function<void(BoxCollider&)> change;
  float hitDistance;  // 0: nothing is hit
};
void PrintTo(const StandingChange& c, std::ostream* os) { *os << c.name; }

class StandingWall : public PhysicsTest, public ::testing::WithParamInterface<StandingChange> {};

TEST_P(StandingWall, IsMetAsItIsNowAtTheNextStep) {
  ScatterFiller();
  GameObject* wall = Make("Wall", {0, 0, 10});
  BoxCollider* box = Box(wall, {6, 4, 2});
  // More steps than the limit for standing still, so the wall is met as a settled collider and the
  // change has to undo that.
  Steps(Physics::kStillSteps + 5);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
  // The wall is 2 deep around z = 10, so its near face is at 9.
  EXPECT_NEAR(hit.distance, 9, 1e-4f);

  GetParam().change(*box);
  // One step is the longest a change may take to show.
  Steps(1);
  const bool found = physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit);
  if (GetParam().hitDistance == 0) {
    EXPECT_FALSE(found);
  } else {
    ASSERT_TRUE(found);
    EXPECT_NEAR(hit.distance, GetParam().hitDistance, 1e-4f);
    EXPECT_EQ(hit.collider, box);
  }
}

// The distances are near faces again: moved 30 - 1, with its parent 10 + 5 - 1, resized to a depth
// of 8 gives 10 - 4, centre shifted 10 - 4 - 1. Moved aside, the wall spans x from 17 to 23 and
// the ray passes it; as a trigger it lets the ray through.
INSTANTIATE_TEST_SUITE_P(
    Physics, StandingWall,
    ::testing::Values(
        StandingChange{"Moved", [](BoxCollider& b) { b.transform().SetPosition({0, 0, 30}); }, 29},
        StandingChange{"MovedWithItsParent",
                       [](BoxCollider& b) {
                         GameObject* street = b.world().CreateObject("Street");
                         b.transform().SetParent(&street->transform());
                         // Only the parent moves here. The wall's own local position stays the
                         // same, so a check of that alone would miss the change.
                         street->transform().SetPosition({0, 0, 5});
                       },
                       14},
        StandingChange{"Resized", [](BoxCollider& b) { b.size = {6, 4, 8}; }, 6},
        StandingChange{"CentreMoved", [](BoxCollider& b) { b.center = {0, 0, -4}; }, 5},
        StandingChange{"MovedAside", [](BoxCollider& b) { b.transform().SetPosition({20, 0, 10}); }, 0},
        StandingChange{"SwitchedOff", [](BoxCollider& b) { b.SetEnabled(false); }, 0},
        StandingChange{"MadeATrigger", [](BoxCollider& b) { b.isTrigger = true; }, 0}),
    ByName());

TEST_F(PhysicsTest, AWallAddedToAStandingSceneStopsABodyAtTheNextStep) {
  ScatterFiller();
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {10, 0, 0});
  Box(car, {1, 1, 1});
  Recorder* carLog = Listen(car);
  Steps(Physics::kStillSteps + 5);
  EXPECT_TRUE(carLog->heard.empty());

  // Leaves a gap of 0.1 between the two faces. The car covers 0.2 a step, so it must meet the new
  // wall in the very next one.
  GameObject* wall = Make("Wall", {car->transform().position().x + 1.1f, 0, 0});
  Box(wall, {1, 4, 4});
  Steps(1);
  EXPECT_EQ(carLog->heard, Log{"collide:Wall"});
  // Half widths of 0.5 each: the car's centre may come no nearer than 1, so it was stopped and did
  // not pass into the wall.
  EXPECT_LE(car->transform().position().x, wall->transform().position().x - 1 + 1e-3f);
}

TEST_F(PhysicsTest, AStandingVolumeHearsABodyEnterAndLeaveOnce) {
  ScatterFiller();
  GameObject* zone = Make("Zone", {5, 0, 0});
  Box(zone, {2, 2, 2}, true);
  Recorder* zoneLog = Listen(zone);
  // The zone settles before the car exists, so a moving body has to be found against a collider
  // kept from earlier steps.
  Steps(Physics::kStillSteps + 5);
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car, {10, 0, 0});
  Sphere(car, 0.5f);
  Recorder* carLog = Listen(car);

  // 25 steps put the car at x = 5, the middle of the zone; 25 more put it at 10, beyond the end at
  // 6.
  Steps(25);
  EXPECT_EQ(carLog->heard, Log{"enter:Zone"});
  Steps(25);
  EXPECT_EQ(carLog->heard, (Log{"enter:Zone", "leave:Zone"}));
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Car", "leave:Car"}));
}

// A kinematic body standing in a volume stays in it without a word, however
// long both stand still, and leaves once moved out.
TEST_F(PhysicsTest, AKinematicBodyStandingInAVolumeEntersOnceAndLeavesWhenMoved) {
  GameObject* zone = Make("Zone", {0, 0, 0});
  Box(zone, {4, 4, 4}, true);
  Recorder* zoneLog = Listen(zone);
  GameObject* light = Make("Light", {1, 0, 0});
  RigidBody* body = Body(light, {}, true);
  Box(light, {1, 1, 1});
  // Long enough for both zone and body to count as standing. The overlap must neither be dropped
  // nor be reported again on the way.
  Steps(3 * Physics::kStillSteps);
  EXPECT_EQ(zoneLog->heard, Log{"enter:Light"});
  EXPECT_EQ(physics().overlapCount(), 1u);

  body->MovePosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Light", "leave:Light"}));
  // Lets both settle again, now apart, so the return has to wake a pair that has been at rest
  // without overlapping.
  Steps(2 * Physics::kStillSteps);
  body->MovePosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->heard, (Log{"enter:Light", "leave:Light", "enter:Light"}));
}

TEST_F(PhysicsTest, DragSlowsALooseBodyUntilItStandsStill) {
  RigidBody* loose = Body(Make("loose", {0, 0, 0}), {10, 0, 0});
  loose->drag = 1;
  loose->angularVelocity = {0, 2, 0};
  // Body sets drag to 0, which makes this the control: its speed must still be exactly 10 after a
  // second.
  RigidBody* kept = Body(Make("kept", {0, 0, 50}), {10, 0, 0});
  Steps(50);  // one second
  // Each step keeps 1 - drag * step = 0.98 of the velocity, and 0.98 to the 50th is about 0.364,
  // so about 3.64 is left of 10.
  EXPECT_NEAR(loose->velocity.x, 10 * std::pow(1 - kStep, 50), 1e-3f);
  EXPECT_EQ(kept->velocity.x, 10.0f);
  Steps(500);
  // The factor alone would still leave about 0.00015 after 550 steps. Reaching zero needs a
  // cut-off for small speeds, for the spin as well.
  EXPECT_EQ(loose->velocity, Vec3::Zero());
  EXPECT_EQ(loose->angularVelocity, Vec3::Zero());
  const Vec3 restingAt = loose->transform().position();
  Steps(50);
  // An exact comparison: a body at rest must not creep on, however little.
  EXPECT_EQ(loose->transform().position(), restingAt);
}
