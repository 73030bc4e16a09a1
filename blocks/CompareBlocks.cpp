#include "blocks/CompareBlocks.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf16.h"

namespace nyxCirqKit {

using nyxCommon::nyxReflectionUtil;
using platform::LogType;
using platform::Variant;
using platform::VariantKind;

namespace {

// The single-precision value nearest 1e-10.
constexpr float kVectorTolerance = 9.99999944e-11f;

bool Near(platform::Vector2 a, platform::Vector2 b) { return (a - b).SqrMagnitude() < kVectorTolerance; }
bool Near(platform::Vector3 a, platform::Vector3 b) { return (a - b).SqrMagnitude() < kVectorTolerance; }
bool Near(platform::Color a, platform::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kVectorTolerance;
}

struct Verdict {
    bool ok = true;
    bool equal = false;
    const char* error = nullptr;
};

Verdict Failed(const char* message) { return {false, false, message}; }

// A string's own text, else its text form written to `scratch`.
std::string_view TextOf(const Variant& v, std::string& scratch) {
    if (const std::string* s = v.Get<std::string>()) return *s;
    scratch = v.ToText();
    return scratch;
}

// Generic equality; the inequality leaves out the value-struct rule.
Verdict Equality(const Variant& a, const Variant& b, bool valueStructs) {
    const bool aNone = a.IsNone();
    const bool bNone = b.IsNone();
    if (aNone || bNone) return {true, aNone && bNone};
    if (a.kind() == VariantKind::Object || b.kind() == VariantKind::Object) return {true, a.AsObject() == b.AsObject()};
    if (a.kind() == VariantKind::String || b.kind() == VariantKind::String) {
        std::string textA, textB;
        return {true, TextOf(a, textA) == TextOf(b, textB)};
    }
    bool equal = false;
    switch (a.kind()) {
        case VariantKind::Bool:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<bool>(), b, equal))
                return Failed("Could not convert value 2 to Boolean value.");
            return {true, equal};
        case VariantKind::Int:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<int32_t>(), b, equal))
                return Failed("Could not convert value 2 to Integer value.");
            return {true, equal};
        case VariantKind::Float:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<float>(), b, equal))
                return Failed("Could not convert value 2 to Float value.");
            return {true, equal};
        case VariantKind::Char:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<char16_t>(), b, equal))
                return Failed("Could not convert value 2 to Char value.");
            return {true, equal};
        default: break;
    }
    if (valueStructs && a.kind() == b.kind()) {
        switch (a.kind()) {
            case VariantKind::Vector3: return {true, Near(*a.Get<platform::Vector3>(), *b.Get<platform::Vector3>())};
            case VariantKind::Vector2: return {true, Near(*a.Get<platform::Vector2>(), *b.Get<platform::Vector2>())};
            case VariantKind::Color: return {true, Near(*a.Get<platform::Color>(), *b.Get<platform::Color>())};
            case VariantKind::Rect: return {true, *a.Get<platform::Rect>() == *b.Get<platform::Rect>()};
            default: break;
        }
    }
    return Failed("Could not compare the values.");
}

struct OrderVerdict {
    bool ok = true;
    int order = 0;
    const char* error = nullptr;
};

OrderVerdict Order(const Variant& a, const Variant& b) {
    constexpr const char* kNoOrder = "Could not compare the values in this way.";
    if (a.IsNone() || b.IsNone()) return {false, 0, kNoOrder};
    if (a.kind() == VariantKind::String || b.kind() == VariantKind::String) {
        std::string textA, textB;
        return {true, platform::CompareCultureText(TextOf(a, textA), TextOf(b, textB))};
    }
    int32_t order = 0;
    switch (a.kind()) {
        case VariantKind::Int:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<int32_t>(), b, order))
                return {false, 0, "Could not convert value 2 to Integer value."};
            return {true, order};
        case VariantKind::Float:
            if (!nyxReflectionUtil::TryCompareTo(*a.Get<float>(), b, order))
                return {false, 0, "Could not convert value 2 to Float value."};
            return {true, order};
        default: return {false, 0, kNoOrder};
    }
}

enum class OrderTest { Bigger, BiggerEqual, Smaller, SmallerEqual };

constexpr bool Holds(OrderTest test, int order) {
    switch (test) {
        case OrderTest::Bigger: return order > 0;
        case OrderTest::BiggerEqual: return order >= 0;
        case OrderTest::Smaller: return order < 0;
        case OrderTest::SmallerEqual: return order <= 0;
    }
    return false;
}

