#include "platform/physics/physics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace platform {

// World-space shapes, as the step and the queries see them.
namespace shapes {

struct OrientedBox {
  Vec3 centre;
  Vec3 axis[3];  // unit
  Vec3 half;
};

struct Ball {
  Vec3 centre;
  float radius = 0;
};

struct Shape {
  ColliderShape kind = ColliderShape::Box;
  OrientedBox box;
  Ball ball;
};

}  // namespace shapes

using shapes::Ball;
using shapes::OrientedBox;
using shapes::Shape;

namespace {

// A resolved pair is left this far apart, so it no longer overlaps.
constexpr float kSkin = 0.001f;
// A collider spanning more cells of a grid than this goes to the next,
// coarser grid; one too large for the coarsest is paired with every other one.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr float kMaxCellCoord = 1 << 20;
// Cell edges of the grids, finest first: the coarse one holds colliders such
// as the city's blocks, up to about half a kilometre across.
constexpr float kGridCellSizes[] = {Physics::kCellSize, Physics::kCellSize * 8};
constexpr uint8_t kGridCount = std::size(kGridCellSizes);
constexpr uint8_t kEverywhere = kGridCount;  // the level of a collider in no grid

// How deep two shapes overlap along the shortest way out, and the direction
// from the first towards the second. Negative when apart: then they are at
// least that far apart.
struct Contact {
  float depth = -FLT_MAX;
  Vec3 normal;
};

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The images of Right, Up and Forward under a unit rotation.
void AxesOf(Quat q, Vec3 axis[3]) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

Shape ShapeOf(const Collider& collider) {
  const Transform& t = collider.transform();
  const Vec3 position = t.position();
  const Vec3 scale = t.lossyScale();
  Vec3 axis[3];
  AxesOf(t.rotation(), axis);
  auto toWorld = [&](Vec3 local) {
    return position + axis[0] * (scale.x * local.x) + axis[1] * (scale.y * local.y) + axis[2] * (scale.z * local.z);
  };
  Shape s;
  s.kind = collider.shape();
  if (s.kind == ColliderShape::Box) {
    const auto& box = static_cast<const BoxCollider&>(collider);
    s.box.centre = toWorld(box.center);
    for (int i = 0; i < 3; ++i) s.box.axis[i] = axis[i];
    s.box.half = Abs(Scale(scale, box.size)) * 0.5f;
  } else {
    const auto& sphere = static_cast<const SphereCollider&>(collider);
    const Vec3 s3 = Abs(scale);
    s.ball.centre = toWorld(sphere.center);
    s.ball.radius = std::fabs(sphere.radius) * std::max({s3.x, s3.y, s3.z});
  }
  return s;
}

Bounds BoundsOf(const Shape& s) {
  if (s.kind == ColliderShape::Sphere) {
    const Vec3 r{s.ball.radius, s.ball.radius, s.ball.radius};
    return {s.ball.centre - r, s.ball.centre + r};
  }
  const OrientedBox& b = s.box;
  const Vec3 extent = Abs(b.axis[0]) * b.half.x + Abs(b.axis[1]) * b.half.y + Abs(b.axis[2]) * b.half.z;
  return {b.centre - extent, b.centre + extent};
}

Bounds Inflated(Bounds b, float margin) {
  const Vec3 m{margin, margin, margin};
  return {b.min - m, b.max + m};
}

float ProjectedRadius(const OrientedBox& b, Vec3 axis) {
  return std::fabs(Dot(b.axis[0], axis)) * b.half.x + std::fabs(Dot(b.axis[1], axis)) * b.half.y +
         std::fabs(Dot(b.axis[2], axis)) * b.half.z;
}

// Separating axis test over the 15 axes of two oriented boxes.
Contact BoxBox(const OrientedBox& a, const OrientedBox& b) {
  const Vec3 d = b.centre - a.centre;
  Contact face, edge;
  face.depth = edge.depth = FLT_MAX;
  // False once the axis shows the boxes clearly apart: nothing more to learn.
  auto test = [&](Vec3 axis, Contact& best) {
    const float along = Dot(d, axis);
    const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(along);
    if (overlap < best.depth) {
      best.depth = overlap;
      best.normal = along < 0 ? -axis : axis;
    }
    return overlap >= -Physics::kContactSlop;
  };
  for (const Vec3& axis : a.axis)
    if (!test(axis, face)) return face;
  // Upright boxes (cars on a flat road) share their up axis: every edge axis
  // is then one of the face axes, and a's up axis stands for b's.
  if (std::fabs(Dot(a.axis[1], b.axis[1])) > 1 - 1e-6f) {
    if (!test(b.axis[0], face)) return face;
    test(b.axis[2], face);
    return face;
  }
  for (const Vec3& axis : b.axis)
    if (!test(axis, face)) return face;
  for (const Vec3& u : a.axis)
    for (const Vec3& v : b.axis) {
      const Vec3 axis = Cross(u, v);
      const float length2 = axis.SqrLength();
      if (length2 < 1e-6f) continue;  // parallel edges: the face axes cover them
      if (!test(axis / std::sqrt(length2), edge)) return edge;
    }
  if (face.depth <= 0 || edge.depth <= 0) return face.depth < edge.depth ? face : edge;
  // Prefer a face normal unless an edge pair is clearly shallower: resting
  // boxes then get a steady push.
  return edge.depth < 0.95f * face.depth - 0.001f ? edge : face;
}

Contact BallBall(const Ball& a, const Ball& b) {
  const Vec3 d = b.centre - a.centre;
  const float distance = d.Length();
  return {a.radius + b.radius - distance, distance > 1e-6f ? d / distance : Vec3::Right()};
}

// Normal from the ball towards the box.
Contact BallBox(const Ball& ball, const OrientedBox& box) {
  const Vec3 rel = ball.centre - box.centre;
  float local[3], clamped[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    local[i] = Dot(rel, box.axis[i]);
    clamped[i] = mathf::Clamp(local[i], -box.half[i], box.half[i]);
    inside = inside && clamped[i] == local[i];
  }
  if (inside) {
    // The centre is inside: the way out is through the nearest face.
    int face = 0;
    float room = FLT_MAX;
    for (int i = 0; i < 3; ++i) {
      const float r = box.half[i] - std::fabs(local[i]);
      if (r < room) {
        room = r;
        face = i;
      }
    }
    return {ball.radius + room, box.axis[face] * -mathf::Sign(local[face])};
  }
  const Vec3 closest = box.centre + box.axis[0] * clamped[0] + box.axis[1] * clamped[1] + box.axis[2] * clamped[2];
  const Vec3 delta = closest - ball.centre;
  const float distance = delta.Length();
  return {ball.radius - distance, distance > 0 ? delta / distance : Vec3::Down()};
}

Contact Collide(const Shape& a, const Shape& b) {
  const bool aBox = a.kind == ColliderShape::Box;
  const bool bBox = b.kind == ColliderShape::Box;
  if (aBox && bBox) return BoxBox(a.box, b.box);
  if (!aBox && !bBox) return BallBall(a.ball, b.ball);
  if (!aBox) return BallBox(a.ball, b.box);
  Contact c = BallBox(b.ball, a.box);
  c.normal = -c.normal;
  return c;
}

// Distance along a unit ray to where it enters the shape; false when it
// misses or starts inside.
bool RayBox(Vec3 origin, Vec3 dir, const OrientedBox& box, float& distance, Vec3& normal) {
  const Vec3 rel = origin - box.centre;
  float enter = -FLT_MAX, exit = FLT_MAX;
  int enterAxis = -1;
  float enterSide = 0;
  for (int i = 0; i < 3; ++i) {
    const float start = Dot(rel, box.axis[i]);
    const float speed = Dot(dir, box.axis[i]);
    const float h = box.half[i];
    if (std::fabs(speed) < 1e-12f) {
      if (start < -h || start > h) return false;
      continue;
    }
    float near = (-h - start) / speed, far = (h - start) / speed;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = i;
      enterSide = speed > 0 ? -1.0f : 1.0f;
    }
    exit = std::min(exit, far);
    if (enter > exit) return false;
  }
  if (enterAxis < 0 || enter <= 0) return false;
  distance = enter;
  normal = box.axis[enterAxis] * enterSide;
  return true;
}

