// Loose arithmetic, the math functions, the spring, random draws and clocks.
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "blocks/NumberBlocks.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

// Checks the number blocks by wiring them to operand blocks from the fixture, building a program
// and comparing what each run returns. Arithmetic and the math functions are driven by tables,
// where a row becomes one test with a fresh fixture; the typed operands, random draws, spring and
// clocks have tests of their own. A row carries plain data or a maker function, since its blocks
// can exist only once the fixture does. Build comes before the runs, because it initialises the
// program and reports blocks whose fields are not set. The spring tests also carry state from run
// to run, through the velocity variable and the current value.
enum class Op { FloatAdd, FloatDiv, FloatMod, FloatMul, IntAdd, IntDiv, IntMod, IntSub };

// One row of the arithmetic table. The name becomes part of the test name, so it has to be unique
// in the table and made of letters, digits and underscores.
struct ArithCase {
    std::string name;
    Op op;
    Variant a;
    Variant b;
    // A double holds every int32 exactly as well as infinity. A float would turn 2147483647 into
    // 2147483648 and blur the saturation row.
    double expected;  // float or integer result
    // When set, the row expects an error status and a log entry, and expected is not read.
    bool fails;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const ArithCase& c, std::ostream* os) { *os << c.name; }

class Arithmetic : public BlockFixture, public ::testing::WithParamInterface<ArithCase> {};

// Sets both operands through the concrete type B, before the caller narrows the pointer to
// nyxValue_Block. Any() hands them over as values whose type is known only at run time, so the
// block has to convert them itself.
template <class B> B* Make(BlockFixture& f, const ArithCase& c) {
    auto* b = f.Add<B>();
    b->a = f.Any(c.a);
    b->b = f.Any(c.b);
    return b;
}

TEST_P(Arithmetic, OperandsAreConvertedLooselyAndIntegersTruncate) {
    const ArithCase& c = GetParam();
    nyxValue_Block* block = nullptr;
    std::string path;
    // The comma operator sets two variables in one case: the block, then the path under which it
    // logs. The path matters for failing rows alone, where it must match the text of the log entry
    // exactly.
    switch (c.op) {
        case Op::FloatAdd: block = Make<A_plus_B_nyxBlock>(*this, c), path = "Math/Common/Float: A + B"; break;
        case Op::FloatDiv: block = Make<A_div_B_nyxBlock>(*this, c), path = "Math/Common/Float: A / B"; break;
        case Op::FloatMod: block = Make<A_mod_B_nyxBlock>(*this, c), path = "Math/Common/Float: A % B"; break;
        case Op::FloatMul: block = Make<A_mul_B_nyxBlock>(*this, c), path = "Math/Common/Float: A * B"; break;
        case Op::IntAdd: block = Make<Int_A_plus_B_nyxBlock>(*this, c), path = "Math/Common/Int: A + B"; break;
        case Op::IntDiv: block = Make<Int_A_div_B_nyxBlock>(*this, c), path = "Math/Common/Int: A / B"; break;
        case Op::IntMod: block = Make<Int_A_mod_B_nyxBlock>(*this, c), path = "Math/Common/Int: A % B"; break;
        case Op::IntSub: block = Make<Int_A_sub_B_nyxBlock>(*this, c), path = "Math/Common/Int: A - B"; break;
    }
    Build({block});
    // The status and the value come from two separate calls. Both are made before the failure
    // check, so a failing row goes through RunAndGetValue too and its result is dropped.
    const BlockReturn r = block->Run(BlockReturn::OK);
    const Variant v = block->RunAndGetValue();
    if (c.fails) {
        EXPECT_EQ(r, BlockReturn::Error);
        EXPECT_TRUE(LoggedError(path, "Could not process the values."));
        return;
    }
    EXPECT_EQ(r, BlockReturn::OK);
    // Get returns null when the Variant holds another type, so the type of the result picks the
    // comparison: floats here, int32 below.
    if (const float* f = v.Get<float>()) {
        // EXPECT_FLOAT_EQ accepts a few units in the last place, and the largest finite float lies
        // one step below infinity, so infinity gets a test of its own. The sign test rules out
        // negative infinity.
        if (std::isinf(c.expected)) EXPECT_TRUE(std::isinf(*f) && *f > 0);
        else EXPECT_FLOAT_EQ(*f, static_cast<float>(c.expected));
    } else {
        // ASSERT leaves the test here if the result is neither float nor int32; the next line
        // would otherwise dereference a null pointer.
        ASSERT_TRUE(v.Is<int32_t>());
        EXPECT_EQ(*v.Get<int32_t>(), static_cast<int32_t>(c.expected));
    }
}

