/*
 * Declares the vector, colour and rectangle blocks of one family as small classes over shared
 * shapes and free functions. A block lists its menu entry and input fields in Describe, checks the
 * required fields in Created or leaves that to its base, and computes in Run. Many Run methods
 * pass a formula to Apply of a FunctionN base, or a picker to Take; the blocks that build a value
 * read their fields one by one. Results stay in the inherited `value`, while the setters and
 * SmoothDamp also keep state in a variable. Created has to come before Run, which uses required
 * pointers without testing them.
 */
#pragma once
// Building, taking apart and computing with 2- and 3-component vectors,
// colours and rectangles. Most blocks are thin values over the vector
// mathematics; Set XY and Set XYZ write one component of a vector variable,
// and the vector SmoothDamp keeps its velocity in a variable.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "cirq/ValueSelectors.h"
#include "foundation/Modules.h"

namespace nyxCirqKit {

class nyxVar;

// What the vector blocks share: menus, texts, the vector rules and shapes.
namespace vectors {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

inline constexpr char kAllFieldsMust[] = "All fields must be set.";
// A named array rather than a literal, because it is passed to ComponentOf as a template argument
// and a string literal cannot be one.
inline constexpr char kTargetSet[] = "Target field should be set.";
inline constexpr char kNoTargetVariable[] = "The target (variable) does not exist.";

// Overrides the return text of a group for entries that yield a number, such as Dot under Vector2.
constexpr const char* kFloat = "Return - Float";

// A menu group of value blocks with the return text of most of its entries.
struct ValueMenu {
    // `main` and `sub` place an entry in the menu; `returns` is the text used when an entry names
    // none of its own.
    const char* main;
    const char* sub;
    const char* returns;
    nyxBlockAttribute operator()(const char* name, const char* help) const { return (*this)(name, help, returns); }
    // For entries whose result differs from the group's type. Both overloads mark the entry as
    // BlockType::Variable, so the setters, which are actions, call BlockMenu themselves.
    nyxBlockAttribute operator()(const char* name, const char* help, const char* returnText) const {
        return BlockMenu(main, sub, name, BlockType::Variable, 0, help, nullptr, returnText);
    }
};
// An entry is written by calling the group like a function: kVector2("Dot", help, kFloat) lands
// under Math, Vector2 with a float as its return text.
inline constexpr ValueMenu kVector2{"Math", "Vector2", "Return - Vector2"};
inline constexpr ValueMenu kVector3{"Math", "Vector3", "Return - Vector3"};
inline constexpr ValueMenu kColor{"Math", "Color", "Return - Color"};
inline constexpr ValueMenu kRect{"Math", "Rect", "Return - Rect"};

// ---- the vector rules ----

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// The name is overloaded for both vector sizes, so the blocks wrap it in a lambda whose parameter
// types pick the overload; Max and Min are used the same way.
inline Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vector3 Scale(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }
// Each component is chosen separately, so the result can equal neither input: (1, 5) and (3, 2)
// give (3, 5).
inline Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
inline Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
inline Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
inline Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }

// Works for types with vector arithmetic. The factor is limited to 0..1, so the result stays
// between the inputs: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 3 gives (10, 20).
template <class V> V Lerp(V a, V b, float t) { return a + (b - a) * Clamp01(t); }
// For colours the compiler prefers this overload to the template, as an ordinary function wins an
// equal match. It blends alpha like the other channels and limits `t` once, before the four sums.
inline Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Unsigned, in degrees; 0 when either vector has no length.
template <class V> float Angle(V a, V b) {
    // One square root serves for both lengths: for (3, 0) and (0, 4) it is sqrt(9 * 16) = 12, the
    // product of 3 and 4.
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // Guards the division below. Two very short vectors end here as well, since it is the product
    // of the lengths that is tested.
    if (d < 1e-15f) return 0.0f;
    // The cosine of the angle. Rounding can carry it slightly beyond 1 for parallel vectors, and
    // acos would then return NaN.
    const float c = std::clamp(V::Dot(a, b) / d, -1.0f, 1.0f);
    // The factor is 180 / pi, from radians to degrees: a cosine of 0 gives 1.5708 * 57.29578 = 90.
    return std::acos(c) * 57.29578f;
}

template <class V> V ClampMagnitude(V v, float maxLength) {
    // Comparing squares spares the root for vectors that are short enough, and a zero vector never
    // reaches the division. For (3, 4) and a maximum of 2, 25 > 4 holds and the result is (1.2,
    // 1.6). An infinite maximum changes nothing, which SmoothDamp relies on when it has no speed
    // limit.
    if (v.SqrMagnitude() > maxLength * maxLength) return v / v.Magnitude() * maxLength;
    return v;
}

// A negative step moves away from the target.
template <class V> V MoveTowards(V a, V b, float step) {
    const V d = b - a;
    const float length = d.Magnitude();
    // Handles arrival before the division: equal points have no direction, and a step that covers
    // the distance lands exactly on `b`. A negative step goes on to the line below unless the
    // points are equal.
    if (length == 0.0f || (step >= 0.0f && length <= step)) return b;
    // From (0, 0) to (3, 4) the distance is 5: a step of 2 gives (1.2, 1.6), a step of 7 never
    // gets here, and -5 gives (-3, -4).
    return a + d / length * step;
}

// Spherical interpolation of the direction, linear of the length.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
// Direction and length approach the target independently, each by its own limit, so one can arrive
// while the other is still on its way. When either vector is too short to have a direction it
// falls back to MoveTowards with the length limit alone, and `maxRadians` is then unused.
Vector3 RotateTowards(Vector3 a, Vector3 b, float maxRadians, float maxLengthDelta);

// Sums are not limited to 0..1: a red of 0.8 plus 0.5 is 1.3, and two opaque colours give an alpha
// of 2.
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
// Alpha is scaled with the rest, so halving an opaque colour also makes it half transparent.
inline Color Times(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
// A divisor of 0 is passed on to float division, which yields infinities, or NaN where the
// component is 0 as well.
inline Color Over(Color c, float f) { return {c.r / f, c.g / f, c.b / f, c.a / f}; }

// The picked component, or false when the picker is outside its enumeration.
inline bool Pick(Vector2 v, int32_t which, float& out) {
    // The numbers are the underlying values of the axis enumeration, which the blocks cast before
    // calling; its order has to match these cases. `out` is written only on success.
    if (which == 0) out = v.x;
    else if (which == 1) out = v.y;
    else return false;
    return true;
}
inline bool Pick(Vector3 v, int32_t which, float& out) {
    // Only z is handled here; other pickers go to the two-component overload, which answers 0 and
    // 1 and refuses the rest, so 3 gives false.
    if (which == 2) {
        out = v.z;
        return true;
    }
    return Pick(Vector2(v.x, v.y), which, out);
}
inline bool Pick(Color c, int32_t which, float& out) {
    // The cases follow the order red, green, blue, alpha, which nyxColorValues has to keep, as
    // Color_RGBA_nyxBlock passes its enumerator as a plain number.
    switch (which) {
        case 0: out = c.r; return true;
        case 1: out = c.g; return true;
        case 2: out = c.b; return true;
        case 3: out = c.a; return true;
        default: return false;
    }
}
inline bool Pick(const Rect& r, int32_t which, float& out) {
    // Position first, then size; a reordered nyxRectValues would return the wrong side without any
    // error.
    switch (which) {
        case 0: out = r.x; return true;
        case 1: out = r.y; return true;
        case 2: out = r.width; return true;
        case 3: out = r.height; return true;
        default: return false;
    }
}

// ---- shapes ----

// A value scaled by a float (fields `a` and `b`), and two values blended by
// a float (fields `a`, `b` and `c`).
template <class Holder> using Scaled = Function2<Holder, Holder, Float_Value>;
template <class Holder> using Blend = Function3<Holder, Holder, Holder, Float_Value>;

// One component of a value in field `target`; the block's own picker field
// chooses it, and a picker outside its enumeration leaves `value` as it was.
template <class Target, const char* Unset> class ComponentOf : public Float_Value {
public:
    using Super = Float_Value;
    // Stays null until the field is filled; Take does not test it and relies on the check in
    // Created.
    Target* target = nullptr;

    // The message is a template parameter because blocks differ in it: the vector and rectangle
    // readers use kTargetSet, the colour reader kAllFieldsSet.
    void Created() override { RequireFields(*this, target != nullptr, Unset); }

protected:
    BlockReturn Take(int32_t which) {
        // The target runs even when the picker turns out to be invalid. Pick's answer is not used,
        // so such a run still returns OK with the previous `value`.
        Pick(RunAndRead(target), which, value);
        return BlockReturn::OK;
    }
};

// A fixed value, known after loading and kept by every run.
template <class Holder, auto Value> class Constant : public Holder {
public:
    using Super = Holder;
    // There are no fields to check, so the block declares itself valid instead of calling
    // RequireFields. `this->` is needed because the base depends on a template parameter, where
    // the compiler does not look up plain names.
    void Created() override {
        this->blockIsValid = true;
        this->value = Value;
    }
    BlockReturn Run(BlockReturn) override {
        // Set again on each run, so a value overwritten in between is restored.
        this->value = Value;
        return BlockReturn::OK;
    }
};

// Set XY and Set XYZ: an action that writes one component of the vector in
// the variable of `target`, leaving its own `value` alone.
class SetComponentShape : public Float_Value {
public:
    using Super = Float_Value;
    // The number to write. It is run after the variable has been found, so a missing variable
    // means it is not run at all.
    Float_Value* val = nullptr;
    // Yields the variable itself rather than its contents, since the block has to change its type
    // and value in place.
    nyxVar_Value* target = nullptr;

    void Created() override { RequireFields(*this, target && val, kAllFieldsSet); }

protected:
    // The variable to write, or null (logged) when the field yields none.
    nyxVar* Target();
};

// The vector spring keeps its velocity in the variable of `c`; `e` (max
// speed) and `f` (delta time) are optional, and `f` counts only with `e`.
class SmoothDampShape : public Vector3_Value {
public:
    using Super = Vector3_Value;
    // Current position, read anew on each run: the block does not feed its last output back by
    // itself.
    Vector3_Value* a = nullptr;
    Vector3_Value* b = nullptr;
    // The velocity lives here between runs, so two springs need two variables. A variable of
    // another type is turned into a Vector3 of zero, and the spring starts from rest.
    nyxVar_Value* c = nullptr;
    // Roughly the time to reach the goal, in the unit of the delta time; Step raises values below
    // 0.0001 to that.
    Float_Value* d = nullptr;
    Float_Value* e = nullptr;
    Float_Value* f = nullptr;

    // `e` and `f` are left out of the check because Step replaces them with defaults when they are
    // null.
    void Created() override { RequireFields(*this, a && b && c && d, kAllFieldsSet); }

protected:
    // Advances the spring by one delta time, stores the new velocity in the variable and the new
    // position in `value`. It returns an error when there is no variable, and passes standard
    // exceptions from the inputs to LogCaught.
    BlockReturn Step();
};

}  // namespace vectors

// The family name ties the blocks together: those below are declared with it, and
// registerVectorBlocks passes it to the registration macro.
NYX_BLOCK_FAMILY(VectorFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- Vector2 ----

NYX_BLOCK(VectorFamily, Vector2FromXY_nyxBlock, Vector2_Value) {
public:
    Float_Value* xv = nullptr;
    Float_Value* yv = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2 from XY", "Returns a Vector2 made of X and Y."))
            .Field("xv", &Self::xv, FieldLabel("X", "X - Float"))
            .Field("yv", &Self::yv, FieldLabel("Y", "Y - Float"));
    }
    // Run uses both pointers without a test, so this check has to cover any field added later.
    void Created() override { RequireFields(*this, xv && yv, vectors::kAllFieldsMust); }
    BlockReturn Run(BlockReturn) override {
        const float x = xv->RunAndGetFloat();
        const float y = yv->RunAndGetFloat();
        // Assigned once both inputs have run, so an exception from either leaves the previous
        // vector whole.
        value = {x, y};
        return BlockReturn::OK;
    }
};

// Reads a Vector2, although the name says Vector3; the base it is given decides the type.
NYX_BLOCK(VectorFamily, Vector3_XY_nyxBlock, vectors::ComponentOf<Vector2_Value, vectors::kTargetSet>) {
public:
    nyxAxisV2 axis = nyxAxisV2::X;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2 to XY", "Returns the X or Y of a Vector2.", vectors::kFloat))
            .Field("axis", &Self::axis, FieldLabel("Get", "Axis"))
            .Field("target", &Self::target, FieldLabel("from", "Value - Vector2"));
    }
    BlockReturn Run(BlockReturn) override { return Take(static_cast<int32_t>(axis)); }
};

