// Engine math: vectors, quaternions, colours and scalar helpers.
//
// Conventions (the same as the common phone engines):
//   * left-handed coordinates, +Y up, +Z forward, +X right;
//   * angles in the public API are in degrees;
//   * a positive rotation about +Y turns +Z (forward) towards +X (right),
//     a positive rotation about +X turns +Z towards -Y (down);
//   * Euler angles (x, y, z) apply z first, then x, then y:
//       Quat::Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)
//   * Quat * Quat composes, the right-hand operand is applied first;
//   * == and != are exact comparisons; use ApproxEqual for tolerances.
//
// Scalar helpers live in platform::mathf (mathf::Clamp, mathf::Lerp, ...).
#pragma once

#include <cassert>
#include <cfloat>
#include <cmath>

namespace platform {

namespace mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into [0, length), also for negative t. Returns 0 when length <= 0.
float Repeat(float t, float length);

// Shortest signed difference target - current between two angles, in (-180, 180].
float DeltaAngle(float current, float target);

// Lerp between two angles along the shortest way round; t clamped to [0, 1].
// The result is not wrapped (LerpAngle(350, 10, 0.5) == 360).
float LerpAngle(float a, float b, float t);

// True when |a - b| < max(1e-6 * max(|a|, |b|), 8 * FLT_EPSILON).
bool Approximately(float a, float b);

}  // namespace mathf

// ---------------------------------------------------------------------------

struct Vec2 {
  float x = 0, y = 0;

  float Length() const { return std::sqrt(x * x + y * y); }

  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

// ---------------------------------------------------------------------------

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec3 Normalized() const;

  // 0 -> x, 1 -> y, 2 -> z; any other index is a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The usual component formula: Cross(Right, Up) == Forward, Cross(Up, Forward) == Right.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// t clamped to [0, 1].
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

// Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero.
float Angle(Vec3 from, Vec3 to);
// Angle(from, to), negative when Cross(from, to) points against axis.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Moves current in a straight line towards target, by at most maxDelta; never overshoots.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// v less its component along normal (normal need not be unit); v itself for a zero normal.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
// Every component within eps.
constexpr bool ApproxEqual(Vec3 a, Vec3 b, float eps = 0.001f) {
  return (a.x - b.x <= eps && b.x - a.x <= eps) && (a.y - b.y <= eps && b.y - a.y <= eps) &&
         (a.z - b.z <= eps && b.z - a.z <= eps);
}

// ---------------------------------------------------------------------------

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // Degrees; z applied first, then x, then y.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z);
  // Rotation by degrees about axis (axis need not be unit; zero axis gives identity).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation that maps Forward to forward and keeps Up as close to up as possible.
  // Identity for a zero forward; when forward is parallel to up it is
  // FromToRotation(Forward, forward).
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // Shortest rotation that turns direction from into direction to
  // (identity if either is zero; a 180 degree turn about some perpendicular axis if opposite).
  static Quat FromToRotation(Vec3 from, Vec3 to);

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  Vec3 EulerAngles() const;
  // The inverse rotation (the conjugate over the squared norm); identity for a zero quaternion.
  Quat Inverse() const;
  // Unit quaternion; identity for a zero quaternion.
  Quat Normalized() const;
};

constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v by q (q is expected to be a unit quaternion).
constexpr Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = 2.0f * Cross(u, v);
  return v + q.w * t + Cross(u, t);
}
constexpr bool operator==(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle in degrees, in [0, 180], of the rotation that takes a to b.
float Angle(Quat a, Quat b);
// Spherical interpolation along the shortest path; t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Normalized linear interpolation along the shortest path; t clamped to [0, 1].
Quat Lerp(Quat a, Quat b, float t);
// Rotates from towards to by at most maxDegreesDelta; returns exactly `to` once within reach.
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);
// Same rotation (q and -q count as equal) to within `degrees`.
bool ApproxEqual(Quat a, Quat b, float degrees = 0.01f);

// ---------------------------------------------------------------------------

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }
// Component-wise, t clamped to [0, 1].
constexpr Color Lerp(Color x, Color y, float t) {
  t = mathf::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}
// Every component within eps.
constexpr bool ApproxEqual(Color x, Color y, float eps = 0.001f) {
  return (x.r - y.r <= eps && y.r - x.r <= eps) && (x.g - y.g <= eps && y.g - x.g <= eps) &&
         (x.b - y.b <= eps && y.b - x.b <= eps) && (x.a - y.a <= eps && y.a - x.a <= eps);
}

}  // namespace platform
