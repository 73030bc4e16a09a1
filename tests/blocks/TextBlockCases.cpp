// Rows of the block case table for the text blocks.
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

// For rows whose block fails but still leaves a text without characters as its value. That is a
// stated expectation, unlike {} in the same column, which the rows use when they name no value.
const std::string kEmpty;
// Without "len" the piece runs to the end, so start 2 of "abcde" gives "cde"; start 1 with length
// 2 gives "bc". The end is start plus length and may not pass the text: 4 + 3 = 7 against 5 units
// fails instead of being cut short.
const char* kSub = "nyxCirqKit.StringSub_nyxBlock";
// Positions count from 0 in UTF-16 units, not bytes. In IndexOfCountsUtf16Units the two-byte
// character is one unit and the four-byte one is two, so "x" is found at 3, where a byte count
// would give 6. Searching "abcabc" for "b" from 2 skips the match at 1 and gives 4. An absent text
// and a start outside the text both leave -1; only the result and the log tell them apart.
const char* kIndex = "nyxCirqKit.StringIndex_nyxBlock";

// An unset field and a field holding none fail with different messages, so the concat rows cover
// both. Replacing "an" in "banana" by nothing removes both matches and leaves "ba". Trimming works
// on both ends unless "st" or "en" is false: with "st" false, "  hi  " keeps its leading spaces
// and becomes "  hi". The lower-case row includes a letter outside ASCII, so a conversion that
// handles plain letters alone would not pass.
NYX_BLOCK_CASES(Text, {
    {"ConcatOfIntAndFloat", "nyxCirqKit.StringConcat_nyxBlock", {{"a", int32_t{3}}, {"b", 0.5f}}, BlockReturn::OK,
     std::string("30.5")},
    {"ConcatWithNone", "nyxCirqKit.StringConcat_nyxBlock", {{"a", int32_t{3}}, {"b", Variant()}}, BlockReturn::Error,
     {}, Logged::Error("Could not process the values.")},
    {"ConcatUnset", "nyxCirqKit.StringConcat_nyxBlock", {{"a", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error("All fields should be set.")},
    {"FormatFixedRounds", "nyxCirqKit.StringFormat_nyxBlock", {{"a", "F1"}, {"b", 123.456f}}, BlockReturn::OK,
     std::string("123.5")},
    {"FormatDigitsPads", "nyxCirqKit.StringFormat_nyxBlock", {{"a", "D3"}, {"b", int32_t{7}}}, BlockReturn::OK,
     std::string("007")},
    {"FormatEmptyRuleIsPlainText", "nyxCirqKit.StringFormat_nyxBlock", {{"a", ""}, {"b", 2.5f}}, BlockReturn::OK,
     std::string("2.5")},
    {"FormatBraceFails", "nyxCirqKit.StringFormat_nyxBlock", {{"a", "F}"}, {"b", 1.0f}}, BlockReturn::Error,
     kEmpty, Logged::Error("Input string was not in a correct format.")},
    {"ContainsEmpty", "nyxCirqKit.StringContain_nyxBlock", {{"a", "abc"}, {"b", ""}}, BlockReturn::OK, true},
    {"ContainsIsCaseSensitive", "nyxCirqKit.StringContain_nyxBlock", {{"a", "abc"}, {"b", "B"}}, BlockReturn::OK,
     false},
    {"StartsWith", "nyxCirqKit.StringStartWIth_nyxBlock", {{"a", "Lantern"}, {"b", "Lan"}}, BlockReturn::OK, true},
    {"StartsWithIsOrdinal", "nyxCirqKit.StringStartWIth_nyxBlock", {{"a", "Lantern"}, {"b", "lan"}},
     BlockReturn::OK, false},
    {"EndsWith", "nyxCirqKit.StringEndWIth_nyxBlock", {{"a", "Lantern"}, {"b", "ern"}}, BlockReturn::OK, true},
    {"EndsWithUnset", "nyxCirqKit.StringEndWIth_nyxBlock", {{"a", "Lantern"}}, BlockReturn::Error, {},
     Logged::Error("All fields should be set.")},
    {"IndexOfAbsent", kIndex, {{"val", "z"}, {"target", "abcabc"}}, BlockReturn::OK, int32_t{-1}},
    {"IndexOfFromStart", kIndex, {{"val", "b"}, {"target", "abcabc"}, {"pos", int32_t{2}}}, BlockReturn::OK,
     int32_t{4}},
    {"IndexOfStartPastMatch", kIndex, {{"val", "c"}, {"target", "abcab"}, {"pos", int32_t{3}}}, BlockReturn::OK,
     int32_t{-1}},
    {"IndexOfCountsUtf16Units", kIndex, {{"val", "x"}, {"target", "\xC3\xA9\xF0\x9F\x99\x82x"}}, BlockReturn::OK,
     int32_t{3}},
    {"IndexOfStartBeyondText", kIndex, {{"val", "a"}, {"target", "abc"}, {"pos", int32_t{9}}}, BlockReturn::Error,
     int32_t{-1}, Logged::Error("The start 9 lies outside the text of 3 units.")},
    {"LastIndexOf", "nyxCirqKit.StringLastIndex_nyxBlock", {{"val", "ab"}, {"target", "abcab"}}, BlockReturn::OK,
     int32_t{3}},
    {"ReplaceEvery", "nyxCirqKit.StringReplace_nyxBlock", {{"val", "a"}, {"val2", "o"}, {"target", "banana"}},
     BlockReturn::OK, std::string("bonono")},
    {"ReplaceWithEmptyRemoves", "nyxCirqKit.StringReplace_nyxBlock", {{"val", "an"}, {"val2", ""}, {"target", "banana"}},
     BlockReturn::OK, std::string("ba")},
    {"ReplaceEmptySearchFails", "nyxCirqKit.StringReplace_nyxBlock", {{"val", ""}, {"val2", "x"}, {"target", "abc"}},
     BlockReturn::Error, kEmpty, Logged::Error("The text to replace must not be empty.")},
    {"SubToTheEnd", kSub, {{"start", int32_t{2}}, {"target", "abcde"}}, BlockReturn::OK, std::string("cde")},
    {"SubWithLength", kSub, {{"start", int32_t{1}}, {"len", int32_t{2}}, {"target", "abcde"}}, BlockReturn::OK,
     std::string("bc")},
    {"SubPastTheEndFails", kSub, {{"start", int32_t{4}}, {"len", int32_t{3}}, {"target", "abcde"}},
     BlockReturn::Error, kEmpty, Logged::Error("The end 7 lies outside the text of 5 units.")},
    {"SubUnset", kSub, {{"start", int32_t{1}}}, BlockReturn::Error, {}, Logged::Error("All fields should be set.")},
    {"LowerIsInvariant", "nyxCirqKit.StringLower_nyxBlock", {{"target", "I\xC3\x84"}}, BlockReturn::OK,
     std::string("i\xC3\xA4")},
    {"Upper", "nyxCirqKit.StringUpper_nyxBlock", {{"target", "hall"}}, BlockReturn::OK, std::string("HALL")},
    {"TrimBoth", "nyxCirqKit.StringTrim_nyxBlock", {{"target", "  hi \t"}}, BlockReturn::OK, std::string("hi")},
    {"TrimEndOnly", "nyxCirqKit.StringTrim_nyxBlock", {{"target", "  hi  "}, {"st", false}}, BlockReturn::OK,
     std::string("  hi")},
    {"TrimNeither", "nyxCirqKit.StringTrim_nyxBlock", {{"target", " hi "}, {"st", false}, {"en", false}},
     BlockReturn::OK, std::string(" hi ")},
});

}  // namespace
}  // namespace blocktest
