/*
 * Evaluates conditions that compare an operand A with an operand B and merge the outcome into a
 * running result. Run fetches both operands, handles missing values itself and leaves the rest to
 * Compare, which picks the rule by the values' types. RunList passes each result on to the next
 * condition. Comparisons that cannot be made are logged and count as false.
 */
#include "foundation/nyxCondition.h"

#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace nyxCommon {

using platform::Variant;
using platform::VariantKind;

namespace {

// Codes outside 0 to 5 give false. Texts come through here as well, as their comparison result
// against 0.
template <class T> bool Ordered(int32_t op, const T& a, const T& b) {
    switch (op) {
        case 0: return a == b;
        case 1: return a != b;
        case 2: return a < b;
        case 3: return a <= b;
        case 4: return a > b;
        case 5: return a >= b;
        default: return false;
    }
}

float SquaredDistance(platform::Vector4 a, platform::Vector4 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z, w = a.w - b.w;
    return x * x + y * y + z * z + w * w;
}

// The single-precision value nearest to 1e-10.
constexpr float kNearlyEqual = 9.9999994e-11f;

// The false goes straight back as the comparison's result, so a refused "not equal" is false too.
bool Refuse(const std::string& message) {
    platform::Log::Info(message);
    return false;
}

}  // namespace

bool nyxCondition::Run(bool previous) {
    // Type 0 reads the Val holder and any other type the Var holder. A null holder counts as a
    // none value.
    const Variant a = aType == 0 ? (aVal ? aVal->GetValue() : Variant()) : (aVar ? aVar->GetValue() : Variant());
    const Variant b = bType == 0 ? (bVal ? bVal->GetValue() : Variant()) : (bVar ? bVar->GetValue() : Variant());
    bool result;
    if (!a.IsNone() && !b.IsNone()) {
        result = Compare(a, b);
    } else if (op == 0) {
        result = a.IsNone() && b.IsNone();
    } else if (op == 1) {
        // At least one side is none at this point, so "not equal" holds when exactly one is.
        result = a.IsNone() != b.IsNone();
    } else {
        platform::Log::Error(
            "Could not compare A to B, using the selected comparison operator as one of the values where NULL.");
        result = false;
    }
    // The comparison has already run, so its log lines appear even when previous alone decides. A
    // combine code other than 0 and 1 drops the result and passes previous on.
    if (combine == 0) return previous && result;
    if (combine == 1) return previous || result;
    return previous;
}

