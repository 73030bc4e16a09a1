/*
 * Each block here runs its fields, leaves a Boolean in `value` and reports through BlockReturn
 * whether that worked. The generic blocks share AnyComparison, which compares two integer fields
 * on the spot and sends other pairs to the boxed functions in the source file. Most typed blocks
 * pass a small test to Apply and skip the question of kinds. Describe supplies each block's menu
 * entry and fields, and registerCompareBlocks hands the whole family to the registry.
 */
#pragma once
// The conditions of block programs: generic equality and ordering of loosely
// typed values, AND, OR, NOT, a tolerant float test, typed equalities, a
// point-in-rectangle test and an empty-text test.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "blocks/FieldRead.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

// What the conditions share: their menu, texts and tolerances.
namespace comparisons {

// Serves as a template argument below, which a string literal cannot do. Being inline, it is one
// object in the whole program, so ConditionPair with this text is the same type in every source
// file.
inline constexpr char kAllValuesSet[] = "All values must be set.";

// Fixes the parts of the menu entry that all conditions share, above all the Boolean return type,
// so a block gives only its name and help.
inline nyxBlockAttribute ConditionMenu(const char* name, const char* help) {
    return BlockMenu("Flow", "Comparison", name, BlockType::Condition, 0, help, &platform::TypeOf<bool>(),
                     "Return - Boolean");
}

// The single-precision value nearest 1e-10.
constexpr float kVectorTolerance = 9.99999944e-11f;

// The squared distance is compared with 1e-10, so points count as equal when less than about
// 0.00001 apart. Points 0.000005 apart give 2.5e-11 and pass; points 0.00002 apart give 4e-10 and
// do not. A NaN component makes the test false, even for a value against itself.
inline bool Near(platform::Vector2 a, platform::Vector2 b) { return (a - b).SqrMagnitude() < kVectorTolerance; }
inline bool Near(platform::Vector3 a, platform::Vector3 b) { return (a - b).SqrMagnitude() < kVectorTolerance; }
inline bool Near(platform::Color a, platform::Color b) {
    // Alpha counts like the other channels. Neighbouring 8-bit shades differ by 1/255, whose
    // square is about 0.000015, far above the tolerance, so they stay different.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kVectorTolerance;
}

// A comparison of two values of any type, each read through its reader.
// Two integer fields are compared directly: the boxed path would reach the
// same integer rule.
class AnyComparison : public ConditionPair<nyxValue_Block, nyxValue_Block, kAllValuesSet> {
protected:
    // The inequality is the negation of the equality, for every type.
    BlockReturn Equality(bool negate) {
        // Running a field may throw. The handler turns that into a logged result, so the exception
        // does not leave the block's run.
        try {
            const auto k1 = read1_.KindOf(var1);
            const auto k2 = read2_.KindOf(var2);
            // Both kinds must be integer before either value is read here. Otherwise the boxed
            // path reads both fields itself, so no pair is read by both paths.
            if (AnyFieldReader::IsIntKind(k1) && AnyFieldReader::IsIntKind(k2)) {
                // Two separate statements fix the order, A before B; inside one expression the
                // compiler could choose either, and a field's run can affect the other.
                const int32_t a = AnyFieldReader::IntOf(k1, var1);
                const int32_t b = AnyFieldReader::IntOf(k2, var2);
                // With 3 and 3 this gives True for the equality and, with `negate` set, False for
                // the inequality.
                value = (a == b) != negate;
                return BlockReturn::OK;
            }
            return BoxedEquality(negate);
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }
    // `holds` tells from the order of A to B (-1, 0 or 1) whether the condition holds.
    template <class Holds> BlockReturn Ordering(Holds holds) {
        try {
            const auto k1 = read1_.KindOf(var1);
            const auto k2 = read2_.KindOf(var2);
            if (AnyFieldReader::IsIntKind(k1) && AnyFieldReader::IsIntKind(k2)) {
                const int32_t a = AnyFieldReader::IntOf(k1, var1);
                const int32_t b = AnyFieldReader::IntOf(k2, var2);
                // Found by comparing, not by subtracting, since a - b can overflow for integers
                // far apart, such as -2147483648 and 1.
                value = holds(a < b ? -1 : (a > b ? 1 : 0));
                return BlockReturn::OK;
            }
            return BoxedOrdering(holds);
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }

private:
    // The boxed paths stay out of the run, which keeps the integer path short.
    template <class Holds> [[gnu::noinline]] BlockReturn BoxedOrdering(Holds holds) {
        int order = 0;
        // Values without an order leave `value` as it was; BoxedOrder has already logged the
        // reason, so nothing is logged here.
        if (!BoxedOrder(order)) return BlockReturn::Error;
        // The same test serves both paths, so it must look only at the sign of `order`: a text
        // comparison need not return exactly -1 or 1.
        value = holds(order);
        return BlockReturn::OK;
    }
    // Defined in the source file, together with the type rules it needs, so blocks that include
    // this header do not pull them in.
    [[gnu::noinline]] BlockReturn BoxedEquality(bool negate);
    // False (and logged) when the values have no order.
    bool BoxedOrder(int& order);

    // One reader per field: read1_ is only ever asked about var1 and read2_ about var2. Keep them
    // paired this way.
    AnyFieldReader read1_;
    AnyFieldReader read2_;
};

// Named with one type, both fields have that type; the second parameter is for mixed pairs such as
// a rectangle and a point.
template <class Field1, class Field2 = Field1> using Pair = ConditionPair<Field1, Field2, kAllValuesSet>;
using RectPointPair = Pair<Rect_Value, Vector2_Value>;

}  // namespace comparisons

// The blocks below name this family as their first argument, and the registration call in the
// source file names it again, so the three must agree.
NYX_BLOCK_FAMILY(CompareFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- generic equality and ordering ----

NYX_BLOCK(CompareFamily, IsEqualComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("a = b", "Checks whether A equals B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Any Type"));
    }
    // Accepts mixed types: if one side is a string, the other is compared by its text form. Two
    // vectors or colours match within the tolerance of Near.
    BlockReturn Run(BlockReturn) override { return Equality(false); }
};

NYX_BLOCK(CompareFamily, IsNotEqualComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("a not = b",
                                          "Checks whether A does not equal B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel("not =", "Value B - Any Type"));
    }
    // Values that cannot be compared give Error here as well, not True, so this block and the
    // equality block fail on the same pairs.
    BlockReturn Run(BlockReturn) override { return Equality(true); }
};

NYX_BLOCK(CompareFamily, IsBiggerComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(
             comparisons::ConditionMenu("a > b", "Checks whether A is bigger than B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel(">", "Value B - Any Type"));
    }
    BlockReturn Run(BlockReturn) override {
        // `order` is A's place relative to B: 7 against 3 gives 1 and the condition holds, 3
        // against 3 gives 0 and it does not. If either side is a string, both are ordered as texts
        // and not as numbers.
        return Ordering([](int order) { return order > 0; });
    }
};

NYX_BLOCK(CompareFamily, IsBiggerEqualComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu(
                   "a >= b", "Checks whether A is bigger than or equal to B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel(">=", "Value B - Any Type"));
    }
    BlockReturn Run(BlockReturn) override {
        // Two empty values are equal for the a = b block but have no order, so this block gives
        // Error for them although equality is part of its test.
        return Ordering([](int order) { return order >= 0; });
    }
};

NYX_BLOCK(CompareFamily, IsSmallerComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(
             comparisons::ConditionMenu("a < b", "Checks whether A is smaller than B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel("<", "Value B - Any Type"));
    }
    BlockReturn Run(BlockReturn) override {
        // Not the plain opposite of a >= b: for values without an order both blocks give Error,
        // and neither gives True.
        return Ordering([](int order) { return order < 0; });
    }
};

NYX_BLOCK(CompareFamily, IsSmallerEqualComparison_nyxBlock, comparisons::AnyComparison) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu(
                   "a <= b", "Checks whether A is smaller than or equal to B. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Any Type"))
            .Field("var2", &Self::var2, FieldLabel("<=", "Value B - Any Type"));
    }
    BlockReturn Run(BlockReturn) override {
        // With 3 against 3 the order is 0 and the condition holds; with 4 against 3 it is 1 and it
        // does not.
        return Ordering([](int order) { return order <= 0; });
    }
};