// The boxed path of the generic equality blocks; the inequality leaves out
// the value-struct rule.
template <class B> [[gnu::noinline]] BlockReturn BoxedEquality(B& self, bool negate) {
    const Variant a = self.var1->RunAndGetValue();
    const Variant b = self.var2->RunAndGetValue();
    const Verdict v = Equality(a, b, !negate);
    if (!v.ok) {
        self.Log(LogType::Error, v.error);
        return BlockReturn::Error;
    }
    self.value = v.equal != negate;
    return BlockReturn::OK;
}

// Integer fields are compared directly: the boxed path would reach the same
// integer rule.
template <class B> BlockReturn RunEquality(B& self, AnyFieldReader& r1, AnyFieldReader& r2, bool negate) {
    try {
        const auto k1 = r1.KindOf(self.var1);
        const auto k2 = r2.KindOf(self.var2);
        if (AnyFieldReader::IsIntKind(k1) && AnyFieldReader::IsIntKind(k2)) {
            const int32_t a = AnyFieldReader::IntOf(k1, self.var1);
            const int32_t b = AnyFieldReader::IntOf(k2, self.var2);
            self.value = (a == b) != negate;
            return BlockReturn::OK;
        }
        return BoxedEquality(self, negate);
    } catch (const std::exception& e) {
        return self.LogCaught(e);
    }
}

template <OrderTest test, class B> [[gnu::noinline]] BlockReturn BoxedOrder(B& self) {
    const Variant a = self.var1->RunAndGetValue();
    const Variant b = self.var2->RunAndGetValue();
    const OrderVerdict v = Order(a, b);
    if (!v.ok) {
        self.Log(LogType::Error, v.error);
        return BlockReturn::Error;
    }
    self.value = Holds(test, v.order);
    return BlockReturn::OK;
}

template <OrderTest test, class B> BlockReturn RunOrder(B& self, AnyFieldReader& r1, AnyFieldReader& r2) {
    try {
        const auto k1 = r1.KindOf(self.var1);
        const auto k2 = r2.KindOf(self.var2);
        if (AnyFieldReader::IsIntKind(k1) && AnyFieldReader::IsIntKind(k2)) {
            const int32_t a = AnyFieldReader::IntOf(k1, self.var1);
            const int32_t b = AnyFieldReader::IntOf(k2, self.var2);
            self.value = Holds(test, a < b ? -1 : (a > b ? 1 : 0));
            return BlockReturn::OK;
        }
        return BoxedOrder<test>(self);
    } catch (const std::exception& e) {
        return self.LogCaught(e);
    }
}

// The field check after loading that most blocks of the family share.
template <class B> void CheckPair(B& self, const char* message) {
    self.blockIsValid = true;
    if (!self.var1 || !self.var2) self.Log(LogType::Error, message);
}

constexpr const char* kAllValues = "All values must be set.";

}  // namespace

// ---- generic equality and ordering ----

void IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsEqualComparison_nyxBlock::Run(BlockReturn) { return RunEquality(*this, read1_, read2_, false); }

void IsNotEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsNotEqualComparison_nyxBlock::Run(BlockReturn) { return RunEquality(*this, read1_, read2_, true); }

void IsBiggerComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsBiggerComparison_nyxBlock::Run(BlockReturn) { return RunOrder<OrderTest::Bigger>(*this, read1_, read2_); }

void IsBiggerEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsBiggerEqualComparison_nyxBlock::Run(BlockReturn) {
    return RunOrder<OrderTest::BiggerEqual>(*this, read1_, read2_);
}

void IsSmallerComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsSmallerComparison_nyxBlock::Run(BlockReturn) { return RunOrder<OrderTest::Smaller>(*this, read1_, read2_); }

void IsSmallerEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn IsSmallerEqualComparison_nyxBlock::Run(BlockReturn) {
    return RunOrder<OrderTest::SmallerEqual>(*this, read1_, read2_);
}

// ---- logic ----

void ANDComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn ANDComparison_nyxBlock::Run(BlockReturn) {
    value = var1->RunAndGetBool() && var2->RunAndGetBool();
    return BlockReturn::OK;
}

void ORComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn ORComparison_nyxBlock::Run(BlockReturn) {
    value = var1->RunAndGetBool() || var2->RunAndGetBool();
    return BlockReturn::OK;
}

void NOTComparison_nyxBlock::Created() {
    blockIsValid = true;
    if (!var1) Log(LogType::Error, "The value must be set.");
}
BlockReturn NOTComparison_nyxBlock::Run(BlockReturn) {
    value = !var1->RunAndGetBool();
    return BlockReturn::OK;
}

