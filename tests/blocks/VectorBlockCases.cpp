// Rows of the block case table for the vector, colour and rectangle blocks.
#include <cmath>
#include <memory>
#include <optional>

#include "blocks/VectorBlocks.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

// This is the error text expected by rows that leave a needed field out, for blocks that word it
// with "should". It differs from the next constant by one word, and the two aren't
// interchangeable: the colour builder expects this one, while the Vector2, Vector3 and Rect
// builders expect the "must" wording. Merging them would change what those rows check.
const char* kUnset = "All fields should be set.";
// The rows for the blocks that build a value from separate numbers expect this wording:
// Vector2FromXY, Vector3FromXYZ and RectFromXYWH. ColorFromRGBA is the exception and expects the
// "should" text above.
const char* kMustSet = "All fields must be set.";
// Expected from the blocks that read one axis out of a Vector2, Vector3 or Rect when their target
// is unset. The matching colour block, Color_RGBA, expects the general kUnset text instead, so a
// new row can't pick its message by analogy.
const char* kNoTarget = "Target field should be set.";
// Expected when the holder field is set but the holder has no variable in it, which is the state
// WithVariable builds when `start` is nullopt. Leaving the holder field itself unset is a
// different failure and is expected to give kUnset, as in the SetXYUnset row.
const char* kNoVariable = "The target (variable) does not exist.";

// The variable a row's block reaches through the variable holder in
// `field`; none gives the holder no variable. After the run the variable
// must hold `end` (of its type), when given.
template <class B, class Base>
BlockCase WithVariable(BlockCase c, nyxVar_Value* Base::*field, std::optional<Variant> start,
                       std::optional<Variant> end = std::nullopt) {
    // Both hooks run long after this function has returned, and the variable doesn't exist until
    // the first of them runs. The slot is therefore shared on the heap: each lambda copies the
    // shared_ptr, so what `before` stores is what `after` finds. Capturing a plain nyxVarPtr by
    // value would leave `after` with its own empty copy, and capturing it by reference would
    // dangle.
    auto var = std::make_shared<nyxVarPtr>();
    // This assignment replaces a `before` hook that the row may already carry, so rows passed in
    // here must not bring their own. The start value and the member pointer are captured by value
    // because the arguments are gone when the hook runs.
    c.before = [var, start, field](BlockFixture& f, nyxBlock& b) {
        // The holder is added even when there is no start value. That keeps the block's field set
        // and leaves just the variable missing, which is how the WithoutVariable rows reach the
        // kNoVariable error and not the unset-field one.
        auto* holder = f.Add<nyxVar_Value>();
        // The chain assigns from right to left: the new variable goes into the shared slot first
        // and from there into the holder, so the block and the later check work on the same
        // variable. Without a start value the slot stays empty and the holder keeps the value it
        // was made with.
        if (start) holder->value = *var = BlockFixture::Var("v", *start);
        // The cast isn't checked at run time, so B must be the class that the row names in its id
        // string. Base is a separate template parameter because the address of an inherited member
        // has the type of the class that declares it; it is deduced from the argument, while B has
        // to be written out at the call.
        static_cast<B&>(b).*field = holder;
    };
    // Rows that expect an error give no `end`, and their `after` hook is left as it was. A row
    // that gives `end` must also give `start`, since nothing else fills the slot; otherwise the
    // assertion inside the hook fails.
    if (end) c.after = [var, end](BlockFixture&, nyxBlock&) {
        // ASSERT_TRUE leaves the lambda when the slot is empty, so the dereference on the next
        // line isn't reached. It can be used here because the lambda returns void, which a fatal
        // googletest assertion needs.
        ASSERT_TRUE(*var);
        // The value is read after the block has run, and it may have another type than the one the
        // variable started with. In SetZOfVector2MakesVector3 the variable starts as Vector2(1, 2)
        // and must end as Vector3(1, 2, 7).
        const Variant now = (*var)->GetValue();
        // The type is compared as well as the value, because several rows are about the type: a
        // Vector3 must stay one when its y is set, and the number 7 must turn into Vector2(0, 5).
        // Testing the type first means the result doesn't depend on how == treats two different
        // types. EXPECT_TRUE would print no more than a false condition, so the text of the actual
        // value is added to the message.
        EXPECT_TRUE(now.Type() == end->Type() && now == *end) << "the variable holds " << now.ToText();
    };
    // The case was taken by value, so what goes into the table is the row as written plus the
    // hooks set above; its name, fields and expected result are unchanged.
    return c;
}

// Checks a vector result within float rounding (results of sines and roots).
template <class B> std::function<void(BlockFixture&, nyxBlock&)> Near(Vector3 expected) {
    // The expected vector is captured by value because the rows pass temporaries. The returned
    // function goes in as the last member of a row, after an empty expected value, an empty log
    // and a nullptr hook, so the comparison with tolerance is made here and the row states no
    // exact value. B can't be deduced from the argument and must be named in the call.
    return [expected](BlockFixture&, nyxBlock& b) {
        // B has to be the class the row's id string names, as the cast is unchecked, and it must
        // have a `value` member that yields a Vector3.
        const Vector3 v = static_cast<B&>(b).value;
        // The tolerance is absolute and applies to each component by itself. Half way between (1,
        // 0, 0) and (0, 3, 0) the angle is 45 degrees and the length is 2, so x and y are both 2 *
        // 0.70711 = 1.41421, a number that sines and roots rarely hit to the last bit. Floats near
        // 5, the largest component checked this way, lie about 5e-7 apart, so 1e-5 leaves room for
        // some twenty rounding steps. A NaN component fails, since no comparison with it is true.
        EXPECT_NEAR(v.x, expected.x, 1e-5f);
        EXPECT_NEAR(v.y, expected.y, 1e-5f);
        EXPECT_NEAR(v.z, expected.z, 1e-5f);
    };
}