// Expected value of the float division 1 / 0; it also switches the comparison in the test body to
// the infinity branch.
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    All, Arithmetic,
    ::testing::Values(ArithCase{"IntPlusText", Op::FloatAdd, Variant(int32_t{2}), Variant("3.5"), 5.5, false},
                      ArithCase{"BoolCountsAsOne", Op::IntAdd, Variant(true), Variant(int32_t{2}), 3, false},
                      ArithCase{"Letters", Op::FloatAdd, Variant(int32_t{2}), Variant("abc"), 0, true},
                      ArithCase{"None", Op::FloatMul, Variant(), Variant(int32_t{2}), 0, true},
                      ArithCase{"VectorIsNoNumber", Op::IntSub, Variant(platform::Vector2(1, 1)), Variant(1.0f), 0,
                                true},
                      ArithCase{"DivideByZero", Op::FloatDiv, Variant(int32_t{1}), Variant(int32_t{0}), kInf, false},
                      ArithCase{"IntDivTruncates", Op::IntDiv, Variant(int32_t{7}), Variant(int32_t{2}), 3, false},
                      ArithCase{"NegativeIntDiv", Op::IntDiv, Variant(int32_t{-7}), Variant(int32_t{2}), -3, false},
                      ArithCase{"IntDivByZero", Op::IntDiv, Variant(int32_t{7}), Variant(int32_t{0}), -2147483648.0,
                                false},
                      ArithCase{"IntModByZero", Op::IntMod, Variant(int32_t{7}), Variant(int32_t{0}), 0, false},
                      ArithCase{"IntModSignOfA", Op::IntMod, Variant(int32_t{-7}), Variant(int32_t{3}), -1, false},
                      ArithCase{"FloatMod", Op::FloatMod, Variant(7.5f), Variant(int32_t{2}), 1.5, false},
                      ArithCase{"Saturates", Op::IntAdd, Variant(3e9f), Variant(int32_t{0}), 2147483647.0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlockFixture, TypedOperandsGiveTheSameResultAsBoxedOnes) {
    auto* typed = Add<Int_A_mul_B_nyxBlock>();
    // 2.5 * 3 is 7.5 and is cut to 7 at the end. Cutting the operands first would give 2 * 3 = 6,
    // so the expected 7 tells the two orders apart.
    typed->a = Flt(2.5f);
    typed->b = Int(3);
    auto* truth = Add<A_plus_B_nyxBlock>();
    truth->a = Bool(true);
    truth->b = Flt(0.25f);
    // Past 2^24 a float result would round; the integer blocks stay exact.
    auto* big = Add<Int_A_sub_B_nyxBlock>();
    // 16777217 is 2^24 + 1. Taken through a float it would become 16777216, and the difference
    // 16777215 instead of 16777216.
    big->a = Int(16777217);
    big->b = Int(1);
    auto* bigProduct = Add<Int_A_mul_B_nyxBlock>();
    // 4097 fits a float, but its square is odd and above 2^24, where floats are 2 apart; a float
    // product would end as 16785408.
    bigProduct->a = Int(4097);
    bigProduct->b = Int(4097);
    auto* small = Add<Int_A_plus_B_nyxBlock>();
    small->a = Int(-40);
    small->b = Int(2);
    Build({typed, truth});
    EXPECT_EQ(typed->RunAndGetInt(), 7);
    EXPECT_FLOAT_EQ(truth->RunAndGetFloat(), 1.25f);
    EXPECT_EQ(big->RunAndGetInt(), 16777216);         // 16777217 is no float
    EXPECT_EQ(bigProduct->RunAndGetInt(), 16785409);  // nor is 16785409
    EXPECT_EQ(small->RunAndGetInt(), -38);
}

// One row of the function table. It holds a maker instead of a block, because the table is filled
// before any fixture exists to own one.
struct FunctionCase {
    std::string name;
    std::function<nyxValue_Block*(BlockFixture&)> make;
    Variant expected;
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.name; }

class Functions : public BlockFixture, public ::testing::WithParamInterface<FunctionCase> {};

// A float result is compared with a tolerance of 1e-4, and the row must then hold a float too,
// since its pointer is dereferenced unchecked. Other results are compared as whole Variants.
TEST_P(Functions, ResultOfTheFunction) {
    nyxValue_Block* b = GetParam().make(*this);
    Build({b});
    const Variant v = b->RunAndGetValue();
    if (const float* f = v.Get<float>()) EXPECT_NEAR(*f, *GetParam().expected.Get<float>(), 1e-4f);
    else EXPECT_EQ(v, GetParam().expected);
}

// F1, F2 and F3 make a block of type B with one, two or three Float operands and return it as the
// base type, so that the makers in the table share one signature.
template <class B> nyxValue_Block* F1(BlockFixture& f, float a) {
    auto* b = f.Add<B>();
    b->a = f.Flt(a);
    return b;
}
// The parameter c feeds the field b here; in F3 the parameters c and d likewise feed b and c.
template <class B> nyxValue_Block* F2(BlockFixture& f, float a, float c) {
    auto* b = f.Add<B>();
    b->a = f.Flt(a);
    b->b = f.Flt(c);
    return b;
}
template <class B> nyxValue_Block* F3(BlockFixture& f, float a, float c, float d) {
    auto* b = f.Add<B>();
    b->a = f.Flt(a);
    b->b = f.Flt(c);
    b->c = f.Flt(d);
    return b;
}

// Takes expected as a float, so an integer literal in a row, such as 2, still ends up as a Float
// in the Variant. The test body relies on that.
FunctionCase Fn(std::string name, std::function<nyxValue_Block*(BlockFixture&)> make, float expected) {
    return {std::move(name), std::move(make), Variant(expected)};
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The angle functions take the
// short way, so halfway from 350 to 10 is 350 + 20 * 0.5 = 360, which is not wrapped to 0.
// Clamping 5 between a minimum of 10 and a maximum of 0 gives 10, so the minimum wins. A negative
// step moves away from the target. SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
INSTANTIATE_TEST_SUITE_P(
    All, Functions,
    ::testing::Values(
        Fn("RoundHalfDown", [](BlockFixture& f) { return F1<MathX_Round_nyxBlock>(f, 2.5f); }, 2),
        Fn("RoundHalfUp", [](BlockFixture& f) { return F1<MathX_Round_nyxBlock>(f, 3.5f); }, 4),
        Fn("RoundNegativeHalf", [](BlockFixture& f) { return F1<MathX_Round_nyxBlock>(f, -3.5f); }, -4),
        Fn("RoundNegativeEvenHalf", [](BlockFixture& f) { return F1<MathX_Round_nyxBlock>(f, -2.5f); }, -2),
        Fn("RoundNear", [](BlockFixture& f) { return F1<MathX_Round_nyxBlock>(f, 2.4f); }, 2),
        Fn("SignOfZero", [](BlockFixture& f) { return F1<MathX_Sign_nyxBlock>(f, 0); }, 1),
        Fn("SignNegative", [](BlockFixture& f) { return F1<MathX_Sign_nyxBlock>(f, -0.5f); }, -1),
        Fn("DeltaAngleForward", [](BlockFixture& f) { return F2<MathX_DeltaAngle_nyxBlock>(f, 350, 10); }, 20),
        Fn("DeltaAngleBack", [](BlockFixture& f) { return F2<MathX_DeltaAngle_nyxBlock>(f, 10, 350); }, -20),
        Fn("LerpAngleShortWay", [](BlockFixture& f) { return F3<MathX_LerpAngle_nyxBlock>(f, 350, 10, 0.5f); }, 360),
        Fn("ClampMinAboveMax", [](BlockFixture& f) { return F3<MathX_Clamp_nyxBlock>(f, 5, 10, 0); }, 10),
        Fn("LerpClampsFactor", [](BlockFixture& f) { return F3<MathX_Lerp_nyxBlock>(f, 0, 10, 2); }, 10),
        Fn("MoveTowardsStep", [](BlockFixture& f) { return F3<MathX_MoveTowards_nyxBlock>(f, 0, 10, 3); }, 3),
        Fn("MoveTowardsArrives", [](BlockFixture& f) { return F3<MathX_MoveTowards_nyxBlock>(f, 9, 10, 3); }, 10),
        Fn("MoveTowardsPushedAway", [](BlockFixture& f) { return F3<MathX_MoveTowards_nyxBlock>(f, 0, 10, -3); }, -3),
        Fn("MoveTowardsAngleWraps",
           [](BlockFixture& f) { return F3<MathX_MoveTowardsAngle_nyxBlock>(f, 350, 10, 5); }, 355),
        Fn("SmoothStepMiddle", [](BlockFixture& f) { return F3<MathX_SmoothStep_nyxBlock>(f, 0, 10, 0.5f); }, 5),
        Fn("SmoothStepQuarter", [](BlockFixture& f) { return F3<MathX_SmoothStep_nyxBlock>(f, 0, 1, 0.25f); },
           0.15625f),
        Fn("Deg2Rad", [](BlockFixture& f) { return F1<MathX_Deg2Rad_nyxBlock>(f, 180); }, 3.1415927f),
        Fn("Atan2", [](BlockFixture& f) { return F2<MathX_Atan2_nyxBlock>(f, 1, 0); }, 1.5707964f),
        Fn("Pi", [](BlockFixture& f) -> nyxValue_Block* { return f.Add<MathX_Pi_nyxBlock>(); }, 3.1415927f),
        FunctionCase{"ClampInt",
                     [](BlockFixture& f) -> nyxValue_Block* {
                         // Written out because F3 makes Float operands. The expected Variant holds
                         // an int32, so this row checks the result's type along with its value, 5
                         // cut to the maximum 3.
                         auto* b = f.Add<MathX_ClampInt_nyxBlock>();
                         b->a = f.Int(5);
                         b->b = f.Int(0);
                         b->c = f.Int(3);
                         return b;
                     },
                     Variant(int32_t{3})}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlockFixture, RandomDrawsStayInRangeAndRepeatForASeed) {
    auto* excl = Add<RandomInt_nyxBlock>();
    excl->a = Int(0);
    excl->b = Int(3);
    auto* incl = Add<RandomInt_nyxBlock>();
    incl->a = Int(0);
    incl->b = Int(3);
    incl->inclusive = true;
    // Equal bounds leave an exclusive range empty; the block is expected to return the bound
    // itself.
    auto* single = Add<RandomInt_nyxBlock>();
    single->a = Int(4);
    single->b = Int(4);
    auto* unit = Add<RandomInCircle_nyxBlock>();
    // The circle above has no radius set and must stay within 1, while this one gets 5.
    auto* wide = Add<RandomInCircle_nyxBlock>();
    wide->r = Flt(5);
    auto* surface = Add<RandomOnSphere_nyxBlock>();
    auto* seed = Add<RandomSeed_nyxBlock>();
    seed->a = Int(-7);
    auto* f = Add<RandomFloat_nyxBlock>();
    f->a = Flt(1);
    f->b = Flt(2);
    Build({seed});

    std::set<int32_t> fromExcl, fromIncl;
    float widest = 0;
    // With 400 even draws the chance of missing one of the three or four values is negligible, so
    // the sets below can be compared for equality and not just for range.
    for (int i = 0; i < 400; ++i) {
        fromExcl.insert(excl->RunAndGetInt());
        fromIncl.insert(incl->RunAndGetInt());
        EXPECT_EQ(single->RunAndGetInt(), 4);
        EXPECT_LE(unit->RunAndGetVector2().Magnitude(), 1.0f);
        const float w = wide->RunAndGetVector2().Magnitude();
        EXPECT_LE(w, 5.0f);
        widest = std::max(widest, w);
        // The length is compared with a tolerance, because a direction computed in floats is
        // seldom exactly 1 long.
        EXPECT_NEAR(surface->RunAndGetVector3().Magnitude(), 1.0f, 1e-5f);
        const float v = f->RunAndGetFloat();
        EXPECT_TRUE(v >= 1 && v <= 2);
    }
    EXPECT_EQ(fromExcl, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(fromIncl, (std::set<int32_t>{0, 1, 2, 3}));
    // Shows that the radius is used: draws from a unit circle would also pass the upper limit of
    // 5.
    EXPECT_GT(widest, 1.0f);

    // The seed is set twice, and after each time the float is drawn before the integer. The order
    // has to be the same, as both blocks depend on the seeded state and a swap would hand them
    // other draws.
    seed->Run(BlockReturn::OK);
    const float first = f->RunAndGetFloat();
    const int32_t second = excl->RunAndGetInt();
    seed->Run(BlockReturn::OK);
    EXPECT_EQ(f->RunAndGetFloat(), first);
    EXPECT_EQ(excl->RunAndGetInt(), second);
}

// Shares the wiring of the spring among its tests and keeps hold of the block that supplies the
// current value.
class SmoothDampTest : public BlockFixture {
protected:
    // Wires a spring from 0 towards 10. The velocity may be null: the wrapper block is still
    // assigned, so the field counts as set and the missing variable shows up when the block runs.
    MathX_SmoothDamp_nyxBlock* Spring(nyxVarPtr velocity) {
        auto* s = Add<MathX_SmoothDamp_nyxBlock>();
        s->a = current = Flt(0);
        s->b = Flt(10);
        auto* v = Add<nyxVar_Value>();
        v->value = std::move(velocity);
        s->c = v;
        s->d = Flt(1);
        s->e = Flt(1000);
        return s;
    }
    // Null until Spring() has run; a test writes to it to move the starting point of the next
    // step.
    Float_Value* current = nullptr;
};

TEST_F(SmoothDampTest, ApproachesTheTargetWithoutPassingIt) {
    // Starts as text, so the check after Build proves that both the value and the type were
    // replaced.
    auto velocity = Var("vel", Variant("left over"));
    auto* s = Spring(velocity);
    Build({s});
    // Initialise put the velocity to 0.
    EXPECT_EQ(velocity->GetValue(), Variant(0.0f));
    float last = 0;
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(s->Run(BlockReturn::OK), BlockReturn::OK);
        EXPECT_GE(s->value, last);
        EXPECT_LE(s->value, 10.0f);
        // Feeds the result back as the next starting point. Without this each step would start
        // from 0 again and the value could not settle at 10.
        last = current->value = s->value;
        if (frame == 0) {
            // The new speed must be in the variable after the first step, since the next one picks
            // it up from there.
            EXPECT_GT(velocity->floatValue, 0.0f);
        }
    }
    EXPECT_NEAR(last, 10.0f, 0.01f);
    EXPECT_EQ(velocity->type, VariableType::Float);
}

TEST_F(SmoothDampTest, VelocityThatIsNoFloatFails) {
    auto velocity = Var("vel", Variant(0.0f));
    auto* s = Spring(velocity);
    Build({s});
    // Has to follow Build, because initialising resets the velocity to 0 and would wipe out a text
    // stored earlier.
    velocity->SetValue(Variant("fast"));
    EXPECT_EQ(s->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Math/MathX/SmoothDamp", "The velocity variable does not hold a Float value."));
}

TEST_F(SmoothDampTest, MissingVelocityVariableIsReportedOnRunOnly) {
    auto* s = Spring(nullptr);
    Build({s});
    // The block stays valid after loading, as its fields are all set; the lookup of the variable
    // fails in Run.
    EXPECT_TRUE(s->blockIsValid);
    EXPECT_EQ(s->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Math/MathX/SmoothDamp", "The velocity variable could not be found."));
}

TEST_F(BlockFixture, ClocksReadTheEnginesTime) {
    auto* time = Add<Time_nyxBlock>();
    auto* dt = Add<DeltaTime_nyxBlock>();
    auto* fixedDt = Add<FixedDeltaTime_nyxBlock>();
    auto* fixedTime = Add<FixedTime_nyxBlock>();
    Build({time});
    Frames(2);
    // 0.3 is three steps of 0.1, one more than the two frames run here, so the clock already stood
    // at 0.1 before them.
    EXPECT_FLOAT_EQ(time->RunAndGetFloat(), 0.3f);
    EXPECT_FLOAT_EQ(dt->RunAndGetFloat(), 0.1f);
    EXPECT_FLOAT_EQ(fixedDt->RunAndGetFloat(), 0.02f);
    // 0.3 is 15 fixed steps of 0.02; the tolerance allows for rounding in a sum built up step by
    // step.
    EXPECT_NEAR(fixedTime->RunAndGetFloat(), 0.3f, 1e-5f);
}

// Nothing is run here: the messages must come from Build alone. The sum has one of its two
// operands, which shows that a partly filled block is refused as well.
TEST_F(BlockFixture, NumberBlocksWithoutTheirFieldsAreInvalidAfterLoading) {
    auto* plus = Add<Int_A_plus_B_nyxBlock>();
    plus->a = Int(1);
    auto* deg = Add<MathX_Deg2Rad_nyxBlock>();
    auto* rad = Add<MathX_Rad2Deg_nyxBlock>();
    auto* damp = Add<MathX_SmoothDamp_nyxBlock>();
    auto* seed = Add<RandomSeed_nyxBlock>();
    Build({plus, deg, rad, damp, seed});
    EXPECT_TRUE(LoggedError("Math/Common/Int: A + B", "All fields should be set."));
    EXPECT_TRUE(LoggedError("Math/MathX/Deg2Rad", "Degrees field should be set."));
    EXPECT_TRUE(LoggedError("Math/MathX/Rad2Deg", "Radians field should be set."));
    EXPECT_TRUE(LoggedError("Math/MathX/SmoothDamp", "All fields should be set."));
    EXPECT_TRUE(LoggedError("Math/Common/Random Seed", "All fields should be set."));
    EXPECT_FALSE(plus->blockIsValid);
}

}  // namespace
}  // namespace blocktest