// ---- typed tests ----

void Approximately_nyxBlock::Created() { CheckPair(*this, "All fields must be set."); }
BlockReturn Approximately_nyxBlock::Run(BlockReturn) {
    const float a = var1->RunAndGetFloat();
    const float b = var2->RunAndGetFloat();
    const float scale = 9.99999997e-07f * std::max(std::fabs(a), std::fabs(b));
    value = std::fabs(b - a) < std::max(scale, 8.0f * std::numeric_limits<float>::denorm_min());
    return BlockReturn::OK;
}

void Float_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Float_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const float a = var1->RunAndGetFloat();
    value = a == var2->RunAndGetFloat();
    return BlockReturn::OK;
}

void Int_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Int_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const int32_t a = var1->RunAndGetInt();
    value = a == var2->RunAndGetInt();
    return BlockReturn::OK;
}

void String_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn String_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    // B's run may change A's text (a block reached from both fields), so A's is kept first.
    keptA_ = var1->RunAndReadString();
    value = keptA_ == var2->RunAndReadString();
    return BlockReturn::OK;
}

void Vector2_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Vector2_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const platform::Vector2 a = var1->RunAndGetVector2();
    value = Near(a, var2->RunAndGetVector2());
    return BlockReturn::OK;
}

void Vector3_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Vector3_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const platform::Vector3 a = var1->RunAndGetVector3();
    value = Near(a, var2->RunAndGetVector3());
    return BlockReturn::OK;
}

void Color_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Color_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const platform::Color a = var1->RunAndGetColor();
    value = Near(a, var2->RunAndGetColor());
    return BlockReturn::OK;
}

void Rect_IsEqualComparison_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Rect_IsEqualComparison_nyxBlock::Run(BlockReturn) {
    const platform::Rect a = var1->RunAndGetRect();
    value = a == var2->RunAndGetRect();
    return BlockReturn::OK;
}

void Rect_Contains_nyxBlock::Created() { CheckPair(*this, kAllValues); }
BlockReturn Rect_Contains_nyxBlock::Run(BlockReturn) {
    const platform::Rect r = var1->RunAndGetRect();
    value = r.Contains(var2->RunAndGetVector2());
    return BlockReturn::OK;
}

void StringIsEmpty_nyxBlock::Created() {
    blockIsValid = true;
    if (!str) Log(LogType::Error, "All fields should be set.");
}
BlockReturn StringIsEmpty_nyxBlock::Run(BlockReturn) {
    value = str->RunAndReadString().empty();
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

nyxBlockAttribute Condition(const char* name, const char* help) {
    return BlockMenu("Flow", "Comparison", name, BlockType::Condition, 0, help, &platform::TypeOf<bool>(),
                     "Return - Boolean");
}

template <class B>
void Pair(platform::Registry& r, const char* cls, const char* name, const char* help, const char* label2,
          const char* sub1, const char* sub2) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Condition(name, help))
        .Field("var1", &B::var1)
        .FieldAttribute(FieldLabel("A", sub1))
        .Field("var2", &B::var2)
        .FieldAttribute(FieldLabel(label2, sub2));
}

}  // namespace

