/*
 * Implements the scalar, vector and quaternion functions that the math header only declares. Most
 * vector and quaternion work widens its float input to double, computes there and narrows once on
 * return, while Quat's Euler, AngleAxis, Inverse and Normalized stay in float. Larger rotations
 * rest on smaller ones: LookRotation goes through FromBasis or FromToRotation, and RotateTowards
 * through Angle and SlerpUnclamped. Zero-length input gets a fixed fallback instead of a division
 * by zero. No state is kept between calls.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kRad2DegD = 180.0 / kPiD;

// Double-precision helpers: the float API rounds once at the end.
struct DVec {
  double x, y, z;
};
struct DQuat {
  double x, y, z, w;
};

DVec ToD(Vec3 v) { return {v.x, v.y, v.z}; }
DQuat ToD(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToVec(DVec v) { return {float(v.x), float(v.y), float(v.z)}; }
Quat ToQuat(DQuat q) { return {float(q.x), float(q.y), float(q.z), float(q.w)}; }

double Dot(DVec a, DVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec Cross(DVec a, DVec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double LengthD(DVec v) { return std::sqrt(Dot(v, v)); }
double Dot(DQuat a, DQuat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

DQuat Mul(DQuat a, DQuat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Unit quaternion; identity for zero (or non-finite) input.
DQuat Normalize(DQuat q) {
  const double n = std::sqrt(Dot(q, q));
  // The negated test also catches NaN, which fails every ordering comparison; isfinite catches
  // infinite components.
  if (!(n > 0.0) || !std::isfinite(n)) return {0, 0, 0, 1};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Rotation whose matrix has the given (orthonormal) columns.
DQuat FromBasis(DVec c0, DVec c1, DVec c2) {
  const double m00 = c0.x, m10 = c0.y, m20 = c0.z;
  const double m01 = c1.x, m11 = c1.y, m21 = c1.z;
  const double m02 = c2.x, m12 = c2.y, m22 = c2.z;
  const double trace = m00 + m11 + m22;
  DQuat q;
  // Each branch solves for one component from the diagonal, for example 1 + trace = 4w², then
  // divides by s, four times that component. Choosing a large one keeps the division accurate. A
  // half turn about Y has diagonal (-1, 1, -1) and trace -1, so the m11 branch runs with s = 4 and
  // y = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

// Some unit vector perpendicular to the unit vector v.
DVec AnyPerpendicular(DVec v) {
  // Cross with the world axis least aligned with v.
  DVec axis = std::fabs(v.x) < 0.9 ? DVec{1, 0, 0} : DVec{0, 1, 0};
  DVec p = Cross(v, axis);
  // Never near zero for a unit v: the cross product is at least about 0.43 long with the X axis
  // and 0.9 with the Y axis.
  const double n = LengthD(p);
  return {p.x / n, p.y / n, p.z / n};
}

// Angle wrapped into [0, 360) after rounding to float.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  // A tiny negative angle such as -1e-9 is just under 360 in double but rounds to 360.0f here,
  // hence the upper test below.
  float f = float(d);
  if (f >= 360.0f || f <= 0.0f) f = 0.0f;  // also turns -0 into 0
  return f;
}

}  // namespace

// --- mathf -------------------------------------------------------------------

namespace mathf {

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself avoids overshoot and rounding leftovers. A negative maxDelta never
  // passes this test: from 2 towards 5 with -1 gives 1.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor rounds towards minus infinity, which handles negative t: for -30 and 360 it gives -1, so
  // r = -30 + 360 = 330.
  float r = t - std::floor(t / length) * length;
  if (r < 0.0f) r = 0.0f;
  if (r >= length) r = 0.0f;  // rounding of a tiny negative t lands on length
  return r;
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it is 340, which becomes -20 below.
  // Exactly 180 stays positive.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

bool Approximately(float a, float b) {
  // The tolerance is relative for large values, about 0.001 at 1000. Near zero it would vanish, so
  // the fixed floor takes over.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

}  // namespace mathf

// --- Vec3 ----------------------------------------------------------------------

Vec3 Vec3::Normalized() const {
  const DVec v = ToD(*this);
  const double n = LengthD(v);
  // Squares of even the smallest floats do not underflow in double, so only a true zero or a NaN
  // ends up here.
  if (!(n > 0.0)) return Zero();
  return ToVec({v.x / n, v.y / n, v.z / n});
}

float Angle(Vec3 from, Vec3 to) {
  const DVec a = ToD(from), b = ToD(to);
  if (Dot(a, a) == 0.0 || Dot(b, b) == 0.0) return 0.0f;
  // atan2 keeps precision for tiny and near-180 angles, unlike acos of the dot.
  return float(std::atan2(LengthD(Cross(a, b)), Dot(a, b)) * kRad2DegD);
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float angle = Angle(from, to);
  // A zero dot product counts as positive, so opposite vectors give +180, as does any axis lying
  // in their plane for other angles.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 diff = target - current;
  const float dist = diff.Length();
  // The zero test matters when maxDelta is negative: the first test then fails and the division
  // below would be by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff * (maxDelta / dist);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
  const DVec n = ToD(normal);
  const double sqr = Dot(n, n);
  if (sqr == 0.0) return v;
  // Dividing by the squared length makes a unit normal unnecessary. For v = (1, 2, 3) and normal
  // (0, 2, 0), k = 4 / 4 = 1 and the result is (1, 0, 3).
  const double k = Dot(ToD(v), n) / sqr;
  return ToVec({v.x - n.x * k, v.y - n.y * k, v.z - n.z * k});
}

// --- Quat ----------------------------------------------------------------------

Quat Quat::Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// In float: objects turn every frame, and float keeps a quarter turn exact.
Quat Quat::Euler(float pitch, float yaw, float roll) {
  const float hx = pitch * (mathf::kDeg2Rad * 0.5f), hy = yaw * (mathf::kDeg2Rad * 0.5f),
              hz = roll * (mathf::kDeg2Rad * 0.5f);
  const float sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
  const float sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz written out.
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const float n = axis.Length();
  // An axis so long that its squared length overflows float also gives identity.
  if (!(n > 0.0f) || !std::isfinite(n)) return Identity();
  const float half = degrees * (mathf::kDeg2Rad * 0.5f);
  const float s = std::sin(half) / n;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  DVec f = ToD(forward);
  const double fl = LengthD(f);
  if (!(fl > 0.0)) return Identity();
  f = {f.x / fl, f.y / fl, f.z / fl};

  // This order gives the right-hand axis in left-handed coordinates. Its length is |up| times the
  // sine of the angle to f, so the test below compares against |up| and does not depend on how
  // long up is.
  DVec r = Cross(ToD(up), f);
  const double rl = LengthD(r);
  // Parallel (or zero) up: no plane to keep up in, so take the shortest turn.
  if (!(rl > 1e-6 * LengthD(ToD(up)))) return FromToRotation(Vec3::Forward(), forward);
  r = {r.x / rl, r.y / rl, r.z / rl};
  // Already unit length, because f and r are unit and perpendicular.
  const DVec u = Cross(f, r);
  return ToQuat(FromBasis(r, u, f));
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  DVec a = ToD(from), b = ToD(to);
  const double al = LengthD(a), bl = LengthD(b);
  if (!(al > 0.0) || !(bl > 0.0)) return Identity();
  a = {a.x / al, a.y / al, a.z / al};
  b = {b.x / bl, b.y / bl, b.z / bl};
  const double d = Dot(a, b);
  // For opposite directions both the cross product and 1 + d vanish, leaving nothing to normalize.
  // A zero w is a half turn about p.
  if (d < -1.0 + 1e-12) {
    const DVec p = AnyPerpendicular(a);
    return ToQuat(DQuat{p.x, p.y, p.z, 0.0});
  }
  // Half-way quaternion: (cross, 1 + dot) normalized is the rotation by the angle between them.
  const DVec c = Cross(a, b);
  return ToQuat(Normalize({c.x, c.y, c.z, 1.0 + d}));
}

Vec3 Quat::EulerAngles() const {
  const DQuat q = Normalize(ToD(*this));
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Rotation matrix elements (row, column) of R = Ry * Rx * Rz:
  //   m12 = -sin(ax), m02 = sin(ay) cos(ax), m22 = cos(ay) cos(ax),
  //   m10 = cos(ax) sin(az), m11 = cos(ax) cos(az).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  // Never negative, so ax stays within -90 to 90 before wrapping; a pitch of -30 is returned as
  // 330. The atan2 calls below need no division by cos(ax), since it scales both arguments alike.
  const double cosX = std::sqrt(m02 * m02 + m22 * m22);
  const double ax = std::atan2(-m12, cosX);
  double ay, az;
  if (cosX > 1e-6) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock (x = +-90): only y -+ z is defined; put it all in y.
    az = 0.0;
    // With az at zero, m20 is -sin(ay) and m00 is cos(ay), neither of which vanishes along with
    // cos(ax).
    ay = std::atan2(-m20, m00);
  }
  return {WrapDegrees(ax * kRad2DegD), WrapDegrees(ay * kRad2DegD), WrapDegrees(az * kRad2DegD)};
}

Quat Quat::Inverse() const {
  const float n = x * x + y * y + z * z + w * w;
  if (!(n > 0.0f)) return Identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (!(n > 0.0f) || !std::isfinite(n)) return Identity();
  const float inverse = 1 / n;
  return {x * inverse, y * inverse, z * inverse, w * inverse};
}

float Angle(Quat a, Quat b) {
  const DQuat qa = Normalize(ToD(a)), qb = Normalize(ToD(b));
  // Relative rotation conj(a) * b; its half angle from atan2 stays precise near 0.
  const DQuat r = Mul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
  const double im = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // fabs makes q and -q count as the same rotation and keeps the half angle within 90 degrees, so
  // the result is at most 180.
  return float(2.0 * std::atan2(im, std::fabs(r.w)) * kRad2DegD);
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  const DQuat qa = Normalize(ToD(a));
  DQuat qb = Normalize(ToD(b));
  double d = Dot(qa, qb);
  // Negating a quaternion leaves its rotation unchanged, so flipping qb here selects the shorter
  // way round.
  if (d < 0.0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    d = -d;
  }
  double ka, kb;
  // Here theta is below about 0.001 radians and sin(theta) nears zero, so plain linear weights
  // replace the division; the final Normalize restores unit length.
  if (d > 0.9999995) {
    ka = 1.0 - t;
    kb = t;
  } else {
    const double theta = std::acos(std::min(d, 1.0));
    const double s = std::sin(theta);
    // theta is half the turn between the two. For a 90 degree turn at t = 0.5 it is 45 degrees,
    // and both weights are sin(22.5) / sin(45), about 0.541.
    ka = std::sin((1.0 - t) * theta) / s;
    kb = std::sin(t * theta) / s;
  }
  return ToQuat(Normalize({qa.x * ka + qb.x * kb, qa.y * ka + qb.y * kb, qa.z * ka + qb.z * kb,
                        qa.w * ka + qb.w * kb}));
}

Quat Slerp(Quat a, Quat b, float t) {
  if (t <= 0.0f) return a.Normalized();
  if (t >= 1.0f) return b.Normalized();
  return SlerpUnclamped(a, b, t);
}

Quat Lerp(Quat a, Quat b, float t) {
  const double k = mathf::Clamp01(t);
  // Unlike in SlerpUnclamped, the inputs are not normalized first, so the longer of two unequal
  // quaternions pulls the blend towards itself.
  const DQuat qa = ToD(a);
  DQuat qb = ToD(b);
  if (Dot(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
  return ToQuat(Normalize({qa.x + (qb.x - qa.x) * k, qa.y + (qb.y - qa.y) * k,
                        qa.z + (qb.z - qa.z) * k, qa.w + (qb.w - qa.w) * k}));
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // The zero test also prevents dividing by zero below. With 90 degrees to go and a limit of 30, t
  // is 1/3; a negative limit gives a negative t and turns away from the target.
  if (angle == 0.0f || maxDegreesDelta >= angle) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool ApproxEqual(Quat a, Quat b, float degrees) { return Angle(a, b) <= degrees; }

}  // namespace platform
