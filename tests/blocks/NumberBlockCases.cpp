// Rows of the block case table for the number blocks.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "blocks/NumberBlocks.h"
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

using platform::Vector2;
using platform::Vector3;

// The lower bound at which integer results stop: 65536 times -65536 is -4294967296, far below the
// range, and must come out as this value. It is also what integer division by zero gives for a
// dividend other than zero, for 7 as well as for -7.5; zero divided by zero gives 0.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// The upper bound of saturation. Adding 1 to it must leave it unchanged, and dividing kIntMin by
// -1, which would be 2147483648 and one too many, must give it as well. In plain C++ int32_t
// arithmetic both cases are undefined, so the blocks cannot simply use the bare operators.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// The float division block follows IEEE arithmetic even for integer operands: 1 divided by 0 is
// infinity, the run returns OK and the row names no log line.
const float kInf = std::numeric_limits<float>::infinity();
// Expected from a float remainder by zero and from the square root of -4. NaN is unequal to
// itself, so rows with this value can pass only where two NaNs are counted as a match; a plain ==
// would fail them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Expected when a field the block needs was left out of the row. A field that is given but holds
// none is another case and leads to kNoProcess. The degree and radian conversions have their own
// wording, so their rows write it out.
const char* kUnset = "All fields should be set.";
// Expected when both operands are there but one has no numeric reading: letters, a vector or none.
// Text such as "3.5" does count as a number, and true counts as 1, so true minus 3.5 is -2.5.
const char* kNoProcess = "Could not process the values.";
// Logged as a warning by the integer division and remainder blocks, which still return OK with a
// fixed result. The test is on the value and not its type, so a divisor of 0.0f warns too.
const char* kByZero = "Division by zero.";

// The spring's velocity variable, reached through its holder in field `c`;
// none gives the holder no variable. `check` sees the variable after the run.
template <class B>
BlockCase WithVelocity(BlockCase c, std::optional<Variant> start,
                       std::function<void(const nyxVar&, B&)> check = nullptr) {
    // A shared box for a variable that does not exist yet. Both hooks are built now, but the
    // variable is made only when the first one runs. Capturing the inner pointer by value would
    // give the second hook its own copy, which would stay null.
    auto var = std::make_shared<nyxVarPtr>();
    // Replaces any such hook the row already had, so rows passed in here leave it empty. The start
    // value is copied in because the hook outlives this call.
    c.before = [var, start](BlockFixture& f, nyxBlock& b) {
        auto* holder = f.Add<nyxVar_Value>();
        // The assignments run from right to left: the new variable goes into the box and then into
        // the holder, so the block and the later check look at the same one. Without a start value
        // both are left alone, and the block meets a holder that leads to no variable.
        if (start) holder->value = *var = BlockFixture::Var("velocity", *start);
        // The cast is unchecked, so B must be the class that the row names as text. Since this
        // line supplies `c`, the rows list only a, b, d and e among their fields.
        static_cast<B&>(b).c = holder;
    };
    // An empty std::function tests false, so a row that expects an error passes no check and gets
    // no hook here.
    if (check) c.after = [var, check](BlockFixture&, nyxBlock& b) {
        // Stops before the double dereference below if the box was never filled, which happens
        // when a check is given together with no start value.
        ASSERT_TRUE(*var);
        // The first star opens the box and the second follows the pointer to the variable itself.
        check(**var, static_cast<B&>(b));
    };
    // The row was taken by value, so the changed copy can be returned straight into the table's
    // initializer.
    return c;
}

// A run of a random block whose value must pass the test; it is run 200
// times more, so that a draw out of range is not missed.
template <class B, class Test> std::function<void(BlockFixture&, nyxBlock&)> EveryDraw(Test test) {
    // B has to be written out by the caller, while the type of the test follows from the lambda
    // passed in. The test is copied into the closure, as it runs long after the table is built.
    return [test](BlockFixture&, nyxBlock& b) {
        auto& block = static_cast<B&>(b);
        // The count makes a wrong bound very hard to miss. If the integer block let in its maximum
        // of 3, an even draw from 0 to 3 would hit it one time in four, and 200 draws in a row
        // would avoid it with a chance of about 1 in 10 to the 25th.
        for (int i = 0; i < 200; ++i) {
            // Each run puts a new draw into the block's value, so the run has to come before the
            // test. A failed assertion returns from the lambda, which ends the loop at the first
            // bad run and avoids reporting up to 200 of them.
            ASSERT_EQ(block.Run(BlockReturn::OK), BlockReturn::OK);
            // The parameter of the test must accept the block's value type: a float, an int32_t, a
            // Vector2 or a Vector3 in the rows below.
            ASSERT_TRUE(test(block.value));
        }
    };
}

