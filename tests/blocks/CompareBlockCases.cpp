// Rows of the block case table for the comparison blocks.
#include <memory>

#include "blocks/CompareBlocks.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// Expected when an operand field was never filled. That differs from a field that holds none:
// EqualOfBothNone passes Variant() for both operands and succeeds with true, while EqualUnset
// leaves var2 out and fails. The unset rows vary which operand is absent, var1, var2 or both, so
// that a check of just one field would be noticed. NOT, Approximately and StringIsEmpty word their
// message differently, so their rows spell it out.
const char* kValuesUnset = "All values must be set.";
// Expected of both equality blocks when A is a vector and B a colour, a pair for which no rule
// exists. It is a different failure from a Boolean or integer A with a vector B: there A's type
// has picked a rule, the conversion of B fails, and the message names value 2 and the wanted type.
const char* kNoCompare = "Could not compare the values.";
// Expected when A's type has no order, as with two Booleans or a none value as A, although
// equality accepts such values. An integer or float A does have an order, so with a vector as B
// the failure is again the conversion message about value 2 and not this one.
const char* kNoOrder = "Could not compare the values in this way.";

// The row's block gets a second operand that counts its runs; after the run
// it must have run `runs` times.
template <class B> BlockCase SecondCounted(BlockCase c, int runs) {
    // The counting block can be made only once a fixture exists, but the row is built earlier,
    // with the table. So the row carries a shared slot for a pointer: before fills it and after
    // reads it. Both lambdas hold their own copy of the shared_ptr, which keeps the slot alive
    // after this function has returned. The block itself is made through the fixture's Add, and
    // the slot does not own it.
    auto counted = std::make_shared<CountingBool*>();
    // Rows passed in here leave var2 out of their field list, because this step supplies it. The
    // operand holds true, so AND with a true A must give true, and that result depends on B.
    c.before = [counted](BlockFixture& f, nyxBlock& b) {
        *counted = f.Add<CountingBool>();
        (*counted)->value = true;
        // The cast is unchecked, so B must be the class that the row names in its text. A row that
        // names the OR block but is wrapped with the AND type would compile and then write through
        // the wrong type.
        static_cast<B&>(b).var2 = *counted;
    };
    // The value alone cannot show the short cut: false AND true is false whether or not B ran, and
    // true OR true is true either way. The count tells them apart, 0 for a skipped operand and 1
    // for one that ran. Each call of before makes a new counter that starts at 0, so counts do not
    // carry over between runs.
    c.after = [counted, runs](BlockFixture&, nyxBlock&) { EXPECT_EQ((*counted)->runs, runs); };
    return c;
}

