/*
 * Checks the conversions between numbers and text in both directions: general and fixed
 * formatting, strict parsing, and the narrowing and widening of floating values. Most tests walk a
 * table of inputs and expected results, with SCOPED_TRACE naming the row that failed. The tests
 * share nothing but the two infinity constants, so they can run in any order. Refused text is
 * expected as an empty optional, whereas a floating value out of range still counts as parsed and
 * becomes infinity or zero.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kDoubleInf = std::numeric_limits<double>::infinity();

// The general form keeps seven significant digits, drops trailing zeros and the sign of zero, and
// turns to an exponent from 1E+07 upward and below 0.0001. The form is chosen after rounding:
// 0.000099999997f rounds up to 0.0001 and so is written plainly, while 12345678 has eight integer
// digits and becomes 1.234568E+07.
TEST(NumberTextTest, FormatFloatGeneralForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {3.0f, "3"},
        {-2.5f, "-2.5"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.2345678f, "1.234568"},
        {123456.7f, "123456.7"},
        {1234567.8f, "1234568"},
        {9999999.0f, "9999999"},
        // Rounding to seven digits carries into a new leading digit.
        {999999.96875f, "1000000"},
        {0.000099999997f, "0.0001"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-3.5e12f, "-3.5E+12"},
        {3.4028235e38f, "3.402823E+38"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {-2.25e-20f, "-2.25E-20"},
        {1.401298e-45f, "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {kFloatInf, "Infinity"},
        {-kFloatInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFloat(c.value), c.text);
    }
}

// Doubles follow the same layout with fifteen digits, so the upper switch moves too:
// 123456789012345 stays plain, but the sixteen digits of 1234567890123456 are rounded and written
// as 1.23456789012346E+15. The lower switch stays at 0.0001.
TEST(NumberTextTest, FormatDoubleUsesFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e100, "1E+100"},
        {-1e-300, "-1E-300"},
        {0.0001, "0.0001"},
        {2.5e-5, "2.5E-05"},
        {-kDoubleInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDouble(c.value), c.text);
    }
}

TEST(NumberTextTest, FormatInt) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    // The lowest int64_t has no positive counterpart in its type, so a formatter that simply
    // negated the value before taking digits would overflow here.
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberTextTest, FormatFixedGroupsAndRoundsHalvesAwayFromZero) {
    // Grouping is applied after rounding, so 999.5 first carries to 1000 and then gains its comma.
    // A result that rounds to zero loses its minus sign, as -0.001 does at two decimals. A
    // negative count of decimals acts as zero, and NaN and the infinities ignore both the decimals
    // and the grouping.
    const struct {
        double value;
        int decimals;
        bool group;
        const char* text;
    } cases[] = {
        {1234.5, 2, true, "1,234.50"},
        {1234.5, 2, false, "1234.50"},
        {1234567.891, 1, true, "1,234,567.9"},
        {999.5, 0, true, "1,000"},
        {-999.5, 0, true, "-1,000"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {0.125, 2, false, "0.13"},
        // Decided on the decimal text, not on the binary value below it.
        {1.005, 2, false, "1.01"},
        {2.675, 2, false, "2.68"},
        {9.995, 2, false, "10.00"},
        {0.0005, 3, false, "0.001"},
        {0.0004, 3, false, "0.000"},
        {-0.001, 2, false, "0.00"},
        {0.0, 3, true, "0.000"},
        {100.0, 0, true, "100"},
        {100000.0, 0, true, "100,000"},
        {1e20, 0, true, "100,000,000,000,000,000,000"},
        {1.5e-10, 4, false, "0.0000"},
        {12.0, -3, false, "12"},
        {std::nan(""), 2, true, "NaN"},
        {-kDoubleInf, 2, true, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.group), c.text);
    }
}

// White space around the number is dropped, then one optional sign and digits must fill the whole
// text. A value outside int32_t is refused, not clamped: 2147483647 parses and 2147483648 gives
// nullopt.
TEST(NumberTextTest, ParseIntAcceptsOnlyIntegerText) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"  -17 \t", -17},
        {"+8", 8},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals lets one table hold both outcomes, since two empty ones are equal
        // and an empty one differs from any number.
        EXPECT_EQ(ParseInt(c.text), c.value);
    }
}

TEST(NumberTextTest, ParseInt64Range) {
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    // One above the largest int64_t, so it is refused just as ParseInt refuses values beyond its
    // own range.
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseInt64(" 2147483648 "), 2147483648LL);
}

// Commas in the integer part are skipped without checking the group size, so "1,2,3" reads as 123.
// 16777217 is 2^24 + 1, which no float can hold; it lies halfway between two floats and goes to
// the even one, 16777216. The long run of leading zeros must not use up the digits that count.
TEST(NumberTextTest, ParseFloatAcceptsFloatText) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0", 0.0f},
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"1E+07", 1e7f},
        {"2.5e-3", 0.0025f},
        {"1,234.5", 1234.5f},
        {"1,2,3", 123.0f},
        {"1,,000", 1000.0f},
        {"0.1", 0.1f},
        {"1.234568", 1.234568f},
        {"16777217", 16777216.0f},
        {"000000000000000000000000000001.5", 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<float> v = ParseFloat(c.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
    }
}

// A comma needs a digit before it and may not follow the decimal point. Hex floats, "inf" and
// "nan" are forms that strtof accepts, so handing the text straight to it would break these rows.
// Both parsers run over the same list to keep their grammar equal.
TEST(NumberTextTest, ParseFloatRejectsOtherText) {
    const char* cases[] = {
        "", " ", "-", ".", "+.", "e5", "1e", "1e+", "1.2.3", ",5", "1 000", "1.,5", "1.5,0",
        "0x1p3", "inf", "-inf", "nan", "NAN", "infinity", "NaNa", "1.5f", "1,5e", "--1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseFloat(text), std::nullopt);
        EXPECT_EQ(ParseDouble(text), std::nullopt);
    }
}

TEST(NumberTextTest, ParseFloatSpecialValues) {
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
    EXPECT_EQ(*ParseFloat(" Infinity "), kFloatInf);
    EXPECT_EQ(*ParseFloat("+Infinity"), kFloatInf);
    EXPECT_EQ(*ParseFloat("-Infinity"), -kFloatInf);
    EXPECT_EQ(*ParseDouble("-Infinity"), -kDoubleInf);
    // -0 compares equal to 0, so only the sign bit shows that parsing kept the minus, which
    // FormatFloat would drop.
    EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
}

// Range is judged on digits and exponent together: "0.001e42" is 1e39, above the largest float of
// about 3.4e38. The exponent with 21 nines would itself overflow an integer, yet must still lead
// to infinity and not to a refusal.
TEST(NumberTextTest, ParseOutOfRangeGivesInfinityOrZero) {
    EXPECT_EQ(*ParseFloat("1e39"), kFloatInf);
    EXPECT_EQ(*ParseFloat("-3.5e38"), -kFloatInf);
    EXPECT_EQ(*ParseFloat("0.001e42"), kFloatInf);
    EXPECT_EQ(*ParseFloat("1e999999999999999999999"), kFloatInf);
    EXPECT_EQ(*ParseDouble("1e400"), kDoubleInf);
    EXPECT_EQ(*ParseDouble("1e308"), 1e308);

    const std::optional<float> tiny = ParseFloat("1e-50");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, 0.0f);
    // This is -1e-52, far below the smallest float of about 1.4e-45, so it becomes zero but keeps
    // its sign.
    const std::optional<float> negativeTiny = ParseFloat("-0.0000001e-45");
    ASSERT_TRUE(negativeTiny.has_value());
    EXPECT_EQ(*negativeTiny, 0.0f);
    EXPECT_TRUE(std::signbit(*negativeTiny));
    EXPECT_EQ(*ParseDouble("1e-400"), 0.0);
    // Denormals are values, not underflows.
    EXPECT_GT(*ParseFloat("1e-40"), 0.0f);
}

// These values need at most seven significant digits, which is why the text leads back to the same
// float. That does not hold for every float: 1.2345678f is written as 1.234568.
TEST(NumberTextTest, FloatTextRoundTrips) {
    const float values[] = {0.5f, -1.25f, 1e7f, 1.5e-5f, 123456.7f, 0.0001f, 3.0f};
    for (float v : values) {
        const std::string text = FormatFloat(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseFloat(text), v);
    }
}

// Case and outer white space are ignored, but the whole remaining word must match; digits such as
// "1" are not taken as a bool.
TEST(NumberTextTest, ParseBool) {
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool(" tRUE\n"), true);
    EXPECT_EQ(ParseBool("FALSE"), false);
    EXPECT_EQ(ParseBool("false"), false);
    for (const char* text : {"1", "0", "", "yes", "Truee", "T rue", "truefalse"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseBool(text), std::nullopt);
    }
}

// Fractions are cut toward zero and finite values beyond the range stop at the nearest limit, so
// 3e9 gives 2147483647. Infinity does not follow that rule: both signs give the lowest int32_t,
// and NaN gives 0.
TEST(NumberTextTest, FloatToIntTruncatesAndSaturates) {
    const struct {
        double value;
        int32_t result;
    } cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {3e9, 2147483647},
        {-2147483648.0, std::numeric_limits<int32_t>::min()},
        {-2147483648.9, std::numeric_limits<int32_t>::min()},
        {-3e9, std::numeric_limits<int32_t>::min()},
        {kDoubleInf, std::numeric_limits<int32_t>::min()},
        {-kDoubleInf, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToInt(c.value), c.result);
    }
}

TEST(NumberTextTest, TrimWhite) {
    // All six white characters are removed at the ends, while the space between a and b stays.
    EXPECT_EQ(TrimWhite(" \t\r\n\v\fa b \n"), "a b");
    EXPECT_EQ(TrimWhite("   "), "");
    EXPECT_EQ(TrimWhite(""), "");
}

// 0.1f is really about 0.100000001490116, and a plain cast carries that error into the double. The
// result wanted is the double nearest to the float's short text, 0.1. 2.5 is exact in both types,
// so it comes through unchanged.
TEST(NumberTextTest, WidenAsWrittenGivesTheDoubleOfTheText) {
    EXPECT_EQ(WidenAsWritten(0.1f), 0.1);
    EXPECT_NE(static_cast<double>(0.1f), 0.1) << "the plain widening it replaces";
    EXPECT_EQ(WidenAsWritten(2.5f), 2.5);
    EXPECT_EQ(WidenAsWritten(-std::numeric_limits<float>::infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(WidenAsWritten(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
