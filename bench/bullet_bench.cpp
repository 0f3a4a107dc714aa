// Our physics step against what a user would pick instead: Bullet's collision
// world (btCollisionWorld with btDbvtBroadphase, the default collision
// configuration and dispatcher), on the same layout and the same motion.
//
// The layout: N colliders at the world benchmark's density (2,000 over
// 400 m x 400 m), half of them cars that drive circles (solid boxes, 2 x 1.5 x
// 4.2 m) and half props that stand (boxes: one in fifty a block 60 m to 90 m
// across, the rest lamps and bins). Before every step each car is put where
// its circle takes it, in both worlds alike, so the two see the same
// overlaps whatever our contacts push; a step of ours then moves, finds the
// pairs, pushes contacts apart and hands out events, while Bullet's side
// only finds its pairs and their contact points
// (performDiscreteCollisionDetection).
//
// Names, read by `make bench-report`: BM_OurPhysicsStep/N and
// BM_BulletCollisionDetection/N for N in 500, 1000, 2000, 4000, 8000, each
// with the counter touchingPairs (pairs in contact after the step, ours kept
// contacts, Bullet's manifolds with a contact point), so one can see that
// both found the same work. The report's row is the ratio of the two
// medians at each N; the goal is at most 0.5.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace {

using platform::Vec3;

constexpr float kStep = 0.02f;

struct Box {
  Vec3 centre;
  Vec3 size;
  float headingDegrees = 0;
};

// Where every collider stands at step k: the props where they were put, the
// cars on their circles.
class Layout {
 public:
  explicit Layout(int count) {
    const float side = 400.0f * std::sqrt(static_cast<float>(count) / 2000.0f);
    std::mt19937 random(2027);
    std::uniform_real_distribution<float> across(-side / 2, side / 2), unit(0, 1), heading(0, 360);
    const int cars = count / 2;
    for (int i = 0; i < count - cars; ++i) {
      if (i % 50 == 0) {
        const float width = 60 + 30 * unit(random), height = 8 + 12 * unit(random);
        props.push_back({{across(random), height / 2, across(random)}, {width, height, width}, 0});
      } else {
        props.push_back({{across(random), 2, across(random)}, {0.5f, 4, 0.5f}, 0});
      }
    }
    for (int i = 0; i < cars; ++i)
      circles_.push_back({{across(random), 0.75f, across(random)}, 8 + 30 * unit(random), heading(random),
                          (unit(random) < 0.5f ? -1.0f : 1.0f) * (5 + 10 * unit(random))});
  }

  std::vector<Box> props;
  size_t carCount() const { return circles_.size(); }
  Box Car(size_t index, int step) const {
    const Circle& c = circles_[index];
    const float turned = c.startDegrees + c.speed / c.radius * step * kStep * platform::mathf::kRad2Deg;
    const float radians = turned * platform::mathf::kDeg2Rad;
    const Vec3 centre = c.centre + Vec3{std::cos(radians), 0, std::sin(radians)} * c.radius;
    return {centre, {2, 1.5f, 4.2f}, (c.speed > 0 ? -turned : 180 - turned)};
  }

 private:
  struct Circle {
    Vec3 centre;
    float radius;
    float startDegrees;
    float speed;  // metres a second along the circle; its sign says which way
  };
  std::vector<Circle> circles_;
};

// ---- ours ---------------------------------------------------------------------

class OurWorld {
 public:
  explicit OurWorld(const Layout& layout) : layout_(layout) {
    platform::Log::SetEcho(false);
    for (const Box& prop : layout.props) {
      platform::GameObject* o = engine_.CreateObject("Prop");
      o->transform().SetPosition(prop.centre);
      o->AddComponent<platform::BoxCollider>()->size = prop.size;
    }
    for (size_t i = 0; i < layout.carCount(); ++i) {
      platform::GameObject* o = engine_.CreateObject("Car");
      auto* body = o->AddComponent<platform::RigidBody>();
      body->drag = 0;
      o->AddComponent<platform::BoxCollider>()->size = layout.Car(i, 0).size;
      cars_.push_back(body);
    }
  }

  // Places the cars so that the step's own move brings them onto their circles.
  void Step(int step) {
    for (size_t i = 0; i < cars_.size(); ++i) {
      const Box now = layout_.Car(i, step - 1), next = layout_.Car(i, step);
      platform::RigidBody& body = *cars_[i];
      body.transform().SetPositionAndRotation(now.centre, platform::Quat::Euler(0, next.headingDegrees, 0));
      body.velocity = (next.centre - now.centre) * (1 / kStep);
      body.angularVelocity = Vec3::Zero();
    }
    engine_.physics().Step(kStep);
  }
  size_t touchingPairs() { return engine_.physics().overlapCount(); }

 private:
  const Layout& layout_;
  platform::Engine engine_;
  std::vector<platform::RigidBody*> cars_;
};

// ---- Bullet -------------------------------------------------------------------

class BulletWorld {
 public:
  explicit BulletWorld(const Layout& layout)
      : layout_(layout),
        dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &configuration_) {
    // Standing props never meet each other, as in a dynamics world.
    for (const Box& prop : layout.props)
      Add(prop, btCollisionObject::CF_STATIC_OBJECT, btBroadphaseProxy::StaticFilter,
          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (size_t i = 0; i < layout.carCount(); ++i)
      cars_.push_back(Add(layout.Car(i, 0), 0, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter));
  }
  ~BulletWorld() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  void Step(int step) {
    for (size_t i = 0; i < cars_.size(); ++i) cars_[i]->setWorldTransform(TransformOf(layout_.Car(i, step)));
    world_.performDiscreteCollisionDetection();
  }
  size_t touchingPairs() {
    size_t touching = 0;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i)
      if (dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++touching;
    return touching;
  }

 private:
  static btTransform TransformOf(const Box& box) {
    btQuaternion turn(btVector3(0, 1, 0), box.headingDegrees * platform::mathf::kDeg2Rad);
    return btTransform(turn, btVector3(box.centre.x, box.centre.y, box.centre.z));
  }
  btCollisionObject* Add(const Box& box, int flags, int group, int mask) {
    auto& shape = shapes_.emplace_back(
        std::make_unique<btBoxShape>(btVector3(box.size.x / 2, box.size.y / 2, box.size.z / 2)));
    auto& object = objects_.emplace_back(std::make_unique<btCollisionObject>());
    object->setCollisionShape(shape.get());
    object->setWorldTransform(TransformOf(box));
    object->setCollisionFlags(flags);
    world_.addCollisionObject(object.get(), group, mask);
    return object.get();
  }

  const Layout& layout_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<btCollisionObject*> cars_;
};

// The same stretch of each world's life: a few steps to settle, then the
// measured ones from there.
template <class World> void Measure(benchmark::State& state) {
  const Layout layout(static_cast<int>(state.range(0)));
  World world(layout);
  int step = 1;
  for (; step <= 5; ++step) world.Step(step);
  double touching = 0;
  int measured = 0;
  for (auto _ : state) {
    world.Step(step++);
    touching += static_cast<double>(world.touchingPairs());
    ++measured;
  }
  state.counters["touchingPairs"] = touching / measured;
}

void BM_OurPhysicsStep(benchmark::State& state) { Measure<OurWorld>(state); }
void BM_BulletCollisionDetection(benchmark::State& state) { Measure<BulletWorld>(state); }

BENCHMARK(BM_OurPhysicsStep)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletCollisionDetection)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
