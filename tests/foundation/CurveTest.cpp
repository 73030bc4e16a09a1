/*
 * Checks the integer tables that nyxCurve computes from an easing shape, the lookups from index to
 * value and back, and a few easing functions at single points. The shapes run as parameter cases
 * of CurveShapes; the remaining tests cover table length, limits and copying.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/nyxCurve.h"
#include "platform/core/Log.h"

namespace nyxCommon {
namespace {
using namespace nyxUtil;

// One shape with the five entries it must produce; yMin may lie above yMax, which gives a falling
// table.
struct CurveCase {
    const char* label;
    EasingType type;
    float acceleration;
    int32_t yMin, yMax;
    std::vector<int32_t> expected;
};

class CurveShapes : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveShapes, FiveEntryTables) {
    const auto& c = GetParam();
    nyxCurve curve(5, c.yMin, c.yMax);
    curve.easingType = c.type;
    curve.acceleration = c.acceleration;
    // The constructor has already filled the table, so a changed shape or acceleration needs Reset
    // to take effect. Entry i stands for i/4 of the way: quadratic at 1/4 is 0.0625, times 100 is
    // 6.25, stored as 6.
    curve.Reset();
    EXPECT_EQ(curve.values, c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveShapes,
    ::testing::Values(CurveCase{"linear", EasingType::Linear, 1, 0, 100, {0, 25, 50, 75, 100}},
                      CurveCase{"quadratic", EasingType::Quadratic, 1, 0, 100, {0, 6, 25, 56, 100}},
                      CurveCase{"quadratic half", EasingType::Quadratic, 0.5f, 0, 100, {0, 15, 37, 65, 100}},
                      CurveCase{"quadratic out", EasingType::Quadratic, -1, 0, 100, {0, 43, 75, 93, 100}},
                      CurveCase{"step", EasingType::Step, 1, 0, 100, {0, 0, 100, 100, 100}},
                      CurveCase{"sine", EasingType::Sine, 1, 0, 100, {0, 7, 29, 61, 100}},
                      CurveCase{"falling", EasingType::Linear, 1, 10, -10, {10, 5, 0, -5, -10}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "quadratic half" becomes
        // "quadratic_half".
        std::string n = info.param.label;
        for (auto& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

// A step is 100000/49, about 2040.8. Each entry is computed from its index and cut, giving 4081 at
// index 2; adding up cut steps would give 4080 and miss the maximum.
TEST(Curve, LongLinearTableEndsOnItsMaximum) {
    nyxCurve c(50, 0, 100000);
    ASSERT_EQ(c.count(), 50);
    EXPECT_EQ(c.values[0], 0);
    EXPECT_EQ(c.values[1], 2040);
    EXPECT_EQ(c.values[2], 4081);
    EXPECT_EQ(c.values[3], 6122);
    EXPECT_EQ(c.values[49], 100000);
}

// 60 lies between 50 at index 2 and 75 at index 3, and yields 2. Values beyond the table yield its
// first or last index.
TEST(Curve, LookupsBothWays) {
    platform::LogCapture log;
    nyxCurve c(5, 0, 100);
    EXPECT_EQ(c.GetXValue(60), 2);
    EXPECT_EQ(c.GetXValue(100), 4);
    EXPECT_EQ(c.GetXValue(1000), 4);
    EXPECT_EQ(c.GetXValue(-1), 0);
    EXPECT_EQ(c.GetYValue(3), 75);
    EXPECT_EQ(c.GetYValue(5), 0);
    EXPECT_EQ(c.GetYValue(-1), 0);
    // The two messages come from GetYValue with 5 and -1; GetXValue stays silent.
    EXPECT_EQ(log.Messages(platform::LogLevel::Info).size(), 2u);
    EXPECT_TRUE(log.Contains("[nyxCurve] The xValue is out of range."));
}

TEST(Curve, EmptyAndDefaultTables) {
    platform::LogCapture log;
    nyxCurve empty(0, 0, 100);
    empty.Reset();
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.GetYValue(0), 0);
    EXPECT_EQ(empty.GetXValue(5), 0);
    nyxCurve d;
    EXPECT_EQ(d.count(), 100);
    EXPECT_EQ(d.values[99], 0) << "the defaults do not compute the table";
}

// Create keeps the shape set beforehand. The copy constructor takes over the computed values, but
// the copy's type is Linear again.
TEST(Curve, CreateKeepsShapeWhileTheConstructorUsesLinear) {
    nyxCurve c;
    c.easingType = EasingType::Quadratic;
    c.Create(5, 0, 100);
    EXPECT_EQ(c.values, (std::vector<int32_t>{0, 6, 25, 56, 100}));
    nyxCurve copy(c);
    EXPECT_EQ(copy.values, c.values);
    EXPECT_EQ(copy.easingType, EasingType::Linear);
}

TEST(Easing, NotANumberTakesTheSecondBranch) {
    float nan = std::nanf("");
    // Comparisons with a NaN are false, so the step falls through to its upper value.
    EXPECT_EQ(Easing::EaseIn(nan, EasingType::Step), 1.0f);
    EXPECT_EQ(Easing::EaseIn(0.3f, EasingType::Cubic), Easing::Power::EaseIn(0.3f, 3));
    EXPECT_FLOAT_EQ(Easing::Power::EaseOut(0.5f, 2), 0.75f);
    // In the second half the curve mirrors the first: 1 - 2 * 0.25 * 0.25 = 0.875.
    EXPECT_FLOAT_EQ(Easing::EaseInOut(0.75f, EasingType::Quadratic), 0.875f);
    EXPECT_EQ(MathHelper::Lerp(0, 10, 0.25), 2.5f);
}

}  // namespace
}  // namespace nyxCommon
