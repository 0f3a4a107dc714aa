#pragma once
// Physics for a flat city: rigid bodies that move by their velocity, box and
// sphere colliders, triggers, contacts, and ray and sphere queries.
//
// The engine calls Physics::Step once per fixed step, after every
// OnPhysicsStep. One step:
//  1. every live non-kinematic body loses `drag` of its velocity and angular
//     velocity per second (v *= max(0, 1 - drag * dt)), then moves by
//     velocity * dt and turns by its angular velocity (radians per second,
//     about world axes) unless its rotation is frozen. There is no gravity: a
//     body keeps its height unless something moves it;
//  2. overlapping colliders are found through uniform grids of columns over
//     the ground plane (x, z): a fine one, and a coarse one for large
//     colliders such as the city's blocks, so the work grows with the number
//     of colliders and of nearby pairs, not with their square. Colliders that
//     stand still (no body, or a kinematic body that has not moved) for
//     kStillSteps steps keep their shape and grid cells in a standing set
//     that is built again only when one of them moves, changes its settings
//     or its body, or leaves; the others are placed anew every step and
//     looked up against the standing set. Two standing colliders never
//     collide; their trigger pairs (a kinematic body in a trigger) are kept
//     with the set;
//  3. solid contacts are pushed apart;
//  4. trigger and collision events go out.
//
// Rules:
// - A collider belongs to the live RigidBody on its object or on its nearest
//   parent (its attached body); without one it is static. Colliders of the
//   same body never meet. The body is looked up again whenever a body is
//   switched on or off, or the collider's object gets another parent.
// - A pair where at least one side is a trigger and at least one side has a
//   body gets OnTriggerEnter when the overlap begins and OnTriggerLeave when
//   it ends.
// - A pair of solid colliders where at least one side has a non-kinematic body
//   gets one OnCollision when contact begins. While in contact the two are
//   pushed apart the shortest way out: a static or kinematic side does not
//   move, two moving bodies share the push in inverse proportion to their
//   mass, and the moving sides lose their velocity into the contact (the
//   momentum along the normal is kept). Contact lasts while the two are closer
//   than kContactSlop, so a body held against a wall collides once.
// - Both sides hear every event: every created component of the collider's
//   object and, when the body sits on a parent, of the body's object. A
//   trigger event names both colliders (Component::OnTriggerPairEnter), this
//   side's first.
// - Events of a step go out after all pushes, ordered by the colliders'
//   registration slots (the order they were switched on, the slot of a
//   collider switched off being reused), never by address or hash order.
// - A collider switched off (itself or its object) or destroyed ends its
//   overlaps silently, without leave events on either side; switched on again
//   inside a volume it gets a fresh enter at the next step. A collider that is
//   off takes no part in anything, queries included. A callback that switches
//   a collider off stops the rest of that step's events to and from it.
// - A body switched off neither moves nor counts as its colliders' body.
// - Drag is how a loose body comes to rest: with the default of 1 a pushed
//   body keeps about e^-t of its speed after t seconds, so it is all but
//   still within a few, and once drag has taken it below kRestSpeed (m/s,
//   or rad/s for its spin) it stands still. A body whose motion is modelled elsewhere (a car's
//   own grip and rolling drag) sets it to 0 and keeps its velocity until
//   something changes it; a negative drag counts as 0. A kinematic body keeps
//   whatever velocity it is given.
// - Queries see colliders where they stood after the last step (like the
//   common engines); colliders switched on since then are taken where they
//   are now.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type.h"

namespace platform {

class World;
class GameObject;
class Physics;
class RigidBody;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min;
  Vec3 max;

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

// What one side of a contact hears in OnCollision.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  RigidBody* body = nullptr;         // the other's body; nullptr when it is static
  // This side's velocity minus the other's, when contact began (kinematic and
  // static sides count as standing still).
  Vec3 relativeVelocity;
  // Unit contact normal, pointing from the other side towards this one.
  Vec3 normal;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;  // the surface normal at the hit, facing the ray
  float distance = 0;
};

// Moves by its velocity each step unless kinematic; kinematic bodies are moved
// by game code (MovePosition or the transform) and push others without being
// pushed.
class RigidBody final : public Component {
  KB_COMPONENT(RigidBody)

 public:
  RigidBody() = default;
  ~RigidBody() override;

  Vec3 velocity;
  Vec3 angularVelocity;  // radians per second, about world axes
  bool isKinematic = false;
  bool freezeRotation = false;
  float mass = 1;  // only the ratio between two moving bodies matters
  float drag = 1;  // 1/s: the share of velocity and angular velocity lost per second

  // Changes the velocity at once, whatever the mass; kinematic bodies ignore it.
  void AddForce(Vec3 velocityChange);
  // Places the body's object at a world position; contacts and triggers see it
  // at the next step.
  void MovePosition(Vec3 worldPosition);
  Vec3 position() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Physics;
  friend class Collider;
  Physics* physics_ = nullptr;  // set while registered
  int index_ = -1;
};

enum class ColliderShape : uint8_t { Box, Sphere };

class Collider : public Component {
  KB_COMPONENT(Collider)

