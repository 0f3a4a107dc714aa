/*
 * Drives the car by rewriting its rigid body's velocity and heading at each physics step, and
 * keeps the damage that collisions do to it. A step turns the raw inputs into a clamped Inputs
 * value, splits the velocity into forward and sideways speeds over level ground, changes each by
 * itself, caps the two together and then turns the car by the capped forward speed. Collisions
 * take a separate path: they raise damageAmount and squash boxes, while dents_ remembers the sizes
 * that Repair puts back. Gear and engine speed are worked out from the velocity when asked for.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"

namespace platform {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Below this forward speed (m/s) the brake pedal reverses instead of braking.
constexpr float kStandstillSpeed = 0.5f;
constexpr float kReverseShareOfAcceleration = 0.5f;
constexpr float kRollingResistance = 1.0f;  // m/s²
constexpr float kAirDrag = 0.002f;          // m/s² per (m/s)²
// How fast sideways motion dies away, per second: gripping and sliding.
constexpr float kGripRate = 8;
constexpr float kSlideGripRate = 1;
// The decay in Lateral shrinks the speed by a factor, so without this threshold a tiny slide would
// linger.
constexpr float kSidewaysAtRest = 0.01f;  // m/s, snapped to 0
constexpr float kWheelbase = 2.6f;        // m
// Turning never asks more sideways acceleration than this of the tyres, so
// the turn widens with speed.
constexpr float kMaxLateralAcceleration = 12;  // m/s²
constexpr float kHandbrakeTurnBoost = 0.5f;
constexpr float kMaxSteerDegrees = 80;
constexpr float kDamagePerImpactSpeed = 0.02f;  // per m/s above kMinImpactSpeed

// Stops NaN and infinity before they reach the body's velocity, where each step would carry them
// on into the next.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// What a dent squashes: the drawn box of the object's renderer, or the object itself.
Vec3 DentedSize(GameObject& object) {
  if (const Renderer* r = object.GetComponent<Renderer>()) return r->size;
  return object.transform().localScale();
}

// Must pick its target by the same test as DentedSize, or a renderer's size would end up as the
// object's scale.
void SetDentedSize(GameObject& object, Vec3 size) {
  if (Renderer* r = object.GetComponent<Renderer>()) r->size = size;
  else object.transform().SetLocalScale(size);
}

}  // namespace

// 3 m/s forward and 4 m/s sideways give 5 m/s, shown as 18 km/h.
float GroundSpeedKmh(const RigidBody& body, const Transform& car) {
  const Vec3 v = body.velocity;
  const float forward = Dot(v, car.forward());
  const float sideways = Dot(v, car.right());
  return std::sqrt(forward * forward + sideways * sideways) * kKmhPerMs;
}

void VehicleController::Describe(TypeBuilder<VehicleController>& t) {
  t.Setting("TopSpeedKmh", &VehicleController::TopSpeedKmh, Range::Between(0, 1000));
  t.Setting("acceleration", &VehicleController::acceleration, Range::Between(0, 1000));
  t.Setting("steerDegrees", &VehicleController::steerDegrees, Range::Between(0, 90));
  t.Setting("gasInput", &VehicleController::gasInput);
  t.Setting("brakeInput", &VehicleController::brakeInput);
  t.Setting("steerInput", &VehicleController::steerInput);
  t.Setting("handbrakeInput", &VehicleController::handbrakeInput);
  t.Setting("boostInput", &VehicleController::boostInput);
  t.Setting("readUserInput", &VehicleController::readUserInput);
  t.Setting("highBeam", &VehicleController::highBeam);
  t.Setting("indicatorState", &VehicleController::indicatorState);
  t.Setting("deformation", &VehicleController::deformation);
  t.Readable("speedKmh", [](const VehicleController& c) { return c.speedKmh(); });
  t.Readable("damageAmount", &VehicleController::damageAmount);
  t.Readable("deformMeshCount", [](const VehicleController& c) { return static_cast<int>(c.deformMeshes_.size()); });
  t.Readable("deformationOn", [](const VehicleController& c) { return c.deformation; });
  t.Readable("engineRpm", [](const VehicleController& c) { return c.engineRpm(); });
  t.Readable("gear", [](const VehicleController& c) { return c.gear(); });
  t.Message("ReadUserInput", &VehicleController::ReadUserInput);
  t.Message("SetDeformMeshesLength", &VehicleController::SetDeformMeshesLength);
  t.Message("SetDeformMeshes", &VehicleController::SetDeformMeshes);
  t.Message("ResetDeformMeshes", &VehicleController::ResetDeformMeshes);
  t.Message("SetDeformation", &VehicleController::SetDeformation);
}

// ---- state seen from outside ---------------------------------------------------

RigidBody* VehicleController::body() const {
  // Until EnsureBody has run, body_ is empty; the lookup lets the const getters work by then
  // without storing or adding a body.
  if (RigidBody* cached = body_.get()) return cached;
  return GetComponent<RigidBody>();
}

float VehicleController::speedKmh() const {
  const RigidBody* rb = body();
  return rb ? GroundSpeedKmh(*rb, transform()) : 0;
}

// ---- engine speed ----------------------------------------------------------------

float VehicleController::ForwardSpeedKmh() const {
  // Sideways speed is left out, so a sliding car does not rev its engine.
  const RigidBody* rb = body();
  return rb ? std::fabs(Dot(rb->velocity, transform().forward())) * kKmhPerMs : 0;
}

int VehicleController::gear() const {
  const float kmh = ForwardSpeedKmh();
  // The ratios fall from gear to gear, so the first that fits is the lowest. At 50 km/h first gear
  // would need 9000 rpm, second needs 5500, so the result is 2. The top gear is not tested: it
  // takes whatever is left.
  for (int g = 0; g < kGearCount - 1; ++g)
    if (kmh * kGearRatios[g] <= kShiftUpRpm) return g + 1;
  return kGearCount;
}

float VehicleController::engineRpm() const {
  // Gears count from 1 and the ratios from 0. Standing still gives 0 rpm, raised to 800; 160 km/h
  // in fifth gives 7200, held at 7000.
  return mathf::Clamp(ForwardSpeedKmh() * kGearRatios[gear() - 1], kIdleRpm, kMaxRpm);
}

// ---- damage ----------------------------------------------------------------------

void VehicleController::SetDeformMeshesLength(int length) {
  deformMeshes_.clear();
  // The length only reserves room; the list stays empty until meshes are added. A negative length
  // would become a huge size_t, so it counts as 0.
  deformMeshes_.reserve(static_cast<size_t>(std::max(length, 0)));
  deformation = true;
}

void VehicleController::SetDeformMeshes(GameObject* mesh) {
  if (mesh) deformMeshes_.emplace_back(mesh);
}

// Existing dents and damageAmount stay until SetDeformation is called with deformation off.
void VehicleController::ResetDeformMeshes() {
  deformMeshes_.clear();
  deformation = false;
}

void VehicleController::SetDeformation() {
  if (deformation) return;
  damageAmount = 0;
  Repair();
}

void VehicleController::OnCollision(const Collision& collision) {
  if (!deformation) return;
  // The absolute value makes the normal's direction irrelevant, and a scrape counts only by its
  // part along the normal. An impact of 12 m/s is 10 above the threshold: it adds 0.2 damage and
  // dents by a share of 0.1.
  const float impact = std::fabs(Dot(collision.relativeVelocity, collision.normal));
  if (impact <= kMinImpactSpeed) return;
  damageAmount = std::min(1.0f, damageAmount + (impact - kMinImpactSpeed) * kDamagePerImpactSpeed);
  DentBody(collision.normal, impact);
}

void VehicleController::DentBody(Vec3 worldNormal, float impactSpeed) {
  const float share = (impactSpeed - kMinImpactSpeed) * kDentPerImpactSpeed;
  if (deformMeshes_.empty()) {
    // The car's own scale would squash its collider and lamps too, so only its drawn box dents.
    if (GetComponent<Renderer>()) DentObject(gameObject(), worldNormal, share);
    return;
  }
  // A mesh listed twice is squashed twice by one hit, though dents_ holds it once.
  for (const Ref<GameObject>& mesh : deformMeshes_)
    if (GameObject* object = mesh.get()) DentObject(*object, worldNormal, share);
}

void VehicleController::DentObject(GameObject& object, Vec3 worldNormal, float share) {
  auto known = std::find_if(dents_.begin(), dents_.end(), [&](const Dent& d) { return d.object.get() == &object; });
  // The size has to be recorded before the first squash. Later hits find this entry, so the lower
  // limit and Repair both keep referring to the undented size.
  if (known == dents_.end()) known = dents_.insert(dents_.end(), Dent{Ref<GameObject>(&object), DentedSize(object)});
  const Vec3 undented = known->undented;
  const Vec3 along = object.transform().InverseTransformDirection(worldNormal);
  const Vec3 before = DentedSize(object);
  // With a share of 0.1 straight along an axis, a size of 2 becomes 1.8, and repeated hits stop at
  // 1.4. An axis at right angles to the normal keeps its size. The limit also catches shares above
  // 1, where the factor can turn negative.
  auto squash = [share](float size, float direction, float smallest) {
    return std::max(size * (1 - share * std::fabs(direction)), smallest);
  };
  SetDentedSize(object, {squash(before.x, along.x, undented.x * kMinBodyShare),
                         squash(before.y, along.y, undented.y * kMinBodyShare),
                         squash(before.z, along.z, undented.z * kMinBodyShare)});
}

void VehicleController::Repair() {
  for (const Dent& dent : dents_)
    if (GameObject* object = dent.object.get()) SetDentedSize(*object, dent.undented);
  // Forgetting the sizes lets the next hit record whatever size the object has by then.
  dents_.clear();
}

// ---- driving ---------------------------------------------------------------------

void VehicleController::OnFirstFrame() { EnsureBody(); }

RigidBody& VehicleController::EnsureBody() {
  if (!body_) {
    RigidBody* found = GetComponent<RigidBody>();
    body_ = found ? found : gameObject().AddComponent<RigidBody>();
    body_->drag = 0;  // grip and rolling drag are modelled here
  }
  return *body_;
}

void VehicleController::OnPhysicsStep() {
  RigidBody& rb = EnsureBody();
  if (!rb.isActiveAndEnabled() || rb.isKinematic) return;
  Transform& t = transform();
  // Levelling and normalizing the heading keeps the speeds in true m/s on a pitched car.
  const Vec3 heading = ProjectOnPlane(t.forward(), Vec3::Up()).Normalized();
  if (heading == Vec3::Zero()) return;  // pointing straight up or down: no ground to drive on
  const Vec3 side = Cross(Vec3::Up(), heading);

  const float dt = world().time().deltaTime();
  const Inputs in = InputsInUse();
  // The old speeds are kept because the cap depends on how fast the car was before this step.
  const PlaneVelocity before{Dot(rb.velocity, heading), Dot(rb.velocity, side)};
  PlaneVelocity after{Longitudinal(before.forward, in, dt), Lateral(before.sideways, in, dt)};
  after = CappedToTopSpeed(before, after, dt);
  rb.velocity = heading * after.forward + side * after.sideways;

  const float yawDegrees = YawRate(after.forward, in) * dt;
  // Multiplying from the left turns about the world's up axis, even on a tilted car. The velocity
  // is not turned with it, so part of it counts as sideways at the next step and Lateral wears it
  // away.
  if (yawDegrees != 0) t.SetRotation(Quat::AngleAxis(yawDegrees, Vec3::Up()) * t.rotation());
}

VehicleController::Inputs VehicleController::InputsInUse() const {
  if (!readUserInput) return {};
  Inputs in;
  in.gas = mathf::Clamp01(Finite(gasInput));
  in.brake = mathf::Clamp01(Finite(brakeInput));
  in.steer = mathf::Clamp(Finite(steerInput), -1, 1);
  in.handbrake = mathf::Clamp01(Finite(handbrakeInput));
  // A boost that is not finite becomes 0 and is then raised to 1, so it cannot weaken the gas.
  in.boost = mathf::Clamp(Finite(boostInput), 1, kMaxBoost);
  return in;
}

float VehicleController::Longitudinal(float forward, const Inputs& in, float dt) const {
  const float push = std::max(acceleration, 0.0f);
  forward += push * in.gas * in.boost * dt;
  // Holding the brake from 10 m/s slows the car to 0.5 m/s, then the same pedal pushes it
  // backwards. With gas pressed too, it never reverses, and the brake acts only on forward motion.
  const bool reversing = in.brake > 0 && in.gas <= 0 && forward <= kStandstillSpeed;
  if (reversing) {
    forward -= push * kReverseShareOfAcceleration * in.brake * dt;
  } else if (forward > 0) {
    forward = mathf::MoveTowards(forward, 0, kBrakeDeceleration * in.brake * dt);
  }
  forward = mathf::MoveTowards(forward, 0, kHandbrakeDeceleration * in.handbrake * dt);
  // Reversing counts as engine push, or resistance would work against it. When coasting at 20 m/s
  // the resistance is 1 + 0.002 * 400 = 1.8 m/s².
  const bool enginePushing = in.gas > 0 || reversing;
  if (!enginePushing) {
    const float resistance = kRollingResistance + kAirDrag * forward * forward;
    forward = mathf::MoveTowards(forward, 0, resistance * dt);
  }
  return forward;
}

float VehicleController::Lateral(float sideways, const Inputs& in, float dt) const {
  const float rate = mathf::Lerp(kGripRate, kSlideGripRate, in.handbrake);
  // The exponential makes two half steps equal one whole step. Over 0.02 s gripping tyres keep
  // about 85% of the sideways speed, and a full handbrake keeps about 98%.
  sideways *= std::exp(-rate * dt);
  return std::fabs(sideways) < kSidewaysAtRest ? 0.0f : sideways;
}

float VehicleController::PlaneVelocity::Length() const { return std::sqrt(forward * forward + sideways * sideways); }

VehicleController::PlaneVelocity VehicleController::CappedToTopSpeed(PlaneVelocity before, PlaneVelocity after,
                                                                      float dt) const {
  float top = std::max(Finite(TopSpeedKmh), 0.0f) / kKmhPerMs;
  // 30 km/h is about 8.3 m/s; a lower TopSpeedKmh still wins.
  if (after.forward < 0) top = std::min(top, kReverseTopSpeedKmh / kKmhPerMs);
  const float speedBefore = before.Length();
  // A car already too fast slows down at a bounded rate instead of jumping to the cap.
  const float limit = speedBefore > top ? std::max(top, speedBefore - kCapDeceleration * dt) : top;
  const float speedAfter = after.Length();
  if (speedAfter <= limit) return after;
  // Scaling both parts alike keeps the direction of travel: 24 forward and 7 sideways make 25, and
  // a limit of 20 gives 19.2 and 5.6. A speed of 0 has already returned, so the division is sound.
  const float scale = limit / speedAfter;
  return {after.forward * scale, after.sideways * scale};
}

float VehicleController::YawRate(float forward, const Inputs& in) const {
  const float speed = std::fabs(forward);
  // Zero speed must leave here, as the tyre limit below divides by it.
  if (in.steer == 0 || speed == 0) return 0;
  const float wheelRadians = mathf::Clamp(steerDegrees, 0, kMaxSteerDegrees) * std::fabs(in.steer) * mathf::kDeg2Rad;
  const float geometric = speed * std::tan(wheelRadians) / kWheelbase;
  // At 10 m/s and 35 degrees the geometry asks for about 2.7 rad/s, but the tyres allow 1.2, about
  // 69 degrees per second. The handbrake factor comes after the limit, so it can exceed it by up
  // to half.
  const float rate = std::min(geometric, kMaxLateralAcceleration / speed) * (1 + kHandbrakeTurnBoost * in.handbrake);
  return rate * mathf::Sign(in.steer) * mathf::Sign(forward) * mathf::kRad2Deg;
}

}  // namespace platform