// Accepts a Vector3 as well, which is why Run looks at the variable's type before it chooses what
// to write; the body is in the source file because it needs the full nyxVar.
NYX_BLOCK(VectorFamily, Vector2_XYSet_nyxBlock, vectors::SetComponentShape) {
public:
    nyxAxisV2 axis = nyxAxisV2::X;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Math", "Vector2", "Set XY", BlockType::Action, 0,
                         "Sets the X or Y of the vector in a variable, which must hold a Vector2 or a Vector3. A "
                         "Vector3 keeps its Z; any other value becomes a Vector2 from (0, 0).",
                         nullptr, ""))
            .Field("axis", &Self::axis, FieldLabel("Set", "Axis"))
            .Field("val", &Self::val, FieldLabel("=", "Value - Float"))
            .Field("target", &Self::target, FieldLabel("in", "Variable - nyxVar"));
    }
    BlockReturn Run(BlockReturn) override;
};

// With a single type argument, Function2 uses it for the result and for both inputs.
NYX_BLOCK(VectorFamily, Vector2_A_plus_B_nyxBlock, Function2<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2: A + B", "Returns A + B."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 x, platform::Vector2 y) { return x + y; });
    }
};

NYX_BLOCK(VectorFamily, Vector2_A_sub_B_nyxBlock, Function2<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2: A - B", "Returns A - B."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("-", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        // Not symmetric: `x` comes from field `a` and `y` from field `b`, so (5, 5) and (2, 1)
        // give (3, 4).
        return Apply([](platform::Vector2 x, platform::Vector2 y) { return x - y; });
    }
};

