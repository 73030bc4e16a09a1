/*
 * Holds the slower half of the generic comparisons, for pairs that are not both integer fields.
 * BoxedEquality and BoxedOrder run both fields into Variants and pass them to EqualityOf or
 * OrderOf, which apply the type rules without logging or touching the block. The two members then
 * log a failure or hand on the result.
 */
#include "blocks/CompareBlocks.h"

#include <string>
#include <string_view>

#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Utf16.h"

namespace nyxCirqKit {
namespace comparisons {

using nyxCommon::nyxReflectionUtil;
using platform::LogType;
using platform::Variant;
using platform::VariantKind;

namespace {

// `equal` means something only when `ok` is true; `error` is set only when it is false.
struct Verdict {
    bool ok = true;
    bool equal = false;
    const char* error = nullptr;
};

Verdict Failed(const char* message) { return {false, false, message}; }

// A string's own text, else its text form written to `scratch`.
std::string_view TextOf(const Variant& v, std::string& scratch) {
    // The view points into `v` or into `scratch`, so both must outlive it. Comparing two values
    // therefore takes two scratch strings.
    if (const std::string* s = v.Get<std::string>()) return *s;
    scratch = v.ToText();
    return scratch;
}

// Generic equality; the inequality is its negation, failures included.
Verdict EqualityOf(const Variant& a, const Variant& b) {
    const bool aNone = a.IsNone();
    const bool bNone = b.IsNone();
    // An empty value equals only another empty value; against anything else it is unequal, not an
    // error.
    if (aNone || bNone) return {true, aNone && bNone};
    if (a.kind() == VariantKind::Object || b.kind() == VariantKind::Object) return {true, a.AsObject() == b.AsObject()};
    // One string is enough to make this a comparison of texts, whichever side it is on.
    if (a.kind() == VariantKind::String || b.kind() == VariantKind::String) {
        std::string textA, textB;
        return {true, TextOf(a, textA) == TextOf(b, textB)};
    }
    bool equal = false;
    // A's kind picks the rule and B is converted to it, so swapping A and B can change which
    // conversion is tried and which message a failure gives.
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
    // The remaining kinds are never converted: both sides must have the same one. A Vector2
    // against a Vector3 fails.
    if (a.kind() == b.kind()) {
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

OrderVerdict OrderOf(const Variant& a, const Variant& b) {
    constexpr const char* kNoOrder = "Could not compare the values in this way.";
    // Unlike equality, order refuses empty values, even two of them.
    if (a.IsNone() || b.IsNone()) return {false, 0, kNoOrder};
    if (a.kind() == VariantKind::String || b.kind() == VariantKind::String) {
        std::string textA, textB;
        return {true, platform::CompareCultureText(TextOf(a, textA), TextOf(b, textB))};
    }
    int32_t order = 0;
    // Without a string, only an integer or a float as A can be ordered; a Boolean or a vector ends
    // in kNoOrder.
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

}  // namespace

// Both fields run, A first, before anything is compared. On failure `value` keeps its earlier
// content and the caller gets Error.
BlockReturn AnyComparison::BoxedEquality(bool negate) {
    const Variant a = var1->RunAndGetValue();
    const Variant b = var2->RunAndGetValue();
    const Verdict v = EqualityOf(a, b);
    if (!v.ok) {
        Log(LogType::Error, v.error);
        return BlockReturn::Error;
    }
    // `!=` flips the result when `negate` is true: equal values give true != true, which is False.
    value = v.equal != negate;
    return BlockReturn::OK;
}

// `order` is written only on success, so callers must check the result first.
bool AnyComparison::BoxedOrder(int& order) {
    const Variant a = var1->RunAndGetValue();
    const Variant b = var2->RunAndGetValue();
    const OrderVerdict v = OrderOf(a, b);
    if (!v.ok) {
        Log(LogType::Error, v.error);
        return false;
    }
    order = v.order;
    return true;
}

}  // namespace comparisons

void registerCompareBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(CompareFamily, r); }

}  // namespace nyxCirqKit