bool RayBall(Vec3 origin, Vec3 dir, const Ball& ball, float& distance, Vec3& normal) {
  const Vec3 m = origin - ball.centre;
  const float b = Dot(m, dir);
  const float c = Dot(m, m) - ball.radius * ball.radius;
  if (c <= 0 || b > 0) return false;  // starts inside, or points away
  const float discriminant = b * b - c;
  if (discriminant < 0) return false;
  distance = -b - std::sqrt(discriminant);
  normal = ball.radius > 0 ? (origin + dir * distance - ball.centre) / ball.radius : -dir;
  return true;
}

bool RayShape(Vec3 origin, Vec3 dir, const Shape& s, float& distance, Vec3& normal) {
  return s.kind == ColliderShape::Box ? RayBox(origin, dir, s.box, distance, normal)
                                      : RayBall(origin, dir, s.ball, distance, normal);
}

// The part [t0, t1] of a unit ray inside the box; false when it misses.
bool ClipRay(Vec3 origin, Vec3 dir, const Bounds& box, float& t0, float& t1) {
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
      continue;
    }
    float near = (box.min[i] - origin[i]) / dir[i], far = (box.max[i] - origin[i]) / dir[i];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (!(t0 <= t1)) return false;
  }
  return true;
}

int32_t CellCoord(float v, float inverseCellSize) {
  float c = v * inverseCellSize;
  if (!(c > -kMaxCellCoord)) c = -kMaxCellCoord;  // NaN lands here too
  if (c > kMaxCellCoord) c = kMaxCellCoord;
  // Rounds down; std::floor would be a library call here.
  const auto truncated = static_cast<int32_t>(c);
  return c < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

uint32_t CellHash(int32_t x, int32_t z) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 83492791u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return h;
}

}  // namespace

// ---- bookkeeping types -------------------------------------------------------

// Everything a collider's proxy is made from: while it is the same, the
// proxy would come out the same.
struct Physics::Placement {
  uint32_t version = 0;  // of the object's world placement
  Vec3 center;
  Vec3 size;  // the sphere's radius in x
  RigidBody* body = nullptr;
  bool kinematic = false;
  bool trigger = false;

  friend bool operator==(const Placement&, const Placement&) = default;
};

struct Physics::Slot {
  Collider* collider = nullptr;
  uint32_t generation = 0;  // bumped when the collider leaves the slot
  bool fresh = false;       // listed in freshSlots_
  bool standing = false;    // its proxy is in the standing set
  uint16_t stillSteps = 0;  // steps in a row with the same placement
  Placement placement;      // as at the last step
};

// What the pair search reads, kept small; the shape lives beside it in ProxyShape.
struct Physics::Proxy {
  Bounds bounds;  // widened by half the contact slop
  RigidBody* body = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;
  int32_t cellMin[2] = {};  // x, z, in the cells of its grid
  int32_t cellMax[2] = {};
  bool trigger = false;
  bool moving = false;  // has a non-kinematic body
  uint8_t level = 0;    // its grid, or kEverywhere
  bool stray = false;
  uint32_t pushes = 0;  // this step's, so a pair can tell whether its contact still holds
};

