/*
 * Checks the arithmetic below the players, without an engine or frames: sampling a curve at a
 * time, refusing malformed curves, mapping played time onto a clip and counting how often a
 * stretch of time passes an event. Curves come from the Curve helper and are either sampled
 * directly or handed to AnimationClip::AddCurve, which validates them and keeps the clip's length
 * up to date. Most tests walk a table of cases and print the case on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

using namespace platform;

namespace {

// Builds a curve without checking it, which lets the refusal test below make broken ones. The path
// stays empty unless the caller sets it. A cubic curve takes three values per key, the other kinds
// one.
ClipCurve Curve(ClipTarget target, ClipInterpolation kind, std::vector<float> times, std::vector<Vector4> values) {
    ClipCurve c;
    c.target = target;
    c.interpolation = kind;
    c.times = std::move(times);
    c.values = std::move(values);
    return c;
}

struct SampleCase {
    const char* name;
    ClipInterpolation kind;
    float time;
    float x;  // expected x
};

// Keys x = 0 at 0 s, 10 at 1 s, 30 at 2 s; the cubic curve has flat tangents
// except an out-tangent of 30 per second on the first key.
TEST(ClipSampling, PositionCurvesByKindAndBoundary) {
    const std::vector<float> times = {0, 1, 2};
    const ClipCurve step = Curve(ClipTarget::Position, ClipInterpolation::Step, times, {{0, 0, 0, 0}, {10, 0, 0, 0}, {30, 0, 0, 0}});
    const ClipCurve linear = Curve(ClipTarget::Position, ClipInterpolation::Linear, times, step.values);
    // The values of a key stand in the order in-tangent, value, out-tangent, so three keys need
    // nine. The first row is the key at 0 s with value 0 and out-tangent 30.
    const ClipCurve cubic = Curve(ClipTarget::Position, ClipInterpolation::CubicSpline, times,
                                  {{0, 0, 0, 0}, {0, 0, 0, 0}, {30, 0, 0, 0},
                                   {0, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0},
                                   {0, 0, 0, 0}, {30, 0, 0, 0}, {0, 0, 0, 0}});
    const SampleCase cases[] = {
        {"step before the first key", ClipInterpolation::Step, -1, 0},
        {"step at a key", ClipInterpolation::Step, 1, 10},
        {"step just before a key holds the one before", ClipInterpolation::Step, 0.999f, 0},
        {"step between keys", ClipInterpolation::Step, 1.5f, 10},
        {"step after the last key", ClipInterpolation::Step, 5, 30},
        {"linear before the first key", ClipInterpolation::Linear, -0.5f, 0},
        {"linear at the first key", ClipInterpolation::Linear, 0, 0},
        {"linear a quarter in", ClipInterpolation::Linear, 0.25f, 2.5f},
        {"linear between the second and third", ClipInterpolation::Linear, 1.5f, 20},
        {"linear at the last key", ClipInterpolation::Linear, 2, 30},
        {"linear after the last key", ClipInterpolation::Linear, 9, 30},
        // Hermite with p0 0, m0 30, p1 10, m1 0 at u = 0.5: 0.125*30 + 0.5*10.
        {"cubic uses the out-tangent", ClipInterpolation::CubicSpline, 0.5f, 8.75f},
        {"cubic at a key is its value", ClipInterpolation::CubicSpline, 1, 10},
        {"cubic with flat tangents eases", ClipInterpolation::CubicSpline, 1.5f, 20},
        {"cubic after the last key", ClipInterpolation::CubicSpline, 3, 30},
    };
    for (const auto& c : cases) {
        // The kind only picks which of the three curves above is sampled; anything but Step and
        // Linear falls to the cubic one.
        const ClipCurve& curve = c.kind == ClipInterpolation::Step ? step : c.kind == ClipInterpolation::Linear ? linear : cubic;
        EXPECT_NEAR(curve.Sample(c.time).x, c.x, 1e-4f) << c.name;
    }
}

TEST(ClipSampling, RotationsTurnTheShortWayAndComeBackNormalised) {
    const Quaternion a = Quaternion::AngleAxis(10, Vector3::Up());
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    // The second key stored as -b, the same turn: the blend must not go the long way round.
    const ClipCurve curve = Curve(ClipTarget::Rotation, ClipInterpolation::Linear, {0, 1},
                                  {{a.x, a.y, a.z, a.w}, {-b.x, -b.y, -b.z, -b.w}});
    // Halfway between 10 and 90 degrees is 50. Blending towards -b without turning its sign would
    // end at 230 degrees instead. The absolute value of the dot product is compared because q and
    // -q are the same turn.
    const Vector4 mid = curve.Sample(0.5f);
    const Quaternion q(mid.x, mid.y, mid.z, mid.w);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, Quaternion::AngleAxis(50, Vector3::Up()))), 1, 1e-5f);

    // Keys that are not unit length still give a turn.
    const ClipCurve loose = Curve(ClipTarget::Rotation, ClipInterpolation::Step, {0}, {{0, 0, 0, 2}});
    const Vector4 v = loose.Sample(0);
    EXPECT_FLOAT_EQ(v.w, 1);
}

// AddCurve returns the reason when it refuses a curve and nothing when it takes it. The texts are
// compared word for word, and key numbers in them count from 0, so rewording a message means
// changing this table.
TEST(ClipSampling, CurvesThatCannotBeSampledAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        ClipCurve curve;
        const char* why;
    };
    const Case cases[] = {
        {"no keys", Curve(ClipTarget::Position, ClipInterpolation::Linear, {}, {}), "a curve needs at least one key"},
        {"values missing", Curve(ClipTarget::Position, ClipInterpolation::Linear, {0, 1}, {{}}),
         "2 key times need 2 values, not 1"},
        {"cubic needs three per key", Curve(ClipTarget::Scale, ClipInterpolation::CubicSpline, {0}, {{}}),
         "1 key times need 3 values, not 1"},
        {"keys out of order", Curve(ClipTarget::Position, ClipInterpolation::Linear, {0, 2, 1}, {{}, {}, {}}),
         "key 2 comes before the key ahead of it"},
        {"negative time", Curve(ClipTarget::Position, ClipInterpolation::Linear, {-1}, {{}}),
         "key 0 has a time that is not a time"},
        {"not a number", Curve(ClipTarget::Position, ClipInterpolation::Linear, {0}, {{NAN, 0, 0, 0}}),
         "a value is not a finite number"},
    };
    for (const auto& c : cases) {
        // A new clip for each case, so that an empty curve list proves the refused curve was not
        // kept.
        AnimationClip clip;
        auto why = clip.AddCurve(c.curve);
        ASSERT_TRUE(why) << c.name;
        EXPECT_EQ(*why, c.why) << c.name;
        EXPECT_TRUE(clip.curves().empty()) << c.name;
    }
}

TEST(ClipSampling, LengthIsTheLastKeyAndACurveOfTheSameBoneReplacesTheOld) {
    AnimationClip clip;
    ClipCurve c = Curve(ClipTarget::Position, ClipInterpolation::Linear, {0, 1.5f}, {{}, {}});
    c.path = "Hips";
    ASSERT_FALSE(clip.AddCurve(c));
    c.target = ClipTarget::Rotation;
    c.times = {0, 0.5f};
    ASSERT_FALSE(clip.AddCurve(c));
    // The length is that of the longest curve, 1.5 and not the 0.5 added last. It also shows that
    // the clip keeps its own copy, as c.times has been overwritten since the first call.
    EXPECT_FLOAT_EQ(clip.length(), 1.5f);
    c.target = ClipTarget::Position;
    c.times = {0, 0.75f};
    ASSERT_FALSE(clip.AddCurve(c));
    // Path and target together identify a curve: the second position curve takes the place of the
    // first, and the rotation stays. The length is worked out again and may shrink, here to the
    // larger of 0.75 and 0.5.
    EXPECT_EQ(clip.curves().size(), 2u);
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
}

TEST(ClipSampling, WrapModesMapPlayedTimeOntoTheClip) {
    // Loop takes whole lengths off: 5.75 - 2 * 2 = 1.75, and -0.5 comes round to 1.5. PingPong
    // repeats every 4 s and mirrors the second half, so 2.5 gives 4 - 2.5 = 1.5. At exactly 2 s
    // Loop is already back at 0 while PingPong is at its far end.
    struct Case {
        WrapMode mode;
        double time;
        double local;
    };
    // A clip of 2 s.
    const Case cases[] = {
        {WrapMode::Once, -1, 0},         {WrapMode::Once, 1.5, 1.5},        {WrapMode::Once, 3, 2},
        {WrapMode::Default, 3, 2},       {WrapMode::ClampForever, 7, 2},    {WrapMode::Loop, 2, 0},
        {WrapMode::Loop, 2.5, 0.5},      {WrapMode::Loop, 5.75, 1.75},      {WrapMode::Loop, -0.5, 1.5},
        {WrapMode::PingPong, 1.5, 1.5},  {WrapMode::PingPong, 2, 2},        {WrapMode::PingPong, 2.5, 1.5},
        {WrapMode::PingPong, 4, 0},      {WrapMode::PingPong, 4.5, 0.5},    {WrapMode::PingPong, -0.5, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(WrapClipTime(c.time, 2, c.mode), c.local, 1e-9)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
    EXPECT_EQ(WrapClipTime(5, 0, WrapMode::Loop), 0) << "a clip without length stays at 0";
    // The first argument that is not Default wins, in the order given; when all three are Default
    // the result is Once.
    EXPECT_EQ(ResolveWrapMode(WrapMode::Default, WrapMode::Default, WrapMode::Default), WrapMode::Once);
    EXPECT_EQ(ResolveWrapMode(WrapMode::Default, WrapMode::PingPong, WrapMode::Loop), WrapMode::PingPong);
    EXPECT_EQ(ResolveWrapMode(WrapMode::ClampForever, WrapMode::PingPong, WrapMode::Loop), WrapMode::ClampForever);
}

TEST(ClipSampling, EventPassesCountEveryPassOnceWhateverTheStep) {
    struct Case {
        const char* name;
        WrapMode mode;
        // from and to are played times, not wrapped, and from lies above to when playing
        // backwards. The start of the stretch is left out and its end counts, so steps that join
        // up count an event once. From 0.6 to 3.7 the event at 0.5 is passed at 1.5, 2.5 and 3.5.
        double event, from, to;
        int passes;
    };
    // A clip of 1 s.
    const Case cases[] = {
        {"once, passed", WrapMode::Once, 0.5, 0.4, 0.6, 1},
        {"once, not yet", WrapMode::Once, 0.5, 0.3, 0.4, 0},
        {"once, landing on it counts", WrapMode::Once, 0.5, 0.4, 0.5, 1},
        {"once, leaving from it does not", WrapMode::Once, 0.5, 0.5, 0.6, 0},
        {"once, the end when the clip runs past it", WrapMode::Once, 1, 0.9, 1.3, 1},
        {"clamp forever, only the first time", WrapMode::ClampForever, 1, 1.2, 5, 0},
        {"loop, within a pass", WrapMode::Loop, 0.25, 0.2, 0.3, 1},
        {"loop, on the next pass", WrapMode::Loop, 0.25, 1.2, 1.3, 1},
        {"loop, across the wrap", WrapMode::Loop, 0.1, 0.95, 1.15, 1},
        {"loop, a long step over three passes", WrapMode::Loop, 0.5, 0.6, 3.7, 3},
        {"loop, the end and the start at the wrap", WrapMode::Loop, 1, 0.9, 1.1, 1},
        {"loop, start of the next pass", WrapMode::Loop, 0, 0.9, 1.1, 1},
        {"loop, backwards", WrapMode::Loop, 0.5, 2.7, 1.2, 2},
        {"ping-pong, out and back", WrapMode::PingPong, 0.25, 0, 2, 2},
        {"ping-pong, the turn is one moment", WrapMode::PingPong, 1, 0.5, 1.5, 1},
        {"ping-pong, the start once per round", WrapMode::PingPong, 0, 0.5, 4.5, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountEventPasses(c.event, 1, c.mode, c.from, c.to), c.passes) << c.name;
    }
    // Ten seconds of so short a clip are ten million passes; the count stops at 1000, so one step
    // cannot set off an endless run of calls.
    EXPECT_EQ(CountEventPasses(0.5, 1e-6, WrapMode::Loop, 0, 10), 1000) << "bounded";
}

}  // namespace