// The vector spring: from a point towards (10, 0, 0) over a time of 1.
BlockCase Spring(std::string name, Vector3 from, std::vector<CaseField> more, Variant velocity,
                 std::function<void(const Vector3& value, const nyxVar& velocity)> check) {
    // These three fields are common to the spring rows. `c` is missing from the list on purpose:
    // it takes a pointer to a holder that doesn't exist until the case runs, so the `before` hook
    // below sets it.
    std::vector<CaseField> fields = {{"a", from}, {"b", Vector3(10, 0, 0)}, {"d", 1.0f}};
    // Whatever a row adds comes after the common fields. The rows use this for `e` and `f`, so no
    // name appears twice; a new row should not repeat one of the three names above. An empty list
    // adds nothing, and the block then runs with those two fields unset, as in the row with the
    // number velocity.
    fields.insert(fields.end(), more.begin(), more.end());
    // The same shared slot as in WithVariable links the two hooks. Here a start velocity is a
    // required argument, so the slot is filled on every run and has no intentionally empty state.
    auto var = std::make_shared<nyxVarPtr>();
    // The remaining members keep their defaults, as they do in the WithVariable rows that stop
    // after the field list. No expected value is given, because the row's own `check` judges the
    // result. `name` and `fields` are moved from here, so they must not be used further down.
    BlockCase c{std::move(name), "nyxCirqKit.Vector3_SmoothDamp_nyxBlock", std::move(fields)};
    // `velocity` is a Variant and not a Vector3 so that a row can start the variable with the
    // wrong type. One row passes the number 42 to see what the block makes of it.
    c.before = [var, velocity](BlockFixture& f, nyxBlock& b) {
        auto* holder = f.Add<nyxVar_Value>();
        // The variable is stored in the slot and in the holder in one go, so the velocity that the
        // block leaves behind can be read through the slot afterwards.
        holder->value = *var = BlockFixture::Var("velocity", velocity);
        // The target class and member are fixed here, so `c` is assigned directly and no member
        // pointer is needed. The cast relies on the id string given to the case above naming this
        // same class; change one and the other must follow.
        static_cast<Vector3_SmoothDamp_nyxBlock&>(b).c = holder;
    };
    // A spring step has two results, the new position in the block and the new velocity in the
    // variable, and the check receives both. A row that cares about the position alone leaves its
    // second parameter unnamed.
    c.after = [var, check](BlockFixture&, nyxBlock& b) {
        // The first star opens the shared_ptr and the second opens the nyxVarPtr in the slot,
        // giving the variable itself. There is no test for an empty slot, so this relies on the
        // `before` hook having run first.
        check(static_cast<Vector3_SmoothDamp_nyxBlock&>(b).value, **var);
    };
    return c;
}