NYX_BLOCK(VectorFamily, Vector2_A_mul_B_nyxBlock, vectors::Scaled<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2: V * f", "Returns the vector multiplied by the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("*", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 v, float s) { return v * s; });
    }
};

NYX_BLOCK(VectorFamily, Vector2_A_div_B_nyxBlock, vectors::Scaled<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2: V / f", "Returns the vector divided by the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("/", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // The divisor is not tested here, so 0 goes straight to the division operator of Vector2.
        return Apply([](platform::Vector2 v, float s) { return v / s; });
    }
};

// Multiplies two vectors into a vector, unlike Dot, which adds the products up: (2, 3) and (4, 5)
// give (8, 15) here and 23 there.
NYX_BLOCK(VectorFamily, Vector2_Scale_nyxBlock, Function2<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Scale", "Returns the two vectors multiplied component by component."))
            .Field("a", &Self::a, FieldLabel("Scale", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("by", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 x, platform::Vector2 y) { return vectors::Scale(x, y); });
    }
};

// The first type argument is the result, the second serves both inputs: a float from two vectors.
NYX_BLOCK(VectorFamily, Vector2_Dot_nyxBlock, Function2<Float_Value, Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Dot", "Returns the dot product of two vectors.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Dot Product of", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(platform::Vector2::Dot); }
};