struct Physics::ProxyShape {
  Collider* collider = nullptr;
  Shape shape;
};

// A grid covers the ground plane: a cell is a column over (x, z), as the
// world is flat; heights are told apart by the bounds test.
struct Physics::CellEntry {
  Bounds bounds;  // the proxy's, copied so that the pair search reads memory in order
  int32_t x, z;
  uint32_t proxy;
};

// A uniform grid whose cells are hashed into buckets, filled each step by a
// counting sort of (cell, proxy) entries; a proxy goes into every cell its
// bounds touch.
struct Physics::Grid {
  float cellSize = 1;
  float inverseCellSize = 1;
  std::vector<uint32_t> members;  // the proxies it lists
  Bounds bounds;                  // of its members
  std::vector<uint32_t> bucketStart;
  std::vector<uint32_t> bucketCursor;
  std::vector<CellEntry> entries;
  uint32_t bucketMask = 0;

  explicit Grid(float edge) : cellSize(edge), inverseCellSize(1 / edge) {}
  int32_t Cell(float v) const { return CellCoord(v, inverseCellSize); }
  void Clear() {
    members.clear();
    bounds = {{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
  }
  void Add(uint32_t proxy, const Bounds& b) {
    members.push_back(proxy);
    bounds.min = Min(bounds.min, b.min);
    bounds.max = Max(bounds.max, b.max);
  }
  void Fill(const std::vector<Proxy>& proxies);
  template <class Visit> void ForEachInCell(int32_t x, int32_t z, Visit&& visit) const;
  template <class Visit> void ForEachPair(Visit&& visit) const;
  template <class Visit> void ForEachMeeting(const Bounds& b, Visit&& visit) const;
  template <class Offer> void ForEachInRegion(const Bounds& region, Offer& offer) const;
  template <class Offer>
  void ForEachOnRay(Vec3 origin, Vec3 dir, float maxDistance, const float& nearest, Offer& offer) const;
};

// The proxies [begin, end) in grids, each in the finest grid where it spans
// few enough cells; the ones too large for every grid are `huge`.
struct Physics::GridSet {
  std::vector<Grid> grids;  // finest first
  std::vector<uint32_t> huge;
  uint32_t begin = 0, end = 0;

  GridSet() {
    for (float edge : kGridCellSizes) grids.emplace_back(edge);
  }
  void Build(std::vector<Proxy>& proxies, uint32_t first, uint32_t last);
  // Every two members whose bounds meet, once.
  template <class Visit> void ForEachPair(const std::vector<Proxy>& proxies, Visit&& visit) const;
  // Every member whose bounds meet b, once.
  template <class Visit> void ForEachMeeting(const std::vector<Proxy>& proxies, const Bounds& b, Visit&& visit) const;
};

struct Physics::Pair {
  uint64_t key = 0;  // lower slot << 32 | higher slot
  uint32_t generation[2] = {};
  uint32_t proxy[2] = {};  // this step's proxies; meaningless once the step is over
  bool trigger = false;
  Vec3 normal;            // from side 0 towards side 1
  Vec3 relativeVelocity;  // side 0 minus side 1
  // The contact as the pair search measured it, and the pushes of each side
  // then: while neither side has been pushed since, it still holds.
  float depth = 0;
  uint32_t pushes[2] = {};
};

struct Physics::Event {
  enum class Kind : uint8_t { Enter, Leave, Collision };
  Kind kind = Kind::Enter;
  uint32_t slot[2] = {};
  uint32_t generation[2] = {};
  Vec3 normal;
  Vec3 relativeVelocity;
};

// ---- components --------------------------------------------------------------

void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
  type.Setting("velocity", &RigidBody::velocity);
  type.Setting("angularVelocity", &RigidBody::angularVelocity);
  type.Setting("isKinematic", &RigidBody::isKinematic);
  type.Setting("freezeRotation", &RigidBody::freezeRotation);
  type.Setting("mass", &RigidBody::mass, Range::Above(0, 1e6));
  type.Setting("drag", &RigidBody::drag, Range::Between(0, 100));
}

RigidBody::~RigidBody() {
  if (physics_) physics_->Unregister(*this);
}

void RigidBody::AddForce(Vec3 velocityChange) {
  if (!isKinematic) velocity += velocityChange;
}

void RigidBody::MovePosition(Vec3 worldPosition) { transform().SetPosition(worldPosition); }

Vec3 RigidBody::position() const { return transform().position(); }

void RigidBody::OnEnabled() { world().subsystem<Physics>().Register(*this); }

void RigidBody::OnDisabled() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::Describe(TypeBuilder<Collider>& type) { type.Setting("isTrigger", &Collider::isTrigger); }

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  type.Base<Collider>();
  type.Setting("center", &BoxCollider::center);
  type.Setting("size", &BoxCollider::size, Range::Between(0, kMostWorldSize));
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  type.Base<Collider>();
  type.Setting("center", &SphereCollider::center);
  type.Setting("radius", &SphereCollider::radius, Range::Between(0, kMostWorldSize));
}

Collider::~Collider() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::OnEnabled() { world().subsystem<Physics>().Register(*this); }

void Collider::OnDisabled() {
  if (physics_) physics_->Unregister(*this);
}

