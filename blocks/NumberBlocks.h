/*
 * Defines blocks that compute numbers and random points into their `value` field, plus the block
 * that seeds the generator, and the helpers in `numbers` they share. An A-and-B arithmetic block
 * combines an operator struct such as Add with AsFloat or AsInt, whose Apply reads both operands,
 * computes and stores. The function blocks pass a lambda or a helper to Apply, the spring blocks
 * go through SmoothDampShape::Step and the point blocks through RandomPointShape::Place. A static
 * Describe gives each block its menu entry and fields. The random blocks draw from one source, so
 * seeding it changes what all of them return next.
 */
#pragma once
// Arithmetic on loosely typed values (as floats or as integers), the
// one-number functions of a game math library, a smoothing spring that keeps
// its velocity in a variable, random numbers and points, and the clocks.

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "blocks/FieldRead.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"

namespace nyxCirqKit {

// What the number blocks share: their arithmetic, menus and sources.
namespace numbers {

// The return text ValueMenu uses unless told otherwise; blocks with another result type pass their
// own, as the integer blocks do with kInt.
constexpr const char* kFloat = "Return - Float";
constexpr const char* kInt = "Return - Integer";

// A menu group of value blocks; they keep the menu's own order and name
// their return by text only.
struct ValueMenu {
    const char* main;
    const char* sub;
    // Being callable lets a Describe write kMathX("Abs", ...) and name only what differs between
    // blocks. The block type is fixed to Variable, so an action block has to call BlockMenu
    // itself.
    nyxBlockAttribute operator()(const char* name, const char* help, const char* returns = kFloat) const {
        return BlockMenu(main, sub, name, BlockType::Variable, 0, help, nullptr, returns);
    }
};
// Inline makes each group a single object shared by all sources that include this header.
inline constexpr ValueMenu kMathCommon{"Math", "Common"};
inline constexpr ValueMenu kMathX{"Math", "MathX"};
inline constexpr ValueMenu kClock{"Common", "Time"};

// The run's one seeded source; a block run without an engine still draws.
platform::Random& Rng();

// A new entry needs its own case in Read, which answers 0 for a value that matches no case.
enum class Clock { Time, DeltaTime, FixedDeltaTime, FixedTime };
// The clock's reading in seconds; 0 without an engine.
float Read(Clock clock);

// The lower bound is tested first and the bounds are not sorted: Clamp3(5, 10, 0) gives 10, and
// Clamp3(15, 10, 0) gives 0. Not-a-number fails both comparisons and comes back unchanged.
inline float Clamp3(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
inline float Clamp01(float v) { return Clamp3(v, 0.0f, 1.0f); }
// Zero counts as positive, so the result is never 0. MoveTowards relies on this to have a
// direction even when both ends are equal. Not-a-number gives -1.
inline float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Halves go to the even neighbour.
inline float RoundHalfEven(float v) {
    // std::round sends halves away from zero, so 2.5 becomes 3; that is right for everything but
    // exact halves, which the next test picks out.
    const float r = std::round(v);
    // Rounding half the value and doubling it can only give an even number: 2.5 goes 1.25, 1, 2
    // and 3.5 goes 1.75, 2, 4. Half of such a value ends in .25 or .75, so no new tie arises.
    if (std::fabs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return r;
}

// Rounding down rather than toward zero brings negative angles into range: -90 gives -90 + 360 =
// 270. The clamp holds back rounding errors at the ends. The upper end can occur, since a tiny
// negative angle plus 360 rounds to 360.
inline float Wrap360(float x) { return Clamp3(x - std::floor(x / 360.0f) * 360.0f, 0.0f, 360.0f); }

// The signed turn from a to b, above -180 and up to 180. From 10 to 350 the wrapped difference is
// 340, which becomes -20. Opposite directions give +180, because exactly 180 is not folded over.
inline float DeltaAngle(float a, float b) {
    float d = Wrap360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Returning b once it is within reach prevents overshooting: with a step of 3, 0 towards 10 gives
// 3 and 8 towards 10 gives 10. A negative step never passes the first test, so the value moves
// away: 0 towards 10 by -3 gives -3.
inline float MoveTowards(float a, float b, float maxDelta) {
    if (std::fabs(b - a) <= maxDelta) return b;
    return a + SignOf(b - a) * maxDelta;
}

// Within reach the caller gets b as it was given; otherwise the step goes along the short way from
// a. From 350 towards 10, a step of 30 gives 10 and a step of 5 gives 355. A stepped result is not
// wrapped back to 0..360.
inline float MoveTowardsAngle(float a, float b, float maxDelta) {
    const float d = DeltaAngle(a, b);
    // A negative maxDelta makes this range empty, so the step below is taken and leads away from
    // the target.
    if (-maxDelta < d && d < maxDelta) return b;
    return MoveTowards(a, a + d, maxDelta);
}

inline float SmoothStep(float from, float to, float t) {
    // Outside 0 to 1 the cubic below would turn back and run past the ends, so the factor is
    // limited first.
    t = Clamp01(t);
    // The slope of this cubic is 0 at both ends, which gives the soft start and stop. A factor of
    // 0.25 becomes 0.1875 - 0.03125 = 0.15625, so from 0 to 100 the result is 15.625.
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    // With finite ends, the weighted sum returns exactly from at s = 0 and exactly to at s = 1.
    return to * s + from * (1.0f - s);
}

// Evenly spread over the area, rim included. The number of values drawn from Rng varies from call
// to call, because rejected points are drawn again.
platform::Vector2 InUnitCircle();
// The same rejection in a cube; about 52 % of the draws pass, so it uses more random values per
// point than the circle.
platform::Vector3 InUnitSphere();
// Scales a point from InUnitSphere to length 1, which keeps the directions evenly spread.
platform::Vector3 OnUnitSphere();

// Logs on the block and returns Error, so an operation can finish with one return statement. The
// block's value is not touched and keeps its earlier content.
[[gnu::cold, gnu::noinline]] BlockReturn CannotProcess(nyxBlock& self);

// The integer blocks compute two integers as integers, widened so that no
// sum, difference or product overflows before it saturates at the ends of
// the integer range; any other operand goes through the float result.
inline int32_t Saturate(int64_t r) {
    // The comparison has to happen in 64 bits, before narrowing: 2147483647 + 1 arrives as
    // 2147483648 and leaves as 2147483647.
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// The operator structs share one form: operator() for floats, Int for widened integers, and
// kDivides to say whether a zero second operand needs handling. AsFloat uses operator() alone,
// AsInt all three, so a new operator needs them all to serve both.
struct Add {
    static constexpr bool kDivides = false;
    float operator()(float x, float y) const { return x + y; }
    static int64_t Int(int64_t i, int64_t j) { return i + j; }
};
struct Sub {
    static constexpr bool kDivides = false;
    float operator()(float x, float y) const { return x - y; }
    static int64_t Int(int64_t i, int64_t j) { return i - j; }
};
struct Mul {
    static constexpr bool kDivides = false;
    float operator()(float x, float y) const { return x * y; }
    // The largest possible product of two 32-bit operands is 2 to the power 62, which still fits.
    static int64_t Int(int64_t i, int64_t j) { return i * j; }
};
// Truncated toward zero, as the float quotient converted to an integer.
struct Div {
    // Switches on the zero checks in AsInt; without it a zero would reach the integer division in
    // Int.
    static constexpr bool kDivides = true;
    float operator()(float x, float y) const { return x / y; }
    // The caller must rule out j == 0, which is undefined for integers; AsInt::Integers does so.
    // Widening also covers the lowest integer divided by -1: the quotient 2147483648 exists in 64
    // bits and is then saturated.
    static int64_t Int(int64_t i, int64_t j) { return i / j; }
};
// With the sign of A, as the float remainder.
struct Mod {
    static constexpr bool kDivides = true;
    // A zero divisor gives not-a-number here, where the quotient of a nonzero number would be an
    // infinity.
    float operator()(float x, float y) const { return std::fmod(x, y); }
    // -7 % 3 is -1 and 7 % -3 is 1. As in Div, j must not be 0. In 64 bits the lowest 32-bit
    // integer % -1 is simply 0, while in 32 bits it would be undefined.
    static int64_t Int(int64_t i, int64_t j) { return i % j; }
};

// A zero divisor answers what the float result converts to (an infinity
// the lowest integer, not-a-number 0), with a warning: no integer is the
// true answer, and a program should hear of it.
[[gnu::cold, gnu::noinline]] void WarnDivisionByZero(nyxBlock& self);

// Float arithmetic on two loosely typed operands, both read before either
// is checked.
template <class Fn> struct AsFloat {
    // Works on any block type with operands a and b and a value that takes a float. Each operand
    // has a reader of its own.
    template <class B> static BlockReturn Apply(B& self, AnyFieldReader& ra, AnyFieldReader& rb) {
        float x = 0.0f;
        float y = 0.0f;
        // The two results are kept in separate flags because joining the calls with && would skip
        // reading b whenever a fails.
        const bool okA = ra.Float(self.a, x);
        const bool okB = rb.Float(self.b, y);
        if (!okA || !okB) return CannotProcess(self);
        // Division is not checked for zero: 1 / 0 stores infinity and 0 / 0 not-a-number, with no
        // warning. AsInt does warn, as an integer cannot hold either.
        self.value = Fn{}(x, y);
        return BlockReturn::OK;
    }
};

// Integer arithmetic: two integer fields are read as integers at once; the
// rest goes the loose way, where two integer values still compute as
// integers and any float makes it float arithmetic truncated to an integer.
template <class Fn> struct AsInt {
    // The quick path for two integer fields. The kinds found here are handed on to IntOf, so they
    // are not determined twice.
    template <class B> static BlockReturn Apply(B& self, AnyFieldReader& ra, AnyFieldReader& rb) {
        const auto ka = ra.KindOf(self.a);
        const auto kb = rb.KindOf(self.b);
        // One field of another kind is enough to leave the quick path, as its value has to be read
        // before its type is known.
        if (!AnyFieldReader::IsIntKind(ka) || !AnyFieldReader::IsIntKind(kb)) return Loose(self, ra, rb);
        return Integers(self, AnyFieldReader::IntOf(ka, self.a), AnyFieldReader::IntOf(kb, self.b));
    }
    // The common end of both paths, so two integers give the same result whether they came from
    // integer fields or from loosely typed ones.
    template <class B> static BlockReturn Integers(B& self, int32_t i, int32_t j) {
        // Decided at compile time, so Add, Sub and Mul carry no test for zero.
        if constexpr (Fn::kDivides) {
            if (j == 0) [[unlikely]] {
                WarnDivisionByZero(self);
                // Repeats the operation in floats to get the value to convert: 5 / 0 passes
                // through infinity, 5 % 0 through not-a-number. The run still returns OK, so a
                // zero divisor does not count as a failure.
                self.value = platform::FloatToInt(Fn{}(static_cast<float>(i), 0.0f));
                return BlockReturn::OK;
            }
        }
        // The operands widen to 64 bits in the call to Int, before the arithmetic takes place.
        self.value = Saturate(Fn::Int(i, j));
        return BlockReturn::OK;
    }
    // Not inlined, so the quick path in Apply stays small. As in AsFloat, both operands are read
    // before either flag is tested.
    template <class B> [[gnu::noinline]] static BlockReturn Loose(B& self, AnyFieldReader& ra, AnyFieldReader& rb) {
        AnyFieldReader::Number x;
        AnyFieldReader::Number y;
        const bool okA = ra.ReadNumber(self.a, x);
        const bool okB = rb.ReadNumber(self.b, y);
        if (!okA || !okB) return CannotProcess(self);
        // Decides by the values just read, not by the kinds of the fields, and goes back to exact
        // integer arithmetic when it can. Large integers would lose digits as floats, which are
        // exact only up to 16777216.
        if (x.isInt && y.isInt) return Integers(self, x.i, y.i);
        const float fy = y.AsFloat();
        if constexpr (Fn::kDivides) {
            // Only warns; the calculation below still runs and its infinity or not-a-number is
            // converted to an integer.
            if (fy == 0.0f) WarnDivisionByZero(self);
        }
        // Conversion to an integer comes last, after the arithmetic: 7 divided by 2.0 is 3.5 and
        // becomes 3.
        self.value = platform::FloatToInt(Fn{}(x.AsFloat(), fy));
        return BlockReturn::OK;
    }
};

// The spring keeps its velocity only in the variable of `c`.
class SmoothDampShape : public Float_Value {
public:
    using Super = Float_Value;
    // The current value. Step reads it anew on each run, so the block itself does not remember its
    // last output.
    Float_Value* a = nullptr;
    // The target, which may change between runs; for an angle Step first moves it to the nearest
    // equivalent turn.
    Float_Value* b = nullptr;
    // The variable with the velocity. Step logs an error and stops if it is not found or does not
    // hold a Float.
    nyxVar_Value* c = nullptr;
    // The smooth time in seconds, raised to at least 0.0001 before it is used as a divisor.
    Float_Value* d = nullptr;
    // The maximum speed, which limits how much of the distance to the target a step takes into
    // account.
    Float_Value* e = nullptr;

    // Step calls through all five fields without testing them, so the condition has to cover each
    // one.
    void Created() override { RequireFields(*this, a && b && c && d && e, kAllFieldsSet); }
    void Initialise() override {
        // No variable: nothing to reset; the runs report it.
        if (!c) return;
        // Starts the spring at rest. A velocity left in the variable from earlier use would
        // otherwise push the first step.
        if (nyxVar* v = c->RunAndGetVariable()) v->SetFloat(0.0f);
    }

protected:
    // One step towards the target; an angle goes the short way round.
    BlockReturn Step(bool angle);
};

// A random point scaled by the radius field (1 when not set).
template <class Holder> class RandomPointShape : public Holder {
public:
    using Super = Holder;
    // Optional: when null, Place stores the point unscaled, which is the same as a radius of 1.
    Float_Value* r = nullptr;

protected:
    // The point is drawn while the argument is evaluated, before the radius is read. If the radius
    // itself comes from a random block, its draw follows those of the point, and a seeded sequence
    // depends on that order.
    template <class Point> BlockReturn Place(Point p) {
        if (r) p = p * r->RunAndGetFloat();
        // The member belongs to a base that depends on the template parameter, so it is only found
        // through this->.
        this->value = p;
        return BlockReturn::OK;
    }
};

}  // namespace numbers

// Combines the holder of a float result with the operation that fills it. A further float block
// then needs only an operator struct and a Describe.
template <class Fn> using FloatArithmetic = ABOperation<Float_Value, AnyFieldReader, numbers::AsFloat<Fn>>;
// Takes the same operator structs as FloatArithmetic; the result holder and the AsInt rules are
// what differ.
template <class Fn> using IntArithmetic = ABOperation<Int_Value, AnyFieldReader, numbers::AsInt<Fn>>;

// The family that the blocks below name as their first argument and that registerNumberBlocks
// passes on for registration.
NYX_BLOCK_FAMILY(NumberFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- arithmetic ----

NYX_BLOCK(NumberFamily, A_plus_B_nyxBlock, FloatArithmetic<numbers::Add>) {
public:
    // The label of the second field is the operator sign, so the fields read as the formula. The
    // other arithmetic blocks follow the same pattern.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Float: A + B", "Returns A + B as a Float."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, A_sub_B_nyxBlock, FloatArithmetic<numbers::Sub>) {
public:
    // The fields are not interchangeable here: a is the value subtracted from, b the value taken
    // away.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Float: A - B", "Returns A - B as a Float."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("-", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, A_mul_B_nyxBlock, FloatArithmetic<numbers::Mul>) {
public:
    // The result stays a float even when both operands are integers, so large products are rounded
    // rather than saturated.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Float: A * B", "Returns A * B as a Float."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("*", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, A_div_B_nyxBlock, FloatArithmetic<numbers::Div>) {
public:
    // Two integers also divide as floats: 7 / 2 gives 3.5, where the integer block gives 3.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Float: A / B", "Returns A / B as a Float."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("/", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, A_mod_B_nyxBlock, FloatArithmetic<numbers::Mod>) {
public:
    // The remainder follows A, not B: -7 % 3 gives -1, not 2. The remainder may have a fraction,
    // as in 7.5 % 2 = 1.5.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Float: A % B", "Returns the remainder of A / B as a Float, with the sign of A."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("%", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, Int_A_plus_B_nyxBlock, IntArithmetic<numbers::Add>) {
public:
    // Floats are added before the result is truncated: 1.5 + 1.5 gives 3, not 2. The return text
    // is passed explicitly because ValueMenu assumes a Float.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Int: A + B", "Returns A + B as an Integer.", numbers::kInt))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, Int_A_sub_B_nyxBlock, IntArithmetic<numbers::Sub>) {
public:
    // Two integers saturate instead of wrapping: the lowest integer minus 1 stays the lowest
    // integer.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Int: A - B", "Returns A - B as an Integer.", numbers::kInt))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("-", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, Int_A_mul_B_nyxBlock, IntArithmetic<numbers::Mul>) {
public:
    // 100000 * 100000 is beyond the integer range and gives 2147483647. With a float operand, 2.5
    // * 2 is multiplied first and gives 5.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Int: A * B", "Returns A * B as an Integer.", numbers::kInt))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("*", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, Int_A_div_B_nyxBlock, IntArithmetic<numbers::Div>) {
public:
    // -7 / 2 gives -3, not the -4 of rounding down. A zero divisor logs a warning and still
    // returns a value.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Int: A / B", "Returns A / B as an Integer, truncated toward zero.", numbers::kInt))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("/", "Value B - Any Type"));
    }
};

NYX_BLOCK(NumberFamily, Int_A_mod_B_nyxBlock, IntArithmetic<numbers::Mod>) {
public:
    // Two integers use the integer remainder. With a float operand the float remainder is
    // truncated, so 7.5 % 2 gives 1.
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Int: A % B", "Returns the remainder of A / B as an Integer.", numbers::kInt))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("%", "Value B - Any Type"));
    }
};

// ---- functions ----

NYX_BLOCK(NumberFamily, MathX_Abs_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Abs", "Returns the absolute value."))
            .Field("a", &Self::a, FieldLabel("Abs", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // The lambda is needed because std::fabs is overloaded and its name alone does not say
        // which version is meant. The same holds for the other standard functions below.
        return Apply([](float x) { return std::fabs(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Acos_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Acos", "Returns the arc cosine in radians."))
            .Field("a", &Self::a, FieldLabel("Acos", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Defined from -1 to 1, with results from pi down to 0. A value outside, even by a
        // rounding error, gives not-a-number.
        return Apply([](float x) { return std::acos(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Asin_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Asin", "Returns the arc sine in radians."))
            .Field("a", &Self::a, FieldLabel("Asin", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // As for the arc cosine, values outside -1 to 1 give not-a-number; the results run from
        // -pi/2 to pi/2.
        return Apply([](float x) { return std::asin(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Atan_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Atan", "Returns the arc tangent in radians."))
            .Field("a", &Self::a, FieldLabel("Atan", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Takes any value but covers only half a turn, from -pi/2 to pi/2. Atan2 is the one that
        // tells opposite directions apart.
        return Apply([](float x) { return std::atan(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Atan2_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Atan2", "Returns the angle in radians whose tangent is A / B."))
            .Field("a", &Self::a, FieldLabel("Atan2", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // A is the vertical part and B the horizontal one. The signs of both choose the quadrant:
        // 1 and -1 give about 2.356, while the arc tangent of their quotient would be -0.785. B
        // may be 0.
        return Apply([](float x, float y) { return std::atan2(x, y); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Ceil_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Ceil", "Returns the smallest integer value greater than or equal to the value."))
            .Field("a", &Self::a, FieldLabel("Ceil", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // The result is a whole number but still a Float. Negative values move toward zero: -1.5
        // gives -1.
        return Apply([](float x) { return std::ceil(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Floor_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Floor", "Returns the largest integer value smaller than or equal to the value."))
            .Field("a", &Self::a, FieldLabel("Floor", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Negative values move away from zero: -1.5 gives -2, where the truncation of the integer
        // blocks would give -1.
        return Apply([](float x) { return std::floor(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Round_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Round",
                               "Returns the value rounded to the nearest integer value. Halves go to the even number."))
            .Field("a", &Self::a, FieldLabel("Round", "Value - Float"));
    }
    // 0.5 gives 0 and 1.5 gives 2. The helper has a single signature, so it can be passed by name
    // without a lambda.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::RoundHalfEven); }
};

NYX_BLOCK(NumberFamily, MathX_Sign_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Sign", "Returns 1 when the value is positive or zero, else -1."))
            .Field("a", &Self::a, FieldLabel("Sign of", "Value - Float"));
    }
    // There is no third answer for zero, so the result can be used directly as a factor without
    // wiping out a product.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::SignOf); }
};

NYX_BLOCK(NumberFamily, MathX_Sqrt_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Sqrt", "Returns the square root."))
            .Field("a", &Self::a, FieldLabel("Sqrt", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // A negative value gives not-a-number rather than an error return.
        return Apply([](float x) { return std::sqrt(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Sin_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Sin", "Returns the sine of an angle in radians."))
            .Field("a", &Self::a, FieldLabel("Sin", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Degrees have to go through Deg2Rad first: 90 taken as radians gives 0.894 instead of 1.
        return Apply([](float x) { return std::sin(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Cos_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Cos", "Returns the cosine of an angle in radians."))
            .Field("a", &Self::a, FieldLabel("Cos", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Takes radians, like the sine: 3.1415927 gives -1.
        return Apply([](float x) { return std::cos(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Tan_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Tan", "Returns the tangent of an angle in radians."))
            .Field("a", &Self::a, FieldLabel("Tan", "Value - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Near pi/2 the result grows very large and changes sign. No float equals pi/2 exactly, so
        // it stays finite there.
        return Apply([](float x) { return std::tan(x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Pow_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Pow", "Returns A raised to the power B."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("to power", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // A negative A with a fractional B gives not-a-number, while a negative A with a whole B
        // is fine: -2 to the power 3 is -8. Anything to the power 0 gives 1.
        return Apply([](float x, float y) { return std::pow(x, y); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Deg2Rad_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Deg2Rad", "Converts degrees to radians."))
            .Field("a", &Self::a, FieldLabel("Deg2Rad", "Value - Float"));
    }
    // Overridden so that the text for an unset field names the degrees.
    void Created() override { RequireFields(*this, a != nullptr, "Degrees field should be set."); }
    BlockReturn Run(BlockReturn) override {
        // The factor is pi / 180, so 180 gives 3.1415926 and 90 gives 1.5707963.
        return Apply([](float x) { return x * 0.017453292f; });
    }
};

NYX_BLOCK(NumberFamily, MathX_Rad2Deg_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Rad2Deg", "Converts radians to degrees."))
            .Field("a", &Self::a, FieldLabel("Rad2Deg", "Value - Float"));
    }
    // The counterpart of the check in Deg2Rad, with a text that names the radians.
    void Created() override { RequireFields(*this, a != nullptr, "Radians field should be set."); }
    BlockReturn Run(BlockReturn) override {
        // The factor is 180 / pi. A round trip through Deg2Rad can differ in the last digits, as
        // both factors are rounded.
        return Apply([](float x) { return x * 57.29578f; });
    }
};

// Value set once after loading; no run of its own.
NYX_BLOCK(NumberFamily, MathX_Pi_nyxBlock, Float_Value) {
public:
    static void Describe(BlockDescription<Self>& d) { d.Menu(numbers::kMathX("PI", "Returns the value of PI.")); }
    void Created() override {
        // Set directly, as there are no fields to check.
        blockIsValid = true;
        value = 3.1415927f;
    }
};

NYX_BLOCK(NumberFamily, MathX_Min_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Min", "Returns the smaller of two values."))
            .Field("a", &Self::a, FieldLabel("Min of", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // A comparison with not-a-number is false, so B is returned when either operand is one.
        // The order of the operands therefore matters in that case.
        return Apply([](float x, float y) { return x < y ? x : y; });
    }
};

NYX_BLOCK(NumberFamily, MathX_Max_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Max", "Returns the larger of two values."))
            .Field("a", &Self::a, FieldLabel("Max of", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // As in Min, equal operands or a not-a-number lead to B.
        return Apply([](float x, float y) { return x > y ? x : y; });
    }
};

NYX_BLOCK(NumberFamily, MathX_Clamp_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Clamp", "Returns the value limited to the range between the two values."))
            .Field("a", &Self::a, FieldLabel("Clamp", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("between", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("and", "Value C - Float"));
    }
    // B is the lower and C the upper limit. They are not swapped when given the other way round,
    // so their order matters.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::Clamp3); }
};

NYX_BLOCK(NumberFamily, MathX_ClampInt_nyxBlock, Function3<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Clamp (Int)", "Returns the integer limited to the range between the two integers.",
                               numbers::kInt))
            .Field("a", &Self::a, FieldLabel("Clamp", "Value A - Integer"))
            .Field("b", &Self::b, FieldLabel("between", "Value B - Integer"))
            .Field("c", &Self::c, FieldLabel("and", "Value C - Integer"));
    }
    BlockReturn Run(BlockReturn) override {
        // Tests in the same order as Clamp3 but stays in integers, so values above 16777216 keep
        // their last digits.
        return Apply([](int32_t x, int32_t lo, int32_t hi) { return x < lo ? lo : (x > hi ? hi : x); });
    }
};

NYX_BLOCK(NumberFamily, MathX_Clamp01_nyxBlock, Function1<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Clamp01", "Returns the value limited to the range 0 to 1."))
            .Field("a", &Self::a, FieldLabel("Clamp01", "Value - Float"));
    }
    // 1.7 gives 1 and -0.2 gives 0; values in between are returned unchanged.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::Clamp01); }
};

NYX_BLOCK(NumberFamily, MathX_Lerp_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("Lerp", "Interpolates between two values by a factor from 0 to 1."))
            .Field("a", &Self::a, FieldLabel("Lerp from", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Limiting the factor keeps the result between the ends: from 10 to 20, a factor of 0.25
        // gives 12.5 and a factor of 2 still gives 20.
        return Apply([](float x, float y, float t) { return x + (y - x) * numbers::Clamp01(t); });
    }
};

NYX_BLOCK(NumberFamily, MathX_LerpAngle_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX(
                   "Lerp Angle",
                   "Interpolates between two angles in degrees by a factor from 0 to 1, the short way round."))
            .Field("a", &Self::a, FieldLabel("Lerp Angle from", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // Adds a part of the signed turn to A, so the result can leave 0..360: halfway from 350 to
        // 10 is 350 + 20 * 0.5 = 360, not 0.
        return Apply([](float x, float y, float t) { return x + numbers::DeltaAngle(x, y) * numbers::Clamp01(t); });
    }
};

NYX_BLOCK(NumberFamily, MathX_DeltaAngle_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("DeltaAngle", "Returns the shortest difference between two angles in degrees."))
            .Field("a", &Self::a, FieldLabel("DeltaAngle", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Float"));
    }
    // The sign tells the direction from A to B: 350 and 10 give 20, while 10 and 350 give -20.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::DeltaAngle); }
};

NYX_BLOCK(NumberFamily, MathX_MoveTowards_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(
             numbers::kMathX("MoveTowards",
                             "Moves a value towards a target by at most the given step. Negative steps push the value "
                             "away."))
            .Field("a", &Self::a, FieldLabel("Move", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("with", "Value C - Float"));
    }
    // The step counts per run and not per second; for a steady speed it has to be multiplied by
    // the frame time.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::MoveTowards); }
};

NYX_BLOCK(NumberFamily, MathX_MoveTowardsAngle_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("MoveTowards Angle",
                               "Moves an angle in degrees towards a target angle by at most the given step. Negative "
                               "steps push the angle away."))
            .Field("a", &Self::a, FieldLabel("Move Angle", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("with", "Value C - Float"));
    }
    // Use this rather than MoveTowards for angles, as that one would go from 350 to 10 the long
    // way, down through 180.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::MoveTowardsAngle); }
};

NYX_BLOCK(NumberFamily, MathX_SmoothStep_nyxBlock, Function3<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("SmoothStep", "Interpolates between two values with smoothing at the ends."))
            .Field("a", &Self::a, FieldLabel("SmoothStep", "Value A - Float"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Float"))
            .Field("c", &Self::c, FieldLabel("with", "Value C - Float"));
    }
    // C is the factor, not a step size; it is limited to 0..1, so the result stays between A and
    // B.
    BlockReturn Run(BlockReturn) override { return Apply(numbers::SmoothStep); }
};

NYX_BLOCK(NumberFamily, MathX_SmoothDamp_nyxBlock, numbers::SmoothDampShape) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(
             numbers::kMathX("SmoothDamp",
                             "Moves a value towards a goal like a spring and damper; it never overshoots. The velocity "
                             "variable is changed by the block on every run. The time is about the time it takes to "
                             "reach the target."))
            .Field("a", &Self::a, FieldLabel("SmoothDamp", "Current - Float"))
            .Field("b", &Self::b, FieldLabel("towards", "Target - Float"))
            .Field("c", &Self::c, FieldLabel("with velocity", "Velocity - nyxVar"))
            .Field("d", &Self::d, FieldLabel(", time", "Smooth Time - Float"))
            .Field("e", &Self::e, FieldLabel(", maxSpeed", "Max Speed - Float"));
    }
    // Plain numbers: the target is used as given. The check of the fields and the reset of the
    // velocity come from SmoothDampShape.
    BlockReturn Run(BlockReturn) override { return Step(false); }
};

NYX_BLOCK(NumberFamily, MathX_SmoothDampAngle_nyxBlock, numbers::SmoothDampShape) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathX("SmoothDamp Angle",
                               "Moves an angle in degrees towards a goal angle like a spring and damper; it never "
                               "overshoots. The velocity variable is changed by the block on every run. The time is "
                               "about the time it takes to reach the target."))
            .Field("a", &Self::a, FieldLabel("SmoothDamp Angle", "Current - Float"))
            .Field("b", &Self::b, FieldLabel("towards", "Target - Float"))
            .Field("c", &Self::c, FieldLabel("with velocity", "Velocity - nyxVar"))
            .Field("d", &Self::d, FieldLabel(", time", "Smooth Time - Float"))
            .Field("e", &Self::e, FieldLabel(", maxSpeed", "Max Speed - Float"));
    }
    // The target is moved within half a turn of the current angle before the step. The result is
    // not wrapped, so it can pass 360 or fall below 0.
    BlockReturn Run(BlockReturn) override { return Step(true); }
};

// ---- random ----

NYX_BLOCK(NumberFamily, RandomFloat_nyxBlock, Function2<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Random Float", "Returns a random Float between min and max, both included."))
            .Field("a", &Self::a, FieldLabel("from", "Min - Float"))
            .Field("b", &Self::b, FieldLabel("to", "Max - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // The source is fetched on each draw instead of being kept, so the block follows the
        // current engine.
        return Apply([](float lo, float hi) { return numbers::Rng().Range(lo, hi); });
    }
};

NYX_BLOCK(NumberFamily, RandomInt_nyxBlock, Function2<Int_Value>) {
public:
    // A fixed setting of the block rather than a field that is run. It is off by default, which
    // leaves max out of the range.
    bool inclusive = false;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon(
                   "Random Int",
                   "Returns a random Integer between min and max. Max is excluded unless min equals max or "
                   "\"max inclusive\" is set.",
                   numbers::kInt))
            .Field("a", &Self::a, FieldLabel("from", "Min - Integer"))
            .Field("b", &Self::b, FieldLabel("to", "Max - Integer"))
            .Field("inclusive", &Self::inclusive, FieldLabel("max inclusive", "Inclusive - Boolean"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([this](int32_t lo, int32_t hi) {
            // The integer range leaves its upper end out, so one is added to include max: 1 to 6
            // draws from Range(1, 7). The test for the largest integer keeps the increment from
            // overflowing.
            if (inclusive && hi < std::numeric_limits<int32_t>::max()) ++hi;
            return numbers::Rng().Range(lo, hi);
        });
    }
};

NYX_BLOCK(NumberFamily, RandomInCircle_nyxBlock, numbers::RandomPointShape<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Random in Circle",
                                    "Returns a random point inside a circle of the radius (1 when not set).",
                                    "Return - Vector2"))
            .Field("r", &Self::r, FieldLabel("with radius", "Radius - Float", "", "-1-"));
    }
    // The radius scales the finished point, so the spread stays even at any size.
    BlockReturn Run(BlockReturn) override { return Place(numbers::InUnitCircle()); }
};

NYX_BLOCK(NumberFamily, RandomInSphere_nyxBlock, numbers::RandomPointShape<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Random in Sphere",
                                    "Returns a random point inside a sphere of the radius (1 when not set).",
                                    "Return - Vector3"))
            .Field("r", &Self::r, FieldLabel("with radius", "Radius - Float", "", "-1-"));
    }
    // Fills the whole volume; for points at the full radius only, RandomOnSphere is the one to
    // use.
    BlockReturn Run(BlockReturn) override { return Place(numbers::InUnitSphere()); }
};

NYX_BLOCK(NumberFamily, RandomOnSphere_nyxBlock, numbers::RandomPointShape<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kMathCommon("Random on Sphere",
                                    "Returns a random point on the surface of a sphere of the radius (1 when not set).",
                                    "Return - Vector3"))
            .Field("r", &Self::r, FieldLabel("with radius", "Radius - Float", "", "-1-"));
    }
    // The point has length 1 before scaling, so a radius of 2.5 puts it 2.5 from the centre, apart
    // from rounding.
    BlockReturn Run(BlockReturn) override { return Place(numbers::OnUnitSphere()); }
};

NYX_BLOCK(NumberFamily, RandomSeed_nyxBlock, nyxBlock) {
public:
    // The seed. Run calls through it without a test, so Created requires it.
    Int_Value* a = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        // Built by hand because ValueMenu marks its blocks as Variable, while this one is an
        // Action that returns no value.
        nyxBlockAttribute menu = BlockMenu("Math", "Common", "Random Seed", BlockType::Action, 0,
                                           "Sets the seed of the random generator, so that later random values repeat "
                                           "for the same seed.",
                                           nullptr, "");
        menu.ShowName = "Set Random Seed";
        d.Menu(std::move(menu)).Field("a", &Self::a, FieldLabel("to", "Seed - Integer"));
    }
    void Created() override { RequireFields(*this, a != nullptr, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        // Goes through a signed 64-bit value, so negative seeds are sign-extended and different
        // integers stay different seeds. The generator is shared: the next draws of all random
        // blocks restart from here, not just those of one block.
        numbers::Rng().Seed(static_cast<uint64_t>(static_cast<int64_t>(a->RunAndGetInt())));
        return BlockReturn::OK;
    }
};

// ---- clocks ----

NYX_BLOCK(NumberFamily, Time_nyxBlock, Float_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kClock("Time", "Returns the time in seconds since the start of the game."));
    }
    BlockReturn Run(BlockReturn) override {
        // Within a fixed step this is the fixed time, so a block gets a time that fits the step it
        // runs in.
        value = numbers::Read(numbers::Clock::Time);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(NumberFamily, DeltaTime_nyxBlock, Float_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kClock("Delta Time", "Returns the time in seconds the last frame took."));
    }
    BlockReturn Run(BlockReturn) override {
        // Multiplying a speed by this gives the distance for one frame. Without an engine it is 0,
        // so such movement stands still.
        value = numbers::Read(numbers::Clock::DeltaTime);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(NumberFamily, FixedDeltaTime_nyxBlock, Float_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kClock("Fixed Delta Time", "Returns the interval in seconds of the physics steps."));
    }
    BlockReturn Run(BlockReturn) override {
        // The configured interval of the steps, as opposed to the measured length of a frame.
        value = numbers::Read(numbers::Clock::FixedDeltaTime);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(NumberFamily, FixedTime_nyxBlock, Float_Value) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(numbers::kClock("Fixed Time", "Returns the time in seconds at which the latest physics step began."));
    }
    BlockReturn Run(BlockReturn) override {
        // Equal to the Time block within a fixed step; outside one, Time reports the game time
        // instead.
        value = numbers::Read(numbers::Clock::FixedTime);
        return BlockReturn::OK;
    }
};

// Registers the family as a whole, so the caller does not have to name single blocks.
void registerNumberBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