NYX_BLOCK(VectorFamily, Vector2_Angle_nyxBlock, Function2<Float_Value, Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Angle", "Returns the angle in degrees between two vectors, from 0 to 180.",
                                 vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Angle between", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector2"));
    }
    // The explicit type picks the instance of the template. The angle has no sign, so swapping A
    // and B changes nothing, and a vector without length gives 0 just like two parallel ones.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Angle<platform::Vector2>); }
};

NYX_BLOCK(VectorFamily, Vector2_Distance_nyxBlock, Function2<Float_Value, Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Distance", "Returns the distance between two points.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Distance between", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(platform::Vector2::Distance); }
};

NYX_BLOCK(VectorFamily, Vector2_Magnitude_nyxBlock, Function1<Float_Value, Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Magnitude", "Returns the length of the vector.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Magnitude of", "Value - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 v) { return v.Magnitude(); });
    }
};

NYX_BLOCK(VectorFamily, Vector2_sqrMagnitude_nyxBlock, Function1<Float_Value, Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("sqrMagnitude",
                                 "Returns the squared length of the vector, faster than the length itself.",
                                 vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("sqrMagnitude of", "Value - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        // No root is taken, so a comparison needs the squared limit: (3, 4) gives 25, to be held
        // against 5 * 5 for a limit of 5.
        return Apply([](platform::Vector2 v) { return v.SqrMagnitude(); });
    }
};

NYX_BLOCK(VectorFamily, Vector2_Normalized_nyxBlock, Function1<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Normalized",
                                 "Returns the vector with a length of 1, or (0, 0) when it is too short to have a "
                                 "direction."))
            .Field("a", &Self::a, FieldLabel("Normalized", "Value - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 v) { return v.Normalized(); });
    }
};

NYX_BLOCK(VectorFamily, Vector2_ClampMagnitude_nyxBlock, vectors::Scaled<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("ClampMagnitude", "Returns the vector, shortened to the maximum length when longer."))
            .Field("a", &Self::a, FieldLabel("Clamp Magnitude of", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("to max length", "Value B - Float"));
    }
    // A vector within the limit comes back unchanged, not stretched to it: (3, 4) stays as it is
    // for a maximum of 10.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::ClampMagnitude<platform::Vector2>); }
};

NYX_BLOCK(VectorFamily, Vector2_Direction_nyxBlock, Function2<Vector2_Value>) {
public:
    // On by default; turned off, the result keeps the distance between the points as its length.
    bool normalise = true;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Direction",
                                 "Returns the direction from A to B (B - A). With \"Normalise\" set it returns the "
                                 "normalised direction, of length 1."))
            .Field("a", &Self::a, FieldLabel("Direction from", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Vector2"))
            .Field("normalise", &Self::normalise, FieldLabel("Normalise", "Normalise - Boolean"));
    }
    BlockReturn Run(BlockReturn) override {
        // Captures `this` to read the flag at the time of the run.
        return Apply([this](platform::Vector2 from, platform::Vector2 to) {
            const platform::Vector2 v = to - from;
            // From (1, 1) to (4, 5) the difference is (3, 4); normalised it is (0.6, 0.8). Equal
            // points give (0, 0) either way, so there is no direction to rely on in that case.
            return normalise ? v.Normalized() : v;
        });
    }
};

NYX_BLOCK(VectorFamily, Vector2_Lerp_nyxBlock, vectors::Blend<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Lerp", "Interpolates between two vectors by a factor from 0 to 1."))
            .Field("a", &Self::a, FieldLabel("Lerp from", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Vector2"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Lerp<platform::Vector2>); }
};

NYX_BLOCK(VectorFamily, Vector2_MoveTowards_nyxBlock, vectors::Blend<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("MoveTowards",
                                 "Moves a point towards a target by at most the given distance. A negative distance "
                                 "moves it away."))
            .Field("a", &Self::a, FieldLabel("Move from", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Vector2"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    // Run repeatedly on its own result this moves a constant distance per run and then rests on
    // the target, where Lerp with a fixed factor slows down and keeps approaching.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::MoveTowards<platform::Vector2>); }
};

NYX_BLOCK(VectorFamily, Vector2_Max_nyxBlock, Function2<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Max", "Returns the larger of each component of two vectors."))
            .Field("a", &Self::a, FieldLabel("Max of", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 x, platform::Vector2 y) { return vectors::Max(x, y); });
    }
};

NYX_BLOCK(VectorFamily, Vector2_Min_nyxBlock, Function2<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Min", "Returns the smaller of each component of two vectors."))
            .Field("a", &Self::a, FieldLabel("Min of", "Value A - Vector2"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector2 x, platform::Vector2 y) { return vectors::Min(x, y); });
    }
};

// The vector itself is the template argument, which C++20 allows for simple class types that can
// be built at compile time.
NYX_BLOCK(VectorFamily, Vector2_V_right_nyxBlock, vectors::Constant<Vector2_Value, platform::Vector2(1, 0)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector2("Vector2.right", "Returns (1, 0)."));
    }
};

