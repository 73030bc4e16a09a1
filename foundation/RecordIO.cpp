/*
 * Helpers for handling stored records: they name types in messages, check positions and value
 * types, limit the work of a read, and turn single values into bytes. The checks just answer yes
 * or no, and the message builders return text, so the caller decides how a failure is handled. The
 * one state kept between calls is the remaining count in RecordReadBudget.
 */
#include "foundation/RecordIO.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCommon {

using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;

// An array type without a name of its own is spelled from its element, recursively: an unnamed
// array of unnamed arrays of X gives X[][].
std::string RecordTypeName(const TypeInfo* t) {
    if (!t) return "null";
    if (!t->fullName.empty()) return t->fullName;
    if (t->kind == TypeKind::Array) return RecordTypeName(t->element) + "[]";
    return "unnamed type";
}

bool CreatablePlain(const TypeInfo* t) {
    return t && t->kind == TypeKind::PlainObject && !t->isAbstract && t->createPlain;
}

// An empty run at the very end counts as inside: with 10 entries, index 10 with size 0 and index 7
// with size 3 pass, while index 7 with size 4 does not.
bool RunInside(int64_t idx, int64_t size, std::size_t total) {
    return idx >= 0 && size >= 0 && idx + size <= static_cast<int64_t>(total);
}

// Numbers are not converted: an int32_t does not fit a Float element. None fits whatever the
// element kind is.
bool FitsElement(const Variant& v, const TypeInfo& element) {
    if (v.IsNone()) return true;
    switch (element.kind) {
        case TypeKind::Bool: return v.Is<bool>();
        case TypeKind::Int: return v.Is<int32_t>();
        // A plain int32_t is taken without checking that the enum names such a value; an EnumValue
        // must carry this very TypeInfo, compared by address.
        case TypeKind::Enum:
            return v.Is<int32_t>() || (v.Is<platform::EnumValue>() && v.Get<platform::EnumValue>()->type == &element);
        case TypeKind::Byte: return v.Is<uint8_t>();
        case TypeKind::Char: return v.Is<char16_t>();
        case TypeKind::Float: return v.Is<float>();
        case TypeKind::String: return v.Is<std::string>();
        case TypeKind::Vector2: return v.Is<platform::Vector2>();
        case TypeKind::Vector3: return v.Is<platform::Vector3>();
        case TypeKind::Vector4: return v.Is<platform::Vector4>();
        case TypeKind::Rect: return v.Is<platform::Rect>();
        case TypeKind::Color: return v.Is<platform::Color>();
        case TypeKind::EngineObject: {
            platform::Object* o = v.AsObject();
            return o && o->GetType().IsSubclassOf(element);
        }
        case TypeKind::PlainObject: {
            platform::Reflected* p = v.AsPlainRaw();
            return p && p->GetType().IsSubclassOf(element);
        }
        case TypeKind::Any: return true;
        // Array has no case above, so an array as an element of an array is refused.
        default: return false;
    }
}

std::string TooShortMessage(std::string_view subject, std::size_t need, std::size_t have) {
    return "The stored " + std::string(subject) + " needs " + platform::FormatInt(static_cast<int64_t>(need)) +
           " bytes but has " + platform::FormatInt(static_cast<int64_t>(have)) + ".";
}

std::string OutsideMessage(std::string_view what, int64_t pos, std::size_t size) {
    return "The " + std::string(what) + " " + platform::FormatInt(pos) + " is outside the " +
           platform::FormatInt(static_cast<int64_t>(size)) + " stored entries.";
}

// A refused request also empties the budget, so a read cannot go on with smaller ones: with 5
// left, 3 leaves 2, then 4 fails, and after that even 1 fails.
bool RecordReadBudget::Spend(uint64_t n, std::string& err) {
    if (left_ < n) {
        left_ = 0;
        err = "The stored values are shared or nested too often to be read.";
        return false;
    }
    left_ -= n;
    return true;
}

std::optional<nyxConversionUtil::Bytes> DirectValueBytes(TypeKind kind, const Variant& value) {
    // The fallback's type selects both the type looked for in the variant and the GetBytes
    // overload, hence the explicit char16_t{0} and uint8_t{0}. A value of another type is written
    // as the fallback, not refused.
    auto get = [&](auto fallback) {
        using T = decltype(fallback);
        const T* p = value.Get<T>();
        return p ? *p : fallback;
    };
    switch (kind) {
        case TypeKind::Enum: {
            int32_t v = get(int32_t{0});
            if (const auto* e = value.Get<platform::EnumValue>()) v = e->value;
            return nyxConversionUtil::GetBytes(v);
        }
        case TypeKind::Bool: return nyxConversionUtil::GetBytes(get(false));
        case TypeKind::Char: return nyxConversionUtil::GetBytes(get(char16_t{0}));
        case TypeKind::Byte: return nyxConversionUtil::GetBytes(get(uint8_t{0}));
        case TypeKind::Int: return nyxConversionUtil::GetBytes(get(int32_t{0}));
        case TypeKind::Float: return nyxConversionUtil::GetBytes(get(0.0f));
        case TypeKind::String: return nyxConversionUtil::GetBytes(get(std::string()));
        case TypeKind::Vector2: return nyxConversionUtil::GetBytes(get(platform::Vector2()));
        case TypeKind::Vector3: return nyxConversionUtil::GetBytes(get(platform::Vector3()));
        case TypeKind::Vector4: return nyxConversionUtil::GetBytes(get(platform::Vector4()));
        case TypeKind::Color: return nyxConversionUtil::GetBytes(get(platform::Color()));
        case TypeKind::Rect: return nyxConversionUtil::GetBytes(get(platform::Rect()));
        // An empty optional means the kind has no direct byte form, which differs from a supported
        // value that yields no bytes.
        default: return std::nullopt;
    }
}

void LogUnsupportedField(const TypeInfo* t) {
    platform::Log::Error("Unsupported field type (" + RecordTypeName(t) + ")");
}

}  // namespace nyxCommon