bool nyxCondition::Compare(const Variant& a, const Variant& b) const {
    // One object is enough to enter here. A side that holds none gives null, so an object and a
    // plain value are unequal.
    if (a.AsObject() || b.AsObject()) {
        if (op == 0) return a.AsObject() == b.AsObject();
        if (op == 1) return a.AsObject() != b.AsObject();
        return Refuse("Can't use this comparison operator on a AssetObject type.");
    }
    // Has to come before the number branches: the integer 5 and the text "5" are both compared as
    // text, whichever side the text is on.
    if (a.Is<std::string>() || b.Is<std::string>()) {
        return Ordered(op, platform::CompareCultureText(a.ToText(), b.ToText()), 0);
    }
    // From here on the type of A decides, and B is converted to it. An integer A therefore
    // compares as integers even when B is a float.
    if (const bool* av = a.Get<bool>()) {
        if (op != 0 && op != 1) return Refuse("Can't use this comparison operator on a Boolean type.");
        bool equal = false;
        if (!nyxReflectionUtil::TryCompareTo(*av, b, equal))
            return Refuse("Could not compare value 2 to a Boolean type (value 1).");
        return op == 0 ? equal : !equal;
    }
    if (const int32_t* av = a.Get<int32_t>()) {
        int32_t bv = 0;
        if (!nyxReflectionUtil::TryGetInt(b, bv)) return Refuse("Could not compare value 2 to an Integer type (value 1).");
        return Ordered(op, *av, bv);
    }
    if (const float* av = a.Get<float>()) {
        float bv = 0;
        if (!nyxReflectionUtil::TryGetFloat(b, bv)) return Refuse("Could not compare value 2 to an Float type (value 1).");
        return Ordered(op, *av, bv);
    }

    // The cases below compute equal even when the conversion failed, so it means nothing until
    // converted has been checked.
    const char* kind = nullptr;
    bool converted = false;
    bool equal = false;
    switch (a.kind()) {
        case VariantKind::Vector2: {
            kind = "Vector2";
            platform::Vector2 bv, av = *a.Get<platform::Vector2>();
            converted = nyxReflectionUtil::TryGetVector2(b, bv);
            equal = SquaredDistance({av.x, av.y, 0, 0}, {bv.x, bv.y, 0, 0}) < kNearlyEqual;
            break;
        }
        case VariantKind::Vector3: {
            kind = "Vector3";
            platform::Vector3 bv, av = *a.Get<platform::Vector3>();
            converted = nyxReflectionUtil::TryGetVector3(b, bv);
            equal = SquaredDistance({av.x, av.y, av.z, 0}, {bv.x, bv.y, bv.z, 0}) < kNearlyEqual;
            break;
        }
        case VariantKind::Vector4: {
            kind = "Vector4";
            platform::Vector4 bv, av = *a.Get<platform::Vector4>();
            converted = nyxReflectionUtil::TryGetVector4(b, bv);
            equal = SquaredDistance(av, bv) < kNearlyEqual;
            break;
        }
        case VariantKind::Color: {
            kind = "Color";
            platform::Color bv, av = *a.Get<platform::Color>();
            converted = nyxReflectionUtil::TryGetColor(b, bv);
            equal = SquaredDistance({av.r, av.g, av.b, av.a}, {bv.r, bv.g, bv.b, bv.a}) < kNearlyEqual;
            break;
        }
        case VariantKind::Rect: {
            kind = "Rect";
            platform::Rect bv, av = *a.Get<platform::Rect>();
            converted = nyxReflectionUtil::TryGetRect(b, bv);
            // Rectangles need exact equality in all four numbers, without the tolerance used for
            // vectors and colors.
            equal = av.x == bv.x && av.y == bv.y && av.width == bv.width && av.height == bv.height;
            break;
        }
        default: break;
    }
    if (kind) {
        // The operator is checked first, so an ordering operator gets this message even when B
        // could not be converted.
        if (op != 0 && op != 1) return Refuse(std::string("Can't use this comparison operator on a ") + kind + " type.");
        if (!converted) return Refuse(std::string("Could not compare value 2 to an ") + kind + " type (value 1).");
        return op == 0 ? equal : !equal;
    }
    auto typeName = [](const Variant& v) { return v.Type() ? v.Type()->fullName : std::string("null"); };
    return Refuse("Could not compare [" + typeName(a) + "] to [" + typeName(b) + "]");
}

// Folds strictly from left to right with no precedence: outcomes false (combine 0) then true
// (combine 1) give false, then true. The start value is true, so an empty list passes, and a first
// condition with combine 1 leaves the result true whatever it compares. Null entries are skipped.
bool nyxCondition::RunList(const std::vector<std::shared_ptr<nyxCondition>>& conditions) {
    bool result = true;
    for (const auto& c : conditions) {
        if (c) result = c->Run(result);
    }
    return result;
}

std::shared_ptr<nyxCondition> nyxCondition::Copy() const {
    auto c = std::make_shared<nyxCondition>();
    c->aType = aType;
    c->bType = bType;
    c->combine = combine;
    c->op = op;
    // Each operand holder is duplicated through its own Copy rather than shared, and a null one
    // stays null.
    c->aVal = aVal ? aVal->Copy() : nullptr;
    c->bVal = bVal ? bVal->Copy() : nullptr;
    c->aVar = aVar ? aVar->Copy() : nullptr;
    c->bVar = bVar ? bVar->Copy() : nullptr;
    return c;
}

}  // namespace nyxCommon