RigidBody* Collider::attachedBody() const {
  const GameObject* parent = gameObject().parent();
  if (physics_ && bodyEpochSeen_ == physics_->bodyEpoch_ && parentSeen_ == parent) return body_;
  RigidBody* found = nullptr;
  for (const GameObject* o = &gameObject(); o && !found; o = o->parent())
    for (const auto& component : o->components())
      if (auto* candidate = dynamic_cast<RigidBody*>(component.get()); candidate && candidate->physics_) {
        found = candidate;
        break;
      }
  if (physics_) {
    body_ = found;
    bodyEpochSeen_ = physics_->bodyEpoch_;
    parentSeen_ = parent;
  }
  return found;
}

Bounds Collider::bounds() const { return BoundsOf(ShapeOf(*this)); }

// ---- registration ------------------------------------------------------------

Physics::Physics(World& world)
    : world_(world), standing_(std::make_unique<GridSet>()), moving_(std::make_unique<GridSet>()) {}

Physics::~Physics() {
  for (Slot& slot : slots_)
    if (slot.collider) {
      slot.collider->physics_ = nullptr;
      slot.collider->slot_ = Collider::kNoSlot;
    }
  for (RigidBody* body : bodies_) body->physics_ = nullptr;
}

void Physics::Register(Collider& collider) {
  if (collider.physics_) return;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].collider = &collider;
  slots_[slot].stillSteps = 0;
  collider.physics_ = this;
  collider.slot_ = slot;
  ++colliderCount_;
  if (!slots_[slot].fresh) {
    slots_[slot].fresh = true;
    freshSlots_.push_back(slot);
  }
}

void Physics::Unregister(Collider& collider) {
  Slot& slot = slots_[collider.slot_];
  slot.collider = nullptr;
  if (slot.standing) standingStale_ = true;
  slot.standing = false;
  ++slot.generation;  // every pair and query entry naming the old generation is void now
  freeSlots_.push_back(collider.slot_);
  collider.physics_ = nullptr;
  collider.slot_ = Collider::kNoSlot;
  --colliderCount_;
}

void Physics::Register(RigidBody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  body.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  ++bodyEpoch_;
}

void Physics::Unregister(RigidBody& body) {
  const auto index = static_cast<size_t>(body.index_);
  bodies_[index] = bodies_.back();
  bodies_[index]->index_ = body.index_;
  bodies_.pop_back();
  body.physics_ = nullptr;
  body.index_ = -1;
  ++bodyEpoch_;
}

size_t Physics::overlapCount() const { return previous_.size(); }

Collider* Physics::LiveCollider(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
  return slots_[slot].collider;
}

// ---- the step ----------------------------------------------------------------