// ---- logic ----

// AND and OR leave B unrun once A decides.
NYX_BLOCK(CompareFamily, ANDComparison_nyxBlock, comparisons::Pair<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("a AND b",
                                          "Checks whether both A and B are True. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Boolean"))
            .Field("var2", &Self::var2, FieldLabel("and", "Value B - Boolean"));
    }
    BlockReturn Run(BlockReturn) override {
        // `&&` is what skips B: when A is False, B's block does not run and none of its side
        // effects happen. Reading both values into variables first would change that.
        value = var1->RunAndGetBool() && var2->RunAndGetBool();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(CompareFamily, ORComparison_nyxBlock, comparisons::Pair<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("a OR b", "Checks whether A or B is True. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Boolean"))
            .Field("var2", &Self::var2, FieldLabel("or", "Value B - Boolean"));
    }
    BlockReturn Run(BlockReturn) override {
        // The mirror case: B runs only when A is False. With A True the result is True, even if
        // B's block would have failed.
        value = var1->RunAndGetBool() || var2->RunAndGetBool();
        return BlockReturn::OK;
    }
};

// Has a single field, so it cannot use the pair base: it derives from the Boolean value directly
// and does its own check for a missing field.
NYX_BLOCK(CompareFamily, NOTComparison_nyxBlock, Bool_Value) {
public:
    Bool_Value* var1 = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("NOT a", "Returns True if A is False, else False."))
            .Field("var1", &Self::var1, FieldLabel("Not", "Value A - Boolean"));
    }
    // Run uses var1 without testing it, so this check is what reports an unset field beforehand.
    void Created() override { RequireFields(*this, var1 != nullptr, "The value must be set."); }
    BlockReturn Run(BlockReturn) override {
        value = !var1->RunAndGetBool();
        return BlockReturn::OK;
    }
};

