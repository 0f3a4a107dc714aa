// World placements, renderer bounds and collider shapes are kept between
// frames; these tests change what they are built on and look at what a game
// would read next.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::GameObject;
using platform::Physics;
using platform::Quat;
using platform::RaycastHit;
using platform::Renderer;
using platform::RigidBody;
using platform::Vec3;

constexpr double kStep = 0.02;  // one frame of this length runs one physics step

::testing::AssertionResult Near(Vec3 seen, Vec3 wanted) {
  if (platform::ApproxEqual(seen, wanted)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seen (" << seen.x << ", " << seen.y << ", " << seen.z << "), wanted ("
                                       << wanted.x << ", " << wanted.y << ", " << wanted.z << ")";
}

// ---- world placement -----------------------------------------------------------

// Root at (10, 0, 0) / Middle at local (0, 0, 2) / Leaf at local (1, 0, 0).
struct Chain {
  // Members are initialised in the order they are declared, so the engine must stay first and each
  // parent must come before its child.
  Engine engine;
  GameObject* root = engine.CreateObject("Root");
  GameObject* middle = engine.CreateObject("Middle", root);
  GameObject* leaf = engine.CreateObject("Leaf", middle);
  GameObject* other = engine.CreateObject("Other");

  Chain() {
    // Root and Other have no parent, so their world position is also their local one. Leaf ends up
    // at (10, 0, 0) + (0, 0, 2) + (1, 0, 0) = (11, 0, 2).
    root->transform().SetPosition({10, 0, 0});
    middle->transform().SetLocalPosition({0, 0, 2});
    leaf->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetPosition({0, 5, 0});
  }
};

// One change to the chain and the world placement Leaf must report right after it, with no frame
// run in between.
struct PlacementCase {
  const char* name;
  std::function<void(Chain&)> change;
  Vec3 leafPosition;
  Vec3 leafForward;
  Vec3 leafScale;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementChange : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementChange, ReachesEveryDescendantAlreadyRead) {
  Chain chain;
  ASSERT_TRUE(Near(chain.leaf->transform().position(), {11, 0, 2}));  // read once, so it is kept
  GetParam().change(chain);
  const platform::Transform& leaf = chain.leaf->transform();
  EXPECT_TRUE(Near(leaf.position(), GetParam().leafPosition));
  EXPECT_TRUE(Near(leaf.forward(), GetParam().leafForward));
  EXPECT_TRUE(Near(leaf.lossyScale(), GetParam().leafScale));
  // Going back from the world to the leaf's own space must agree too.
  EXPECT_TRUE(Near(leaf.InverseTransformPoint(GetParam().leafPosition), {}));
}

// Expected values follow from Leaf's offset (1, 0, 2) from Root. For RootTurned, yaw 90 takes +z
// to +x and +x to -z, so the offset becomes (2, 0, -1) and Leaf stands at (12, 0, -1). For
// RootScaled it doubles to (2, 0, 4), giving (12, 0, 4). MiddleTurnedInPlace flips only Leaf's own
// (1, 0, 0) about Middle at (10, 0, 2), giving (9, 0, 2). The names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Transform, PlacementChange,
    ::testing::Values(
        PlacementCase{"RootMoved", [](Chain& c) { c.root->transform().SetPosition({0, 0, 0}); }, {1, 0, 2},
                      {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"RootTurned", [](Chain& c) { c.root->transform().SetEulerAngles({0, 90, 0}); },
                      {12, 0, -1}, {1, 0, 0}, {1, 1, 1}},
        PlacementCase{"RootScaled", [](Chain& c) { c.root->transform().SetLocalScale({2, 2, 2}); }, {12, 0, 4},
                      {0, 0, 1}, {2, 2, 2}},
        PlacementCase{"RootTranslated", [](Chain& c) { c.root->transform().Translate({0, 1, 0}); }, {11, 1, 2},
                      {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"MiddleMovedLocally", [](Chain& c) { c.middle->transform().SetLocalPosition({0, 0, 5}); },
                      {11, 0, 5}, {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"MiddleTurnedInPlace", [](Chain& c) { c.middle->transform().Rotate({0, 180, 0}); },
                      {9, 0, 2}, {0, 0, -1}, {1, 1, 1}},
        PlacementCase{"MiddleKeepsItsLocalValuesUnderAnother",
                      [](Chain& c) { c.middle->transform().SetParent(&c.other->transform(), false); }, {1, 5, 2},
                      {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"MiddleKeepsItsWorldPlacementUnderAnother",
                      [](Chain& c) {
                        // Keeping the world placement leaves Leaf at (11, 0, 2), which alone would
                        // not show whether the new parent took hold.
                        c.middle->transform().SetParent(&c.other->transform(), true);
                        // Raising Other from y 5 to 6 must lift Leaf by 1, which proves that it
                        // now follows Other.
                        c.other->transform().SetPosition({0, 6, 0});
                      },
                      {11, 1, 2}, {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"MiddleMadeARoot", [](Chain& c) { c.middle->transform().SetParent(nullptr, false); },
                      {1, 0, 2}, {0, 0, 1}, {1, 1, 1}},
        PlacementCase{"SiblingOrderChangesNothing",
                      [](Chain& c) {
                        // With a second child under Root, Middle really changes its place among
                        // the siblings.
                        c.engine.CreateObject("Second", c.root);
                        c.middle->transform().SetAsLastSibling();
                      },
                      {11, 0, 2}, {0, 0, 1}, {1, 1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TransformCache, ACopyStandsWhereItIsPlacedWithItsChildren) {
  Engine engine;
  GameObject* original = engine.CreateObject("Car");
  original->transform().SetPosition({5, 0, 0});
  GameObject* wheel = engine.CreateObject("Wheel", original);
  wheel->transform().SetLocalPosition({0, 0, 1});
  // Reading the wheel first means its world position is already kept when the car is copied; a
  // copy that took it over would report the original's place.
  ASSERT_TRUE(Near(wheel->transform().position(), {5, 0, 1}));

  // Yaw 90 turns the wheel's local (0, 0, 1) into (1, 0, 0), so the copied wheel belongs at (1, 0,
  // 20).
  GameObject* copy = engine.Instantiate(*original, {0, 0, 20}, Quat::Euler(0, 90, 0));
  EXPECT_TRUE(Near(copy->transform().Find("Wheel")->position(), {1, 0, 20}));
  GameObject* holder = engine.CreateObject("Holder");
  holder->transform().SetPosition({0, 3, 0});
  // Without a position of its own, the copy uses the original's placement as local values under
  // the holder: (0, 3, 0) + (5, 0, 0) + (0, 0, 1) = (5, 3, 1).
  GameObject* held = engine.Instantiate(*original, &holder->transform());
  EXPECT_TRUE(Near(held->transform().Find("Wheel")->position(), {5, 3, 1}));
  // The copied wheel has just been read, so this move must reach a kept position two levels down.
  holder->transform().SetPosition({0, 4, 0});
  EXPECT_TRUE(Near(held->transform().Find("Wheel")->position(), {5, 4, 1}));
  EXPECT_TRUE(Near(wheel->transform().position(), {5, 0, 1}));  // the original stays
}

// ---- renderer bounds -------------------------------------------------------------

class RendererBounds : public ::testing::Test {
 protected:
  // The engine is declared first because the objects below are created from it during member
  // initialisation.
  Engine engine;
  GameObject* holder = engine.CreateObject("Holder");
  GameObject* box = engine.CreateObject("Box", holder);
  Renderer* renderer = box->AddComponent<Renderer>();

  RendererBounds() {
    // The camera stays at the origin looking along +z, so an object's z tells whether it is in
    // front or behind.
    GameObject* eye = engine.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<platform::Camera>();
    holder->transform().SetPosition({0, 0, 10});
    renderer->size = {2, 1, 4};
    // Visibility is worked out during a frame, so one is run here to give the tests a settled
    // answer to start from.
    engine.Frame(kStep);
  }
};

TEST_F(RendererBounds, FollowTheObjectItsParentAndItsSize) {
  ASSERT_TRUE(renderer->visible());
  EXPECT_TRUE(Near(renderer->boundsCentre(), {0, 0, 10}));
  EXPECT_TRUE(Near(renderer->boundsExtents(), {1, 0.5f, 2}));

  holder->transform().SetPosition({0, 0, -10});
  // visible() needs a frame to catch up with a move, whereas the bounds further down are read
  // straight after a change.
  engine.Frame(kStep);
  EXPECT_FALSE(renderer->visible()) << "moved behind the camera with its parent";
  EXPECT_TRUE(Near(renderer->boundsCentre(), {0, 0, -10}));

  // The holder is still at z -10, so a local z of 20 puts the box at world z 10.
  box->transform().SetLocalPosition({0, 0, 20});
  engine.Frame(kStep);
  EXPECT_TRUE(renderer->visible()) << "moved back in front on its own";

  // A quarter turn swaps the half sizes along x and z: (1, 0.5, 2) becomes (2, 0.5, 1).
  box->transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(renderer->boundsExtents(), {2, 0.5f, 1}));
  holder->transform().SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(renderer->boundsExtents(), {4, 1, 2}));
  // Half of the new size is (1, 0.5, 1), doubled by the holder's scale. Width and depth are equal
  // now, so the quarter turn no longer shows.
  renderer->size = {2, 1, 2};
  EXPECT_TRUE(Near(renderer->boundsExtents(), {2, 1, 2}));
}

TEST_F(RendererBounds, AGrownBoxReachesIntoTheView) {
  holder->transform().SetPosition({0, 0, -10});
  engine.Frame(kStep);
  ASSERT_FALSE(renderer->visible());
  renderer->size = {2, 1, 30};  // from -25 to 5 along the view
  engine.Frame(kStep);
  EXPECT_TRUE(renderer->visible());
}

// Renderers destroyed between passes leave the others' visibility and
// their kept bounds intact.
TEST_F(RendererBounds, OthersKeepTheirBoundsWhenRenderersBeforeThemAreDestroyed) {
  std::vector<Renderer*> row;
  for (int i = 0; i < 4; ++i) {
    GameObject* o = engine.CreateObject("Row");
    o->transform().SetPosition({0, 0, 20.0f + static_cast<float>(i)});
    row.push_back(o->AddComponent<Renderer>());
  }
  engine.Frame(kStep);
  // One renderer goes with its whole object and the other as a component alone. Their pointers
  // stay in row, but from here on only row[1] and row[3] may be used.
  engine.Destroy(&row[0]->gameObject());
  engine.Destroy(row[2]);
  engine.Frame(kStep);
  // Nothing changes before this second frame, so it has to get by on what the first one kept after
  // the removals.
  engine.Frame(kStep);
  EXPECT_TRUE(row[1]->visible());
  EXPECT_TRUE(row[3]->visible());

  row[3]->transform().SetPosition({0, 0, -20});
  // With a depth of 100 and its centre at z -40, the box spans z -90 to 10 and so reaches in front
  // of the camera.
  row[1]->size = {1, 1, 100};
  row[1]->transform().SetPosition({0, 0, -40});  // reaches back into view by its size
  engine.Frame(kStep);
  EXPECT_TRUE(row[1]->visible());
  EXPECT_FALSE(row[3]->visible());
  EXPECT_TRUE(renderer->visible());
  // The two are row[1] and the fixture's own box; a destroyed renderer still listed would raise
  // the count.
  EXPECT_EQ(engine.rendering().VisibleRenderers().size(), 2u);
}

// Boxes that stand still keep their answer only while the view stays the same:
// turning, moving or narrowing the camera is seen at the next pass.
TEST_F(RendererBounds, StillBoxesFollowTheCameraTurnedMovedOrNarrowed) {
  GameObject* side = engine.CreateObject("Side");
  // Level with the camera and 20 m to its side, so outside a view along +z but straight ahead
  // after a yaw of 90.
  side->transform().SetPosition({20, 0, 0});
  Renderer* sideBox = side->AddComponent<Renderer>();
  platform::Camera* camera = engine.rendering().mainCamera();
  platform::Transform& eye = camera->transform();
  engine.Frame(kStep);
  ASSERT_TRUE(renderer->visible());
  ASSERT_FALSE(sideBox->visible());

  eye.SetLocalEulerAngles({0, 90, 0});
  engine.Frame(kStep);
  EXPECT_FALSE(renderer->visible()) << "turned away";
  EXPECT_TRUE(sideBox->visible()) << "turned towards";

  eye.SetLocalEulerAngles({0, 0, 0});
  // The box spans z 8 to 12, so from z 20 it lies wholly behind the camera.
  eye.SetPosition({0, 0, 20});
  engine.Frame(kStep);
  EXPECT_FALSE(renderer->visible()) << "moved past it";

  eye.SetPosition({0, 0, 0});
  // The near face of the box is at z 8, beyond a far clip of 5.
  camera->farClip = 5;
  engine.Frame(kStep);
  EXPECT_FALSE(renderer->visible()) << "beyond the far clip";
  camera->farClip = 500;
  engine.Frame(kStep);
  EXPECT_TRUE(renderer->visible());
}

// ---- collider shapes and the broadphase -----------------------------------------

class ColliderShapes : public ::testing::Test {
 protected:
  Engine engine;

  // The position is a world position even when a parent is given.
  GameObject* Make(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetPosition(position);
    return o;
  }
  BoxCollider* Box(GameObject* o, Vec3 size, bool trigger = false) {
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  RigidBody* Body(GameObject* o, Vec3 velocity = {}) {
    auto* body = o->AddComponent<RigidBody>();
    body->drag = 0;
    body->velocity = velocity;
    return body;
  }
  // Gives the name of the object hit within 1000 m, or "nothing", so that a failed check shows
  // what the ray met.
  std::string HitBy(Vec3 origin, Vec3 direction) {
    RaycastHit hit;
    if (!engine.physics().Raycast(origin, direction, 1000, &hit)) return "nothing";
    return hit.collider->gameObject().name();
  }
};

// Sizes for the three places a collider can take in the broadphase: a few
// cells, a large block, and one larger than any grid.
struct SizeCase {
  const char* name;
  float width, depth;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// Joins the helpers of ColliderShapes with a size parameter, so the same moves run for each way of
// storing a collider.
class StaticColliderMoved : public ColliderShapes, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(StaticColliderMoved, IsMetWhereItStandsNow) {
  const float w = GetParam().width, d = GetParam().depth;
  GameObject* street = Make("Street", {0, 0, 0});
  // Adding half the depth puts the near face at z 10 for each size: the 600 m deep wall is centred
  // at z 310.
  GameObject* wall = Make("Wall", {0, 0, 10 + d / 2}, street);
  Box(wall, {w, 4, d});
  GameObject* car = Make("Car", {0, 0, 0});
  Body(car);
  Box(car, {1, 1, 1});
  engine.Frame(kStep);
  // The ray starts inside the car's own box, yet the expected answer is the wall.
  EXPECT_EQ(HitBy({0, 0, 0}, {0, 0, 1}), "Wall");

  // Only the parent moves. For the 40 m deep block the street goes to z -60 and the wall's centre
  // from 30 to -30, so its near face is now 10 m behind the car.
  street->transform().SetPosition({0, 0, -20 - d});  // the wall is behind the car now
  engine.Frame(kStep);
  EXPECT_EQ(HitBy({0, 0, 0}, {0, 0, 1}), "nothing");
  EXPECT_EQ(HitBy({0, 0, 0}, {0, 0, -1}), "Wall");

  // Moved onto the car, the static wall pushes it out.
  wall->transform().SetPosition({0, 0, 0});
  engine.Frame(kStep);
  // The thinnest wall reaches 0.5 m from its centre and the car another 0.5 m, so standing clear
  // takes about 1 m; 0.9 leaves some slack.
  EXPECT_GT(car->transform().position().Length(), 0.9f) << "the car stands clear of the wall";
  // The one collider left at the origin is the wall; a car still found there would make it two.
  EXPECT_EQ(engine.physics().OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Broadphase, StaticColliderMoved,
                         ::testing::Values(SizeCase{"Small", 6, 1}, SizeCase{"Block", 100, 40},
                                           SizeCase{"Huge", 1500, 600}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