void Physics::Step(float dt) {
  MoveBodies(dt);
  SortOutStanding();
  if (standingStale_) BuildStanding();
  BuildMoving();
  FindPairs();
  std::sort(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  ResolveContacts();
  CollectEvents();
  std::swap(previous_, current_);
  for (uint32_t slot : freshSlots_) slots_[slot].fresh = false;
  freshSlots_.clear();
  DeliverEvents();
}

void Physics::MoveBodies(float dt) {
  for (RigidBody* body : bodies_) {
    if (body->isKinematic) continue;
    if (body->drag > 0) {
      const float keep = std::max(0.0f, 1 - body->drag * dt);
      body->velocity *= keep;
      body->angularVelocity *= keep;
      // Drag alone never reaches zero; a body this slow has come to rest.
      if (body->velocity.SqrLength() < kRestSpeed * kRestSpeed) body->velocity = Vec3::Zero();
      if (body->angularVelocity.SqrLength() < kRestSpeed * kRestSpeed) body->angularVelocity = Vec3::Zero();
    }
    Transform& t = body->transform();
    if (body->velocity != Vec3::Zero()) t.Translate(body->velocity * dt);
    const float spin = body->angularVelocity.Length();
    if (!body->freezeRotation && spin > 0)
      t.SetRotation(Quat::AngleAxis(spin * dt * mathf::kRad2Deg, body->angularVelocity) * t.rotation());
  }
}

Physics::Placement Physics::PlacementOf(const Collider& collider) {
  Placement p;
  p.version = collider.transform().placementVersion();
  if (collider.shape() == ColliderShape::Box) {
    const auto& box = static_cast<const BoxCollider&>(collider);
    p.center = box.center;
    p.size = box.size;
  } else {
    const auto& sphere = static_cast<const SphereCollider&>(collider);
    p.center = sphere.center;
    p.size.x = sphere.radius;
  }
  p.body = collider.attachedBody();
  p.kinematic = p.body && p.body->isKinematic;
  p.trigger = collider.isTrigger;
  return p;
}

// A collider without a body or with a kinematic one stands once its placement
// has been the same for kStillSteps steps; any change makes it move again.
void Physics::SortOutStanding() {
  movingSlots_.clear();
  for (uint32_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    if (!slot.collider) continue;
    const Placement now = PlacementOf(*slot.collider);
    const bool still = now == slot.placement && (!now.body || now.kinematic);
    slot.placement = now;
    if (!still) {
      slot.stillSteps = 0;
      if (slot.standing) standingStale_ = true;
      slot.standing = false;
    } else if (!slot.standing && ++slot.stillSteps >= kStillSteps) {
      slot.standing = true;
      standingStale_ = true;
    }
    if (!slot.standing) movingSlots_.push_back(index);
  }
}

void Physics::AddProxy(uint32_t slot) {
  Collider* collider = slots_[slot].collider;
  const Placement& placement = slots_[slot].placement;
  ProxyShape& s = proxyShapes_.emplace_back();
  s.collider = collider;
  s.shape = ShapeOf(*collider);
  Proxy& p = proxies_.emplace_back();
  p.bounds = Inflated(BoundsOf(s.shape), kContactSlop * 0.5f);
  p.body = placement.body;
  p.slot = slot;
  p.generation = slots_[slot].generation;
  p.trigger = placement.trigger;
  p.moving = p.body && !placement.kinematic;
}

// A standing pair can only be a kinematic body in a trigger.
void Physics::BuildStanding() {
  proxies_.clear();
  proxyShapes_.clear();
  for (uint32_t slot = 0; slot < slots_.size(); ++slot)
    if (slots_[slot].collider && slots_[slot].standing) AddProxy(slot);
  standingCount_ = static_cast<uint32_t>(proxies_.size());
  standing_->Build(proxies_, 0, standingCount_);
  standingPairs_.clear();
  standing_->ForEachPair(proxies_, [this](uint32_t first, uint32_t second) {
    const Proxy& a = proxies_[first];
    const Proxy& b = proxies_[second];
    if ((a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body) standingPairs_.emplace_back(first, second);
  });
  standingStale_ = false;
}

void Physics::BuildMoving() {
  proxies_.resize(standingCount_);
  proxyShapes_.resize(standingCount_);
  for (uint32_t slot : movingSlots_) AddProxy(slot);
  strays_.clear();
  moving_->Build(proxies_, standingCount_, static_cast<uint32_t>(proxies_.size()));
}

void Physics::GridSet::Build(std::vector<Proxy>& proxies, uint32_t first, uint32_t last) {
  begin = first;
  end = last;
  huge.clear();
  for (Grid& grid : grids) grid.Clear();
  for (uint32_t i = first; i < last; ++i) {
    Proxy& p = proxies[i];
    p.level = kEverywhere;
    p.stray = false;
    for (uint8_t level = 0; level < kGridCount && p.level == kEverywhere; ++level) {
      const Grid& grid = grids[level];
      p.cellMin[0] = grid.Cell(p.bounds.min.x);
      p.cellMin[1] = grid.Cell(p.bounds.min.z);
      p.cellMax[0] = grid.Cell(p.bounds.max.x);
      p.cellMax[1] = grid.Cell(p.bounds.max.z);
      const int64_t cells =
          (int64_t{p.cellMax[0]} - p.cellMin[0] + 1) * (int64_t{p.cellMax[1]} - p.cellMin[1] + 1);
      if (cells <= kMaxCellsPerCollider) p.level = level;
    }
    if (p.level == kEverywhere) huge.push_back(i);
    else grids[p.level].Add(i, p.bounds);
  }
  for (Grid& grid : grids) grid.Fill(proxies);
}

void Physics::Grid::Fill(const std::vector<Proxy>& proxies) {
  size_t total = 0;
  for (uint32_t i : members) {
    const Proxy& p = proxies[i];
    total += static_cast<size_t>((int64_t{p.cellMax[0]} - p.cellMin[0] + 1) * (int64_t{p.cellMax[1]} - p.cellMin[1] + 1));
  }
  size_t buckets = 64;
  while (buckets < total) buckets *= 2;
  bucketMask = static_cast<uint32_t>(buckets - 1);
  bucketStart.assign(buckets + 1, 0);
  auto forEachCell = [&](auto&& f) {
    for (uint32_t i : members) {
      const Proxy& p = proxies[i];
      for (int32_t x = p.cellMin[0]; x <= p.cellMax[0]; ++x)
        for (int32_t z = p.cellMin[1]; z <= p.cellMax[1]; ++z) f(i, x, z, CellHash(x, z) & bucketMask);
    }
  };
  forEachCell([&](uint32_t, int32_t, int32_t, uint32_t bucket) { ++bucketStart[bucket + 1]; });
  for (size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
  bucketCursor.assign(bucketStart.begin(), bucketStart.end() - 1);
  entries.resize(total);
  forEachCell([&](uint32_t i, int32_t x, int32_t z, uint32_t bucket) {
    entries[bucketCursor[bucket]++] = {proxies[i].bounds, x, z, i};
  });
}

template <class Visit>
void Physics::Grid::ForEachInCell(int32_t x, int32_t z, Visit&& visit) const {
  const uint32_t bucket = CellHash(x, z) & bucketMask;
  for (uint32_t k = bucketStart[bucket]; k < bucketStart[bucket + 1]; ++k) {
    const CellEntry& e = entries[k];
    if (e.x == x && e.z == z) visit(e);
  }
}

// Every two members whose bounds meet, once.
template <class Visit>
void Physics::Grid::ForEachPair(Visit&& visit) const {
  for (size_t b = 0; b + 1 < bucketStart.size(); ++b) {
    const uint32_t end = bucketStart[b + 1];
    for (uint32_t i = bucketStart[b]; i < end; ++i)
      for (uint32_t j = i + 1; j < end; ++j) {
        const CellEntry& p = entries[i];
        const CellEntry& q = entries[j];
        if (p.x != q.x || p.z != q.z || !p.bounds.Intersects(q.bounds)) continue;
        // A pair sharing several cells is taken only in the cell that holds
        // the low corner of their common bounds.
        const Vec3 corner = Max(p.bounds.min, q.bounds.min);
        if (Cell(corner.x) == p.x && Cell(corner.z) == p.z) visit(p.proxy, q.proxy);
      }
  }
}

// A member meets b in the cell that holds the low corner of their common
// bounds; when b spans more cells than the grid has members, the members are
// walked instead.
template <class Visit>
void Physics::Grid::ForEachMeeting(const Bounds& b, Visit&& visit) const {
  if (members.empty() || !b.Intersects(bounds)) return;
  const int32_t loX = Cell(std::max(b.min.x, bounds.min.x)), hiX = Cell(std::min(b.max.x, bounds.max.x));
  const int32_t loZ = Cell(std::max(b.min.z, bounds.min.z)), hiZ = Cell(std::min(b.max.z, bounds.max.z));
  if ((int64_t{hiX} - loX + 1) * (int64_t{hiZ} - loZ + 1) > static_cast<int64_t>(members.size())) {
    for (const CellEntry& e : entries) {
      if (!e.bounds.Intersects(b)) continue;
      const Vec3 corner = Max(e.bounds.min, b.min);
      if (Cell(corner.x) == e.x && Cell(corner.z) == e.z) visit(e.proxy);
    }
    return;
  }
  for (int32_t x = loX; x <= hiX; ++x)
    for (int32_t z = loZ; z <= hiZ; ++z)
      ForEachInCell(x, z, [&](const CellEntry& e) {
        if (!e.bounds.Intersects(b)) return;
        const Vec3 corner = Max(e.bounds.min, b.min);
        if (Cell(corner.x) == x && Cell(corner.z) == z) visit(e.proxy);
      });
}

template <class Visit>
void Physics::GridSet::ForEachPair(const std::vector<Proxy>& proxies, Visit&& visit) const {
  for (const Grid& grid : grids) grid.ForEachPair(visit);
  // A member of a grid meets the larger colliders of each coarser grid there.
  for (size_t fine = 0; fine < grids.size(); ++fine)
    for (size_t coarse = fine + 1; coarse < grids.size(); ++coarse)
      for (uint32_t small : grids[fine].members)
        grids[coarse].ForEachMeeting(proxies[small].bounds, [&](uint32_t large) { visit(large, small); });
  for (uint32_t h : huge)
    for (uint32_t other = begin; other < end; ++other)
      if (other != h && !(proxies[other].level == kEverywhere && other < h) &&
          proxies[h].bounds.Intersects(proxies[other].bounds))
        visit(h, other);
}

template <class Visit>
void Physics::GridSet::ForEachMeeting(const std::vector<Proxy>& proxies, const Bounds& b, Visit&& visit) const {
  for (const Grid& grid : grids) grid.ForEachMeeting(b, visit);
  for (uint32_t h : huge)
    if (proxies[h].bounds.Intersects(b)) visit(h);
}

// Moving with moving, moving with standing, and the kept standing pairs. A
// moving collider without a body meets nothing that stands.
void Physics::FindPairs() {
  current_.clear();
  moving_->ForEachPair(proxies_, [this](uint32_t first, uint32_t second) { ConsiderPair(first, second); });
  for (uint32_t i = standingCount_; i < proxies_.size(); ++i)
    if (proxies_[i].body)
      standing_->ForEachMeeting(proxies_, proxies_[i].bounds, [this, i](uint32_t still) { ConsiderPair(still, i); });
  for (const auto& [first, second] : standingPairs_) ConsiderPair(first, second);
}

// Two proxies whose bounds meet.
void Physics::ConsiderPair(uint32_t first, uint32_t second) {
  const Proxy& a = proxies_[first];
  const Proxy& b = proxies_[second];
  if (a.body && a.body == b.body) return;
  const bool trigger = a.trigger || b.trigger;
  if (trigger ? !(a.body || b.body) : !(a.moving || b.moving)) return;
  const bool aLow = a.slot < b.slot;
  const Proxy& low = aLow ? a : b;
  const Proxy& high = aLow ? b : a;
  Pair pair;
  pair.key = uint64_t{low.slot} << 32 | high.slot;
  pair.generation[0] = low.generation;
  pair.generation[1] = high.generation;
  pair.proxy[0] = aLow ? first : second;
  pair.proxy[1] = aLow ? second : first;
  pair.trigger = trigger;
  const Contact contact = Collide(proxyShapes_[pair.proxy[0]].shape, proxyShapes_[pair.proxy[1]].shape);
  if (contact.depth <= 0 && (trigger || contact.depth <= -kContactSlop || !WasTouching(pair))) return;
  pair.normal = contact.normal;
  pair.depth = contact.depth;
  pair.pushes[0] = proxies_[pair.proxy[0]].pushes;
  pair.pushes[1] = proxies_[pair.proxy[1]].pushes;
  current_.push_back(pair);
}

bool Physics::WasTouching(const Pair& pair) const {
  auto it = std::lower_bound(previous_.begin(), previous_.end(), pair.key,
                             [](const Pair& p, uint64_t key) { return p.key < key; });
  return it != previous_.end() && it->key == pair.key && !it->trigger &&
         it->generation[0] == pair.generation[0] && it->generation[1] == pair.generation[1];
}

void Physics::ResolveContacts() {
  for (Pair& pair : current_)
    if (!pair.trigger) Resolve(pair);
}

namespace {
float InverseMass(const RigidBody* body, bool moving) {
  if (!moving) return 0;
  return body->mass > 0 ? 1 / body->mass : 1;
}
}  // namespace

// The depth is measured again where an earlier push of this step has moved
// either side since the pair search measured it.
void Physics::Resolve(Pair& pair) {
  Proxy& a = proxies_[pair.proxy[0]];
  Proxy& b = proxies_[pair.proxy[1]];
  const float ia = InverseMass(a.body, a.moving);
  const float ib = InverseMass(b.body, b.moving);
  const float total = ia + ib;
  const Vec3 va = a.moving ? a.body->velocity : Vec3::Zero();
  const Vec3 vb = b.moving ? b.body->velocity : Vec3::Zero();
  pair.relativeVelocity = va - vb;

  const Contact contact = a.pushes == pair.pushes[0] && b.pushes == pair.pushes[1]
                              ? Contact{pair.depth, pair.normal}
                              : Collide(proxyShapes_[pair.proxy[0]].shape, proxyShapes_[pair.proxy[1]].shape);
  if (contact.depth > 0) {
    pair.normal = contact.normal;
    const Vec3 push = contact.normal * ((contact.depth + kSkin) / total);
    if (ia > 0) PushProxy(pair.proxy[0], push * -ia);
    if (ib > 0) PushProxy(pair.proxy[1], push * ib);
  }
  const float approach = Dot(va - vb, pair.normal);
  if (approach <= 0) return;
  const float impulse = approach / total;
  if (ia > 0) a.body->velocity -= pair.normal * (impulse * ia);
  if (ib > 0) b.body->velocity += pair.normal * (impulse * ib);
}

void Physics::PushProxy(uint32_t index, Vec3 delta) {
  Proxy& p = proxies_[index];
  ++p.pushes;
  p.body->transform().Translate(delta);
  Shape& shape = proxyShapes_[index].shape;
  shape.box.centre += delta;
  shape.ball.centre += delta;
  p.bounds.min += delta;
  p.bounds.max += delta;
  if (p.level == kEverywhere || p.stray) return;
  const Grid& grid = moving_->grids[p.level];
  if (grid.Cell(p.bounds.min.x) < p.cellMin[0] || grid.Cell(p.bounds.min.z) < p.cellMin[1] ||
      grid.Cell(p.bounds.max.x) > p.cellMax[0] || grid.Cell(p.bounds.max.z) > p.cellMax[1]) {
    p.stray = true;
    strays_.push_back(index);
  }
}

// Merges this step's sorted pairs with the last step's.
void Physics::CollectEvents() {
  events_.clear();
  auto event = [&](Event::Kind kind, const Pair& pair) {
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.slot[0] = static_cast<uint32_t>(pair.key >> 32);
    e.slot[1] = static_cast<uint32_t>(pair.key);
    e.generation[0] = pair.generation[0];
    e.generation[1] = pair.generation[1];
    e.normal = pair.normal;
    e.relativeVelocity = pair.relativeVelocity;
  };
  auto began = [&](const Pair& pair) { event(pair.trigger ? Event::Kind::Enter : Event::Kind::Collision, pair); };
  // A pair whose collider was switched off meanwhile ends without a word.
  auto ended = [&](const Pair& pair) {
    if (pair.trigger && LiveCollider(static_cast<uint32_t>(pair.key >> 32), pair.generation[0]) &&
        LiveCollider(static_cast<uint32_t>(pair.key), pair.generation[1]))
      event(Event::Kind::Leave, pair);
  };
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      ended(previous_[i++]);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      began(current_[j++]);
    } else {
      const Pair& before = previous_[i++];
      const Pair& now = current_[j++];
      const bool same = before.trigger == now.trigger && before.generation[0] == now.generation[0] &&
                        before.generation[1] == now.generation[1];
      if (same) continue;
      ended(before);
      began(now);
    }
  }
}

void Physics::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
}

