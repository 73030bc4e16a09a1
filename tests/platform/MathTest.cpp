/*
 * Pins down the conventions of the vector and quaternion library: left-handed axes, angles in
 * degrees, and rotations that apply the right-hand factor first. Two helpers compare within a
 * tolerance, one by components and one by the effect of a rotation, because different quaternions
 * or angles can mean the same turn. The tests also fix the results for degenerate input such as
 * zero vectors, gimbal lock and NaN, on which calling code may rely.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

// Compares each component with an absolute tolerance and prints the whole vector on failure, since
// a single component says little about what went wrong.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << ToText(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << ToText(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << ToText(actual);
}

// Two quaternions are the same rotation when they turn every axis alike.
void ExpectSameRotation(Quaternion a, Quaternion b, float tolerance = 1e-4f) {
    // Where the three axes go determines a rotation completely. Comparing components instead would
    // reject q against -q, which turn everything alike.
    for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        ExpectNear(a * axis, b * axis, tolerance);
    }
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // Left-handed: a quarter turn about Y takes forward to right, about X
    // takes forward down, about Z takes right up.
    ExpectNear(Quaternion::Euler({0, 90, 0}) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler({90, 0, 0}) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler({0, 0, 90}) * Vector3::Right(), Vector3::Up());

    const Vector3 angles(30, 45, 60);
    const Quaternion composed = Quaternion::AngleAxis(45, Vector3::Up()) *
                                Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(60, Vector3::Forward());
    ExpectSameRotation(Quaternion::Euler(angles), composed);
    // The order matters: Z first, so Z=90 then X=90 differs from the reverse.
    const Vector3 v = Quaternion::Euler({90, 0, 90}) * Vector3::Right();
    // Z takes right to up, and X then takes up to forward. In the reverse order X would leave
    // right alone and Z would turn it to up.
    ExpectNear(v, Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Up());
}

TEST(MathTest, EulerAnglesReadBack) {
    // X stays below 90 or above 270 in these cases, because only there do the angles come back as
    // they were given.
    const Vector3 cases[] = {
        {0, 0, 0}, {30, 45, 60}, {10, 200, 300}, {350, 10, 180}, {280, 90, 45}, {45, 180, 0}, {0, 0, 359},
    };
    for (const Vector3& angles : cases) {
        SCOPED_TRACE(ToText(angles));
        ExpectNear(Quaternion::Euler(angles).EulerAngles(), angles, 2e-3f);
    }
    // Negative and large angles come back in [0, 360).
    ExpectNear(Quaternion::Euler({-30, -90, 370}).EulerAngles(), {330, 270, 10}, 2e-3f);
    // A turn of X beyond 90 degrees reads back as the equivalent angles.
    const Quaternion q = Quaternion::Euler({120, 0, 0});
    // 120 degrees about X equals 180 - 120 = 60 with both other angles turned by 180.
    ExpectNear(q.EulerAngles(), {60, 180, 180}, 2e-3f);
}

// With X at 90 or 270, Y and Z turn about the same line and only their combination counts: (90,
// 30, 20) is the same rotation as (90, 10, 0). So the test compares rotations and the range of the
// angles, not the angles themselves.
TEST(MathTest, EulerAnglesAtGimbalLock) {
    const Vector3 cases[] = {{90, 30, 0}, {90, 30, 20}, {270, 10, 20}, {90, 0, 0}};
    for (const Vector3& angles : cases) {
        SCOPED_TRACE(ToText(angles));
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 back = q.EulerAngles();
        EXPECT_TRUE(back.x >= 0 && back.x < 360 && back.y >= 0 && back.y < 360 && back.z >= 0 && back.z < 360);
        ExpectSameRotation(Quaternion::Euler(back), q, 1e-3f);
    }
    ExpectNear(Quaternion::Euler({90, 30, 0}).EulerAngles(), {90, 30, 0}, 2e-3f);
}

TEST(MathTest, EulerAnglesNeverGives360) {
    // Float noise just below zero must not come back as 360.
    const Quaternion q(0, -1e-8f, 0, 1);
    // The angle is about -0.000001 degrees. Adding 360 to that in float rounds to exactly 360,
    // which lies outside the half-open range.
    const Vector3 e = q.Normalized().EulerAngles();
    EXPECT_LT(e.y, 360.0f);
    EXPECT_GE(e.y, 0.0f);
}

TEST(MathTest, LookRotation) {
    const Vector3 directions[] = {
        {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {1, 1, 1}, {0.3f, -0.8f, 0.2f}, {0, 0.5f, -2},
    };
    for (const Vector3& d : directions) {
        SCOPED_TRACE(ToText(d));
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
        // Up stays in the plane of forward and world up, on its side.
        const Vector3 up = q * Vector3::Up();
        // The cross product points sideways, so a zero dot product means the result does not lean
        // to either side. None of the directions is vertical, or there would be no sideways.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(Vector3::Up(), d.Normalized())), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);
    }
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler({0, 90, 0}));
    // A custom up rolls the result.
    ExpectNear(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Up(), Vector3::Right());
}

// A zero direction gives no rotation at all. When forward is parallel or opposite to up, the roll
// is undetermined, so only the forward direction is checked.
TEST(MathTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Forward along up: still points forward where asked.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    ExpectNear(Quaternion::LookRotation({0, -3, 0}) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -1}, {0, 0, 1}) * Vector3::Forward(), {0, 0, -1});
}

TEST(MathTest, AngleAxisAndRotation) {
    // The axis has length 5 and must be normalized inside, or the result would not be a pure
    // rotation.
    ExpectNear(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(180, Vector3::Forward()) * Vector3(1, 2, 3), {-1, -2, 3});
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
    const Quaternion q = Quaternion::Euler({10, 20, 30});
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
    // Composition applies the right-hand rotation first.
    const Quaternion a = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Right());
    // Here b takes forward to down and a leaves down where it is. In the other order a would give
    // right, and b would keep it there.
    ExpectNear((a * b) * Vector3::Forward(), a * (b * Vector3::Forward()));
}

TEST(MathTest, Slerp) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.0f), b);
    // t is limited to 0 .. 1.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    // The shorter way: -b is the same rotation as b.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Going the long way round to -b would be a turn of -270 degrees, and halfway would land at
    // -135 instead of 45.
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    // Nearly equal inputs do not divide by a vanishing sine.
    const Quaternion c = Quaternion::AngleAxis(0.001f, Vector3::Up());
    // A division by zero would give NaN, which fails EXPECT_NEAR because comparisons with NaN are
    // false.
    ExpectSameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::AngleAxis(0.0005f, Vector3::Up()));
}

// A quaternion of length 0 becomes the identity, so the result is still a valid rotation. A vector
// has no such neutral direction and becomes zero, also when it is merely very short, like
// 0.000001.
TEST(MathTest, Normalized) {
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    const Quaternion q = Quaternion(0, 0, 0, 2).Normalized();
    EXPECT_EQ(q, Quaternion::Identity());
    const Quaternion n = Quaternion(1, 1, 1, 1).Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.5f);

    EXPECT_EQ(Vector3(3, 0, 4).Normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0.000001f, 0).Normalized(), Vector2(0, 0));
    EXPECT_EQ(Vector2(0, -2).Normalized(), Vector2(0, -1));
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    EXPECT_EQ(Clamp01(1.5f), 1);
    EXPECT_EQ(Clamp01(-0.5f), 0);
    EXPECT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 3), Vector3(2, 4, 6));
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(10, 0, 3), 7);
    // The remaining distance, 2, is less than the step of 3, so the result stops at the target and
    // does not overshoot.
    EXPECT_EQ(MoveTowards(0, 2, 3), 2);
    // A negative step moves away.
    EXPECT_EQ(MoveTowards(0, 10, -1), -1);
}

TEST(MathTest, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 10.0f / 10.0f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Approximately(1000000.0f, 1000002.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Approximately(0.0f, std::numeric_limits<float>::quiet_NaN()));
}

// Whole numbers are written without a decimal point, and very large or small ones with a capital
// E, a sign and at least two exponent digits.
TEST(MathTest, ToText) {
    EXPECT_EQ(ToText(Vector2(1, 2.5f)), "(1, 2.5)");
    EXPECT_EQ(ToText(Vector3(1, 2.5f, -3)), "(1, 2.5, -3)");
    EXPECT_EQ(ToText(Vector3(0.1f, 1e7f, 1.5e-5f)), "(0.1, 1E+07, 1.5E-05)");
    EXPECT_EQ(ToText(Vector4(1, 2, 3, 4)), "(1, 2, 3, 4)");
    EXPECT_EQ(ToText(Quaternion::Identity()), "(0, 0, 0, 1)");
    EXPECT_EQ(ToText(Color(1, 0.5f, 0, 1)), "RGBA(1, 0.5, 0, 1)");
    EXPECT_EQ(ToText(Rect(1, 2, 3, 4)), "(x:1, y:2, width:3, height:4)");
}

}  // namespace
