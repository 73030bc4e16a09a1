/*
 * Converts values to byte arrays and back, and checks each direction against bytes written out by
 * hand as well as against the other. Numbers are stored lowest byte first, floats in their
 * four-byte IEEE form, and vectors, colors and rects as such floats one after another. Readers of
 * these values give an empty optional when bytes are missing and ignore any that are left over,
 * while text always takes the whole array. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/nyxConversionUtil.h"

using nyxCommon::nyxConversionUtil;
using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using Bytes = std::vector<uint8_t>;

namespace {

// The actual bytes are computed while the table is being built, so the loop only compares.
struct WriterCase {
    const char* label;
    Bytes actual;
    Bytes expected;
};

// The float rows can be worked out by hand: 1.0 has the bits 3F800000, stored as 00 00 80 3F, and
// -2.5 has C0200000, stored as 00 00 20 C0. A char is one UTF-16 unit, so U+20AC becomes AC 20.
// The int -2 is FFFFFFFE in two's complement.
TEST(ByteConversion, WritersProduceFixedLittleEndianForms) {
    // The argument's type chooses the form, so the casts and braces matter: uint8_t{200} takes two
    // bytes, int32_t four. The cast null pointer selects the text form, which gives an empty
    // array.
    const WriterCase cases[] = {
        {"true", nyxConversionUtil::GetBytes(true), {1}},
        {"false", nyxConversionUtil::GetBytes(false), {0}},
        {"char A", nyxConversionUtil::GetBytes(u'A'), {0x41, 0x00}},
        {"char euro", nyxConversionUtil::GetBytes(u'\u20AC'), {0xAC, 0x20}},
        {"byte 200 takes two bytes", nyxConversionUtil::GetBytes(uint8_t{200}), {200, 0}},
        {"int -2", nyxConversionUtil::GetBytes(int32_t{-2}), {0xFE, 0xFF, 0xFF, 0xFF}},
        {"int 0x01020304", nyxConversionUtil::GetBytes(int32_t{0x01020304}), {0x04, 0x03, 0x02, 0x01}},
        {"float 1", nyxConversionUtil::GetBytes(1.0f), {0x00, 0x00, 0x80, 0x3F}},
        {"float -2.5", nyxConversionUtil::GetBytes(-2.5f), {0x00, 0x00, 0x20, 0xC0}},
        {"empty text", nyxConversionUtil::GetBytes(std::string()), {}},
        {"null text", nyxConversionUtil::GetBytes(static_cast<const char*>(nullptr)), {}},
        {"ascii text", nyxConversionUtil::GetBytes("ab"), {'a', 'b'}},
        {"e acute is two bytes", nyxConversionUtil::GetBytes("\u00E9"), {0xC3, 0xA9}},
        {"vector2", nyxConversionUtil::GetBytes(Vector2(1, 2)), {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}},
        {"vector3", nyxConversionUtil::GetBytes(Vector3(1, 2, -2.5f)),
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x20, 0xC0}},
        {"vector4", nyxConversionUtil::GetBytes(Vector4(0, 1, 2, 4)),
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x80, 0x40}},
        {"color r g b a", nyxConversionUtil::GetBytes(Color(1, 0, 0, 0.5f)),
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F}},
        {"rect x y w h", nyxConversionUtil::GetBytes(Rect(1, 2, 3, 4)),
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.label;
}

// For a bool only the first byte counts, and any nonzero value is true: {2} is true, {0, 1} is
// false. A byte is read from its two-byte written form or from a single byte.
TEST(ByteConversion, ScalarReadersUseOnlyTheBytesTheyNeed) {
    EXPECT_EQ(nyxConversionUtil::ToBool(Bytes{2}), true);
    EXPECT_EQ(nyxConversionUtil::ToBool(Bytes{0, 1}), false);
    EXPECT_EQ(nyxConversionUtil::ToByte(Bytes{200, 0}), uint8_t{200});
    EXPECT_EQ(nyxConversionUtil::ToByte(Bytes{7}), uint8_t{7});
    EXPECT_EQ(nyxConversionUtil::ToChar(Bytes{0xAC, 0x20, 0x99}), u'\u20AC');
    EXPECT_EQ(nyxConversionUtil::ToInt(Bytes{1, 0, 0, 0, 5}), 1);
    EXPECT_EQ(nyxConversionUtil::ToInt(Bytes{0xFE, 0xFF, 0xFF, 0xFF}), -2);
    EXPECT_EQ(nyxConversionUtil::ToFloat(Bytes{0, 0, 0x20, 0xC0}), -2.5f);
}

// Most arrays here fall one byte short, such as 7 of the 8 that a Vector2 needs. The Vector3 and
// Rect rows end on a whole float instead, so a missing last component is also a failure and is not
// filled with zero.
TEST(ByteConversion, ReadersGivenTooFewBytesFail) {
    EXPECT_FALSE(nyxConversionUtil::ToBool(Bytes{}).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToByte(Bytes{}).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToChar(Bytes{0x41}).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToInt(Bytes{1, 0, 0}).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToFloat(Bytes{0, 0, 0x80}).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToVector2(Bytes(7, 0)).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToVector3(nyxConversionUtil::GetBytes(Vector2(1, 2))).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToVector4(Bytes(15, 0)).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToColor(Bytes(15, 0)).has_value());
    EXPECT_FALSE(nyxConversionUtil::ToRect(Bytes(12, 0)).has_value());
}

TEST(ByteConversion, CompositeReadersSplitFourByteGroupsInOrder) {
    // A round trip alone would also pass if writer and reader swapped the same two fields. The
    // hand-made array that follows fixes the order as x, y, width, height.
    EXPECT_EQ(nyxConversionUtil::ToRect(nyxConversionUtil::GetBytes(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));
    auto rect = nyxConversionUtil::ToRect(Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40});
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->x, 1);
    EXPECT_EQ(rect->y, 2);
    EXPECT_EQ(rect->width, 3);
    EXPECT_EQ(rect->height, 4);

    // Extra bytes past the value are ignored.
    Bytes longer = nyxConversionUtil::GetBytes(Vector4(5, 6, 7, 8));
    // The 16 bytes hold 5, 6, 7, 8; Vector2 takes the first 8 bytes and Vector3 the first 12.
    EXPECT_EQ(nyxConversionUtil::ToVector2(longer), Vector2(5, 6));
    EXPECT_EQ(nyxConversionUtil::ToVector3(longer), Vector3(5, 6, 7));
    EXPECT_EQ(nyxConversionUtil::ToColor(nyxConversionUtil::GetBytes(Color(0.25f, 0.5f, 0.75f, 0))),
              Color(0.25f, 0.5f, 0.75f, 0));
}

TEST(ByteConversion, SpecialFloatsSurviveTheRoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    auto v = nyxConversionUtil::ToVector4(nyxConversionUtil::GetBytes(Vector4(-0.0f, inf, -inf, std::nanf(""))));
    ASSERT_TRUE(v.has_value());
    // -0.0 equals 0.0 when compared, so only the sign bit shows that it survived.
    EXPECT_TRUE(std::signbit(v->x));
    EXPECT_EQ(v->y, inf);
    EXPECT_EQ(v->z, -inf);
    EXPECT_TRUE(std::isnan(v->w));
    // The smallest positive float has only its lowest bit set. The brackets around Bytes are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(nyxConversionUtil::GetBytes(std::numeric_limits<float>::denorm_min()), (Bytes{1, 0, 0, 0}));
}

TEST(ByteConversion, TextIsUtf8OfTheWholeArray) {
    // An empty array is a valid empty text here, not a failure as it is for the number readers.
    EXPECT_EQ(nyxConversionUtil::ToString(Bytes{}), "");
    EXPECT_EQ(nyxConversionUtil::ToString(Bytes{0xC3, 0xA9}), "\u00E9");
    // Holds characters of one, two, three and four UTF-8 bytes.
    const std::string mixed = "H\u00E9llo \u20AC \U0001F600";
    EXPECT_EQ(nyxConversionUtil::ToString(nyxConversionUtil::GetBytes(mixed)), mixed);
    // Invalid sequences read as the replacement character instead of failing.
    EXPECT_EQ(nyxConversionUtil::ToString(Bytes{'A', 0xFF, 'B'}), "A\uFFFDB");
    // 0xC3 announces a two-byte character, but the array ends there, so the cut character becomes
    // one replacement character.
    EXPECT_EQ(nyxConversionUtil::ToString(Bytes{'A', 0xC3}), "A\uFFFD");
}

}  // namespace