// ---- typed tests ----

NYX_BLOCK(CompareFamily, Approximately_nyxBlock, comparisons::Pair<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Approximately",
                                          "Checks whether two floats are close to each other. Floats should not be "
                                          "compared with the equal operator because of rounding. Returns True if so, "
                                          "else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Float"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Float"));
    }
    // Replaces the pair's own check to give a different message, so it has to cover both fields
    // itself.
    void Created() override { RequireFields(*this, var1 && var2, "All fields must be set."); }
    BlockReturn Run(BlockReturn) override {
        return Apply([](float a, float b) {
            // The tolerance grows with the larger of the two sizes, about one millionth of it. For
            // 1000 and 1000.0005 it is 0.001, the difference is 0.0005 and the test passes;
            // 1000.01 is too far away.
            const float scale = 9.99999997e-07f * std::max(std::fabs(a), std::fabs(b));
            // The lower bound, eight times the smallest float, matters at zero: for 0 and 0 the
            // scale is 0, and 0 < 0 alone would say False. It is tiny, so 0 and 0.0000001 are
            // still not close: the scale there is only about 1e-13.
            return std::fabs(b - a) < std::max(scale, 8.0f * std::numeric_limits<float>::denorm_min());
        });
    }
};

NYX_BLOCK(CompareFamily, Float_IsEqualComparison_nyxBlock, comparisons::Pair<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Float: a = b",
                                          "Checks whether two floats are equal. Returns True if so, else False. "
                                          "Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Float"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Float"));
    }
    BlockReturn Run(BlockReturn) override {
        // An exact test: 1 and the next float above it, about 1.00000012, are different here but
        // close for Approximately. NaN equals nothing, not even itself.
        return Apply([](float a, float b) { return a == b; });
    }
};

NYX_BLOCK(CompareFamily, Int_IsEqualComparison_nyxBlock, comparisons::Pair<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Int: a = b",
                                          "Checks whether two integers are equal. Returns True if so, else False. "
                                          "Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Integer"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Integer"));
    }
    BlockReturn Run(BlockReturn) override {
        // Gives the same answer as the general block does for two integer fields, without first
        // asking for their kinds.
        return Apply([](int32_t a, int32_t b) { return a == b; });
    }
};

NYX_BLOCK(CompareFamily, String_IsEqualComparison_nyxBlock, comparisons::Pair<String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("String: a = b",
                                          "Checks whether two strings are equal (case-sensitive). Returns True if so, "
                                          "else False. Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - String"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - String"));
    }
    BlockReturn Run(BlockReturn) override {
        // B's run may change A's text (a block reached from both fields), so A's is kept first.
        keptA_ = var1->RunAndReadString();
        // B's text is compared at once, before anything else can run, so it needs no copy of its
        // own. An exception here would leave only keptA_ changed, not `value`.
        value = keptA_ == var2->RunAndReadString();
        return BlockReturn::OK;
    }

private:
    // A's text as it was before B ran; its buffer is reused from run to run.
    std::string keptA_;
};