// Integer rows go past 16777216 because a float has 24 significant bits and cannot hold 16777217;
// a detour through float would lose the last digit. Truncation applies to the result and not the
// operands: 2.5 times 3 is 7.5 and gives 7, where cutting 2.5 first would give 6. Angles are not
// wrapped on the way: halfway from 350 to 10 is 360, and a step of 5 gives 355. A step of 30
// exceeds the remaining 20 and gives the target as written, 10 and not 370.
NYX_BLOCK_CASES(Numbers, {
    // ---- float arithmetic: loose operands ----
    {"FloatAddOfIntAndText", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}, {"b", "3.5"}}, BlockReturn::OK, 5.5f},
    {"FloatAddOfLetters", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}, {"b", "abc"}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},
    {"FloatAddUnset", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"FloatSubOfBoolAndFloat", "nyxCirqKit.A_sub_B_nyxBlock", {{"a", true}, {"b", 3.5f}}, BlockReturn::OK, -2.5f},
    {"FloatSubOfNone", "nyxCirqKit.A_sub_B_nyxBlock", {{"a", Variant()}, {"b", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},
    {"FloatMul", "nyxCirqKit.A_mul_B_nyxBlock", {{"a", 1.5f}, {"b", int32_t{-4}}}, BlockReturn::OK, -6.0f},
    {"FloatMulOfVector", "nyxCirqKit.A_mul_B_nyxBlock", {{"a", Vector2(1, 1)}, {"b", 2.0f}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},
    {"FloatDivByZeroIsInfinity", "nyxCirqKit.A_div_B_nyxBlock", {{"a", int32_t{1}}, {"b", int32_t{0}}},
     BlockReturn::OK, kInf},
    {"FloatDivUnset", "nyxCirqKit.A_div_B_nyxBlock", {{"b", 1.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"FloatModSignOfA", "nyxCirqKit.A_mod_B_nyxBlock", {{"a", -7.5f}, {"b", int32_t{2}}}, BlockReturn::OK, -1.5f},
    {"FloatModByZeroIsNaN", "nyxCirqKit.A_mod_B_nyxBlock", {{"a", 7.5f}, {"b", 0.0f}}, BlockReturn::OK, kNaN},
    {"FloatModOfText", "nyxCirqKit.A_mod_B_nyxBlock", {{"a", "seven"}, {"b", 2.0f}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},

    // ---- integer arithmetic: integers stay exact, floats truncate ----
    {"IntAddPast2To24", "nyxCirqKit.Int_A_plus_B_nyxBlock", {{"a", int32_t{16777216}}, {"b", int32_t{1}}},
     BlockReturn::OK, int32_t{16777217}},
    {"IntAddOfIntegerTexts", "nyxCirqKit.Int_A_plus_B_nyxBlock", {{"a", "16777217"}, {"b", "1"}}, BlockReturn::OK,
     int32_t{16777218}},
    {"IntAddOfFloatTruncates", "nyxCirqKit.Int_A_plus_B_nyxBlock", {{"a", int32_t{2}}, {"b", "3.5"}},
     BlockReturn::OK, int32_t{5}},
    {"IntAddSaturates", "nyxCirqKit.Int_A_plus_B_nyxBlock", {{"a", kIntMax}, {"b", int32_t{1}}}, BlockReturn::OK,
     kIntMax},
    {"IntAddOfVector", "nyxCirqKit.Int_A_plus_B_nyxBlock", {{"a", Vector2(1, 1)}, {"b", 1.0f}}, BlockReturn::Error,
     {}, Logged::Error(kNoProcess)},
    {"IntSubPast2To24", "nyxCirqKit.Int_A_sub_B_nyxBlock", {{"a", int32_t{16777217}}, {"b", int32_t{1}}},
     BlockReturn::OK, int32_t{16777216}},
    {"IntSubSaturates", "nyxCirqKit.Int_A_sub_B_nyxBlock", {{"a", kIntMin}, {"b", int32_t{1}}}, BlockReturn::OK,
     kIntMin},
    {"IntSubUnset", "nyxCirqKit.Int_A_sub_B_nyxBlock", {{"a", int32_t{1}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"IntMulPast2To24", "nyxCirqKit.Int_A_mul_B_nyxBlock", {{"a", int32_t{4097}}, {"b", int32_t{4097}}},
     BlockReturn::OK, int32_t{16785409}},
    {"IntMulOfFloatTruncates", "nyxCirqKit.Int_A_mul_B_nyxBlock", {{"a", 2.5f}, {"b", int32_t{3}}}, BlockReturn::OK,
     int32_t{7}},
    {"IntMulSaturates", "nyxCirqKit.Int_A_mul_B_nyxBlock", {{"a", int32_t{65536}}, {"b", int32_t{-65536}}},
     BlockReturn::OK, kIntMin},
    {"IntMulOfNone", "nyxCirqKit.Int_A_mul_B_nyxBlock", {{"a", Variant()}, {"b", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},
    {"IntDivTruncates", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", int32_t{-7}}, {"b", int32_t{2}}}, BlockReturn::OK,
     int32_t{-3}},
    {"IntDivPast2To24", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", int32_t{2147483647}}, {"b", int32_t{2}}},
     BlockReturn::OK, int32_t{1073741823}},
    {"IntDivOfLowestByMinusOneSaturates", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", kIntMin}, {"b", int32_t{-1}}},
     BlockReturn::OK, kIntMax},
    {"IntDivByZeroWarns", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", int32_t{7}}, {"b", int32_t{0}}}, BlockReturn::OK,
     kIntMin, Logged::Warning(kByZero)},
    {"IntDivZeroByZeroWarns", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", int32_t{0}}, {"b", int32_t{0}}},
     BlockReturn::OK, int32_t{0}, Logged::Warning(kByZero)},
    {"IntDivByFloatZeroWarns", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", -7.5f}, {"b", 0.0f}}, BlockReturn::OK,
     kIntMin, Logged::Warning(kByZero)},
    {"IntDivOfLetters", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", "x"}, {"b", int32_t{2}}}, BlockReturn::Error, {},
     Logged::Error(kNoProcess)},
    {"IntModSignOfA", "nyxCirqKit.Int_A_mod_B_nyxBlock", {{"a", int32_t{-7}}, {"b", int32_t{3}}}, BlockReturn::OK,
     int32_t{-1}},
    {"IntModPast2To24", "nyxCirqKit.Int_A_mod_B_nyxBlock", {{"a", int32_t{16777219}}, {"b", int32_t{2}}},
     BlockReturn::OK, int32_t{1}},
    {"IntModByZeroWarns", "nyxCirqKit.Int_A_mod_B_nyxBlock", {{"a", int32_t{7}}, {"b", int32_t{0}}}, BlockReturn::OK,
     int32_t{0}, Logged::Warning(kByZero)},
    {"IntModUnset", "nyxCirqKit.Int_A_mod_B_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},

    // ---- functions of one number ----
    {"Abs", "nyxCirqKit.MathX_Abs_nyxBlock", {{"a", -2.5f}}, BlockReturn::OK, 2.5f},
    {"AbsUnset", "nyxCirqKit.MathX_Abs_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Acos", "nyxCirqKit.MathX_Acos_nyxBlock", {{"a", -1.0f}}, BlockReturn::OK, 3.1415927f},
    {"AcosUnset", "nyxCirqKit.MathX_Acos_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Asin", "nyxCirqKit.MathX_Asin_nyxBlock", {{"a", 1.0f}}, BlockReturn::OK, 1.5707964f},
    {"AsinUnset", "nyxCirqKit.MathX_Asin_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Atan", "nyxCirqKit.MathX_Atan_nyxBlock", {{"a", 1.0f}}, BlockReturn::OK, 0.7853982f},
    {"AtanUnset", "nyxCirqKit.MathX_Atan_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Atan2", "nyxCirqKit.MathX_Atan2_nyxBlock", {{"a", 1.0f}, {"b", 0.0f}}, BlockReturn::OK, 1.5707964f},
    {"Atan2Unset", "nyxCirqKit.MathX_Atan2_nyxBlock", {{"a", 1.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Ceil", "nyxCirqKit.MathX_Ceil_nyxBlock", {{"a", -1.5f}}, BlockReturn::OK, -1.0f},
    {"CeilUnset", "nyxCirqKit.MathX_Ceil_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Floor", "nyxCirqKit.MathX_Floor_nyxBlock", {{"a", -1.5f}}, BlockReturn::OK, -2.0f},
    {"FloorUnset", "nyxCirqKit.MathX_Floor_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"RoundHalfToEven", "nyxCirqKit.MathX_Round_nyxBlock", {{"a", 2.5f}}, BlockReturn::OK, 2.0f},
    {"RoundNegativeHalfToEven", "nyxCirqKit.MathX_Round_nyxBlock", {{"a", -3.5f}}, BlockReturn::OK, -4.0f},
    {"RoundUnset", "nyxCirqKit.MathX_Round_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"SignOfZero", "nyxCirqKit.MathX_Sign_nyxBlock", {{"a", 0.0f}}, BlockReturn::OK, 1.0f},
    {"SignUnset", "nyxCirqKit.MathX_Sign_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"SqrtOfNegativeIsNaN", "nyxCirqKit.MathX_Sqrt_nyxBlock", {{"a", -4.0f}}, BlockReturn::OK, kNaN},
    {"Sqrt", "nyxCirqKit.MathX_Sqrt_nyxBlock", {{"a", 6.25f}}, BlockReturn::OK, 2.5f},
    {"SqrtUnset", "nyxCirqKit.MathX_Sqrt_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Sin", "nyxCirqKit.MathX_Sin_nyxBlock", {{"a", 1.5707964f}}, BlockReturn::OK, 1.0f},
    {"SinUnset", "nyxCirqKit.MathX_Sin_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Cos", "nyxCirqKit.MathX_Cos_nyxBlock", {{"a", 3.1415927f}}, BlockReturn::OK, -1.0f},
    {"CosUnset", "nyxCirqKit.MathX_Cos_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Tan", "nyxCirqKit.MathX_Tan_nyxBlock", {{"a", 0.7853982f}}, BlockReturn::OK, 1.0f},
    {"TanUnset", "nyxCirqKit.MathX_Tan_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Pow", "nyxCirqKit.MathX_Pow_nyxBlock", {{"a", 2.0f}, {"b", -2.0f}}, BlockReturn::OK, 0.25f},
    {"PowUnset", "nyxCirqKit.MathX_Pow_nyxBlock", {{"b", 2.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Deg2Rad", "nyxCirqKit.MathX_Deg2Rad_nyxBlock", {{"a", 180.0f}}, BlockReturn::OK, 3.1415927f},
    {"Deg2RadUnset", "nyxCirqKit.MathX_Deg2Rad_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("Degrees field should be set.")},
    {"Rad2Deg", "nyxCirqKit.MathX_Rad2Deg_nyxBlock", {{"a", 1.0f}}, BlockReturn::OK, 57.29578f},
    {"Rad2DegUnset", "nyxCirqKit.MathX_Rad2Deg_nyxBlock", {}, BlockReturn::Error, {},
     Logged::Error("Radians field should be set.")},
    {"Pi", "nyxCirqKit.MathX_Pi_nyxBlock", {}, BlockReturn::OK, 3.1415927f},
    {"Min", "nyxCirqKit.MathX_Min_nyxBlock", {{"a", 2.0f}, {"b", -3.0f}}, BlockReturn::OK, -3.0f},
    {"MinUnset", "nyxCirqKit.MathX_Min_nyxBlock", {{"a", 2.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"Max", "nyxCirqKit.MathX_Max_nyxBlock", {{"a", 2.0f}, {"b", -3.0f}}, BlockReturn::OK, 2.0f},
    {"MaxUnset", "nyxCirqKit.MathX_Max_nyxBlock", {{"b", 2.0f}}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"ClampMinAboveMax", "nyxCirqKit.MathX_Clamp_nyxBlock", {{"a", 5.0f}, {"b", 10.0f}, {"c", 0.0f}},
     BlockReturn::OK, 10.0f},
    {"ClampAboveMax", "nyxCirqKit.MathX_Clamp_nyxBlock", {{"a", 5.0f}, {"b", 0.0f}, {"c", 3.0f}}, BlockReturn::OK,
     3.0f},
    {"ClampUnset", "nyxCirqKit.MathX_Clamp_nyxBlock", {{"a", 5.0f}, {"b", 0.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"ClampInt", "nyxCirqKit.MathX_ClampInt_nyxBlock", {{"a", int32_t{-5}}, {"b", int32_t{0}}, {"c", int32_t{3}}},
     BlockReturn::OK, int32_t{0}},
    {"ClampIntUnset", "nyxCirqKit.MathX_ClampInt_nyxBlock", {{"a", int32_t{5}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"Clamp01", "nyxCirqKit.MathX_Clamp01_nyxBlock", {{"a", 1.5f}}, BlockReturn::OK, 1.0f},
    {"Clamp01Unset", "nyxCirqKit.MathX_Clamp01_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},
    {"LerpClampsTheFactor", "nyxCirqKit.MathX_Lerp_nyxBlock", {{"a", 0.0f}, {"b", 10.0f}, {"c", -1.0f}},
     BlockReturn::OK, 0.0f},
    {"Lerp", "nyxCirqKit.MathX_Lerp_nyxBlock", {{"a", 2.0f}, {"b", 10.0f}, {"c", 0.25f}}, BlockReturn::OK, 4.0f},
    {"LerpUnset", "nyxCirqKit.MathX_Lerp_nyxBlock", {{"a", 0.0f}, {"c", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"LerpAngleTheShortWay", "nyxCirqKit.MathX_LerpAngle_nyxBlock", {{"a", 350.0f}, {"b", 10.0f}, {"c", 0.5f}},
     BlockReturn::OK, 360.0f},
    {"LerpAngleUnset", "nyxCirqKit.MathX_LerpAngle_nyxBlock", {{"b", 10.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"DeltaAngleForward", "nyxCirqKit.MathX_DeltaAngle_nyxBlock", {{"a", 350.0f}, {"b", 10.0f}}, BlockReturn::OK,
     20.0f},
    {"DeltaAngleBack", "nyxCirqKit.MathX_DeltaAngle_nyxBlock", {{"a", 10.0f}, {"b", 350.0f}}, BlockReturn::OK,
     -20.0f},
    {"DeltaAngleUnset", "nyxCirqKit.MathX_DeltaAngle_nyxBlock", {{"a", 10.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"MoveTowardsStep", "nyxCirqKit.MathX_MoveTowards_nyxBlock", {{"a", 0.0f}, {"b", 10.0f}, {"c", 3.0f}},
     BlockReturn::OK, 3.0f},
    {"MoveTowardsNegativeStepPushesAway", "nyxCirqKit.MathX_MoveTowards_nyxBlock",
     {{"a", 0.0f}, {"b", 10.0f}, {"c", -3.0f}}, BlockReturn::OK, -3.0f},
    {"MoveTowardsUnset", "nyxCirqKit.MathX_MoveTowards_nyxBlock", {{"a", 0.0f}, {"b", 10.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"MoveTowardsAngleWraps", "nyxCirqKit.MathX_MoveTowardsAngle_nyxBlock", {{"a", 350.0f}, {"b", 10.0f}, {"c", 5.0f}},
     BlockReturn::OK, 355.0f},
    {"MoveTowardsAngleArrives", "nyxCirqKit.MathX_MoveTowardsAngle_nyxBlock",
     {{"a", 350.0f}, {"b", 10.0f}, {"c", 30.0f}}, BlockReturn::OK, 10.0f},
    {"MoveTowardsAngleUnset", "nyxCirqKit.MathX_MoveTowardsAngle_nyxBlock", {{"c", 5.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"SmoothStepQuarter", "nyxCirqKit.MathX_SmoothStep_nyxBlock", {{"a", 0.0f}, {"b", 1.0f}, {"c", 0.25f}},
     BlockReturn::OK, 0.15625f},
    {"SmoothStepUnset", "nyxCirqKit.MathX_SmoothStep_nyxBlock", {{"a", 0.0f}, {"b", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},

    // ---- the spring: its velocity lives in a variable ----
    WithVelocity<MathX_SmoothDamp_nyxBlock>(
        {"SmoothDampStepsWithoutPassing", "nyxCirqKit.MathX_SmoothDamp_nyxBlock",
         {{"a", 0.0f}, {"b", 10.0f}, {"d", 1.0f}, {"e", 1000.0f}}, BlockReturn::OK, {}, {}},
        Variant("left over"),
        [](const nyxVar& v, MathX_SmoothDamp_nyxBlock& b) {
            // Bounds are used in place of an exact number: one step has to leave the start at 0,
            // and the next line makes sure that it has not reached the target of 10.
            EXPECT_GT(b.value, 0.0f);
            EXPECT_LT(b.value, 10.0f);
            // The variable started out holding text, so the block must have replaced its type
            // along with its value; anything that is not a float is no obstacle and counts as no
            // usable velocity.
            EXPECT_EQ(v.type, VariableType::Float);
            // The value climbs from 0 towards 10, so the velocity saved for the next step has to
            // be positive.
            EXPECT_GT(v.floatValue, 0.0f);
        }),
    WithVelocity<MathX_SmoothDamp_nyxBlock>({"SmoothDampWithoutVariable", "nyxCirqKit.MathX_SmoothDamp_nyxBlock",
                                            {{"a", 0.0f}, {"b", 10.0f}, {"d", 1.0f}, {"e", 1000.0f}},
                                            BlockReturn::Error,
                                            {},
                                            Logged::Error("The velocity variable could not be found.")},
                                           std::nullopt),
    {"SmoothDampUnset", "nyxCirqKit.MathX_SmoothDamp_nyxBlock", {{"a", 0.0f}, {"b", 10.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    WithVelocity<MathX_SmoothDampAngle_nyxBlock>(
        {"SmoothDampAngleGoesTheShortWay", "nyxCirqKit.MathX_SmoothDampAngle_nyxBlock",
         {{"a", 350.0f}, {"b", 10.0f}, {"d", 1.0f}, {"e", 1000.0f}}, BlockReturn::OK, {}, {}},
        Variant(0.0f),
        [](const nyxVar& v, MathX_SmoothDampAngle_nyxBlock& b) {
            // From 350 the short way to 10 is 20 degrees forward, so the value must rise. Going
            // the long way, 340 degrees back, would put it below 350 and fail here.
            EXPECT_GT(b.value, 350.0f);
            // The target of 10 acts as 370 on this path, and the result may pass 360 without being
            // wrapped, so the upper bound is 370.
            EXPECT_LT(b.value, 370.0f);
            // The velocity started at 0 and must now point forward, which confirms the direction
            // from the second result of the step.
            EXPECT_GT(v.floatValue, 0.0f);
        }),
    {"SmoothDampAngleUnset", "nyxCirqKit.MathX_SmoothDampAngle_nyxBlock", {{"d", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},

    // ---- random: deterministic where the range leaves one value ----
    {"RandomFloatOfOnePoint", "nyxCirqKit.RandomFloat_nyxBlock", {{"a", 2.5f}, {"b", 2.5f}}, BlockReturn::OK, 2.5f},
    {"RandomFloatBothEndsIn", "nyxCirqKit.RandomFloat_nyxBlock", {{"a", 1.0f}, {"b", 2.0f}}, BlockReturn::OK, {}, {},
     nullptr, EveryDraw<RandomFloat_nyxBlock>([](float v) { return v >= 1.0f && v <= 2.0f; })},
    {"RandomFloatUnset", "nyxCirqKit.RandomFloat_nyxBlock", {{"a", 1.0f}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"RandomIntOfEqualEnds", "nyxCirqKit.RandomInt_nyxBlock", {{"a", int32_t{4}}, {"b", int32_t{4}}},
     BlockReturn::OK, int32_t{4}},
    {"RandomIntInclusiveOfEqualEnds", "nyxCirqKit.RandomInt_nyxBlock",
     {{"a", int32_t{4}}, {"b", int32_t{4}}, {"inclusive", true}}, BlockReturn::OK, int32_t{4}},
    {"RandomIntExcludesMax", "nyxCirqKit.RandomInt_nyxBlock", {{"a", int32_t{0}}, {"b", int32_t{3}}},
     BlockReturn::OK, {}, {}, nullptr,
     EveryDraw<RandomInt_nyxBlock>([](int32_t v) { return v >= 0 && v < 3; })},
    {"RandomIntUnset", "nyxCirqKit.RandomInt_nyxBlock", {{"b", int32_t{3}}}, BlockReturn::Error, {},
     Logged::Error(kUnset)},
    {"RandomInCircleOfUnitRadius", "nyxCirqKit.RandomInCircle_nyxBlock", {}, BlockReturn::OK, {}, {}, nullptr,
     EveryDraw<RandomInCircle_nyxBlock>([](Vector2 p) { return p.Magnitude() <= 1.0f; })},
    {"RandomInCircleOfZeroRadius", "nyxCirqKit.RandomInCircle_nyxBlock", {{"r", 0.0f}}, BlockReturn::OK,
     Vector2(0, 0)},
    {"RandomInSphereOfRadius", "nyxCirqKit.RandomInSphere_nyxBlock", {{"r", 5.0f}}, BlockReturn::OK, {}, {}, nullptr,
     EveryDraw<RandomInSphere_nyxBlock>([](Vector3 p) { return p.Magnitude() <= 5.0f; })},
    {"RandomOnSphereOfRadius", "nyxCirqKit.RandomOnSphere_nyxBlock", {{"r", 2.0f}}, BlockReturn::OK, {}, {}, nullptr,
     EveryDraw<RandomOnSphere_nyxBlock>([](Vector3 p) { return std::fabs(p.Magnitude() - 2.0f) < 1e-5f; })},
    {"RandomSeedRepeatsTheDraws", "nyxCirqKit.RandomSeed_nyxBlock", {{"a", int32_t{-7}}}, BlockReturn::OK, {}, {},
     nullptr,
     [](BlockFixture& f, nyxBlock& seed) {
         // The seed block gives no number of its own, so its effect is seen through a second block
         // that draws from the same generator.
         auto* draw = f.Add<RandomFloat_nyxBlock>();
         // Distinct ends matter here: with equal ends each draw would be the same number and the
         // comparison below would hold without any seeding.
         draw->a = f.Flt(0.0f);
         draw->b = f.Flt(1.0f);
         // This block is added by the hook and not by the table, so the hook makes the call
         // itself, after both ends are set and before the first draw.
         draw->Created();
         // The table's own run has already seeded the generator with -7, so this is the first draw
         // after seeding.
         const float first = draw->RunAndGetFloat();
         // Seeding again with the same number must put the generator back to where it stood before
         // that draw. No other draw may come between this line and the next, or the sequence would
         // have moved on.
         seed.Run(BlockReturn::OK);
         // Exact equality is right for these floats, since the same generator state and the same
         // range go through the same arithmetic.
         EXPECT_EQ(draw->RunAndGetFloat(), first);
     }},
    {"RandomSeedUnset", "nyxCirqKit.RandomSeed_nyxBlock", {}, BlockReturn::Error, {}, Logged::Error(kUnset)},

    // ---- clocks, after the one frame the fixture steps ----
    {"Time", "nyxCirqKit.Time_nyxBlock", {}, BlockReturn::OK, 0.1f},
    {"DeltaTime", "nyxCirqKit.DeltaTime_nyxBlock", {}, BlockReturn::OK, 0.1f},
    {"FixedDeltaTime", "nyxCirqKit.FixedDeltaTime_nyxBlock", {}, BlockReturn::OK, 0.02f},
    {"FixedTime", "nyxCirqKit.FixedTime_nyxBlock", {}, BlockReturn::OK, 0.1f},
});

}  // namespace
}  // namespace blocktest