 public:
  ~Collider() override;

  bool isTrigger = false;

  ColliderShape shape() const { return shape_; }
  // The live body on this object or on the nearest parent; nullptr for a static collider.
  RigidBody* attachedBody() const;
  // World-space bounds of the shape as it is now.
  Bounds bounds() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  // Only boxes and spheres exist.
  explicit Collider(ColliderShape kind) : shape_(kind) {}

 private:
  friend class Physics;
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  ColliderShape shape_;
  Physics* physics_ = nullptr;  // set while registered
  uint32_t slot_ = kNoSlot;
  // The attached body, looked up again when a body is switched on or off or
  // the object changes parent.
  mutable RigidBody* body_ = nullptr;
  mutable uint64_t bodyEpochSeen_ = 0;
  mutable const GameObject* parentSeen_ = nullptr;
};

// An oriented box: `center` and `size` in the object's local space, turned and
// scaled with the object (lossy scale).
class BoxCollider final : public Collider {
  KB_COMPONENT(BoxCollider)

 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  Vec3 center;
  Vec3 size = Vec3::One();
};

// `center` in local space; the radius grows with the largest axis of the lossy scale.
class SphereCollider final : public Collider {
  KB_COMPONENT(SphereCollider)

 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  Vec3 center;
  float radius = 0.5f;
};

class Physics {
 public:
  // Grid cell edge, metres: a few car lengths.
  static constexpr float kCellSize = 8.0f;
  // A body with drag that is slower than this has come to rest.
  static constexpr float kRestSpeed = 0.01f;
  // Solid pairs closer than this stay in contact.
  static constexpr float kContactSlop = 0.01f;
  // Steps a collider must stand still before it joins the standing set, so a
  // car waiting at a light a moment does not rebuild the set twice.
  static constexpr uint16_t kStillSteps = 10;

  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void Step(float dt);

  // The nearest solid (non-trigger) collider along the ray within maxDistance.
  // A collider the ray starts inside is not hit, so a car can look ahead from
  // its own centre. direction need not be unit; hit may be nullptr.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr) const;
  // Every collider, triggers included, that overlaps or touches the sphere; in
  // registration-slot order.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius) const;
  // Whether the two shapes overlap now, whatever their bodies or triggers.
  static bool Overlaps(const Collider& a, const Collider& b);

  size_t colliderCount() const { return colliderCount_; }
  size_t bodyCount() const { return bodies_.size(); }
  // Trigger overlaps and contacts kept after the last step.
  size_t overlapCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Slot;
  struct Placement;
  struct Proxy;
  struct ProxyShape;
  struct CellEntry;
  struct Grid;
  struct GridSet;
  struct Pair;
  struct Event;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  Collider* LiveCollider(uint32_t slot, uint32_t generation) const;

  void MoveBodies(float dt);
  static Placement PlacementOf(const Collider& collider);
  void SortOutStanding();
  void BuildStanding();
  void BuildMoving();
  void AddProxy(uint32_t slot);
  void FindPairs();
  void ConsiderPair(uint32_t first, uint32_t second);
  bool WasTouching(const Pair& pair) const;
  void ResolveContacts();
  void Resolve(Pair& pair);
  void PushProxy(uint32_t proxy, Vec3 delta);
  void CollectEvents();
  void DeliverEvents();
  void Deliver(const Event& event);
  void Notify(const Collider& self, uint32_t slot, uint32_t generation, const std::function<void(Component&)>& call);

  template <class Visit> void ForEachProxyInRegion(const Bounds& region, Visit&& visit) const;
  template <class Visit> void ForEachProxyOnRay(Vec3 origin, Vec3 direction, float maxDistance, const float& nearest,
                                                Visit&& visit) const;
  template <class Visit> void ForEachFreshCollider(Visit&& visit) const;
  uint32_t BeginQuery() const;
  template <class Visit> auto OfferOncePerQuery(Visit& visit) const;

  World& world_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> freshSlots_;  // registered since the last step
  size_t colliderCount_ = 0;
  std::vector<RigidBody*> bodies_;
  uint64_t bodyEpoch_ = 1;  // bumped whenever a body is switched on or off

  // The standing colliders' proxies come first and are kept until the
  // standing set changes; the moving ones follow, rebuilt every step. The
  // buffers keep their capacity.
  std::vector<Proxy> proxies_;
  std::vector<ProxyShape> proxyShapes_;  // beside proxies_, index for index
  uint32_t standingCount_ = 0;
  bool standingStale_ = true;
  std::unique_ptr<GridSet> standing_;
  std::unique_ptr<GridSet> moving_;
  std::vector<std::pair<uint32_t, uint32_t>> standingPairs_;  // standing proxies that may trigger each other
  std::vector<uint32_t> movingSlots_;  // this step's, in slot order
  std::vector<uint32_t> strays_;     // pushed out of their grid cells during the step
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<Event> events_;

  // Query scratch: visit marks per proxy, so a proxy in several cells is tested once.
  mutable std::vector<uint32_t> proxyMarks_;
  mutable uint32_t queryMark_ = 0;
};

}  // namespace platform