NYX_BLOCK(CompareFamily, Vector2_IsEqualComparison_nyxBlock, comparisons::Pair<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Vector2: a = b",
                                          "Checks whether two Vector2 values are equal. Returns True if so, else "
                                          "False. Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Vector2"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        // Equal within a tolerance, so equality does not carry over: 0 matches 0.000008 and that
        // matches 0.000016 on one axis, yet 0 and 0.000016 are too far apart.
        return Apply([](platform::Vector2 a, platform::Vector2 b) { return comparisons::Near(a, b); });
    }
};

NYX_BLOCK(CompareFamily, Vector3_IsEqualComparison_nyxBlock, comparisons::Pair<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Vector3: a = b",
                                          "Checks whether two Vector3 values are equal. Returns True if so, else "
                                          "False. Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Vector3"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Vector3"));
    }
    BlockReturn Run(BlockReturn) override {
        // The tolerance covers the whole distance, not each axis. An offset of 0.000007 on two
        // axes gives 9.8e-11 and passes; on all three it gives 1.47e-10 and fails.
        return Apply([](platform::Vector3 a, platform::Vector3 b) { return comparisons::Near(a, b); });
    }
};

NYX_BLOCK(CompareFamily, Color_IsEqualComparison_nyxBlock, comparisons::Pair<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Color: a = b",
                                          "Checks whether two colours are equal. Returns True if so, else False. "
                                          "Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Color"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Color"));
    }
    BlockReturn Run(BlockReturn) override {
        // Two colours that differ only in alpha are not equal: 1 against 0.5 gives 0.25, far above
        // the tolerance.
        return Apply([](platform::Color a, platform::Color b) { return comparisons::Near(a, b); });
    }
};

NYX_BLOCK(CompareFamily, Rect_IsEqualComparison_nyxBlock, comparisons::Pair<Rect_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(comparisons::ConditionMenu("Rect: a = b",
                                          "Checks whether two rectangles are equal. Returns True if so, else False. "
                                          "Faster than the general comparison."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Rect"))
            .Field("var2", &Self::var2, FieldLabel("=", "Value B - Rect"));
    }
    BlockReturn Run(BlockReturn) override {
        // Uses the rectangle's own == with no tolerance added here, the same rule the general
        // block applies to two rectangles.
        return Apply([](const platform::Rect& a, const platform::Rect& b) { return a == b; });
    }
};

NYX_BLOCK(CompareFamily, Rect_Contains_nyxBlock, comparisons::RectPointPair) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d
            .Menu(comparisons::ConditionMenu(
                "Rect Contains", "Checks whether the point lies inside the rectangle. Returns True if so, else False."))
            .Field("var1", &Self::var1, FieldLabel("A", "Value A - Rect"))
            .Field("var2", &Self::var2, FieldLabel("contains", "Value B - Vector2"));
    }
    BlockReturn Run(BlockReturn) override {
        // Whether a point on the border counts is decided by Rect::Contains alone. The order of
        // the fields matters: the rectangle is A, the point is B.
        return Apply([](const platform::Rect& r, platform::Vector2 p) { return r.Contains(p); });
    }
};

NYX_BLOCK(CompareFamily, StringIsEmpty_nyxBlock, Bool_Value) {
public:
    String_Value* str = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        // The label is a named object because its trailing text is set separately; with it the
        // block reads as a sentence, the field followed by "is empty". It is moved into the
        // description and not used afterwards.
        nyxBlockFieldAttribute label = FieldLabel("string", "Value - String");
        label.ShowAfterField = "is empty";
        d.Menu(comparisons::ConditionMenu("String Is Empty",
                                          "Checks whether the string is empty. Returns True if so, else False."))
            .Field("str", &Self::str, std::move(label));
    }
    // Reports an unset string field before Run, which reads through the pointer without a test.
    void Created() override { RequireFields(*this, str != nullptr, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        // Only a text of length zero is empty; one made of spaces is not.
        value = str->RunAndReadString().empty();
        return BlockReturn::OK;
    }
};

// Call this after the runtime's own types are registered, as registerBlockTypes does.
void registerCompareBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