void Physics::Deliver(const Event& e) {
  for (int side = 0; side < 2; ++side) {
    const int other = 1 - side;
    Collider* self = LiveCollider(e.slot[side], e.generation[side]);
    Collider* them = LiveCollider(e.slot[other], e.generation[other]);
    if (!self || !them) return;
    switch (e.kind) {
      case Event::Kind::Enter:
        Notify(*self, e.slot[side], e.generation[side],
               [self, them](Component& c) { c.OnTriggerPairEnter(*self, *them); });
        break;
      case Event::Kind::Leave:
        Notify(*self, e.slot[side], e.generation[side],
               [self, them](Component& c) { c.OnTriggerPairLeave(*self, *them); });
        break;
      case Event::Kind::Collision: {
        Collision hit;
        hit.collider = them;
        hit.gameObject = &them->gameObject();
        hit.body = them->attachedBody();
        hit.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
        hit.normal = side == 0 ? -e.normal : e.normal;
        Notify(*self, e.slot[side], e.generation[side], [&hit](Component& c) { c.OnCollision(hit); });
        break;
      }
    }
  }
}

void Physics::Notify(const Collider& self, uint32_t slot, uint32_t generation,
                     const std::function<void(Component&)>& call) {
  GameObject& own = self.gameObject();
  world_.ForEachCreatedComponent(own, call);
  if (!LiveCollider(slot, generation)) return;
  RigidBody* body = self.attachedBody();
  if (body && &body->gameObject() != &own) world_.ForEachCreatedComponent(body->gameObject(), call);
}