// Each row gives a name, the block's class id, the fields to set, the expected return, value and
// log, and then optional hooks. Numbers need their exact type, as in int32_t{1} for an axis and
// 5.0f for a value. Braces don't shield commas from the preprocessor, so the rows reach the macro
// as many arguments, and no directive such as #if may stand among them. Edge cases have rows of
// their own: from (0, 0) to (3, 4), a distance of 5, a step of 2.5 gives (1.5, 2), 6 stops at the
// target and -5 gives (-3, -4).
NYX_BLOCK_CASES(Vectors, {
    // ---- Vector2 ----
    {"Vector2FromXY", "nyxCirqKit.Vector2FromXY_nyxBlock", {{"xv", 1.5f}, {"yv", -2.0f}}, BlockReturn::OK,
     Vector2(1.5f, -2)},
    {"Vector2FromXYUnset", "nyxCirqKit.Vector2FromXY_nyxBlock", {{"xv", 1.5f}}, BlockReturn::Error, {},
     Logged::Error(kMustSet)},
    {"Vector2ToY", "nyxCirqKit.Vector3_XY_nyxBlock", {{"axis", int32_t{1}}, {"target", Vector2(3, 4)}},
     BlockReturn::OK, 4.0f},
    {"Vector2ToAxisOutsideKeepsValue", "nyxCirqKit.Vector3_XY_nyxBlock",
     {{"value", 9.0f}, {"axis", int32_t{2}}, {"target", Vector2(3, 4)}}, BlockReturn::OK, 9.0f},
    {"Vector2ToXYUnset", "nyxCirqKit.Vector3_XY_nyxBlock", {{"axis", int32_t{0}}}, BlockReturn::Error, {},
     Logged::Error(kNoTarget)},
    WithVariable<Vector2_XYSet_nyxBlock>({"SetYOfVector2", "nyxCirqKit.Vector2_XYSet_nyxBlock",
                                          {{"axis", int32_t{1}}, {"val", 5.0f}}},
                                         &Vector2_XYSet_nyxBlock::target, Variant(Vector2(1, 2)),
                                         Variant(Vector2(1, 5))),
    // A Vector3 keeps its type and its z.
    WithVariable<Vector2_XYSet_nyxBlock>({"SetYOfVector3KeepsZ", "nyxCirqKit.Vector2_XYSet_nyxBlock",
                                          {{"axis", int32_t{1}}, {"val", 5.0f}}},
                                         &Vector2_XYSet_nyxBlock::target, Variant(Vector3(1, 2, 3)),
                                         Variant(Vector3(1, 5, 3))),
    WithVariable<Vector2_XYSet_nyxBlock>({"SetYOfNumberStartsAtZero", "nyxCirqKit.Vector2_XYSet_nyxBlock",
                                          {{"axis", int32_t{1}}, {"val", 5.0f}}},
                                         &Vector2_XYSet_nyxBlock::target, Variant(7.0f), Variant(Vector2(0, 5))),
    WithVariable<Vector2_XYSet_nyxBlock>({"SetXYAxisOutsideChangesNothing", "nyxCirqKit.Vector2_XYSet_nyxBlock",
                                          {{"axis", int32_t{5}}, {"val", 5.0f}}},
                                         &Vector2_XYSet_nyxBlock::target, Variant(Vector2(1, 2)),
                                         Variant(Vector2(1, 2))),
    WithVariable<Vector2_XYSet_nyxBlock>({"SetXYWithoutVariable", "nyxCirqKit.Vector2_XYSet_nyxBlock",
                                          {{"axis", int32_t{0}}, {"val", 5.0f}}, BlockReturn::Error, {},
                                          Logged::Error(kNoVariable)},
                                         &Vector2_XYSet_nyxBlock::target, std::nullopt),
    {"SetXYUnset", "nyxCirqKit.Vector2_XYSet_nyxBlock", {{"val", 5.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Plus", "nyxCirqKit.Vector2_A_plus_B_nyxBlock", {{"a", Vector2(1, 2)}, {"b", Vector2(3, -4)}},
     BlockReturn::OK, Vector2(4, -2)},
    {"Vector2PlusUnset", "nyxCirqKit.Vector2_A_plus_B_nyxBlock", {{"a", Vector2(1, 2)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Minus", "nyxCirqKit.Vector2_A_sub_B_nyxBlock", {{"a", Vector2(1, 2)}, {"b", Vector2(3, -4)}},
     BlockReturn::OK, Vector2(-2, 6)},
    {"Vector2MinusUnset", "nyxCirqKit.Vector2_A_sub_B_nyxBlock", {{"b", Vector2(1, 2)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Times", "nyxCirqKit.Vector2_A_mul_B_nyxBlock", {{"a", Vector2(1, -2)}, {"b", 1.5f}}, BlockReturn::OK,
     Vector2(1.5f, -3)},
    {"Vector2TimesUnset", "nyxCirqKit.Vector2_A_mul_B_nyxBlock", {{"a", Vector2(1, -2)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Over", "nyxCirqKit.Vector2_A_div_B_nyxBlock", {{"a", Vector2(1, -2)}, {"b", 4.0f}}, BlockReturn::OK,
     Vector2(0.25f, -0.5f)},
    {"Vector2OverZeroIsInfinite", "nyxCirqKit.Vector2_A_div_B_nyxBlock", {{"a", Vector2(1, -2)}, {"b", 0.0f}},
     BlockReturn::OK, Vector2(INFINITY, -INFINITY)},
    {"Vector2OverUnset", "nyxCirqKit.Vector2_A_div_B_nyxBlock", {{"b", 4.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Scale", "nyxCirqKit.Vector2_Scale_nyxBlock", {{"a", Vector2(1, -2)}, {"b", Vector2(3, 4)}},
     BlockReturn::OK, Vector2(3, -8)},
    {"Vector2ScaleUnset", "nyxCirqKit.Vector2_Scale_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector2Dot", "nyxCirqKit.Vector2_Dot_nyxBlock", {{"a", Vector2(1, -2)}, {"b", Vector2(3, 4)}}, BlockReturn::OK,
     -5.0f},
    {"Vector2DotUnset", "nyxCirqKit.Vector2_Dot_nyxBlock", {{"a", Vector2(1, -2)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2AngleOpposite", "nyxCirqKit.Vector2_Angle_nyxBlock", {{"a", Vector2(1, 0)}, {"b", Vector2(-1, 0)}},
     BlockReturn::OK, 180.0f},
    {"Vector2AngleToZeroIsZero", "nyxCirqKit.Vector2_Angle_nyxBlock", {{"a", Vector2(1, 0)}, {"b", Vector2(0, 0)}},
     BlockReturn::OK, 0.0f},
    {"Vector2AngleUnset", "nyxCirqKit.Vector2_Angle_nyxBlock", {{"b", Vector2(1, 0)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Distance", "nyxCirqKit.Vector2_Distance_nyxBlock", {{"a", Vector2(1, 1)}, {"b", Vector2(4, 5)}},
     BlockReturn::OK, 5.0f},
    {"Vector2DistanceUnset", "nyxCirqKit.Vector2_Distance_nyxBlock", {{"a", Vector2(1, 1)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Magnitude", "nyxCirqKit.Vector2_Magnitude_nyxBlock", {{"a", Vector2(-3, 4)}}, BlockReturn::OK, 5.0f},
    {"Vector2MagnitudeUnset", "nyxCirqKit.Vector2_Magnitude_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2SqrMagnitude", "nyxCirqKit.Vector2_sqrMagnitude_nyxBlock", {{"a", Vector2(-3, 4)}}, BlockReturn::OK,
     25.0f},
    {"Vector2SqrMagnitudeUnset", "nyxCirqKit.Vector2_sqrMagnitude_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Normalized", "nyxCirqKit.Vector2_Normalized_nyxBlock", {{"a", Vector2(3, 4)}}, BlockReturn::OK,
     Vector2(0.6f, 0.8f)},
    {"Vector2NormalizedOfTinyIsZero", "nyxCirqKit.Vector2_Normalized_nyxBlock", {{"a", Vector2(0.000001f, 0)}},
     BlockReturn::OK, Vector2(0, 0)},
    {"Vector2NormalizedUnset", "nyxCirqKit.Vector2_Normalized_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2ClampMagnitude", "nyxCirqKit.Vector2_ClampMagnitude_nyxBlock", {{"a", Vector2(3, 4)}, {"b", 2.5f}},
     BlockReturn::OK, Vector2(1.5f, 2)},
    {"Vector2ClampMagnitudeShorterStays", "nyxCirqKit.Vector2_ClampMagnitude_nyxBlock",
     {{"a", Vector2(3, 4)}, {"b", 6.0f}}, BlockReturn::OK, Vector2(3, 4)},
    {"Vector2ClampMagnitudeUnset", "nyxCirqKit.Vector2_ClampMagnitude_nyxBlock", {{"a", Vector2(3, 4)}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector2DirectionNormalised", "nyxCirqKit.Vector2_Direction_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(3, 4)}}, BlockReturn::OK, Vector2(0.6f, 0.8f)},
    {"Vector2DirectionRaw", "nyxCirqKit.Vector2_Direction_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(3, 4)}, {"normalise", false}}, BlockReturn::OK, Vector2(3, 4)},
    {"Vector2DirectionToItself", "nyxCirqKit.Vector2_Direction_nyxBlock", {{"a", Vector2(2, 2)}, {"b", Vector2(2, 2)}},
     BlockReturn::OK, Vector2(0, 0)},
    {"Vector2DirectionUnset", "nyxCirqKit.Vector2_Direction_nyxBlock", {{"a", Vector2(0, 0)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2LerpPastEnd", "nyxCirqKit.Vector2_Lerp_nyxBlock", {{"a", Vector2(0, 0)}, {"b", Vector2(2, 4)}, {"c", 1.5f}},
     BlockReturn::OK, Vector2(2, 4)},
    {"Vector2LerpBeforeStart", "nyxCirqKit.Vector2_Lerp_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(2, 4)}, {"c", -1.0f}}, BlockReturn::OK, Vector2(0, 0)},
    {"Vector2LerpUnset", "nyxCirqKit.Vector2_Lerp_nyxBlock", {{"a", Vector2(0, 0)}, {"b", Vector2(2, 4)}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector2MoveTowardsStep", "nyxCirqKit.Vector2_MoveTowards_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(3, 4)}, {"c", 2.5f}}, BlockReturn::OK, Vector2(1.5f, 2)},
    {"Vector2MoveTowardsArrives", "nyxCirqKit.Vector2_MoveTowards_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(3, 4)}, {"c", 6.0f}}, BlockReturn::OK, Vector2(3, 4)},
    {"Vector2MoveTowardsNegativeMovesAway", "nyxCirqKit.Vector2_MoveTowards_nyxBlock",
     {{"a", Vector2(0, 0)}, {"b", Vector2(3, 4)}, {"c", -5.0f}}, BlockReturn::OK, Vector2(-3, -4)},
    {"Vector2MoveTowardsUnset", "nyxCirqKit.Vector2_MoveTowards_nyxBlock", {{"c", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Max", "nyxCirqKit.Vector2_Max_nyxBlock", {{"a", Vector2(1, 5)}, {"b", Vector2(3, -4)}}, BlockReturn::OK,
     Vector2(3, 5)},
    {"Vector2MaxUnset", "nyxCirqKit.Vector2_Max_nyxBlock", {{"a", Vector2(1, 5)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Min", "nyxCirqKit.Vector2_Min_nyxBlock", {{"a", Vector2(1, 5)}, {"b", Vector2(3, -4)}}, BlockReturn::OK,
     Vector2(1, -4)},
    {"Vector2MinUnset", "nyxCirqKit.Vector2_Min_nyxBlock", {{"b", Vector2(1, 5)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector2Right", "nyxCirqKit.Vector2_V_right_nyxBlock", {}, BlockReturn::OK, Vector2(1, 0)},
    {"Vector2Up", "nyxCirqKit.Vector2_V_up_nyxBlock", {}, BlockReturn::OK, Vector2(0, 1)},

    // ---- Vector3 ----
    {"Vector3FromXYZ", "nyxCirqKit.Vector3FromXYZ_nyxBlock", {{"xv", 1.0f}, {"yv", 2.0f}, {"zv", -3.0f}},
     BlockReturn::OK, Vector3(1, 2, -3)},
    {"Vector3FromXYZUnset", "nyxCirqKit.Vector3FromXYZ_nyxBlock", {{"xv", 1.0f}, {"yv", 2.0f}}, BlockReturn::Error,
     {}, Logged::Error(kMustSet)},
    {"Vector3ToZ", "nyxCirqKit.Vector3_XYZ_nyxBlock", {{"axis", int32_t{2}}, {"target", Vector3(1, 2, 3)}},
     BlockReturn::OK, 3.0f},
    {"Vector3ToXYZUnset", "nyxCirqKit.Vector3_XYZ_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kNoTarget)},
    WithVariable<Vector3_XYZSet_nyxBlock>({"SetZOfVector2MakesVector3", "nyxCirqKit.Vector3_XYZSet_nyxBlock",
                                           {{"axis", int32_t{2}}, {"val", 7.0f}}},
                                          &Vector3_XYZSet_nyxBlock::target, Variant(Vector2(1, 2)),
                                          Variant(Vector3(1, 2, 7))),
    WithVariable<Vector3_XYZSet_nyxBlock>({"SetXOfVector3", "nyxCirqKit.Vector3_XYZSet_nyxBlock",
                                           {{"axis", int32_t{0}}, {"val", 7.0f}}},
                                          &Vector3_XYZSet_nyxBlock::target, Variant(Vector3(1, 2, 3)),
                                          Variant(Vector3(7, 2, 3))),
    WithVariable<Vector3_XYZSet_nyxBlock>({"SetYOfTextStartsAtZero", "nyxCirqKit.Vector3_XYZSet_nyxBlock",
                                           {{"axis", int32_t{1}}, {"val", 7.0f}}},
                                          &Vector3_XYZSet_nyxBlock::target, Variant("up"), Variant(Vector3(0, 7, 0))),
    WithVariable<Vector3_XYZSet_nyxBlock>({"SetXYZWithoutVariable", "nyxCirqKit.Vector3_XYZSet_nyxBlock",
                                           {{"axis", int32_t{0}}, {"val", 5.0f}}, BlockReturn::Error, {},
                                           Logged::Error(kNoVariable)},
                                          &Vector3_XYZSet_nyxBlock::target, std::nullopt),
    {"SetXYZUnset", "nyxCirqKit.Vector3_XYZSet_nyxBlock", {{"axis", int32_t{0}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Plus", "nyxCirqKit.Vector3_A_plus_B_nyxBlock", {{"a", Vector3(1, 2, 3)}, {"b", Vector3(1, -4, 0.5f)}},
     BlockReturn::OK, Vector3(2, -2, 3.5f)},
    {"Vector3PlusUnset", "nyxCirqKit.Vector3_A_plus_B_nyxBlock", {{"a", Vector3(1, 2, 3)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Minus", "nyxCirqKit.Vector3_A_sub_B_nyxBlock", {{"a", Vector3(1, 2, 3)}, {"b", Vector3(1, -4, 0.5f)}},
     BlockReturn::OK, Vector3(0, 6, 2.5f)},
    {"Vector3MinusUnset", "nyxCirqKit.Vector3_A_sub_B_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector3Times", "nyxCirqKit.Vector3_A_mul_B_nyxBlock", {{"a", Vector3(1, 2, -3)}, {"b", 2.0f}}, BlockReturn::OK,
     Vector3(2, 4, -6)},
    {"Vector3TimesUnset", "nyxCirqKit.Vector3_A_mul_B_nyxBlock", {{"b", 2.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Over", "nyxCirqKit.Vector3_A_div_B_nyxBlock", {{"a", Vector3(1, 2, -3)}, {"b", 2.0f}}, BlockReturn::OK,
     Vector3(0.5f, 1, -1.5f)},
    {"Vector3OverUnset", "nyxCirqKit.Vector3_A_div_B_nyxBlock", {{"a", Vector3(1, 2, -3)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Scale", "nyxCirqKit.Vector3_Scale_nyxBlock", {{"a", Vector3(1, 2, -3)}, {"b", Vector3(2, 0, 2)}},
     BlockReturn::OK, Vector3(2, 0, -6)},
    {"Vector3ScaleUnset", "nyxCirqKit.Vector3_Scale_nyxBlock", {{"a", Vector3(1, 2, -3)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Dot", "nyxCirqKit.Vector3_Dot_nyxBlock", {{"a", Vector3(1, 2, -3)}, {"b", Vector3(2, 1, 1)}},
     BlockReturn::OK, 1.0f},
    {"Vector3DotUnset", "nyxCirqKit.Vector3_Dot_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector3AngleRight", "nyxCirqKit.Vector3_Angle_nyxBlock", {{"a", Vector3(0, 0, 2)}, {"b", Vector3(0, 3, 0)}},
     BlockReturn::OK, 90.0f},
    {"Vector3AngleUnset", "nyxCirqKit.Vector3_Angle_nyxBlock", {{"a", Vector3(0, 0, 2)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Distance", "nyxCirqKit.Vector3_Distance_nyxBlock", {{"a", Vector3(1, 1, 1)}, {"b", Vector3(3, 4, 7)}},
     BlockReturn::OK, 7.0f},
    {"Vector3DistanceUnset", "nyxCirqKit.Vector3_Distance_nyxBlock", {{"b", Vector3(1, 1, 1)}}, BlockReturn::Error,
     {}, Logged::Error(kUnset)},
    {"Vector3Magnitude", "nyxCirqKit.Vector3_Magnitude_nyxBlock", {{"a", Vector3(2, -3, 6)}}, BlockReturn::OK, 7.0f},
    {"Vector3MagnitudeUnset", "nyxCirqKit.Vector3_Magnitude_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3SqrMagnitude", "nyxCirqKit.Vector3_sqrMagnitude_nyxBlock", {{"a", Vector3(2, -3, 6)}}, BlockReturn::OK,
     49.0f},
    {"Vector3SqrMagnitudeUnset", "nyxCirqKit.Vector3_sqrMagnitude_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Normalized", "nyxCirqKit.Vector3_Normalized_nyxBlock", {{"a", Vector3(0, -4, 0)}}, BlockReturn::OK,
     Vector3(0, -1, 0)},
    {"Vector3NormalizedOfTinyIsZero", "nyxCirqKit.Vector3_Normalized_nyxBlock", {{"a", Vector3(0, 0, 0.000001f)}},
     BlockReturn::OK, Vector3(0, 0, 0)},
    {"Vector3NormalizedUnset", "nyxCirqKit.Vector3_Normalized_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3ClampMagnitude", "nyxCirqKit.Vector3_ClampMagnitude_nyxBlock", {{"a", Vector3(0, 3, 4)}, {"b", 2.5f}},
     BlockReturn::OK, Vector3(0, 1.5f, 2)},
    {"Vector3ClampMagnitudeUnset", "nyxCirqKit.Vector3_ClampMagnitude_nyxBlock", {{"b", 2.5f}}, BlockReturn::Error,
     {}, Logged::Error(kUnset)},
    {"Vector3DirectionNormalised", "nyxCirqKit.Vector3_Direction_nyxBlock",
     {{"a", Vector3(1, 1, 1)}, {"b", Vector3(1, 4, 5)}}, BlockReturn::OK, Vector3(0, 0.6f, 0.8f)},
    {"Vector3DirectionRaw", "nyxCirqKit.Vector3_Direction_nyxBlock",
     {{"a", Vector3(1, 1, 1)}, {"b", Vector3(1, 4, 5)}, {"normalise", false}}, BlockReturn::OK, Vector3(0, 3, 4)},
    {"Vector3DirectionUnset", "nyxCirqKit.Vector3_Direction_nyxBlock", {{"b", Vector3(1, 4, 5)}}, BlockReturn::Error,
     {}, Logged::Error(kUnset)},
    {"Vector3Lerp", "nyxCirqKit.Vector3_Lerp_nyxBlock",
     {{"a", Vector3(0, 0, 0)}, {"b", Vector3(2, 4, -8)}, {"c", 0.25f}}, BlockReturn::OK, Vector3(0.5f, 1, -2)},
    {"Vector3LerpUnset", "nyxCirqKit.Vector3_Lerp_nyxBlock", {{"c", 0.25f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3MoveTowardsStep", "nyxCirqKit.Vector3_MoveTowards_nyxBlock",
     {{"a", Vector3(0, 0, 0)}, {"b", Vector3(0, 3, 4)}, {"c", 2.5f}}, BlockReturn::OK, Vector3(0, 1.5f, 2)},
    {"Vector3MoveTowardsSamePoint", "nyxCirqKit.Vector3_MoveTowards_nyxBlock",
     {{"a", Vector3(1, 1, 1)}, {"b", Vector3(1, 1, 1)}, {"c", -2.0f}}, BlockReturn::OK, Vector3(1, 1, 1)},
    {"Vector3MoveTowardsUnset", "nyxCirqKit.Vector3_MoveTowards_nyxBlock", {{"a", Vector3(0, 0, 0)}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector3Max", "nyxCirqKit.Vector3_Max_nyxBlock", {{"a", Vector3(1, 5, -1)}, {"b", Vector3(3, -4, -2)}},
     BlockReturn::OK, Vector3(3, 5, -1)},
    {"Vector3MaxUnset", "nyxCirqKit.Vector3_Max_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector3Min", "nyxCirqKit.Vector3_Min_nyxBlock", {{"a", Vector3(1, 5, -1)}, {"b", Vector3(3, -4, -2)}},
     BlockReturn::OK, Vector3(1, -4, -2)},
    {"Vector3MinUnset", "nyxCirqKit.Vector3_Min_nyxBlock", {{"a", Vector3(1, 5, -1)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Vector3Cross", "nyxCirqKit.Vector3_Cross_nyxBlock", {{"a", Vector3(1, 0, 0)}, {"b", Vector3(0, 1, 0)}},
     BlockReturn::OK, Vector3(0, 0, 1)},
    {"Vector3CrossUnset", "nyxCirqKit.Vector3_Cross_nyxBlock", {{"b", Vector3(0, 1, 0)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    // Half way round a quarter turn, half way from length 1 to length 3.
    {"Vector3SlerpTurnsAndStretches", "nyxCirqKit.Vector3_Slerp_nyxBlock",
     {{"a", Vector3(1, 0, 0)}, {"b", Vector3(0, 3, 0)}, {"c", 0.5f}}, BlockReturn::OK, {}, {}, nullptr,
     Near<Vector3_Slerp_nyxBlock>(Vector3(std::sqrt(2.0f), std::sqrt(2.0f), 0))},
    {"Vector3SlerpOfOppositesStaysLong", "nyxCirqKit.Vector3_Slerp_nyxBlock",
     {{"a", Vector3(2, 0, 0)}, {"b", Vector3(-2, 0, 0)}, {"c", 0.5f}}, BlockReturn::OK, {}, {}, nullptr,
     [](BlockFixture&, nyxBlock& b) {
         // Between exact opposites the plane of the turn is undefined: (0, 2, 0) and (0, 0, 2) are
         // equally good halfway points. Near would tie the row to one of them, so this check tests
         // just what holds for every valid choice, the length and the x component.
         const Vector3 v = static_cast<Vector3_Slerp_nyxBlock&>(b).value;
         // Both ends have length 2, so the halfway point must have it too. Mixing the components
         // in a straight line would give (0, 0, 0) here, with length 0, and this line would catch
         // it.
         EXPECT_NEAR(v.Magnitude(), 2.0f, 1e-5f);
         // Half of a 180 degree turn is perpendicular to both ends, which lie on the x axis, so x
         // must vanish. The cosine of a quarter turn is not exactly 0 in float, hence the
         // tolerance.
         EXPECT_NEAR(v.x, 0.0f, 1e-5f);
     }},
    {"Vector3SlerpClampsTheFactor", "nyxCirqKit.Vector3_Slerp_nyxBlock",
     {{"a", Vector3(1, 0, 0)}, {"b", Vector3(0, 3, 0)}, {"c", 2.0f}}, BlockReturn::OK, {}, {}, nullptr,
     Near<Vector3_Slerp_nyxBlock>(Vector3(0, 3, 0))},
    {"Vector3SlerpUnset", "nyxCirqKit.Vector3_Slerp_nyxBlock", {{"a", Vector3(1, 0, 0)}, {"b", Vector3(0, 3, 0)}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},
    // A quarter turn limited to an eighth, the length moved by at most 1.
    {"Vector3RotateTowardsByAtMost", "nyxCirqKit.Vector3_RotateTowards_nyxBlock",
     {{"a", Vector3(2, 0, 0)}, {"b", Vector3(0, 0, 5)}, {"c", 0.78539816f}, {"d", 1.0f}}, BlockReturn::OK, {}, {},
     nullptr, Near<Vector3_RotateTowards_nyxBlock>(Vector3(3 * std::sqrt(0.5f), 0, 3 * std::sqrt(0.5f)))},
    {"Vector3RotateTowardsArrives", "nyxCirqKit.Vector3_RotateTowards_nyxBlock",
     {{"a", Vector3(2, 0, 0)}, {"b", Vector3(0, 0, 5)}, {"c", 4.0f}, {"d", 10.0f}}, BlockReturn::OK, {}, {}, nullptr,
     Near<Vector3_RotateTowards_nyxBlock>(Vector3(0, 0, 5))},
    {"Vector3RotateTowardsUnset", "nyxCirqKit.Vector3_RotateTowards_nyxBlock",
     {{"a", Vector3(2, 0, 0)}, {"b", Vector3(0, 0, 5)}, {"c", 1.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    Spring("Vector3SmoothDampStepsWithoutPassing", Vector3(0, 0, 0), {{"e", 1000.0f}, {"f", 0.1f}}, Variant(Vector3(0, 0, 0)),
           [](const Vector3& value, const nyxVar& velocity) {
               // The row doesn't pin the exact step, which depends on the smoothing formula, but
               // gives bounds for it. Starting from x = 0, the strict comparison fails if the
               // block hasn't moved the point at all.
               EXPECT_GT(value.x, 0.0f);
               // The target is at x = 10, and the bound is strict as well: a step that overshoots
               // or lands on the target at once fails.
               EXPECT_LT(value.x, 10.0f);
               // The type is tested before the vector member is read directly on the next line.
               // EXPECT_EQ doesn't stop the check, so a wrong type is reported and the next line
               // still runs.
               EXPECT_EQ(velocity.type, VariableType::Vector3);
               // The velocity started at (0, 0, 0), so a positive x shows that the block wrote its
               // new velocity back into the variable. Without that, a following step would start
               // from rest again.
               EXPECT_GT(velocity.vect3Value.x, 0.0f);
           }),
    // A number in the velocity variable is replaced by (0, 0, 0) first: at
    // the target nothing moves, and the variable now holds a Vector3.
    Spring("Vector3SmoothDampResetsANumberVelocity", Vector3(10, 0, 0), {}, Variant(42.0f),
           [](const Vector3& value, const nyxVar& velocity) {
               // Start and target are the same point and the velocity counts as zero, so no
               // distance remains and exact equality is fair. Had the 42 been taken as a speed,
               // the point would have left the target.
               EXPECT_EQ(value, Vector3(10, 0, 0));
               // Comparing through GetValue covers the type and the numbers together: the variable
               // must have changed from a number to a vector, and the step must have left that
               // vector at zero.
               EXPECT_EQ(velocity.GetValue(), Variant(Vector3(0, 0, 0)));
           }),
    // Without a max speed the delta time field is not read: a delta time of
    // 0 would not move at all, the frame's time does.
    Spring("Vector3SmoothDampIgnoresDeltaTimeWithoutMaxSpeed", Vector3(0, 0, 0), {{"f", 0.0f}}, Variant(Vector3(0, 0, 0)),
           [](const Vector3& value, const nyxVar&) { EXPECT_GT(value.x, 0.0f); }),
    Spring("Vector3SmoothDampUsesItsDeltaTime", Vector3(0, 0, 0), {{"e", 1000.0f}, {"f", 0.0f}}, Variant(Vector3(0, 0, 0)),
           [](const Vector3& value, const nyxVar&) { EXPECT_EQ(value, Vector3(0, 0, 0)); }),
    WithVariable<Vector3_SmoothDamp_nyxBlock>({"Vector3SmoothDampWithoutVariable",
                                               "nyxCirqKit.Vector3_SmoothDamp_nyxBlock",
                                               {{"a", Vector3(0, 0, 0)}, {"b", Vector3(1, 0, 0)}, {"d", 1.0f}},
                                               BlockReturn::Error, {}, Logged::Error(kNoVariable)},
                                              &Vector3_SmoothDamp_nyxBlock::c, std::nullopt),
    {"Vector3SmoothDampUnset", "nyxCirqKit.Vector3_SmoothDamp_nyxBlock",
     {{"a", Vector3(0, 0, 0)}, {"b", Vector3(1, 0, 0)}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Vector3Up", "nyxCirqKit.Vector3_V_up_nyxBlock", {}, BlockReturn::OK, Vector3(0, 1, 0)},
    {"Vector3Down", "nyxCirqKit.Vector3_V_down_nyxBlock", {}, BlockReturn::OK, Vector3(0, -1, 0)},
    {"Vector3Left", "nyxCirqKit.Vector3_V_left_nyxBlock", {}, BlockReturn::OK, Vector3(-1, 0, 0)},
    {"Vector3Right", "nyxCirqKit.Vector3_V_right_nyxBlock", {}, BlockReturn::OK, Vector3(1, 0, 0)},
    {"Vector3Forward", "nyxCirqKit.Vector3_V_forward_nyxBlock", {}, BlockReturn::OK, Vector3(0, 0, 1)},
    {"Vector3Back", "nyxCirqKit.Vector3_V_back_nyxBlock", {}, BlockReturn::OK, Vector3(0, 0, -1)},

    // ---- Color ----
    {"ColorFromRGBAUnlimited", "nyxCirqKit.ColorFromRGBA_nyxBlock",
     {{"rv", 0.5f}, {"gv", 2.0f}, {"bv", -1.0f}, {"av", 0.25f}}, BlockReturn::OK, Color(0.5f, 2, -1, 0.25f)},
    {"ColorFromRGBAUnset", "nyxCirqKit.ColorFromRGBA_nyxBlock", {{"rv", 0.5f}, {"gv", 2.0f}, {"bv", -1.0f}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"ColorToAlpha", "nyxCirqKit.Color_RGBA_nyxBlock", {{"vt", int32_t{3}}, {"target", Color(1, 0.5f, 0, 0.25f)}},
     BlockReturn::OK, 0.25f},
    {"ColorToGreen", "nyxCirqKit.Color_RGBA_nyxBlock", {{"vt", int32_t{1}}, {"target", Color(1, 0.5f, 0, 0.25f)}},
     BlockReturn::OK, 0.5f},
    {"ColorToRGBAUnset", "nyxCirqKit.Color_RGBA_nyxBlock", {{"vt", int32_t{0}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"ColorPlusOfOpaqueGivesAlphaTwo", "nyxCirqKit.Color_A_plus_B_nyxBlock",
     {{"a", Color(1, 0, 0, 1)}, {"b", Color(0.5f, 1, 0, 1)}}, BlockReturn::OK, Color(1.5f, 1, 0, 2)},
    {"ColorPlusUnset", "nyxCirqKit.Color_A_plus_B_nyxBlock", {{"a", Color(1, 0, 0, 1)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"ColorMinus", "nyxCirqKit.Color_A_sub_B_nyxBlock", {{"a", Color(1, 0, 0, 1)}, {"b", Color(0.5f, 1, 0, 1)}},
     BlockReturn::OK, Color(0.5f, -1, 0, 0)},
    {"ColorMinusUnset", "nyxCirqKit.Color_A_sub_B_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"ColorTimesDoublesAlpha", "nyxCirqKit.Color_A_mul_B_nyxBlock", {{"a", Color(0.5f, 0.25f, 0, 0.5f)}, {"b", 2.0f}},
     BlockReturn::OK, Color(1, 0.5f, 0, 1)},
    {"ColorTimesUnset", "nyxCirqKit.Color_A_mul_B_nyxBlock", {{"b", 2.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"ColorOver", "nyxCirqKit.Color_A_div_B_nyxBlock", {{"a", Color(1, 0.5f, 0, 1)}, {"b", 2.0f}}, BlockReturn::OK,
     Color(0.5f, 0.25f, 0, 0.5f)},
    {"ColorOverUnset", "nyxCirqKit.Color_A_div_B_nyxBlock", {{"a", Color(1, 0.5f, 0, 1)}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"ColorLerp", "nyxCirqKit.Color_Lerp_nyxBlock", {{"a", Color(0, 0, 0, 0)}, {"b", Color(1, 0.5f, 1, 1)}, {"c", 0.5f}},
     BlockReturn::OK, Color(0.5f, 0.25f, 0.5f, 0.5f)},
    {"ColorLerpPastEnd", "nyxCirqKit.Color_Lerp_nyxBlock",
     {{"a", Color(0, 0, 0, 0)}, {"b", Color(1, 0.5f, 1, 1)}, {"c", 3.0f}}, BlockReturn::OK, Color(1, 0.5f, 1, 1)},
    {"ColorLerpUnset", "nyxCirqKit.Color_Lerp_nyxBlock", {{"a", Color(0, 0, 0, 0)}, {"b", Color(1, 0.5f, 1, 1)}},
     BlockReturn::Error, {}, Logged::Error(kUnset)},

    // ---- Rect ----
    {"RectFromXYWH", "nyxCirqKit.RectFromXYWH_nyxBlock", {{"xv", 1.0f}, {"yv", 2.0f}, {"wv", 3.0f}, {"hv", 4.0f}},
     BlockReturn::OK, Rect(1, 2, 3, 4)},
    {"RectFromXYWHUnset", "nyxCirqKit.RectFromXYWH_nyxBlock", {{"xv", 1.0f}, {"yv", 2.0f}, {"wv", 3.0f}},
     BlockReturn::Error, {}, Logged::Error(kMustSet)},
    {"RectToHeight", "nyxCirqKit.Rect_XYWH_nyxBlock", {{"axis", int32_t{3}}, {"target", Rect(1, 2, 3, 4)}},
     BlockReturn::OK, 4.0f},
    {"RectToWidth", "nyxCirqKit.Rect_XYWH_nyxBlock", {{"axis", int32_t{2}}, {"target", Rect(1, 2, 3, 4)}},
     BlockReturn::OK, 3.0f},
    {"RectToXYWHUnset", "nyxCirqKit.Rect_XYWH_nyxBlock", {{"axis", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error(kNoTarget)},
});

}  // namespace
}  // namespace blocktest