NYX_BLOCK(VectorFamily, Vector2_V_up_nyxBlock, vectors::Constant<Vector2_Value, platform::Vector2(0, 1)>) {
public:
    static void Describe(BlockDescription<Self>& d) { d.Menu(vectors::kVector2("Vector2.up", "Returns (0, 1).")); }
};

// ---- Vector3 ----

NYX_BLOCK(VectorFamily, Vector3FromXYZ_nyxBlock, Vector3_Value) {
public:
    Float_Value* xv = nullptr;
    Float_Value* yv = nullptr;
    Float_Value* zv = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3 from XYZ", "Returns a Vector3 made of X, Y and Z."))
            .Field("xv", &Self::xv, FieldLabel("X", "X - Float"))
            .Field("yv", &Self::yv, FieldLabel("Y", "Y - Float"))
            .Field("zv", &Self::zv, FieldLabel("Z", "Z - Float"));
    }
    void Created() override { RequireFields(*this, xv && yv && zv, vectors::kAllFieldsMust); }
    BlockReturn Run(BlockReturn) override {
        // The inputs run in the order x, y, z, which matters when one of them changes something
        // another reads.
        const float x = xv->RunAndGetFloat();
        const float y = yv->RunAndGetFloat();
        const float z = zv->RunAndGetFloat();
        value = {x, y, z};
        return BlockReturn::OK;
    }
};

NYX_BLOCK(VectorFamily, Vector3_XYZ_nyxBlock, vectors::ComponentOf<Vector3_Value, vectors::kTargetSet>) {
public:
    nyxAxisV3 axis = nyxAxisV3::X;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3 to XYZ", "Returns the X, Y or Z of a Vector3.", vectors::kFloat))
            .Field("axis", &Self::axis, FieldLabel("Get", "Axis"))
            .Field("target", &Self::target, FieldLabel("from", "Value - Vector3"));
    }
    // Z has to be 2 for Pick to find it, after 0 and 1 for X and Y.
    BlockReturn Run(BlockReturn) override { return Take(static_cast<int32_t>(axis)); }
};

// Differs from Set XY in what it leaves behind: this one turns a Vector2 into a Vector3 and keeps
// x and y, whereas Set XY lets both vector types stand.
NYX_BLOCK(VectorFamily, Vector3_XYZSet_nyxBlock, vectors::SetComponentShape) {
public:
    nyxAxisV3 axis = nyxAxisV3::X;

    static void Describe(BlockDescription<Self>& d) {
        // A variable that held (4, 5) becomes (4, 5, 0) first, so setting Z to 6 ends with (4, 5,
        // 6).
        d.Menu(BlockMenu("Math", "Vector3", "Set XYZ", BlockType::Action, 0,
                         "Sets the X, Y or Z of the vector in a variable, which must hold a Vector3 or a Vector2 (it "
                         "becomes a Vector3 with Z 0). Any other value becomes a Vector3 from (0, 0, 0).",
                         nullptr, ""))
            .Field("axis", &Self::axis, FieldLabel("Set", "Axis"))
            .Field("val", &Self::val, FieldLabel("=", "Value - Float"))
            .Field("target", &Self::target, FieldLabel("in", "Variable - nyxVar"));
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(VectorFamily, Vector3_A_plus_B_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3: A + B", "Returns A + B."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 x, platform::Vector3 y) { return x + y; });
    }
};

NYX_BLOCK(VectorFamily, Vector3_A_sub_B_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3: A - B", "Returns A - B."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("-", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 x, platform::Vector3 y) { return x - y; });
    }
};

NYX_BLOCK(VectorFamily, Vector3_A_mul_B_nyxBlock, vectors::Scaled<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3: V * f", "Returns the vector multiplied by the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("*", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 v, float s) { return v * s; });
    }
};