// A row gives its name, the registered type, the fields to set, the expected return, the expected
// value and, for failures, the logged error. Some rows expecting false first set value to true, so
// that a block which never writes its result is caught: NotEqualOfCloseVector3s must turn true
// into false. Near values sit on both sides of the rules: 1.0 and 1.0000001 are approximately
// equal but fail the exact float test, and a rectangle from 0 to 10 holds the point (0, 0) but not
// (10, 5).
NYX_BLOCK_CASES(Comparisons, {
    // ---- generic equality: the rule is chosen by A's type ----
    {"EqualOfIntAndFloat", "nyxCirqKit.IsEqualComparison_nyxBlock", {{"var1", int32_t{5}}, {"var2", 5.0f}},
     BlockReturn::OK, true},
    {"EqualOfBothNone", "nyxCirqKit.IsEqualComparison_nyxBlock", {{"var1", Variant()}, {"var2", Variant()}},
     BlockReturn::OK, true},
    {"EqualOfTextsDifferingInCase", "nyxCirqKit.IsEqualComparison_nyxBlock", {{"var1", "abc"}, {"var2", "ABC"}},
     BlockReturn::OK, false},
    {"EqualOfIntAndItsText", "nyxCirqKit.IsEqualComparison_nyxBlock", {{"var1", int32_t{5}}, {"var2", "5"}},
     BlockReturn::OK, true},
    {"EqualOfCloseVectors", "nyxCirqKit.IsEqualComparison_nyxBlock",
     {{"var1", Vector3(1, 2, 3)}, {"var2", Vector3(1, 2, 3.000001f)}}, BlockReturn::OK, true},
    // A failure leaves the value as it was.
    {"EqualOfBoolAndVector", "nyxCirqKit.IsEqualComparison_nyxBlock",
     {{"value", true}, {"var1", true}, {"var2", Vector2(1, 1)}}, BlockReturn::Error, true,
     Logged::Error("Could not convert value 2 to Boolean value.")},
    {"EqualOfVectorAndColour", "nyxCirqKit.IsEqualComparison_nyxBlock",
     {{"var1", Vector3(1, 1, 1)}, {"var2", Color(1, 1, 1)}}, BlockReturn::Error, {}, Logged::Error(kNoCompare)},
    {"EqualUnset", "nyxCirqKit.IsEqualComparison_nyxBlock", {{"var1", int32_t{5}}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},

    // ---- generic inequality: the negation of the equality, for every type ----
    {"NotEqualOfOneNone", "nyxCirqKit.IsNotEqualComparison_nyxBlock", {{"var1", Variant()}, {"var2", int32_t{1}}},
     BlockReturn::OK, true},
    {"NotEqualOfIntAndFloat", "nyxCirqKit.IsNotEqualComparison_nyxBlock", {{"var1", int32_t{5}}, {"var2", 5.0f}},
     BlockReturn::OK, false},
    {"NotEqualOfCloseVector3s", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"value", true}, {"var1", Vector3(1, 2, 3)}, {"var2", Vector3(1, 2, 3.000001f)}}, BlockReturn::OK, false},
    {"NotEqualOfFarVector2s", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"var1", Vector2(1, 2)}, {"var2", Vector2(1, 2.1f)}}, BlockReturn::OK, true},
    {"NotEqualOfColoursDifferingInAlpha", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"var1", Color(1, 1, 1, 1)}, {"var2", Color(1, 1, 1, 0)}}, BlockReturn::OK, true},
    {"NotEqualOfEqualRects", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"value", true}, {"var1", Rect(1, 2, 3, 4)}, {"var2", Rect(1, 2, 3, 4)}}, BlockReturn::OK, false},
    {"NotEqualOfVectorAndColour", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"var1", Vector3(1, 1, 1)}, {"var2", Color(1, 1, 1)}}, BlockReturn::Error, {}, Logged::Error(kNoCompare)},
    {"NotEqualOfIntAndVector", "nyxCirqKit.IsNotEqualComparison_nyxBlock",
     {{"var1", int32_t{1}}, {"var2", Vector2(1, 1)}}, BlockReturn::Error, {},
     Logged::Error("Could not convert value 2 to Integer value.")},
    {"NotEqualUnset", "nyxCirqKit.IsNotEqualComparison_nyxBlock", {{"var2", int32_t{5}}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},

    // ---- ordering: text before numbers ----
    {"BiggerOfIntegers", "nyxCirqKit.IsBiggerComparison_nyxBlock", {{"var1", int32_t{2}}, {"var2", int32_t{1}}},
     BlockReturn::OK, true},
    {"BiggerOfTextAndInt", "nyxCirqKit.IsBiggerComparison_nyxBlock", {{"var1", "2"}, {"var2", int32_t{1}}},
     BlockReturn::OK, true},
    {"BiggerOfBools", "nyxCirqKit.IsBiggerComparison_nyxBlock", {{"var1", true}, {"var2", false}},
     BlockReturn::Error, {}, Logged::Error(kNoOrder)},
    {"BiggerUnset", "nyxCirqKit.IsBiggerComparison_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kValuesUnset)},
    {"BiggerEqualOfFloatAndInt", "nyxCirqKit.IsBiggerEqualComparison_nyxBlock", {{"var1", 2.0f}, {"var2", int32_t{2}}},
     BlockReturn::OK, true},
    {"BiggerEqualOfNone", "nyxCirqKit.IsBiggerEqualComparison_nyxBlock", {{"var1", Variant()}, {"var2", int32_t{2}}},
     BlockReturn::Error, {}, Logged::Error(kNoOrder)},
    {"BiggerEqualUnset", "nyxCirqKit.IsBiggerEqualComparison_nyxBlock", {{"var1", 2.0f}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"SmallerOfIntegers", "nyxCirqKit.IsSmallerComparison_nyxBlock", {{"var1", int32_t{2}}, {"var2", int32_t{10}}},
     BlockReturn::OK, true},
    // The text rule comes first: "2" sorts after "10".
    {"SmallerOfIntAndText", "nyxCirqKit.IsSmallerComparison_nyxBlock", {{"var1", int32_t{2}}, {"var2", "10"}},
     BlockReturn::OK, false},
    {"SmallerOfIntAndVector", "nyxCirqKit.IsSmallerComparison_nyxBlock",
     {{"var1", int32_t{2}}, {"var2", Vector3(1, 1, 1)}}, BlockReturn::Error, {},
     Logged::Error("Could not convert value 2 to Integer value.")},
    {"SmallerUnset", "nyxCirqKit.IsSmallerComparison_nyxBlock", {{"var2", int32_t{10}}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"SmallerEqualOfFloats", "nyxCirqKit.IsSmallerEqualComparison_nyxBlock", {{"var1", 1.5f}, {"var2", 1.5f}},
     BlockReturn::OK, true},
    {"SmallerEqualOfFloatAndVector", "nyxCirqKit.IsSmallerEqualComparison_nyxBlock",
     {{"var1", 1.5f}, {"var2", Vector2(1, 1)}}, BlockReturn::Error, {},
     Logged::Error("Could not convert value 2 to Float value.")},
    {"SmallerEqualUnset", "nyxCirqKit.IsSmallerEqualComparison_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},

    // ---- logic: B runs only when it decides ----
    {"AndOfTrues", "nyxCirqKit.ANDComparison_nyxBlock", {{"var1", true}, {"var2", true}}, BlockReturn::OK, true},
    SecondCounted<ANDComparison_nyxBlock>(
        {"AndWithFalseALeavesBUnrun", "nyxCirqKit.ANDComparison_nyxBlock", {{"var1", false}}, BlockReturn::OK, false},
        0),
    SecondCounted<ANDComparison_nyxBlock>(
        {"AndWithTrueARunsB", "nyxCirqKit.ANDComparison_nyxBlock", {{"var1", true}}, BlockReturn::OK, true}, 1),
    {"AndUnset", "nyxCirqKit.ANDComparison_nyxBlock", {{"var1", true}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"OrOfFalseAndTrue", "nyxCirqKit.ORComparison_nyxBlock", {{"var1", false}, {"var2", true}}, BlockReturn::OK, true},
    SecondCounted<ORComparison_nyxBlock>(
        {"OrWithTrueALeavesBUnrun", "nyxCirqKit.ORComparison_nyxBlock", {{"var1", true}}, BlockReturn::OK, true}, 0),
    {"OrUnset", "nyxCirqKit.ORComparison_nyxBlock", {{"var2", true}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"Not", "nyxCirqKit.NOTComparison_nyxBlock", {{"var1", true}}, BlockReturn::OK, false},
    {"NotUnset", "nyxCirqKit.NOTComparison_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("The value must be set.")},

    // ---- typed tests ----
    {"ApproximatelyWithinRounding", "nyxCirqKit.Approximately_nyxBlock", {{"var1", 1.0f}, {"var2", 1.0000001f}},
     BlockReturn::OK, true},
    {"ApproximatelyApart", "nyxCirqKit.Approximately_nyxBlock", {{"var1", 1.0f}, {"var2", 1.001f}}, BlockReturn::OK,
     false},
    {"ApproximatelyUnset", "nyxCirqKit.Approximately_nyxBlock", {{"var1", 1.0f}}, BlockReturn::Error, {},
     Logged::Error("All fields must be set.")},
    {"FloatEqualIsExact", "nyxCirqKit.Float_IsEqualComparison_nyxBlock", {{"var1", 1.0f}, {"var2", 1.0000001f}},
     BlockReturn::OK, false},
    {"FloatEqualUnset", "nyxCirqKit.Float_IsEqualComparison_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"IntEqual", "nyxCirqKit.Int_IsEqualComparison_nyxBlock", {{"var1", int32_t{-3}}, {"var2", int32_t{-3}}},
     BlockReturn::OK, true},
    {"IntEqualUnset", "nyxCirqKit.Int_IsEqualComparison_nyxBlock", {{"var1", int32_t{-3}}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"StringEqualIsCaseSensitive", "nyxCirqKit.String_IsEqualComparison_nyxBlock", {{"var1", "abc"}, {"var2", "ABC"}},
     BlockReturn::OK, false},
    {"StringEqualOfEmpties", "nyxCirqKit.String_IsEqualComparison_nyxBlock", {{"var1", ""}, {"var2", ""}},
     BlockReturn::OK, true},
    {"StringEqualUnset", "nyxCirqKit.String_IsEqualComparison_nyxBlock", {{"var2", "abc"}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"Vector2EqualWithinTolerance", "nyxCirqKit.Vector2_IsEqualComparison_nyxBlock",
     {{"var1", Vector2(1, 2)}, {"var2", Vector2(1, 2.000001f)}}, BlockReturn::OK, true},
    {"Vector2EqualUnset", "nyxCirqKit.Vector2_IsEqualComparison_nyxBlock", {{"var1", Vector2(1, 2)}},
     BlockReturn::Error, {}, Logged::Error(kValuesUnset)},
    {"Vector3EqualApart", "nyxCirqKit.Vector3_IsEqualComparison_nyxBlock",
     {{"var1", Vector3(1, 2, 3)}, {"var2", Vector3(1, 2, 3.001f)}}, BlockReturn::OK, false},
    {"Vector3EqualUnset", "nyxCirqKit.Vector3_IsEqualComparison_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"ColorEqualCountsAlpha", "nyxCirqKit.Color_IsEqualComparison_nyxBlock",
     {{"var1", Color(1, 1, 1, 1)}, {"var2", Color(1, 1, 1, 0)}}, BlockReturn::OK, false},
    {"ColorEqualUnset", "nyxCirqKit.Color_IsEqualComparison_nyxBlock", {{"var2", Color(1, 1, 1, 0)}},
     BlockReturn::Error, {}, Logged::Error(kValuesUnset)},
    {"RectEqualIsExact", "nyxCirqKit.Rect_IsEqualComparison_nyxBlock",
     {{"var1", Rect(1, 2, 3, 4)}, {"var2", Rect(1, 2, 3, 4.0001f)}}, BlockReturn::OK, false},
    {"RectEqualUnset", "nyxCirqKit.Rect_IsEqualComparison_nyxBlock", {{"var1", Rect(1, 2, 3, 4)}},
     BlockReturn::Error, {}, Logged::Error(kValuesUnset)},
    {"RectContainsCorner", "nyxCirqKit.Rect_Contains_nyxBlock", {{"var1", Rect(0, 0, 10, 10)}, {"var2", Vector2(0, 0)}},
     BlockReturn::OK, true},
    {"RectRightEdgeIsOutside", "nyxCirqKit.Rect_Contains_nyxBlock",
     {{"var1", Rect(0, 0, 10, 10)}, {"var2", Vector2(10, 5)}}, BlockReturn::OK, false},
    {"RectContainsUnset", "nyxCirqKit.Rect_Contains_nyxBlock", {{"var2", Vector2(0, 0)}}, BlockReturn::Error, {},
     Logged::Error(kValuesUnset)},
    {"StringIsEmptyOfSpace", "nyxCirqKit.StringIsEmpty_nyxBlock", {{"str", " "}}, BlockReturn::OK, false},
    {"StringIsEmptyOfNothing", "nyxCirqKit.StringIsEmpty_nyxBlock", {{"str", ""}}, BlockReturn::OK, true},
    {"StringIsEmptyUnset", "nyxCirqKit.StringIsEmpty_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("All fields should be set.")},
});

}  // namespace
}  // namespace blocktest