// ---- queries -----------------------------------------------------------------

uint32_t Physics::BeginQuery() const {
  if (proxyMarks_.size() != proxies_.size()) proxyMarks_.assign(proxies_.size(), 0);
  if (++queryMark_ == 0) {
    std::fill(proxyMarks_.begin(), proxyMarks_.end(), 0);
    queryMark_ = 1;
  }
  return queryMark_;
}

// Starts a query: the returned function hands each proxy to `visit` at most
// once, and the proxies no grid cell lists (the ones too large for any grid
// and the strays) are handed over at once.
template <class Visit>
auto Physics::OfferOncePerQuery(Visit& visit) const {
  const uint32_t mark = BeginQuery();
  auto offer = [this, mark, &visit](uint32_t i) {
    if (proxyMarks_[i] == mark) return;
    proxyMarks_[i] = mark;
    visit(i);
  };
  for (uint32_t i : standing_->huge) offer(i);
  for (uint32_t i : moving_->huge) offer(i);
  for (uint32_t i : strays_) offer(i);
  return offer;
}

// Coarsest grid first, so the large colliders come before the small ones as
// they always have.
template <class Visit>
void Physics::ForEachProxyInRegion(const Bounds& region, Visit&& visit) const {
  auto offer = OfferOncePerQuery(visit);
  for (size_t level = kGridCount; level-- > 0;) {
    standing_->grids[level].ForEachInRegion(region, offer);
    moving_->grids[level].ForEachInRegion(region, offer);
  }
}