NYX_BLOCK(VectorFamily, Vector3_A_div_B_nyxBlock, vectors::Scaled<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3: V / f", "Returns the vector divided by the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("/", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 v, float s) { return v / s; });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Scale_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Scale", "Returns the two vectors multiplied component by component."))
            .Field("a", &Self::a, FieldLabel("Scale", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("by", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 x, platform::Vector3 y) { return vectors::Scale(x, y); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Dot_nyxBlock, Function2<Float_Value, Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Dot", "Returns the dot product of two vectors.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Dot Product of", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    // The sign tells how the directions relate: positive below 90 degrees, 0 at a right angle,
    // negative beyond it.
    BlockReturn Run(BlockReturn) override { return Apply(platform::Vector3::Dot); }
};

NYX_BLOCK(VectorFamily, Vector3_Angle_nyxBlock, Function2<Float_Value, Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Angle", "Returns the angle in degrees between two vectors, from 0 to 180.",
                                 vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Angle between", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    // Computed from the same template as for Vector2, so (1, 0, 0) and (0, 0, 5) give 90 whatever
    // their lengths.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Angle<platform::Vector3>); }
};

NYX_BLOCK(VectorFamily, Vector3_Distance_nyxBlock, Function2<Float_Value, Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Distance", "Returns the distance between two points.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Distance between", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(platform::Vector3::Distance); }
};

NYX_BLOCK(VectorFamily, Vector3_Magnitude_nyxBlock, Function1<Float_Value, Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Magnitude", "Returns the length of the vector.", vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("Magnitude of", "Value - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 v) { return v.Magnitude(); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_sqrMagnitude_nyxBlock, Function1<Float_Value, Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("sqrMagnitude",
                                 "Returns the squared length of the vector, faster than the length itself.",
                                 vectors::kFloat))
            .Field("a", &Self::a, FieldLabel("sqrMagnitude of", "Value - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        // Keeps the order of lengths, so it is enough for finding the nearer of two points; (2, 3,
        // 6) gives 49.
        return Apply([](platform::Vector3 v) { return v.SqrMagnitude(); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Normalized_nyxBlock, Function1<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Normalized",
                                 "Returns the vector with a length of 1, or (0, 0, 0) when it is too short to have a "
                                 "direction."))
            .Field("a", &Self::a, FieldLabel("Normalized", "Value - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 v) { return v.Normalized(); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_ClampMagnitude_nyxBlock, vectors::Scaled<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("ClampMagnitude", "Returns the vector, shortened to the maximum length when longer."))
            .Field("a", &Self::a, FieldLabel("Clamp Magnitude of", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("to max length", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(vectors::ClampMagnitude<platform::Vector3>); }
};

NYX_BLOCK(VectorFamily, Vector3_Direction_nyxBlock, Function2<Vector3_Value>) {
public:
    bool normalise = true;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Direction",
                                 "Returns the direction from A to B (B - A). With \"Normalise\" set it returns the "
                                 "normalised direction, of length 1."))
            .Field("a", &Self::a, FieldLabel("Direction from", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Vector3"))
            .Field("normalise", &Self::normalise, FieldLabel("Normalise", "Normalise - Boolean"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([this](platform::Vector3 from, platform::Vector3 to) {
            const platform::Vector3 v = to - from;
            // From (1, 0, 0) to (1, 0, 4) this gives (0, 0, 1), or (0, 0, 4) with the flag off.
            return normalise ? v.Normalized() : v;
        });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Lerp_nyxBlock, vectors::Blend<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Lerp", "Interpolates between two vectors by a factor from 0 to 1."))
            .Field("a", &Self::a, FieldLabel("Lerp from", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Vector3"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    // Moves along the straight line, so between two unit vectors the length dips: half way from
    // (1, 0, 0) to (0, 1, 0) it is about 0.707. Slerp keeps it at 1.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Lerp<platform::Vector3>); }
};

NYX_BLOCK(VectorFamily, Vector3_MoveTowards_nyxBlock, vectors::Blend<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("MoveTowards",
                                 "Moves a point towards a target by at most the given distance. A negative distance "
                                 "moves it away."))
            .Field("a", &Self::a, FieldLabel("Move from", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Vector3"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(vectors::MoveTowards<platform::Vector3>); }
};

NYX_BLOCK(VectorFamily, Vector3_Max_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Max", "Returns the larger of each component of two vectors."))
            .Field("a", &Self::a, FieldLabel("Max of", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        // Applied to the corners of two boxes, Max of the upper ones and Min of the lower ones
        // give the box around both.
        return Apply([](platform::Vector3 x, platform::Vector3 y) { return vectors::Max(x, y); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Min_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Min", "Returns the smaller of each component of two vectors."))
            .Field("a", &Self::a, FieldLabel("Min of", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        return Apply([](platform::Vector3 x, platform::Vector3 y) { return vectors::Min(x, y); });
    }
};

NYX_BLOCK(VectorFamily, Vector3_Cross_nyxBlock, Function2<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Cross", "Returns the cross product of two vectors."))
            .Field("a", &Self::a, FieldLabel("Cross Product of", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("and", "Value B - Vector3"));
    }
    // The order of the inputs matters: swapping them reverses the result. (1, 0, 0) and (0, 1, 0)
    // give (0, 0, 1), and parallel vectors give zero.
    BlockReturn Run(BlockReturn) override { return Apply(platform::Vector3::Cross); }
};

NYX_BLOCK(VectorFamily, Vector3_Slerp_nyxBlock, vectors::Blend<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Slerp",
                                 "Interpolates between two vectors by a factor from 0 to 1, turning the direction "
                                 "along the arc between them and changing the length linearly."))
            .Field("a", &Self::a, FieldLabel("Slerp from", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Vector3"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    // Slerp is a single function without overloads, so its name can be passed as it stands.
    // Opposite directions share no unique arc; Turn then picks a plane through a perpendicular of
    // the first one, so the path is arbitrary but repeatable.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Slerp); }
};

NYX_BLOCK(VectorFamily, Vector3_RotateTowards_nyxBlock, vectors::Blend<Vector3_Value>) {
public:
    // A fourth input on top of the three that Blend brings, which is why this block has its own
    // Created and reads its fields itself.
    Float_Value* d = nullptr;

    // The parameter is called `desc` because `d` is the name of a field here.
    static void Describe(BlockDescription<Self>& desc) {
        desc.Menu(vectors::kVector3("RotateTowards",
                                    "Turns a vector towards a target by at most the given angle in radians, and moves "
                                    "its length towards the target's by at most the given amount."))
            .Field("a", &Self::a, FieldLabel("Rotate from", "Value A - Vector3"))
            .Field("b", &Self::b, FieldLabel("towards", "Value B - Vector3"))
            .Field("c", &Self::c, FieldLabel("by radians delta", "Value C - Float"))
            .Field("d", &Self::d, FieldLabel("and magnitude delta", "Value D - Float"));
    }
    // Replaces the check of the base, so it has to name the inherited fields again next to `d`.
    void Created() override { RequireFields(*this, a && b && c && d, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        const platform::Vector3 from = a->RunAndGetVector3();
        const platform::Vector3 to = b->RunAndGetVector3();
        const float radians = c->RunAndGetFloat();
        const float lengthDelta = d->RunAndGetFloat();
        // For (2, 0, 0) towards (0, 5, 0) with 0.7854 radians and a length step of 1 the result
        // has length 3 at 45 degrees, about (2.12, 2.12, 0). The angle is in radians, unlike the
        // degrees of the Angle block.
        value = vectors::RotateTowards(from, to, radians, lengthDelta);
        return BlockReturn::OK;
    }
};

// Its result depends on earlier runs through the velocity variable, so running it twice in a frame
// moves the spring two steps.
NYX_BLOCK(VectorFamily, Vector3_SmoothDamp_nyxBlock, vectors::SmoothDampShape) {
public:
    static void Describe(BlockDescription<Self>& desc) {
        desc.Menu(vectors::kVector3("SmoothDamp",
                                    "Moves a point towards a goal like a spring and damper; it never overshoots. The "
                                    "block keeps the velocity in the given variable, which should hold a Vector3. Max "
                                    "speed is optional (no limit when empty); the delta time (the frame's time when "
                                    "empty) counts only with a max speed."))
            .Field("a", &Self::a, FieldLabel("Smooth damp from", "Current - Vector3"))
            .Field("b", &Self::b, FieldLabel("to", "Target - Vector3"))
            .Field("c", &Self::c, FieldLabel("at velocity", "Velocity - nyxVar"))
            .Field("d", &Self::d, FieldLabel("over", "Smooth Time - Float"))
            .Field("e", &Self::e, FieldLabel("with max speed of ", "Max Speed - Float", "", "-no limit-"))
            .Field("f", &Self::f, FieldLabel("delta time ", "Delta Time - Float", "", "-frame time-"));
    }
    // An error from Step is passed on unchanged, and `value` then still holds the last position.
    BlockReturn Run(BlockReturn) override { return Step(); }
};

// Up is the positive y axis in this coordinate system; down is its negation, held as a separate
// constant.
NYX_BLOCK(VectorFamily, Vector3_V_up_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(0, 1, 0)>) {
public:
    static void Describe(BlockDescription<Self>& d) { d.Menu(vectors::kVector3("Vector3.up", "Returns (0, 1, 0).")); }
};

NYX_BLOCK(VectorFamily, Vector3_V_down_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(0, -1, 0)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3.down", "Returns (0, -1, 0)."));
    }
};

NYX_BLOCK(VectorFamily, Vector3_V_left_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(-1, 0, 0)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3.left", "Returns (-1, 0, 0)."));
    }
};

NYX_BLOCK(VectorFamily, Vector3_V_right_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(1, 0, 0)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3.right", "Returns (1, 0, 0)."));
    }
};

// Forward is positive z, so right, up and forward are the three positive axes.
NYX_BLOCK(VectorFamily, Vector3_V_forward_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(0, 0, 1)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3.forward", "Returns (0, 0, 1)."));
    }
};

NYX_BLOCK(VectorFamily, Vector3_V_back_nyxBlock, vectors::Constant<Vector3_Value, platform::Vector3(0, 0, -1)>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kVector3("Vector3.back", "Returns (0, 0, -1)."));
    }
};

// ---- Color ----

NYX_BLOCK(VectorFamily, ColorFromRGBA_nyxBlock, Color_Value) {
public:
    Float_Value* rv = nullptr;
    Float_Value* gv = nullptr;
    Float_Value* bv = nullptr;
    Float_Value* av = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color from RGBA",
                               "Returns a colour made of red, green, blue and alpha. Each should lie between 0 and 1."))
            .Field("rv", &Self::rv, FieldLabel("R", "Red - Float"))
            .Field("gv", &Self::gv, FieldLabel("G", "Green - Float"))
            .Field("bv", &Self::bv, FieldLabel("B", "Blue - Float"))
            .Field("av", &Self::av, FieldLabel("A", "Alpha - Float"));
    }
    // Alpha is required like the rest; there is no default of opaque.
    void Created() override { RequireFields(*this, rv && gv && bv && av, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        const float r = rv->RunAndGetFloat();
        const float g = gv->RunAndGetFloat();
        const float b = bv->RunAndGetFloat();
        const float a = av->RunAndGetFloat();
        // Taken over without limiting, so a 1.5 stays 1.5.
        value = {r, g, b, a};
        return BlockReturn::OK;
    }
};

NYX_BLOCK(VectorFamily, Color_RGBA_nyxBlock, vectors::ComponentOf<Color_Value, kAllFieldsSet>) {
public:
    nyxColorValues vt = nyxColorValues::Red;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color to RGBA", "Returns the red, green, blue or alpha of a colour.", vectors::kFloat))
            .Field("vt", &Self::vt, FieldLabel("Get", "Channel"))
            .Field("target", &Self::target, FieldLabel("from", "Value - Color"));
    }
    BlockReturn Run(BlockReturn) override { return Take(static_cast<int32_t>(vt)); }
};

NYX_BLOCK(VectorFamily, Color_A_plus_B_nyxBlock, Function2<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color: A + B", "Returns A + B for each component, alpha too, without limiting them."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Color"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Color"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Plus); }
};

NYX_BLOCK(VectorFamily, Color_A_sub_B_nyxBlock, Function2<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color: A - B", "Returns A - B for each component, alpha too, without limiting them."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Color"))
            .Field("b", &Self::b, FieldLabel("-", "Value B - Color"));
    }
    // 0.2 minus 0.5 stays at -0.3; a later block has to limit it if that matters.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Minus); }
};

NYX_BLOCK(VectorFamily, Color_A_mul_B_nyxBlock, vectors::Scaled<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color: C * f", "Returns every component of the colour, alpha too, times the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Color"))
            .Field("b", &Self::b, FieldLabel("*", "Value B - Float"));
    }
    // To dim a colour without touching its alpha, take it apart and rebuild it, since this factor
    // applies to alpha too.
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Times); }
};

NYX_BLOCK(VectorFamily, Color_A_div_B_nyxBlock, vectors::Scaled<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Color: C / f",
                               "Returns every component of the colour, alpha too, divided by the number."))
            .Field("a", &Self::a, FieldLabel("A", "Value A - Color"))
            .Field("b", &Self::b, FieldLabel("/", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override { return Apply(vectors::Over); }
};

NYX_BLOCK(VectorFamily, Color_Lerp_nyxBlock, vectors::Blend<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kColor("Lerp", "Interpolates between two colours by a factor from 0 to 1."))
            .Field("a", &Self::a, FieldLabel("Lerp from", "Value A - Color"))
            .Field("b", &Self::b, FieldLabel("to", "Value B - Color"))
            .Field("c", &Self::c, FieldLabel("by", "Value C - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // The lambda names the Color overload by its parameter types; an explicit template
        // argument, as in the vector blocks, would pick the template instead, which needs
        // arithmetic operators on the type.
        return Apply([](platform::Color x, platform::Color y, float t) { return vectors::Lerp(x, y, t); });
    }
};

// ---- Rect ----

NYX_BLOCK(VectorFamily, RectFromXYWH_nyxBlock, Rect_Value) {
public:
    Float_Value* xv = nullptr;
    Float_Value* yv = nullptr;
    Float_Value* wv = nullptr;
    Float_Value* hv = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kRect("Rect from XYWH", "Returns a rectangle made of X, Y, width and height."))
            .Field("xv", &Self::xv, FieldLabel("X", "X - Float"))
            .Field("yv", &Self::yv, FieldLabel("Y", "Y - Float"))
            .Field("wv", &Self::wv, FieldLabel("Width", "Width - Float"))
            .Field("hv", &Self::hv, FieldLabel("Height", "Height - Float"));
    }
    void Created() override { RequireFields(*this, xv && yv && wv && hv, vectors::kAllFieldsMust); }
    BlockReturn Run(BlockReturn) override {
        const float x = xv->RunAndGetFloat();
        const float y = yv->RunAndGetFloat();
        const float w = wv->RunAndGetFloat();
        const float h = hv->RunAndGetFloat();
        // Stored as given: a negative width or height is neither refused nor turned round here.
        value = {x, y, w, h};
        return BlockReturn::OK;
    }
};

NYX_BLOCK(VectorFamily, Rect_XYWH_nyxBlock, vectors::ComponentOf<Rect_Value, vectors::kTargetSet>) {
public:
    // Named `axis` as in the vector readers, though it also picks the width and height.
    nyxRectValues axis = nyxRectValues::X;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(vectors::kRect("Rect to XYWH", "Returns the X, Y, width or height of a rectangle.", vectors::kFloat))
            .Field("axis", &Self::axis, FieldLabel("Get", "Side"))
            .Field("target", &Self::target, FieldLabel("from", "Value - Rect"));
    }
    // Width and height are 2 and 3 in Pick, so on a Rect the number 2 is not a z.
    BlockReturn Run(BlockReturn) override { return Take(static_cast<int32_t>(axis)); }
};

// Defined in the source file; makes the family known to the given registry.
void registerVectorBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
