/*
 * Checks text helpers that take UTF-8 strings but count and index in UTF-16 code units, together
 * with conversion, case mapping and comparison. Most cases build on kMixed, whose units are a at
 * 0, é at 1, € at 2, the surrogate pair at 3 and 4, and b at 5. Conversions turn each invalid byte
 * into one U+FFFD, while EqualsIgnoreCase keeps such bytes distinct.
 */
#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "😀" (4 bytes, a surrogate pair), "b".
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
// U+FFFD takes three bytes in UTF-8 but counts as a single UTF-16 unit.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16Test, LengthCountsCodeUnits) {
    // Literals are split before a letter such as b because a \x escape swallows every hex digit
    // that follows it. The explicit length in the last case keeps the embedded null, which counts
    // as a unit.
    const struct {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {kMixed, 6},
        {"\xF4\x8F\xBF\xBF", 2},  // U+10FFFF
        // Each invalid byte is one replacement character.
        {"\xFF", 1},
        {"a\x80\x80" "b", 4},
        {"\xC3", 1},             // truncated two-byte sequence
        {"\xE2\x82", 2},         // truncated: lead and continuation each count
        {"\xC0\xAF", 2},         // overlong "/"
        {"\xED\xA0\x80", 3},     // encoded surrogate
        {"\xF4\x90\x80\x80", 4}, // above U+10FFFF
        {std::string("a\0b", 3), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf16Length(c.text), c.units);
    }
}