template <class Visit>
void Physics::ForEachProxyOnRay(Vec3 origin, Vec3 dir, float maxDistance, const float& nearest,
                                Visit&& visit) const {
  auto offer = OfferOncePerQuery(visit);
  for (size_t level = kGridCount; level-- > 0;) {
    standing_->grids[level].ForEachOnRay(origin, dir, maxDistance, nearest, offer);
    moving_->grids[level].ForEachOnRay(origin, dir, maxDistance, nearest, offer);
  }
}

template <class Offer>
void Physics::Grid::ForEachInRegion(const Bounds& region, Offer& offer) const {
  if (entries.empty() || !region.Intersects(bounds)) return;
  const int32_t loX = Cell(std::max(region.min.x, bounds.min.x));
  const int32_t hiX = Cell(std::min(region.max.x, bounds.max.x));
  const int32_t loZ = Cell(std::max(region.min.z, bounds.min.z));
  const int32_t hiZ = Cell(std::min(region.max.z, bounds.max.z));
  if ((int64_t{hiX} - loX + 1) * (int64_t{hiZ} - loZ + 1) > static_cast<int64_t>(members.size())) {
    for (uint32_t i : members) offer(i);
    return;
  }
  for (int32_t x = loX; x <= hiX; ++x)
    for (int32_t z = loZ; z <= hiZ; ++z) ForEachInCell(x, z, [&](const CellEntry& e) { offer(e.proxy); });
}

// Walks the cells along the ray, nearest first, and stops once `nearest`
// (kept up to date by the offer) lies before the next cell.
template <class Offer>
void Physics::Grid::ForEachOnRay(Vec3 origin, Vec3 dir, float maxDistance, const float& nearest,
                                 Offer& offer) const {
  float t0 = 0, t1 = maxDistance;
  if (entries.empty() || !ClipRay(origin, dir, bounds, t0, t1)) return;
  if ((t1 - t0) * inverseCellSize * 2 + 2 > static_cast<float>(members.size())) {
    for (uint32_t i : members) offer(i);
    return;
  }
  // Over the ground plane: [0] is x, [1] is z.
  const Vec3 start = origin + dir * t0;
  const float along[2] = {dir.x, dir.z};
  const float from[2] = {start.x, start.z};
  int32_t cell[2], step[2];
  float next[2], delta[2];
  for (int axis = 0; axis < 2; ++axis) {
    cell[axis] = Cell(from[axis]);
    if (along[axis] == 0) {
      step[axis] = 0;
      next[axis] = delta[axis] = FLT_MAX;
      continue;
    }
    step[axis] = along[axis] > 0 ? 1 : -1;
    const float boundary = static_cast<float>(cell[axis] + (along[axis] > 0 ? 1 : 0)) * cellSize;
    next[axis] = t0 + (boundary - from[axis]) / along[axis];
    delta[axis] = cellSize / std::fabs(along[axis]);
  }
  for (;;) {
    ForEachInCell(cell[0], cell[1], [&](const CellEntry& e) { offer(e.proxy); });
    const int axis = next[0] < next[1] ? 0 : 1;
    if (next[axis] > t1 || next[axis] >= nearest) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
  }
}

template <class Visit>
void Physics::ForEachFreshCollider(Visit&& visit) const {
  for (uint32_t slot : freshSlots_)
    if (const Collider* collider = slots_[slot].collider) visit(*collider);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) const {
  const float length = direction.Length();
  if (!(length > 0) || !(maxDistance > 0)) return false;
  const Vec3 dir = direction / length;
  float nearest = maxDistance;
  RaycastHit best;
  bool found = false;
  auto test = [&](const Collider& collider, const Shape& s) {
    float distance;
    Vec3 normal;
    if (collider.isTrigger || !RayShape(origin, dir, s, distance, normal) || distance > nearest) return;
    nearest = distance;
    found = true;
    best = {const_cast<Collider*>(&collider), origin + dir * distance, normal, distance};
  };
  ForEachProxyOnRay(origin, dir, maxDistance, nearest, [&](uint32_t i) {
    const Proxy& p = proxies_[i];
    if (LiveCollider(p.slot, p.generation)) test(*proxyShapes_[i].collider, proxyShapes_[i].shape);
  });
  ForEachFreshCollider([&](const Collider& collider) { test(collider, ShapeOf(collider)); });
  if (found && hit) *hit = best;
  return found;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius) const {
  std::vector<Collider*> found;
  if (!(radius >= 0)) return found;
  Shape probe;
  probe.kind = ColliderShape::Sphere;
  probe.ball = {centre, radius};
  const Bounds region = BoundsOf(probe);
  ForEachProxyInRegion(region, [&](uint32_t i) {
    const Proxy& p = proxies_[i];
    if (LiveCollider(p.slot, p.generation) && region.Intersects(p.bounds) &&
        Collide(probe, proxyShapes_[i].shape).depth >= 0)
      found.push_back(proxyShapes_[i].collider);
  });
  ForEachFreshCollider([&](const Collider& collider) {
    if (Collide(probe, ShapeOf(collider)).depth >= 0) found.push_back(const_cast<Collider*>(&collider));
  });
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
  return found;
}

bool Physics::Overlaps(const Collider& a, const Collider& b) { return Collide(ShapeOf(a), ShapeOf(b)).depth > 0; }

}  // namespace platform
