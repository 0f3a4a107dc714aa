/*
 * Checks the scalar, vector, quaternion and colour maths against hand-worked values and against
 * properties that must hold for whole sets of inputs. The tests share no state and can run in any
 * order. They fix the conventions other code relies on: angles in degrees, left-handed axes, and
 * quaternion products that apply the right operand first. Two macros do the tolerant comparisons,
 * one for vectors and one for rotations, where q and -q count as equal. Plain equality is kept for
 * results that must be exact, such as arriving at a target, and static_assert shows that some
 * operations also work at compile time.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

namespace platform {
// Readable failure messages.
std::ostream& operator<<(std::ostream& os, Vec3 v) {
  // The operators live in the namespace of their types so that argument-dependent lookup finds
  // them from inside GoogleTest, which otherwise prints raw bytes.
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "]";
}
}  // namespace platform

namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;
namespace mathf = platform::mathf;

// The tolerance is tighter than the default of ApproxEqual. Both arguments appear again in the
// failure message, so they should have no side effects. The macro ends in an open stream
// expression, which lets a caller append more text with <<.
#define EXPECT_VEC_NEAR(a, b)                                                   \
  EXPECT_TRUE(platform::ApproxEqual((a), (b), 1e-4f)) << "  " << (a) << "\n  vs " << (b)
// Compares rotations, not components, so a quaternion and its negation pass as equal. A failure
// also prints the angle between the two, which tells rounding noise from a wrong turn.
#define EXPECT_ROT_EQ(a, b) \
  EXPECT_TRUE(platform::ApproxEqual((a), (b))) << "  " << (a) << "\n  vs " << (b) \
                                               << "\n  angle " << platform::Angle((a), (b))

// ---------------------------------------------------------------------------
// Scalars

TEST(MathScalar, Constants) {
  EXPECT_FLOAT_EQ(mathf::kPi, 3.14159265f);
  EXPECT_FLOAT_EQ(180.0f * mathf::kDeg2Rad, mathf::kPi);
  EXPECT_FLOAT_EQ(mathf::kPi * mathf::kRad2Deg, 180.0f);
}

// Lerp clamps its factor, so 2.0 gives the end value and -1.0 the start. InverseLerp clamps too
// and accepts reversed bounds: (3 - 4) / (2 - 4) is 0.5. An empty range such as 2 to 2 gives 0
// instead of a division by zero.
TEST(MathScalar, ClampLerpInverseLerp) {
  EXPECT_EQ(mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(mathf::Clamp(-1, 0, 3), 0);
  EXPECT_EQ(mathf::Clamp(2, 0, 3), 2);
  EXPECT_EQ(mathf::Clamp01(1.5f), 1);
  EXPECT_EQ(mathf::Clamp01(-0.5f), 0);
  EXPECT_EQ(mathf::Lerp(2, 4, 0.5f), 3);
  EXPECT_EQ(mathf::Lerp(2, 4, 2.0f), 4);
  EXPECT_EQ(mathf::Lerp(2, 4, -1.0f), 2);
  EXPECT_EQ(mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_EQ(mathf::InverseLerp(2, 4, 10), 1);
  EXPECT_EQ(mathf::InverseLerp(4, 2, 3), 0.5f);
  EXPECT_EQ(mathf::InverseLerp(2, 2, 3), 0);
  static_assert(mathf::Lerp(0, 10, 0.25f) == 2.5f);
}

// The step is a distance without sign, and the target decides the direction: 11 moves down to 10
// with step 3, and 0 moves to -3 when aiming at -10. A remaining distance below the step returns
// the target exactly.
TEST(MathScalar, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(mathf::MoveTowards(11, 10, 3), 10);
  EXPECT_EQ(mathf::MoveTowards(10, 10, 0), 10);
}

// Sign has no zero result: both zeros count as positive. The tolerance of Approximately grows with
// the values, so a gap of 0.5 is accepted at a million but 0.001 is not at 1. Near zero a small
// absolute tolerance takes over, since a purely relative one would shrink to nothing.
TEST(MathScalar, SignAndApproximately) {
  EXPECT_EQ(mathf::Sign(0.0f), 1);
  EXPECT_EQ(mathf::Sign(-0.0f), 1);
  EXPECT_EQ(mathf::Sign(3.0f), 1);
  EXPECT_EQ(mathf::Sign(-0.1f), -1);
  EXPECT_TRUE(mathf::Approximately(1.0f, 1.0f + FLT_EPSILON));
  EXPECT_TRUE(mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_TRUE(mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(mathf::Approximately(1e6f, 1e6f + 2.0f));
  EXPECT_FALSE(mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(mathf::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(mathf::Approximately(0.0f, 1e-5f));
}

TEST(MathScalar, RepeatWithNegatives) {
  // The result takes the sign of the length, unlike fmod: -4 over 3 is -4 + 2 * 3 = 2, where fmod
  // gives -1. Exact multiples, negative ones included, give 0.
  struct Case { float t, length, expected; };
  const Case cases[] = {
      {5, 3, 2},     {3, 3, 0},        {0, 3, 0},        {-1, 3, 2},  {-3, 3, 0},
      {-4, 3, 2},    {-0.5f, 1, 0.5f}, {370, 360, 10},   {-10, 360, 350},
      {-730, 360, 350}, {720, 360, 0}, {2.5f, 1, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mathf::Repeat(c.t, c.length), c.expected, 1e-4f) << c.t << " mod " << c.length;
  }
  // Never returns `length` itself, even when rounding would.
  EXPECT_LT(mathf::Repeat(-1e-9f, 360), 360.0f);
  // Adding 360 to -1e-9 rounds to 360 in float, so this input reaches the upper bound unless it is
  // handled apart. A length of 0 gives 0 rather than NaN.
  EXPECT_GE(mathf::Repeat(-1e-9f, 360), 0.0f);
  EXPECT_EQ(mathf::Repeat(5, 0), 0);
}

TEST(MathScalar, DeltaAngleWraps) {
  // The difference is reduced by whole turns to the nearer way round. From -350 to 350 it is 700,
  // less two turns is -20. Exactly half a turn comes out as +180 from either side, so 0 to -180 is
  // also 180.
  struct Case { float current, target, expected; };
  const Case cases[] = {
      {0, 90, 90},     {90, 0, -90},    {350, 10, 20},   {10, 350, -20},  {0, 180, 180},
      {180, 0, 180},   {0, -180, 180},  {0, 181, -179},  {0, 179, 179},   {0, 360, 0},
      {720, 0, 0},     {-90, 90, 180},  {1080, 45, 45},  {-350, 350, -20}, {0, 540, 180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << c.current << " -> " << c.target;
  }
  // The range is (-180, 180]: never -180.
  for (float a = -720; a <= 720; a += 15) {
    // Multiples of 15 are exact in float, so many of these pairs differ by exactly half a turn and
    // hit the boundary without rounding.
    for (float b = -720; b <= 720; b += 15) {
      const float d = mathf::DeltaAngle(a, b);
      EXPECT_GT(d, -180.0f);
      EXPECT_LE(d, 180.0f);
    }
  }
}

// The result is the start plus a part of the wrapped difference and is not wrapped itself. From
// 350 to 10 the difference is +20, so halfway is 360, not 0.
TEST(MathScalar, LerpAngleGoesTheShortWay) {
  EXPECT_NEAR(mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
  EXPECT_NEAR(mathf::LerpAngle(0, 90, 0.5f), 45, 1e-4f);
  EXPECT_NEAR(mathf::LerpAngle(0, 90, 2.0f), 90, 1e-4f);
}

// ---------------------------------------------------------------------------
// Vectors

TEST(MathVec2, Operators) {
  Vec2 a{1, 2}, b{3, 5};
  EXPECT_EQ(a + b, (Vec2{4, 7}));
  EXPECT_EQ(b - a, (Vec2{2, 3}));
  EXPECT_EQ(-a, (Vec2{-1, -2}));
  EXPECT_EQ(a * 2, (Vec2{2, 4}));
  EXPECT_EQ(2 * a, (Vec2{2, 4}));
  EXPECT_EQ(b / 2, (Vec2{1.5f, 2.5f}));
  a += b;
  EXPECT_EQ(a, (Vec2{4, 7}));
  a -= b;
  EXPECT_EQ(a, (Vec2{1, 2}));
  EXPECT_NE(a, b);
  // A 3-4-5 triangle keeps the expected length a whole number.
  EXPECT_FLOAT_EQ((Vec2{3, 4}).Length(), 5);
}

TEST(MathVec3, ConstantsAndOperators) {
  // These also prove that the constants, negation and comparison are constexpr, since a
  // static_assert accepts nothing else.
  static_assert(Vec3::Up() == Vec3(0, 1, 0));
  static_assert(Vec3::Down() == -Vec3::Up());
  static_assert(Vec3::Back() == -Vec3::Forward());
  static_assert(Vec3::Left() == -Vec3::Right());
  static_assert(Vec3::One() == Vec3(1, 1, 1));
  static_assert(Vec3::Zero() == Vec3());
  Vec3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a + b, Vec3(5, 7, 9));
  EXPECT_EQ(b - a, Vec3(3, 3, 3));
  EXPECT_EQ(a * 2, Vec3(2, 4, 6));
  EXPECT_EQ(2 * a, Vec3(2, 4, 6));
  EXPECT_EQ(b / 2, Vec3(2, 2.5f, 3));
  Vec3 c = a;
  c += b;
  EXPECT_EQ(c, Vec3(5, 7, 9));
  c -= b;
  EXPECT_EQ(c, a);
  c *= 3;
  EXPECT_EQ(c, Vec3(3, 6, 9));
  // Tripling and dividing by 3 returns exactly to the start for these small whole numbers, so
  // plain equality holds.
  c /= 3;
  EXPECT_EQ(c, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[2], 3);
  c[1] = 7;
  EXPECT_EQ(c.y, 7);
  // 4 + 9 + 36 = 49, so the length is exactly 7.
  EXPECT_FLOAT_EQ(Vec3(2, 3, 6).Length(), 7);
  EXPECT_FLOAT_EQ(Vec3(2, 3, 6).SqrLength(), 49);
}

// A zero vector has no direction and stays zero. The extreme cases fail if lengths are taken from
// plain float squares: 1e-20 squared falls below the normal float range, and 1e20 squared exceeds
// its maximum of about 3.4e38.
TEST(MathVec3, Normalized) {
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  EXPECT_VEC_NEAR(Vec3(0, 3, 4).Normalized(), Vec3(0, 0.6f, 0.8f));
  EXPECT_NEAR(Vec3(1e-20f, 0, 0).Normalized().x, 1.0f, 1e-6f);  // no underflow
  EXPECT_NEAR(Vec3(1e20f, 1e20f, 0).Normalized().Length(), 1.0f, 1e-6f);  // no overflow
}

// The dot product is 4 - 10 + 18 = 12. The cross products follow the cycle right, up, forward;
// swapping the operands flips the sign, which gives Back in the last case.
TEST(MathVec3, DotAndCrossAreLeftHanded) {
  EXPECT_EQ(platform::Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12);
  EXPECT_EQ(platform::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
  EXPECT_EQ(platform::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  EXPECT_EQ(platform::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
  EXPECT_EQ(platform::Cross(Vec3::Up(), Vec3::Right()), Vec3::Back());
}

TEST(MathVec3, DistanceScaleLerp) {
  EXPECT_FLOAT_EQ(platform::Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5);
  EXPECT_EQ(platform::Scale(Vec3(1, 2, 3), Vec3(2, 3, -1)), Vec3(2, 6, -3));
  EXPECT_EQ(platform::Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(platform::Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6));
  EXPECT_EQ(platform::Lerp(Vec3(0, 0, 0), Vec3(2, 4, 6), -1.0f), Vec3(0, 0, 0));
  // The only variant here that goes past the end: a factor of 2 doubles the vector, where the
  // clamped form stops at (2, 4, 6).
  EXPECT_EQ(platform::LerpUnclamped(Vec3(0, 0, 0), Vec3(2, 4, 6), 2.0f), Vec3(4, 8, 12));
}

TEST(MathVec3, AngleBetweenVectors) {
  EXPECT_NEAR(platform::Angle(Vec3::Forward(), Vec3::Right()), 90, 1e-4f);
  EXPECT_NEAR(platform::Angle(Vec3::Forward(), Vec3::Back()), 180, 1e-4f);
  EXPECT_NEAR(platform::Angle(Vec3::Forward(), Vec3::Forward() * 5), 0, 1e-4f);
  EXPECT_NEAR(platform::Angle(Vec3(1, 0, 0), Vec3(1, 1, 0)), 45, 1e-4f);
  EXPECT_NEAR(platform::Angle(Vec3(1, 0, 0), Vec3(-1, 1, 0)), 135, 1e-4f);
  // A zero vector has no angle to anything; the result is 0, not NaN.
  EXPECT_EQ(platform::Angle(Vec3::Zero(), Vec3::Up()), 0);
  EXPECT_EQ(platform::Angle(Vec3::Up(), Vec3::Zero()), 0);
  // Small angles keep their precision.
  EXPECT_NEAR(platform::Angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f * mathf::kRad2Deg, 1e-6f);
}

// The sign depends on the axis the turn is seen from, so the same pair gives 90 about Up and -90
// about Down.
TEST(MathVec3, SignedAngle) {
  EXPECT_NEAR(platform::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90, 1e-4f);
  EXPECT_NEAR(platform::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90, 1e-4f);
  EXPECT_NEAR(platform::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Down()), -90, 1e-4f);
  // Consistent with rotations: a positive yaw is a positive signed angle about Up.
  const Vec3 turned = Quat::AngleAxis(30, Vec3::Up()) * Vec3::Forward();
  EXPECT_NEAR(platform::SignedAngle(Vec3::Forward(), turned, Vec3::Up()), 30, 1e-3f);
}

TEST(MathVec3, MoveTowards) {
  EXPECT_EQ(platform::MoveTowards(Vec3(0, 0, 0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  EXPECT_EQ(platform::MoveTowards(Vec3(0, 0, 0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
  EXPECT_EQ(platform::MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 0), Vec3(1, 2, 3));
  Vec3 p(0, 0, 0);
  const Vec3 target(3, 4, 0);
  int steps = 0;
  // The loop ends on exact equality, so it relies on the last step returning the target itself.
  // The cap turns a step that never arrives into a failure instead of a hang.
  while (p != target && steps < 100) {
    const Vec3 next = platform::MoveTowards(p, target, 1.5f);
    EXPECT_LE(platform::Distance(p, next), 1.5f + 1e-5f);
    // Each step may not move away from the target.
    EXPECT_LE(platform::Distance(next, target), platform::Distance(p, target));
    p = next;
    ++steps;
  }
  EXPECT_EQ(p, target);
  EXPECT_EQ(steps, 4);  // 1.5, 3, 4.5, then the last 0.5
}

TEST(MathVec3, ProjectOnPlane) {
  EXPECT_VEC_NEAR(platform::ProjectOnPlane(Vec3(1, 2, 3), Vec3::Up()), Vec3(1, 0, 3));
  // The normal need not have unit length. With (0, 5, 0) the part removed is 10 / 25 of the
  // normal, that is y = 2, the same as for a unit normal. A zero normal removes nothing.
  EXPECT_VEC_NEAR(platform::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3));
  EXPECT_EQ(platform::ProjectOnPlane(Vec3(1, 2, 3), Vec3::Zero()), Vec3(1, 2, 3));
  const Vec3 n = Vec3(1, 1, 1).Normalized();
  EXPECT_NEAR(platform::Dot(platform::ProjectOnPlane(Vec3(3, -1, 2), n), n), 0, 1e-5f);
}

// The default tolerance lies between the 0.0005 and 0.002 offsets tried here. NaN compares false
// with everything, so a vector holding one never equals even itself.
TEST(MathVec3, ApproxEqual) {
  EXPECT_TRUE(platform::ApproxEqual(Vec3(1, 2, 3), Vec3(1.0005f, 2, 2.9995f)));
  EXPECT_FALSE(platform::ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2.002f, 3)));
  EXPECT_TRUE(platform::ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2.002f, 3), 0.01f));
  EXPECT_FALSE(platform::ApproxEqual(Vec3(NAN, 0, 0), Vec3(NAN, 0, 0)));
}

// ---------------------------------------------------------------------------
// Quaternions

TEST(MathQuat, KnownRotations) {
  // A positive rotation about +Y turns forward towards right.
  EXPECT_VEC_NEAR(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
  EXPECT_VEC_NEAR(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  EXPECT_VEC_NEAR(Quat::Euler(0, -90, 0) * Vec3::Forward(), Vec3::Left());
  EXPECT_VEC_NEAR(Quat::Euler(0, 180, 0) * Vec3::Forward(), Vec3::Back());
  // Positive pitch looks down.
  EXPECT_VEC_NEAR(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
  EXPECT_VEC_NEAR(Quat::Euler(-90, 0, 0) * Vec3::Forward(), Vec3::Up());
  // Positive roll turns right towards up.
  EXPECT_VEC_NEAR(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
  // Roll turns about the forward axis, so forward itself must not move.
  EXPECT_VEC_NEAR(Quat::Euler(0, 0, 90) * Vec3::Forward(), Vec3::Forward());
  // Scaled axes are normalised; a zero axis is identity.
  EXPECT_VEC_NEAR(Quat::AngleAxis(90, Vec3(0, 7, 0)) * Vec3::Forward(), Vec3::Right());
  EXPECT_EQ(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity());
  EXPECT_EQ(Quat::Identity() * Vec3(1, 2, 3), Vec3(1, 2, 3));
  // Rotations preserve length.
  EXPECT_NEAR((Quat::Euler(12, 34, 56) * Vec3(1, 2, 3)).Length(), Vec3(1, 2, 3).Length(), 1e-5f);
}

TEST(MathQuat, EulerOrderIsZThenXThenY) {
  // Three different angles, none a right angle, so that a wrong order of the factors gives a
  // visibly different rotation.
  const float x = 30, y = 45, z = 60;
  const Quat expected = Quat::AngleAxis(y, Vec3::Up()) * Quat::AngleAxis(x, Vec3::Right()) *
                        Quat::AngleAxis(z, Vec3::Forward());
  EXPECT_ROT_EQ(Quat::Euler(x, y, z), expected);
  EXPECT_ROT_EQ(Quat::Euler(Vec3(x, y, z)), expected);
  // Composition: the right operand is applied first.
  const Vec3 v(0.3f, -0.5f, 2);
  // The brackets apply one turn at a time to the vector: roll, then pitch, then yaw. Agreement
  // with the combined quaternion fixes the order of products.
  const Vec3 stepwise = Quat::AngleAxis(y, Vec3::Up()) *
                        (Quat::AngleAxis(x, Vec3::Right()) * (Quat::AngleAxis(z, Vec3::Forward()) * v));
  EXPECT_VEC_NEAR(Quat::Euler(x, y, z) * v, stepwise);
}

TEST(MathQuat, EulerRoundTripTable) {
  // Output angles are reported in [0, 360), so a pitch of -30 comes back as 330 and a yaw of 735
  // as 15.
  struct Case { Vec3 in, out; };
  // Inputs in the canonical range come back as they went in (mod 360).
  const Case canonical[] = {
      {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}},
      {{0, 90, 0}, {0, 90, 0}},       {{45, 0, 0}, {45, 0, 0}},
      {{0, 0, 45}, {0, 0, 45}},       {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},     {{0, 0, -10}, {0, 0, 350}},
      {{80, 170, 260}, {80, 170, 260}}, {{-80, 359, 1}, {280, 359, 1}},
      {{0, 720 + 15, 0}, {0, 15, 0}}, {{89, 10, 20}, {89, 10, 20}},
      {{0, 180, 0}, {0, 180, 0}},     {{0, 0, 180}, {0, 0, 180}},
  };
  for (const Case& c : canonical) {
    const Vec3 e = Quat::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Compared through DeltaAngle because rounding may turn an expected 0 into 359.999, which is
      // close as an angle but far off as a number.
      EXPECT_NEAR(mathf::DeltaAngle(e[i], c.out[i]), 0, 2e-3f) << "in " << c.in << " out " << e;
    }
  }
  // Pitch beyond 90 has another representation; and gimbal lock (pitch +-90)
  // merges yaw and roll: check the rotation, not the numbers.
  const Vec3 others[] = {{120, 0, 0},  {180, 0, 0},  {200, 30, 40}, {90, 0, 0},
                         {90, 30, 0},  {90, 30, 40}, {-90, 10, 20}, {270, 45, 45},
                         {90.001f, 5, 5}, {89.999f, 5, 5}, {0, 0, 0}};
  // A pitch of 120 is the same rotation as pitch 60 with yaw and roll 180. At pitch 90 only yaw
  // minus roll matters, so (90, 30, 40) equals (90, -10, 0). The inputs at 89.999 and 90.001 lie
  // on both sides of that special case.
  for (const Vec3& in : others) {
    const Quat q = Quat::Euler(in);
    const Vec3 e = q.EulerAngles();
    EXPECT_ROT_EQ(Quat::Euler(e), q);
  }
  // Gimbal lock puts everything into yaw.
  const Vec3 locked = Quat::Euler(90, 30, 0).EulerAngles();
  EXPECT_NEAR(locked.x, 90, 1e-3f);
  EXPECT_NEAR(locked.y, 30, 1e-3f);
  EXPECT_NEAR(mathf::DeltaAngle(locked.z, 0), 0, 1e-3f);
}

TEST(MathQuat, EulerAnglesRangeAndRandomRoundTrips) {
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> angle(-720, 720);
  for (int i = 0; i < 2000; ++i) {
    const Quat q = Quat::Euler(angle(rng), angle(rng), angle(rng));
    const Vec3 e = q.EulerAngles();
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(e[k], 0.0f);
      // The upper bound is strict: an angle rounded up to a full turn must be reported as 0.
      EXPECT_LT(e[k], 360.0f);
    }
    EXPECT_ROT_EQ(Quat::Euler(e), q);
    // -q is the same rotation.
    EXPECT_ROT_EQ(Quat::Euler(Quat{-q.x, -q.y, -q.z, -q.w}.EulerAngles()), q);
  }
}

TEST(MathQuat, InverseAndNormalized) {
  const Quat q = Quat::Euler(10, 70, -40);
  EXPECT_ROT_EQ(q * q.Inverse(), Quat::Identity());
  EXPECT_ROT_EQ(q.Inverse() * q, Quat::Identity());
  EXPECT_VEC_NEAR(q.Inverse() * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3));
  // Three times a unit quaternion is the same rotation once normalised. An all-zero quaternion
  // stands for no rotation, so both Normalized and Inverse fall back to identity instead of
  // dividing by zero.
  const Quat big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  EXPECT_NEAR(platform::Dot(big.Normalized(), big.Normalized()), 1, 1e-6f);
  EXPECT_ROT_EQ(big.Normalized(), q);
  EXPECT_EQ((Quat{0, 0, 0, 0}).Normalized(), Quat::Identity());
  EXPECT_EQ((Quat{0, 0, 0, 0}).Inverse(), Quat::Identity());
}

// Runs each direction with each up vector, including unnormalised, parallel and opposite pairs.
// Whatever the up vector, the result must be a unit quaternion that sends Forward exactly along
// the given direction; up only settles the roll.
TEST(MathQuat, LookRotationConsistency) {
  const Vec3 forwards[] = {{0, 0, 1},  {1, 0, 0},  {0, 0, -1}, {1, 1, 1},   {-3, 2, 0.5f},
                           {0, -1, 2}, {5, 0, -5}, {0, 1, 0},  {0, -1, 0},  {0.001f, 1, 0}};
  const Vec3 ups[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0.3f, 1, -0.2f}};
  for (const Vec3& f : forwards) {
    for (const Vec3& up : ups) {
      const Quat q = Quat::LookRotation(f, up);
      EXPECT_NEAR(platform::Dot(q, q), 1, 1e-5f);
      EXPECT_VEC_NEAR(q * Vec3::Forward(), f.Normalized());
      const Vec3 newUp = q * Vec3::Up();
      const Vec3 planeNormal = platform::Cross(f, up);
      // The cross product has length |f| |up| sin(angle), so the check is limited to pairs with a
      // sine above 0.001. Parallel vectors span no plane, and the roll then has nothing to be
      // measured against.
      if (planeNormal.Length() > 1e-3f * f.Length() * up.Length()) {
        // Up stays in the plane of forward and up, on up's side.
        EXPECT_NEAR(platform::Dot(newUp, planeNormal.Normalized()), 0, 1e-4f) << f << " " << up;
        EXPECT_GT(platform::Dot(newUp, up), 0) << f << " " << up;
      }
      // Holds for the parallel pairs too: the new up is always at right angles to forward.
      EXPECT_NEAR(platform::Dot(newUp, q * Vec3::Forward()), 0, 1e-5f);
    }
  }
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
  EXPECT_ROT_EQ(Quat::LookRotation(Vec3::Forward()), Quat::Identity());
  EXPECT_ROT_EQ(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0));
  // Forward parallel to up: the shortest turn from Forward.
  EXPECT_ROT_EQ(Quat::LookRotation(Vec3::Down()), Quat::Euler(90, 0, 0));
  EXPECT_ROT_EQ(Quat::LookRotation(Vec3::Up()), Quat::Euler(-90, 0, 0));
  // Looking along a yawed, pitched direction recovers yaw and pitch.
  const Quat yp = Quat::Euler(20, 50, 0);
  EXPECT_ROT_EQ(Quat::LookRotation(yp * Vec3::Forward()), yp);
  // A roll shows up through the up vector.
  const Quat ypr = Quat::Euler(20, 50, 30);
  EXPECT_ROT_EQ(Quat::LookRotation(ypr * Vec3::Forward(), ypr * Vec3::Up()), ypr);
}

TEST(MathQuat, FromToRotation) {
  // Each direction is paired with each other and with itself, which covers no turn at all as well
  // as the exact half turn from (0, 0, 1) to (0, 0, -1).
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, 2, 3}, {-1, 0.5f, 0}, {0, 0, -1}};
  for (const Vec3& a : dirs) {
    for (const Vec3& b : dirs) {
      const Quat q = Quat::FromToRotation(a, b);
      EXPECT_VEC_NEAR(q * a.Normalized(), b.Normalized()) << a << " -> " << b;
      // Many rotations take one direction to another; equal angles show that this is the smallest,
      // without a needless twist about the target.
      EXPECT_NEAR(platform::Angle(Quat::Identity(), q), platform::Angle(a, b), 1e-2f);
    }
  }
  // A zero vector gives no direction to turn from, so the result is identity.
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
  EXPECT_ROT_EQ(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()), Quat::Euler(0, 90, 0));
  // Opposite directions: a half turn about a perpendicular axis.
  const Quat half = Quat::FromToRotation(Vec3(1, 2, 3), Vec3(-2, -4, -6));
  EXPECT_VEC_NEAR(half * Vec3(1, 2, 3).Normalized(), -Vec3(1, 2, 3).Normalized());
}

TEST(MathQuat, AngleBetweenQuaternions) {
  EXPECT_NEAR(platform::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90, 1e-3f);
  // Both turns share the yaw axis, so the angle between them is simply 100 - 30.
  EXPECT_NEAR(platform::Angle(Quat::Euler(0, 30, 0), Quat::Euler(0, 100, 0)), 70, 1e-3f);
  EXPECT_NEAR(platform::Angle(Quat::Identity(), Quat::Euler(0, 180, 0)), 180, 1e-3f);
  // 270 one way is 90 the other.
  EXPECT_NEAR(platform::Angle(Quat::Identity(), Quat::Euler(0, 270, 0)), 90, 1e-3f);
  EXPECT_NEAR(platform::Angle(Quat::Euler(10, 20, 30), Quat::Euler(10, 20, 30)), 0, 1e-3f);
  // q and -q are the same rotation.
  const Quat q = Quat::Euler(10, 20, 30);
  EXPECT_NEAR(platform::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0, 1e-3f);
  // Tiny angles stay precise.
  EXPECT_NEAR(platform::Angle(Quat::Identity(), Quat::AngleAxis(0.005f, Vec3::Up())), 0.005f, 1e-4f);
  EXPECT_NEAR(platform::Dot(Quat::Identity(), Quat::Identity()), 1, 0);
}

TEST(MathQuat, ApproxEqualIgnoresSign) {
  const Quat q = Quat::Euler(10, 20, 30);
  EXPECT_TRUE(platform::ApproxEqual(q, Quat{-q.x, -q.y, -q.z, -q.w}));
  // The tolerance is an angle in degrees: 0.005 passes by default, while 0.05 needs the explicit
  // 0.1.
  EXPECT_TRUE(platform::ApproxEqual(q, q * Quat::AngleAxis(0.005f, Vec3::Up())));
  EXPECT_FALSE(platform::ApproxEqual(q, q * Quat::AngleAxis(0.05f, Vec3::Up())));
  EXPECT_TRUE(platform::ApproxEqual(q, q * Quat::AngleAxis(0.05f, Vec3::Up()), 0.1f));
  EXPECT_TRUE(q == q);
  EXPECT_TRUE(q != (Quat{-q.x, -q.y, -q.z, -q.w}));  // == is exact
}

// A yaw from 10 to 110 makes the expected values easy to follow: a quarter of the way is 10 + 25 =
// 35, and the unclamped factor 2 goes on to 210.
TEST(MathQuat, SlerpEndpointsAndMidpoint) {
  const Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 110, 0);
  EXPECT_ROT_EQ(platform::Slerp(a, b, 0), a);
  EXPECT_ROT_EQ(platform::Slerp(a, b, 1), b);
  EXPECT_ROT_EQ(platform::Slerp(a, b, 0.5f), Quat::Euler(0, 60, 0));
  EXPECT_ROT_EQ(platform::Slerp(a, b, 0.25f), Quat::Euler(0, 35, 0));
  // Clamped.
  EXPECT_ROT_EQ(platform::Slerp(a, b, -1), a);
  EXPECT_ROT_EQ(platform::Slerp(a, b, 2), b);
  EXPECT_ROT_EQ(platform::SlerpUnclamped(a, b, 2), Quat::Euler(0, 210, 0));
  // Shortest path: from 350 to 10 goes through 0, also with b's sign flipped.
  const Quat c = Quat::Euler(0, 350, 0), d = Quat::Euler(0, 10, 0);
  EXPECT_ROT_EQ(platform::Slerp(c, d, 0.5f), Quat::Identity());
  // Negating one end leaves the rotation alone but flips the sign of the dot product. Without a
  // correction for that, the path would take the long way round and the midpoint would be 180.
  EXPECT_ROT_EQ(platform::Slerp(c, Quat{-d.x, -d.y, -d.z, -d.w}, 0.5f), Quat::Identity());
  // Constant angular speed along a general arc.
  const Quat e = Quat::Euler(10, 20, 30), f = Quat::Euler(-40, 100, 5);
  const float total = platform::Angle(e, f);
  // Steps of 0.125 are exact in binary, so the loop includes the end value 1. The two angles must
  // add up to the whole arc, which keeps each result on the shortest path.
  for (float t = 0; t <= 1.0f; t += 0.125f) {
    const Quat s = platform::Slerp(e, f, t);
    EXPECT_NEAR(platform::Angle(e, s), total * t, 1e-2f);
    EXPECT_NEAR(platform::Angle(s, f), total * (1 - t), 1e-2f);
  }
  // Nearly equal inputs don't blow up.
  const Quat g = e * Quat::AngleAxis(1e-4f, Vec3::Up());
  EXPECT_ROT_EQ(platform::Slerp(e, g, 0.5f), e);
}

TEST(MathQuat, LerpIsNormalizedAndShortest) {
  const Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 110, 0);
  // The weighted sum of two unit quaternions is shorter than 1, so it must be normalised before it
  // is a rotation again.
  const Quat m = platform::Lerp(a, b, 0.5f);
  EXPECT_NEAR(platform::Dot(m, m), 1, 1e-6f);
  EXPECT_ROT_EQ(m, Quat::Euler(0, 60, 0));  // nlerp is exact at the midpoint
  EXPECT_ROT_EQ(platform::Lerp(a, b, 3), b);
  const Quat c = Quat::Euler(0, 350, 0), d = Quat::Euler(0, 10, 0);
  EXPECT_ROT_EQ(platform::Lerp(c, Quat{-d.x, -d.y, -d.z, -d.w}, 0.5f), Quat::Identity());
}

TEST(MathQuat, RotateTowardsNeverOvershootsAndArrives) {
  const Quat from = Quat::Euler(10, 20, 30), to = Quat::Euler(-60, 170, 5);
  const float total = platform::Angle(from, to);
  ASSERT_GT(total, 50);
  const float step = 7;
  Quat q = from;
  int steps = 0;
  // The exact comparison ends the loop only if the last step returns the target's own components,
  // with the same sign; a merely equivalent rotation would run to the cap.
  while (q != to && steps < 1000) {
    const Quat next = platform::RotateTowards(q, to, step);
    EXPECT_LE(platform::Angle(q, next), step + 1e-2f);
    const float before = platform::Angle(q, to), after = platform::Angle(next, to);
    EXPECT_LT(after, before);
    // The remaining angle shrinks by a full step until less than one is left, then drops to 0. The
    // slack covers float error in measuring the angles.
    EXPECT_NEAR(after, std::fmax(0.0f, before - step), 1e-2f);
    q = next;
    ++steps;
  }
  EXPECT_EQ(q, to);  // exactly the target, not just close
  // The last, shorter step counts as a whole one, hence the rounding up.
  EXPECT_EQ(steps, int(std::ceil(total / step)));
  // A big step lands on the target at once; zero step stays put.
  EXPECT_EQ(platform::RotateTowards(from, to, 1000), to);
  EXPECT_ROT_EQ(platform::RotateTowards(from, to, 0), from);
  EXPECT_EQ(platform::RotateTowards(to, to, 5), to);
}

// ---------------------------------------------------------------------------
// Colour

TEST(MathColor, ConstantsLerpApprox) {
  // A default-made colour is opaque white, and this is checked at compile time.
  static_assert(platform::Color{} == platform::Color::White());
  EXPECT_EQ(platform::Color::Black(), (platform::Color{0, 0, 0, 1}));
  EXPECT_EQ(platform::Color::Red(), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(platform::Color::Clear(), (platform::Color{0, 0, 0, 0}));
  // Clear and Black differ only in alpha, so the comparison must include it.
  EXPECT_NE(platform::Color::Clear(), platform::Color::Black());
  const platform::Color mid = platform::Lerp(platform::Color::Black(), platform::Color::White(), 0.5f);
  EXPECT_TRUE(platform::ApproxEqual(mid, platform::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(platform::Lerp(platform::Color::Black(), platform::Color::Red(), 4), platform::Color::Red());
  // An offset of 0.01 in one channel is beyond the default tolerance but within 0.02.
  EXPECT_FALSE(platform::ApproxEqual(mid, platform::Color{0.51f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(platform::ApproxEqual(mid, platform::Color{0.51f, 0.5f, 0.5f, 1}, 0.02f));
}

}  // namespace