TEST(Utf16Test, SubstringByCodeUnits) {
    // Start and count are clamped: a count past the end takes what is left, and a start at or
    // beyond unit 6 gives an empty string. In {4, 2} the range covers the low surrogate and b, so
    // the result is the whole emoji plus b.
    const struct {
        std::size_t start, count;
        std::string result;
    } cases[] = {
        {0, std::string::npos, kMixed},
        {1, 2, "\xC3\xA9\xE2\x82\xAC"},
        {3, 2, "\xF0\x9F\x98\x80"},
        // A cut inside the pair keeps the whole character, at either end.
        {4, 2, "\xF0\x9F\x98\x80" "b"},
        {2, 2, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {4, 0, ""},
        {5, 100, "b"},
        {6, 1, ""},
        {100, 1, ""},
        {1, std::string::npos, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
        EXPECT_EQ(Utf16Substring(kMixed, c.start, c.count), c.result);
    }
    // The result is converted text, not raw bytes: the invalid byte comes back as the replacement
    // character.
    EXPECT_EQ(Utf16Substring("a\xFF" "b", 1, 1), kReplacement);
}

TEST(Utf16Test, AtGivesCodeUnits) {
    EXPECT_EQ(Utf16At(kMixed, 0), u'a');
    EXPECT_EQ(Utf16At(kMixed, 1), u'\u00E9');
    EXPECT_EQ(Utf16At(kMixed, 2), u'\u20AC');
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, added to 0xD800 give 0xD83D; its
    // lower ten, 0x200, added to 0xDC00 give 0xDE00.
    EXPECT_EQ(Utf16At(kMixed, 3), char16_t(0xD83D));
    EXPECT_EQ(Utf16At(kMixed, 4), char16_t(0xDE00));
    EXPECT_EQ(Utf16At(kMixed, 5), u'b');
    // An index at or past the end yields 0 instead of failing.
    EXPECT_EQ(Utf16At(kMixed, 6), 0);
    EXPECT_EQ(Utf16At("", 0), 0);
    EXPECT_EQ(Utf16At("\x80", 0), char16_t(0xFFFD));
}

// Positions are units from the start of the text, even when the search begins later: from 2 in
// "abcabc" the answer is 4. The euro sign is at byte 3 but unit 2.
TEST(Utf16Test, IndexOfCountsUnits) {
    EXPECT_EQ(Utf16IndexOf(kMixed, "b"), 5u);
    EXPECT_EQ(Utf16IndexOf(kMixed, "\xE2\x82\xAC"), 2u);
    EXPECT_EQ(Utf16IndexOf(kMixed, "\xF0\x9F\x98\x80"), 3u);
    EXPECT_EQ(Utf16IndexOf("abcabc", "bc", 2), 4u);
    EXPECT_EQ(Utf16IndexOf("abcabc", "bc", 5), std::string::npos);
    EXPECT_EQ(Utf16IndexOf("abc", "x"), std::string::npos);
    // An empty needle is found at the start index itself, up to and including the length; beyond
    // that there is no match.
    EXPECT_EQ(Utf16IndexOf("abc", "", 1), 1u);
    EXPECT_EQ(Utf16IndexOf("abc", "", 3), 3u);
    EXPECT_EQ(Utf16IndexOf("abc", "", 4), std::string::npos);
    EXPECT_EQ(Utf16IndexOf("abc", "a", 99), std::string::npos);
    // Ordinal and case-sensitive.
    EXPECT_EQ(Utf16IndexOf("ABC", "b"), std::string::npos);
}

TEST(Utf16Test, ConversionsBothWays) {
    const std::u16string units = ToUtf16(kMixed);
    EXPECT_EQ(units, std::u16string(u"a\u00E9\u20AC\U0001F600b"));
    EXPECT_EQ(FromUtf16(units), kMixed);
    EXPECT_EQ(ToUtf16("x\xFFy"), std::u16string(u"x\uFFFDy"));
    // Lone surrogates cannot be written as UTF-8.
    const char16_t lone[] = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    // The array has no terminating null, so its length has to be passed.
    EXPECT_EQ(FromUtf16(std::u16string_view(lone, 4)), "a" + kReplacement + "b" + kReplacement);
}

// Valid text passes through unchanged. A cut or overlong sequence is replaced byte by byte, not as
// a whole, which agrees with the counts of Utf16Length.
TEST(Utf16Test, SanitizeReplacesEachInvalidByte) {
    EXPECT_EQ(SanitizeUtf8(kMixed), kMixed);
    EXPECT_EQ(SanitizeUtf8("a\xFF\xFE" "b"), "a" + kReplacement + kReplacement + "b");
    EXPECT_EQ(SanitizeUtf8("\xE2\x82"), kReplacement + kReplacement);
    EXPECT_EQ(SanitizeUtf8("\xED\xA0\x80"), kReplacement + kReplacement + kReplacement);
    EXPECT_EQ(SanitizeUtf8("\xE0\x80\xAF"), kReplacement + kReplacement + kReplacement);
    EXPECT_EQ(SanitizeUtf8(std::string("\0", 1)), std::string("\0", 1));
}

TEST(Utf16Test, CodePointToUtf8) {
    EXPECT_EQ(CodePointToUtf8(U'A'), "A");
    // 0xE9 is 11 101001 in binary: the top bits go into the lead byte 0xC3, the low six into 0xA9.
    EXPECT_EQ(CodePointToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(CodePointToUtf8(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(CodePointToUtf8(0x1F600), "\xF0\x9F\x98\x80");
    // Surrogates and values above 0x10FFFF are not characters, so they become the replacement.
    EXPECT_EQ(CodePointToUtf8(0xD800), kReplacement);
    EXPECT_EQ(CodePointToUtf8(0x110000), kReplacement);
}

TEST(Utf16Test, InvariantCaseMapping) {
    const struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"hello, world 1", "HELLO, WORLD 1"},
        {"\xC3\xA0\xC3\xA9\xC3\xBE", "\xC3\x80\xC3\x89\xC3\x9E"},                // àéþ / ÀÉÞ
        {"\xC4\x81\xC4\xBA\xC5\xBE", "\xC4\x80\xC4\xB9\xC5\xBD"},                // āĺž / ĀĹŽ
        {"\xCE\xB1\xCF\x89\xCE\xAC\xCF\x8E", "\xCE\x91\xCE\xA9\xCE\x86\xCE\x8F"}, // αωάώ / ΑΩΆΏ
        {"\xD0\xB0\xD1\x8F\xD1\x91\xD1\xA1", "\xD0\x90\xD0\xAF\xD0\x81\xD1\xA0"}, // аяёѡ / АЯЁѠ
    };
    // These pairs must map both ways; digits, spaces and punctuation stay as they are.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(ToUpperInvariant(p.lower), p.upper);
        EXPECT_EQ(ToLowerInvariant(p.upper), p.lower);
    }
    // One-way mappings and characters left alone.
    EXPECT_EQ(ToUpperInvariant("\xC3\xBF"), "\xC5\xB8");      // ÿ -> Ÿ
    // Both small sigmas share one capital, so going up and down again turns a final sigma into a
    // plain one.
    EXPECT_EQ(ToUpperInvariant("\xCF\x82"), "\xCE\xA3");      // final sigma -> Σ
    EXPECT_EQ(ToLowerInvariant("\xCE\xA3"), "\xCF\x83");      // Σ -> σ
    // ß would need two capital letters. ÷ lies 0x20 above ×, the same distance as between the
    // Latin-1 letter pairs around them, so a mapping by range must leave both out.
    EXPECT_EQ(ToUpperInvariant("\xC3\x9F\xC3\xB7"), "\xC3\x9F\xC3\xB7");  // ß and ÷ stay
    EXPECT_EQ(ToLowerInvariant("\xC3\x97"), "\xC3\x97");      // ×
    // No mapping leads into ASCII: İ, ı and ſ stay as they are.
    EXPECT_EQ(ToLowerInvariant("\xC4\xB0"), "\xC4\xB0");
    EXPECT_EQ(ToUpperInvariant("\xC4\xB1\xC5\xBF"), "\xC4\xB1\xC5\xBF");
    EXPECT_EQ(ToUpperInvariant("\xF0\x9F\x98\x80z"), "\xF0\x9F\x98\x80Z");
    EXPECT_EQ(ToUpperInvariant("a\xFF"), "A" + kReplacement);
}

// σς equals ΣΣ because both small forms have the same capital; lowering alone would leave ς
// different from σ. Each pair is tried in both orders, since the result must be symmetric.
TEST(Utf16Test, EqualsIgnoreCase) {
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"Hello", "hELLO", true},
        {"Hello", "Hell", false},
        {"Hell", "Hello", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", true},         // Été / éTÉ
        {"\xCF\x83\xCF\x82", "\xCE\xA3\xCE\xA3", true},           // σς / ΣΣ
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD0\xA0\xD0\x98", true},  // При / пРИ
        {"i", "\xC4\xB0", false},
        {"a", "b", false},
        // Invalid bytes compare by their value, not as one replacement character.
        {"\xFF", "\xFE", false},
        {"x\xFF", "X\xFF", true},
        {"\xFF", kReplacement, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.equal);
    }
}

// Letters are compared without case first, so "a" precedes "B" although its byte value is higher,
// and a prefix precedes the longer text. Only when that ties does case decide, small before
// capital: "aB" follows "ab". Results are exactly -1, 0 or 1, and swapping the arguments flips the
// sign.
TEST(Utf16Test, CompareCultureText) {
    const struct {
        std::string a, b;
        int order;
    } cases[] = {
        {"", "", 0},
        {"a", "B", -1},
        {"B", "b", 1},
        {"b", "b", 0},
        {"abc", "ABD", -1},
        {"ab", "Abc", -1},
        {"aB", "ab", 1},
        {"\xC3\xA9", "\xC3\x89", -1},  // é before É
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(CompareCultureText(c.a, c.b), c.order);
        EXPECT_EQ(CompareCultureText(c.b, c.a), -c.order);
    }
}

}  // namespace
