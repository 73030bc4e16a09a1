/*
 * Pins down how loosely typed values turn into bool, int, float and vector-like types, and how a
 * typed value compares with a loose one. Most tests are tables: a loop presets the output to a
 * value the row does not expect, calls the conversion, then checks both the result and the output,
 * because a failed call must still write a default. Types without a direct rule go through their
 * text form, which explains many of the less obvious rows. Comparisons convert the second value to
 * the type of the first, so the two sides are not interchangeable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Registry.h"

using nyxCommon::nyxReflectionUtil;
using platform::Color;
using platform::Quaternion;
using platform::Rect;
using platform::Variant;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// NaN is unequal to itself, so it can be an input in the tables but not an expected value checked
// with EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// An object with no number or vector in it, only a text of the test's choosing, so it can convert
// through ToString() alone.
class Plain : public platform::Reflected {
    NYX_CLASS(Plain, platform::Reflected)
public:
    std::string ToString() const override { return text; }
    std::string text;
};

// The object is held by a shared pointer because the Variant has to stay usable after this
// function returns.
Variant PlainWithText(std::string text) {
    auto p = std::make_shared<Plain>();
    p->text = std::move(text);
    return Variant(p);
}

template <class T> struct Case {
    const char* label;
    Variant value;
    // The expected return value. The field after it is what the output must hold in either case,
    // so failing rows list the type's default.
    bool ok;
    T expected;
};

class LooseConversionTest : public ::testing::Test {
protected:
    // Registration comes before any Variant is built from the types under test.
    void SetUp() override { nyxCommon::registerFoundationTypes(platform::Registry::Instance()); }
};

TEST_F(LooseConversionTest, TryGetBool) {
    // Numbers are true when they differ from zero, so NaN is true and -0 is false. Texts must read
    // "true" or "false", in any case and with blanks around them, so "1" fails. A long has no rule
    // of its own: it becomes the text "1" and fails for that reason, although the int and byte
    // rows succeed.
    const Case<bool> cases[] = {
        {"bool true", true, true, true},
        {"bool false", false, true, false},
        {"int -5", int32_t{-5}, true, true},
        {"int 0", int32_t{0}, true, false},
        {"float 0.1", 0.1f, true, true},
        {"float -0", -0.0f, true, false},
        {"float NaN", kNaN, true, true},
        {"byte 0", uint8_t{0}, true, false},
        {"byte 3", uint8_t{3}, true, true},
        {"text TRUE", "TRUE", true, true},
        {"text padded false", "  fAlSe \t", true, false},
        {"text 1", "1", false, false},
        {"text yes", "yes", false, false},
        {"empty text", "", false, false},
        {"long 1 through its text", int64_t{1}, false, false},
        {"vector through its text", Vector2(1, 0), false, false},
        {"object whose text is True", PlainWithText("True"), true, true},
        {"none", Variant(), false, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value exposes a call that returns the right result without
        // writing the output.
        bool out = !c.expected;
        EXPECT_EQ(nyxReflectionUtil::TryGetBool(c.value, out), c.ok) << c.label;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

TEST_F(LooseConversionTest, TryGetInt) {
    // Floats are cut toward zero (-2.7 gives -2), NaN gives 0 and 3e9 stops at 2147483647. Texts
    // are strict: blanks and a sign are fine, while decimals, separators and numbers out of range
    // fail. Longs and doubles go through their text, so 2.0 works as "2" while 2^40 fails and is
    // not clamped as a float would be.
    const Case<int32_t> cases[] = {
        {"bool true", true, true, 1},
        {"bool false", false, true, 0},
        {"int", int32_t{-7}, true, -7},
        {"float truncates toward zero", -2.7f, true, -2},
        {"float 2.9", 2.9f, true, 2},
        {"float NaN", kNaN, true, 0},
        {"float beyond the range saturates", 3e9f, true, 2147483647},
        {"byte 200", uint8_t{200}, true, 200},
        {"text between blanks", " 42 ", true, 42},
        {"text with sign", "-13", true, -13},
        {"text with decimals", "4.2", false, 0},
        {"text with group separator", "1,000", false, 0},
        {"text out of range", "2147483648", false, 0},
        {"text lowest", "-2147483648", true, -2147483647 - 1},
        {"long 7 through its text", int64_t{7}, true, 7},
        {"long beyond the range", int64_t{1} << 40, false, 0},
        {"double 2 through its text", 2.0, true, 2},
        {"double 2.5 through its text", 2.5, false, 0},
        {"char 7 through its text", u'7', true, 7},
        {"vector", Vector3(1, 2, 3), false, 0},
        {"none", Variant(), false, 0},
    };
    for (const auto& c : cases) {
        // No row expects 99, so an output left untouched is caught, also in the failing rows that
        // expect 0.
        int32_t out = 99;
        EXPECT_EQ(nyxReflectionUtil::TryGetInt(c.value, out), c.ok) << c.label;
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

TEST_F(LooseConversionTest, TryGetFloat) {
    // Texts are read more freely here than for int: "1,000.5" gives 1000.5 and "1e3" gives 1000,
    // whereas the int conversion refuses "1,000". A colour is not reduced to one of its components
    // but fails.
    const Case<float> cases[] = {
        {"bool true", true, true, 1.0f},
        {"int", int32_t{-3}, true, -3.0f},
        {"float", 2.5f, true, 2.5f},
        {"byte", uint8_t{200}, true, 200.0f},
        {"text exponent", "1e3", true, 1000.0f},
        {"text group separators", "1,000.5", true, 1000.5f},
        {"text padded", " -0.25 ", true, -0.25f},
        {"text infinity", "-Infinity", true, -std::numeric_limits<float>::infinity()},
        {"text letters", "abc", false, 0.0f},
        {"text empty", "", false, 0.0f},
        {"double through its text", 0.5, true, 0.5f},
        {"long through its text", int64_t{12}, true, 12.0f},
        {"colour", Color(1, 1, 1, 1), false, 0.0f},
        {"none", Variant(), false, 0.0f},
    };
    for (const auto& c : cases) {
        float out = 99;
        EXPECT_EQ(nyxReflectionUtil::TryGetFloat(c.value, out), c.ok) << c.label;
        EXPECT_EQ(out, c.expected) << c.label;
    }
    // NaN gets its own check because the table's comparison would fail even on a correct result.
    float out = 0;
    EXPECT_TRUE(nyxReflectionUtil::TryGetFloat("NaN", out));
    EXPECT_TRUE(std::isnan(out));
}

// One source value with the expected result for each of the five target types.
struct VectorRow {
    const char* label;
    Variant value;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Rect rect;
    Color color;
};

TEST_F(LooseConversionTest, VectorLikeValuesConvertComponentByComponent) {
    // Components are carried over by position. Surplus ones are dropped and missing ones become 0,
    // so a colour made from Vector2(1, 2) has alpha 0, not the alpha of 1 that a failed conversion
    // leaves.
    const VectorRow rows[] = {
        {"vector2", Vector2(1, 2), {1, 2}, {1, 2, 0}, {1, 2, 0, 0}, {1, 2, 0, 0}, {1, 2, 0, 0}},
        {"vector3", Vector3(1, 2, 3), {1, 2}, {1, 2, 3}, {1, 2, 3, 0}, {1, 2, 3, 0}, {1, 2, 3, 0}},
        {"vector4", Vector4(1, 2, 3, 4), {1, 2}, {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"rect", Rect(1, 2, 3, 4), {1, 2}, {1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"color", Color(1, 0.5f, 0, 0.25f), {1, 0.5f}, {1, 0.5f, 0}, {1, 0.5f, 0, 0.25f}, {1, 0.5f, 0, 0.25f},
         {1, 0.5f, 0, 0.25f}},
    };
    for (const auto& r : rows) {
        // No row contains a 9, so a component that was not written stands out.
        Vector2 v2(9, 9);
        Vector3 v3(9, 9, 9);
        Vector4 v4(9, 9, 9, 9);
        Rect rect(9, 9, 9, 9);
        Color color(9, 9, 9, 9);
        EXPECT_TRUE(nyxReflectionUtil::TryGetVector2(r.value, v2)) << r.label;
        EXPECT_TRUE(nyxReflectionUtil::TryGetVector3(r.value, v3)) << r.label;
        EXPECT_TRUE(nyxReflectionUtil::TryGetVector4(r.value, v4)) << r.label;
        EXPECT_TRUE(nyxReflectionUtil::TryGetRect(r.value, rect)) << r.label;
        EXPECT_TRUE(nyxReflectionUtil::TryGetColor(r.value, color)) << r.label;
        EXPECT_EQ(v2, r.v2) << r.label;
        EXPECT_EQ(v3, r.v3) << r.label;
        EXPECT_EQ(v4, r.v4) << r.label;
        EXPECT_EQ(rect, r.rect) << r.label;
        EXPECT_EQ(color, r.color) << r.label;
    }
}

TEST_F(LooseConversionTest, OtherValuesFailWithDefaults) {
    // Texts that look like vectors are not parsed, single numbers are not spread over the
    // components, and a quaternion is refused even though it has four components.
    const Variant others[] = {Variant(), Variant("(1, 2)"), Variant(int32_t{1}), Variant(1.0f),
                              Variant(Quaternion(0, 0, 0, 1)), PlainWithText("(1, 2, 3)")};
    for (const auto& v : others) {
        Vector2 v2(9, 9);
        Vector3 v3(9, 9, 9);
        Vector4 v4(9, 9, 9, 9);
        Rect rect(9, 9, 9, 9);
        Color color(9, 9, 9, 9);
        EXPECT_FALSE(nyxReflectionUtil::TryGetVector2(v, v2)) << v.ToText();
        EXPECT_FALSE(nyxReflectionUtil::TryGetVector3(v, v3)) << v.ToText();
        EXPECT_FALSE(nyxReflectionUtil::TryGetVector4(v, v4)) << v.ToText();
        EXPECT_FALSE(nyxReflectionUtil::TryGetRect(v, rect)) << v.ToText();
        EXPECT_FALSE(nyxReflectionUtil::TryGetColor(v, color)) << v.ToText();
        // A failed call overwrites the nines with the target type's default. For a colour that is
        // opaque black, with alpha 1, unlike the zero fill used for missing components.
        EXPECT_EQ(v2, Vector2());
        EXPECT_EQ(v3, Vector3());
        EXPECT_EQ(v4, Vector4());
        EXPECT_EQ(rect, Rect());
        EXPECT_EQ(color, Color(0, 0, 0, 1));
    }
}

struct EqualCase {
    const char* label;
    bool ok;
    bool equal;
    // A plain function pointer is enough because the lambdas made by the macro capture nothing.
    bool (*run)(bool& out);
};

// The first value's type picks the overload, so each row carries its own call.
#define EQ_ROW(label, v, value, ok, equal) \
    {label, ok, equal, [](bool& out) { return nyxReflectionUtil::TryCompareTo(v, Variant(value), out); }}

TEST_F(LooseConversionTest, TryCompareToEquality) {
    // The second value takes the first one's type before comparing. So int 3 equals 3.9 (cut to
    // 3), and true equals 5. A char takes the low 16 bits of an int: 65601 is 65536 + 65, which is
    // 'A'. A text must be exactly one UTF-16 unit to match a char, so "AB", an emoji and the long
    // 65 (as "65") fail. Floats compare exactly, and NaN does not equal NaN.
    const EqualCase cases[] = {
        EQ_ROW("true vs true", true, true, true, true),
        EQ_ROW("true vs false", true, false, true, false),
        EQ_ROW("true vs int 5", true, int32_t{5}, true, true),
        EQ_ROW("false vs int 0", false, int32_t{0}, true, true),
        EQ_ROW("false vs float 0", false, 0.0f, true, true),
        EQ_ROW("true vs float 0.5", true, 0.5f, true, true),
        EQ_ROW("true vs text yes", true, "yes", false, false),
        EQ_ROW("true vs text TRUE", true, " TRUE ", true, true),
        EQ_ROW("true vs char", true, u'T', false, false),
        EQ_ROW("true vs byte goes the text route", true, uint8_t{1}, false, false),
        EQ_ROW("true vs none", true, Variant(), false, false),

        EQ_ROW("int 3 vs float 3.9", int32_t{3}, 3.9f, true, true),
        EQ_ROW("int 1 vs true", int32_t{1}, true, true, true),
        EQ_ROW("int 5 vs text 5", int32_t{5}, " 5 ", true, true),
        EQ_ROW("int 5 vs text 5.0", int32_t{5}, "5.0", false, false),
        EQ_ROW("int 5 vs char 5", int32_t{5}, u'5', true, true),
        EQ_ROW("int 5 vs byte 5", int32_t{5}, uint8_t{5}, true, true),
        EQ_ROW("int 5 vs vector", int32_t{5}, Vector2(5, 5), false, false),

        EQ_ROW("float 1 vs true", 1.0f, true, true, true),
        EQ_ROW("float 2 vs int 2", 2.0f, int32_t{2}, true, true),
        EQ_ROW("float exact", 0.1f, 0.1000001f, true, false),
        EQ_ROW("float vs double text", 0.5f, 0.5, true, true),
        EQ_ROW("float NaN vs NaN", kNaN, kNaN, true, false),
        EQ_ROW("float vs letters", 1.0f, "one", false, false),

        EQ_ROW("char A vs int 65601", u'A', int32_t{65601}, true, true),
        EQ_ROW("char A vs float 65.9", u'A', 65.9f, true, true),
        EQ_ROW("char A vs text A", u'A', "A", true, true),
        EQ_ROW("char A vs text AB", u'A', "AB", false, false),
        EQ_ROW("char A vs bool", u'A', true, false, false),
        EQ_ROW("char e acute vs its text", u'\u00E9', "\u00E9", true, true),
        EQ_ROW("char vs text of two code units", u'A', "\U0001F600", false, false),
        EQ_ROW("char vs long 65 goes the text route", u'A', int64_t{65}, false, false),
    };
    for (const auto& c : cases) {
        // Rows that cannot be compared expect false, so the preset is true there and the call has
        // to clear it.
        bool out = !c.equal;
        EXPECT_EQ(c.run(out), c.ok) << c.label;
        EXPECT_EQ(out, c.equal) << c.label;
    }
}

struct OrderCase {
    const char* label;
    bool ok;
    // Compared as an exact number, not just by sign: int and float rows give -1, 0 or 1, while
    // char rows give the distance between the two units.
    int32_t order;
    bool (*run)(int32_t& out);
};

// Same shape as the equality macro. The int32_t output is what selects the ordering overload
// instead of the bool one.
#define ORDER_ROW(label, v, value, ok, order) \
    {label, ok, order, [](int32_t& out) { return nyxReflectionUtil::TryCompareTo(v, Variant(value), out); }}

TEST_F(LooseConversionTest, TryCompareToOrder) {
    // Lowest against highest int must give -1, where a plain subtraction would overflow. Chars do
    // subtract: 'A' minus 'a' is 65 - 97 = -32, and int -1 becomes unit FFFF. For floats, NaN
    // sorts below every number and ties with itself, although the equality test calls two NaNs
    // unequal.
    const OrderCase cases[] = {
        ORDER_ROW("int 3 vs float 3.9", int32_t{3}, 3.9f, true, 0),
        ORDER_ROW("int -4 vs float -4.9", int32_t{-4}, -4.9f, true, 0),
        ORDER_ROW("int 3 vs true", int32_t{3}, true, true, 1),
        ORDER_ROW("int 5 vs text 7", int32_t{5}, "7", true, -1),
        ORDER_ROW("int 5 vs long 6", int32_t{5}, int64_t{6}, true, -1),
        ORDER_ROW("int lowest vs highest", int32_t{-2147483647 - 1}, int32_t{2147483647}, true, -1),
        ORDER_ROW("int vs letters", int32_t{5}, "x", false, 0),

        ORDER_ROW("float 2.5 vs text 3", 2.5f, "3", true, -1),
        ORDER_ROW("float 2.5 vs int 2", 2.5f, int32_t{2}, true, 1),
        ORDER_ROW("float 1 vs true", 1.0f, true, true, 0),
        ORDER_ROW("float NaN vs number", kNaN, -1e30f, true, -1),
        ORDER_ROW("float number vs NaN", -1e30f, kNaN, true, 1),
        ORDER_ROW("float NaN vs NaN", kNaN, kNaN, true, 0),
        ORDER_ROW("float vs none", 1.0f, Variant(), false, 0),

        ORDER_ROW("char A vs int 65601", u'A', int32_t{65601}, true, 0),
        ORDER_ROW("char A vs int 66", u'A', int32_t{66}, true, -1),
        ORDER_ROW("char B vs float 65.9", u'B', 65.9f, true, 1),
        ORDER_ROW("char A vs char a", u'A', u'a', true, -32),
        ORDER_ROW("char A vs int -1 is unit FFFF", u'A', int32_t{-1}, true, 0x41 - 0xFFFF),
        ORDER_ROW("char A vs text e acute", u'A', "\u00E9", true, 0x41 - 0xE9),
        ORDER_ROW("char vs empty text", u'A', "", false, 0),
    };
    for (const auto& c : cases) {
        // A failed comparison writes 0, which is also the order of equal values. The two differ
        // only in the return value, so both are checked.
        int32_t out = 77;
        EXPECT_EQ(c.run(out), c.ok) << c.label;
        EXPECT_EQ(out, c.order) << c.label;
    }
}

}  // namespace