void registerCompareBlocks(platform::Registry& r) {
    const char* anyA = "Value A - Any Type";
    const char* anyB = "Value B - Any Type";
    Pair<IsEqualComparison_nyxBlock>(r, "IsEqualComparison_nyxBlock", "a = b",
                                     "Checks whether A equals B. Returns True if so, else False.", "=", anyA, anyB);
    Pair<IsNotEqualComparison_nyxBlock>(r, "IsNotEqualComparison_nyxBlock", "a not = b",
                                        "Checks whether A does not equal B. Returns True if so, else False.", "not =",
                                        anyA, anyB);
    Pair<IsBiggerComparison_nyxBlock>(r, "IsBiggerComparison_nyxBlock", "a > b",
                                      "Checks whether A is bigger than B. Returns True if so, else False.", ">", anyA,
                                      anyB);
    Pair<IsBiggerEqualComparison_nyxBlock>(r, "IsBiggerEqualComparison_nyxBlock", "a >= b",
                                           "Checks whether A is bigger than or equal to B. Returns True if so, else "
                                           "False.",
                                           ">=", anyA, anyB);
    Pair<IsSmallerComparison_nyxBlock>(r, "IsSmallerComparison_nyxBlock", "a < b",
                                       "Checks whether A is smaller than B. Returns True if so, else False.", "<", anyA,
                                       anyB);
    Pair<IsSmallerEqualComparison_nyxBlock>(r, "IsSmallerEqualComparison_nyxBlock", "a <= b",
                                            "Checks whether A is smaller than or equal to B. Returns True if so, else "
                                            "False.",
                                            "<=", anyA, anyB);
    Pair<ANDComparison_nyxBlock>(r, "ANDComparison_nyxBlock", "a AND b",
                                 "Checks whether both A and B are True. Returns True if so, else False.", "and",
                                 "Value A - Boolean", "Value B - Boolean");
    Pair<ORComparison_nyxBlock>(r, "ORComparison_nyxBlock", "a OR b",
                                "Checks whether A or B is True. Returns True if so, else False.", "or",
                                "Value A - Boolean", "Value B - Boolean");
    r.Class<NOTComparison_nyxBlock>("nyxCirqKit.NOTComparison_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(Condition("NOT a", "Returns True if A is False, else False."))
        .Field("var1", &NOTComparison_nyxBlock::var1)
        .FieldAttribute(FieldLabel("Not", "Value A - Boolean"));
    Pair<Approximately_nyxBlock>(r, "Approximately_nyxBlock", "Approximately",
                                 "Checks whether two floats are close to each other. Floats should not be compared "
                                 "with the equal operator because of rounding. Returns True if so, else False.",
                                 "=", "Value A - Float", "Value B - Float");
    Pair<Float_IsEqualComparison_nyxBlock>(r, "Float_IsEqualComparison_nyxBlock", "Float: a = b",
                                           "Checks whether two floats are equal. Returns True if so, else False. "
                                           "Faster than the general comparison.",
                                           "=", "Value A - Float", "Value B - Float");
    Pair<Int_IsEqualComparison_nyxBlock>(r, "Int_IsEqualComparison_nyxBlock", "Int: a = b",
                                         "Checks whether two integers are equal. Returns True if so, else False. "
                                         "Faster than the general comparison.",
                                         "=", "Value A - Integer", "Value B - Integer");
    Pair<String_IsEqualComparison_nyxBlock>(r, "String_IsEqualComparison_nyxBlock", "String: a = b",
                                            "Checks whether two strings are equal (case-sensitive). Returns True if "
                                            "so, else False. Faster than the general comparison.",
                                            "=", "Value A - String", "Value B - String");
    Pair<Vector2_IsEqualComparison_nyxBlock>(r, "Vector2_IsEqualComparison_nyxBlock", "Vector2: a = b",
                                             "Checks whether two Vector2 values are equal. Returns True if so, else "
                                             "False. Faster than the general comparison.",
                                             "=", "Value A - Vector2", "Value B - Vector2");
    Pair<Vector3_IsEqualComparison_nyxBlock>(r, "Vector3_IsEqualComparison_nyxBlock", "Vector3: a = b",
                                             "Checks whether two Vector3 values are equal. Returns True if so, else "
                                             "False. Faster than the general comparison.",
                                             "=", "Value A - Vector3", "Value B - Vector3");
    Pair<Color_IsEqualComparison_nyxBlock>(r, "Color_IsEqualComparison_nyxBlock", "Color: a = b",
                                           "Checks whether two colours are equal. Returns True if so, else False. "
                                           "Faster than the general comparison.",
                                           "=", "Value A - Color", "Value B - Color");
    Pair<Rect_IsEqualComparison_nyxBlock>(r, "Rect_IsEqualComparison_nyxBlock", "Rect: a = b",
                                          "Checks whether two rectangles are equal. Returns True if so, else False. "
                                          "Faster than the general comparison.",
                                          "=", "Value A - Rect", "Value B - Rect");
    Pair<Rect_Contains_nyxBlock>(r, "Rect_Contains_nyxBlock", "Rect Contains",
                                 "Checks whether the point lies inside the rectangle. Returns True if so, else False.",
                                 "contains", "Value A - Rect", "Value B - Vector2");
    nyxBlockFieldAttribute emptyLabel = FieldLabel("string", "Value - String");
    emptyLabel.ShowAfterField = "is empty";
    r.Class<StringIsEmpty_nyxBlock>("nyxCirqKit.StringIsEmpty_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(Condition("String Is Empty", "Checks whether the string is empty. Returns True if so, else False."))
        .Field("str", &StringIsEmpty_nyxBlock::str)
        .FieldAttribute(emptyLabel);
}

}  // namespace nyxCirqKit
