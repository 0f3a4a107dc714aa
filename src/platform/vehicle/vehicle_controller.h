#pragma once
// A simple arcade car: drives the RigidBody on its object from gas, brake,
// steering, handbrake and boost inputs, at every physics step. A body is added
// at the first frame (or first step) when the object has none.
//
// Inputs are public members that the game writes every frame (scenarios may
// set them too):
// - gasInput, brakeInput, handbrakeInput: 0..1; steerInput: -1 (left) .. 1
//   (right). Values outside are clamped when used, never when stored.
// - boostInput multiplies the push of the gas; 1 or less is no boost, and the
//   push grows with it up to kMaxBoost.
// Driving, at each physics step (scaled time, so a frozen game stands still):
// - Gas pushes along the car's heading at `acceleration` m/s² times the gas.
// - Brake slows the forward motion at kBrakeDeceleration m/s²; from (nearly)
//   standing, or while rolling backwards, it reverses at half the
//   acceleration, up to kReverseTopSpeedKmh.
// - With the gas released, rolling resistance and air drag slow the car until
//   it stands.
// - Steering turns the heading at a rate that grows with the forward speed:
//   no turning while standing, the other way round while reversing.
// - Lateral grip takes the sideways motion away; the handbrake brakes hard and
//   lets the car slide, and turns it a little quicker.
// - The ground speed (the velocity within the car's horizontal plane) never
//   rises above TopSpeedKmh; a car above it (the cap was lowered) brakes
//   towards it at kCapDeceleration m/s² and then holds it.
// - The body keeps its height: vertical velocity is removed.
// - A kinematic or switched-off body is left alone.
// - With readUserInput false the inputs are ignored, as if all were released:
//   the car coasts to a stop. They are read again once it is true.
// Lights: highBeam and indicatorState are kept for the game; they do not
// change the driving.
// Engine speed (engineRpm), for a rev counter; it does not change the driving.
// A five-speed box that always sits in the lowest gear whose engine speed at
// the car's forward speed stays at or below kShiftUpRpm (so it shifts up
// there and down again on the way back). The engine speed is the forward
// speed in km/h (backwards counts the same) times the gear's ratio in rpm per
// km/h, never below kIdleRpm and never above kMaxRpm. The gears end at about
// 36, 59, 87, 116 and 144 km/h; past that the top gear revs on to kMaxRpm.
// Damage: "SetDeformMeshesLength" starts a new list of deformation meshes and
// switches deformation on (`deformationOn`), whatever the list then holds;
// "SetDeformMeshes" adds one mesh (twice given, twice listed);
// "ResetDeformMeshes" empties the list and switches deformation off.
// "SetDeformation" (no argument; one given is ignored) applies the choice:
// with deformation off the car is repaired (damageAmount 0, every dent taken
// out). While deformation is on, every collision harder than kMinImpactSpeed
// along the contact normal adds to damageAmount (0..1) and dents the body:
// - what is dented is each listed mesh object; with an empty list, the car's
//   own drawn box (the first Renderer on its object; none, no dent);
// - a dent squashes the drawn box (the object's first Renderer's size; the
//   object's local scale when it has no renderer) along the contact normal,
//   seen in that object's own axes, by kDentPerImpactSpeed of its size per
//   m/s above kMinImpactSpeed; no axis ever shrinks below kMinBodyShare of
//   the size it had before its first dent.
// The `deformation` setting is the same choice.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type.h"

namespace platform {

class RigidBody;
class Transform;

// Ground speed in km/h: the body's velocity within the plane of `car`'s
// forward and right axes; motion along its up axis does not count.
float GroundSpeedKmh(const RigidBody& body, const Transform& car);

// The game numbers these 0 off, 1 right, 2 left, 3 all (hazard lights).
enum class VehicleIndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };
KB_ENUM(VehicleIndicatorState, {"Off", 0}, {"Right", 1}, {"Left", 2}, {"All", 3})

class VehicleController : public Component {
  KB_COMPONENT(VehicleController)

 public:
  static constexpr float kBrakeDeceleration = 12;       // m/s², full brake
  static constexpr float kHandbrakeDeceleration = 8;    // m/s², full handbrake
  static constexpr float kCapDeceleration = 8;          // m/s², above the top speed
  static constexpr float kReverseTopSpeedKmh = 30;
  static constexpr float kMaxBoost = 2.5f;
  static constexpr float kMinImpactSpeed = 2;           // m/s along the contact normal
  static constexpr float kDentPerImpactSpeed = 0.01f;   // share of the size per m/s above kMinImpactSpeed
  static constexpr float kMinBodyShare = 0.7f;          // of each axis's undented size
  static constexpr float kIdleRpm = 800;
  static constexpr float kShiftUpRpm = 6500;
  static constexpr float kMaxRpm = 7000;
  static constexpr int kGearCount = 5;
  static constexpr float kGearRatios[kGearCount] = {180, 110, 75, 56, 45};  // rpm per km/h

  // Settings.
  float TopSpeedKmh = 120;
  float acceleration = 6;  // m/s² at full gas
  float steerDegrees = 35;  // front wheel angle at full steering

  // Inputs.
  float gasInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  float boostInput = 1;
  bool readUserInput = true;

  // Lights.
  bool highBeam = false;
  VehicleIndicatorState indicatorState = VehicleIndicatorState::Off;

  // Damage.
  bool deformation = false;
  float damageAmount = 0;

  // Ground speed of the body in km/h; 0 without a body.
  float speedKmh() const;
  // 1 .. kGearCount, and the engine speed in it (see above).
  int gear() const;
  float engineRpm() const;
  RigidBody* body() const;
  const std::vector<Ref<GameObject>>& deformMeshes() const { return deformMeshes_; }

  // Named messages.
  void ReadUserInput(bool read) { readUserInput = read; }
  void SetDeformMeshesLength(int length);
  void SetDeformMeshes(GameObject* mesh);
  void ResetDeformMeshes();
  void SetDeformation();

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnCollision(const Collision& collision) override;

 private:
  struct Inputs {
    float gas = 0, brake = 0, steer = 0, handbrake = 0, boost = 1;
  };
  // Speeds in m/s along the car's heading and its right side.
  struct PlaneVelocity {
    float forward = 0, sideways = 0;
    float Length() const;
  };

  RigidBody& EnsureBody();
  Inputs InputsInUse() const;
  float Longitudinal(float forward, const Inputs& in, float dt) const;
  float Lateral(float sideways, const Inputs& in, float dt) const;
  PlaneVelocity CappedToTopSpeed(PlaneVelocity before, PlaneVelocity after, float dt) const;
  float YawRate(float forward, const Inputs& in) const;  // degrees per second
  float ForwardSpeedKmh() const;

  // One dented object and the size it had before its first dent.
  struct Dent {
    Ref<GameObject> object;
    Vec3 undented;
  };
  void DentBody(Vec3 worldNormal, float impactSpeed);
  void DentObject(GameObject& object, Vec3 worldNormal, float share);
  void Repair();

  Ref<RigidBody> body_;
  std::vector<Dent> dents_;
  std::vector<Ref<GameObject>> deformMeshes_;
};

}  // namespace platform
