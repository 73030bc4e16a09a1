/*
 * Reports a tagged value's run-time type, text and emptiness, and compares two values. The
 * switches on kind() read the matching alternative of s_, so the two must stay in step; a
 * mismatched std::get throws. Engine objects sit behind a Ref and plain objects behind a
 * shared_ptr, and either handle can be empty while the kind still names it, so the object cases
 * check for null.
 */
#include "platform/core/Variant.h"

#include "platform/core/NumberText.h"
#include "platform/core/Utf16.h"

namespace platform {

Variant::Variant(Object* o) {
    // A null pointer stores no Ref at all.
    if (o) s_ = Ref<Object>(o);
}

// Empty handles count as none too, but zero, false and an empty string are values.
bool Variant::IsNone() const {
    switch (kind()) {
        case VariantKind::None: return true;
        case VariantKind::Object: return !std::get<Ref<Object>>(s_);
        case VariantKind::Plain: return !std::get<std::shared_ptr<Reflected>>(s_);
        default: return false;
    }
}

// Null means either another kind or a Ref that yields no object; callers cannot tell which.
Object* Variant::AsObject() const {
    if (const auto* r = std::get_if<Ref<Object>>(&s_)) return r->Get();
    return nullptr;
}

// Borrowed pointer: it lasts only while some shared_ptr keeps the object. AsPlain shares ownership
// instead.
Reflected* Variant::AsPlainRaw() const {
    if (const auto* p = std::get_if<std::shared_ptr<Reflected>>(&s_)) return p->get();
    return nullptr;
}

std::shared_ptr<Reflected> Variant::AsPlain() const {
    if (const auto* p = std::get_if<std::shared_ptr<Reflected>>(&s_)) return *p;
    return nullptr;
}

Reflected* Variant::AsReflected() const {
    if (Object* o = AsObject()) return o;
    return AsPlainRaw();
}

// Null for none and for empty handles, so callers must check before using the result.
const TypeInfo* Variant::Type() const {
    switch (kind()) {
        case VariantKind::None: return nullptr;
        case VariantKind::Bool: return &TypeOf<bool>();
        case VariantKind::Int: return &TypeOf<int32_t>();
        case VariantKind::Float: return &TypeOf<float>();
        case VariantKind::Byte: return &TypeOf<uint8_t>();
        case VariantKind::Char: return &TypeOf<char16_t>();
        case VariantKind::Long: return &TypeOf<int64_t>();
        case VariantKind::Double: return &TypeOf<double>();
        case VariantKind::String: return &TypeOf<std::string>();
        case VariantKind::Vector2: return &TypeOf<Vector2>();
        case VariantKind::Vector3: return &TypeOf<Vector3>();
        case VariantKind::Vector4: return &TypeOf<Vector4>();
        case VariantKind::Rect: return &TypeOf<Rect>();
        case VariantKind::Color: return &TypeOf<Color>();
        case VariantKind::Quaternion: return &TypeOf<Quaternion>();
        // The enum type travels with the value, as one alternative serves every enum; it may be
        // null, which ToText allows for.
        case VariantKind::Enum: return std::get<EnumValue>(s_).type;
        case VariantKind::Object: {
            Object* o = AsObject();
            return o ? &o->GetType() : nullptr;
        }
        case VariantKind::Plain: {
            Reflected* p = AsPlainRaw();
            return p ? &p->GetType() : nullptr;
        }
    }
    return nullptr;
}

std::string Variant::ToText() const {
    switch (kind()) {
        case VariantKind::None: return {};
        case VariantKind::Bool: return std::get<bool>(s_) ? "True" : "False";
        case VariantKind::Int: return FormatInt(std::get<int32_t>(s_));
        case VariantKind::Float: return FormatFloat(std::get<float>(s_));
        case VariantKind::Byte: return FormatInt(std::get<uint8_t>(s_));
        // A single UTF-16 unit, so half of a surrogate pair prints as U+FFFD.
        case VariantKind::Char: return FromUtf16(std::u16string(1, std::get<char16_t>(s_)));
        case VariantKind::Long: return FormatInt(std::get<int64_t>(s_));
        case VariantKind::Double: return FormatDouble(std::get<double>(s_));
        case VariantKind::String: return std::get<std::string>(s_);
        // The qualifier is needed: inside this member, plain ToText would find the member and hide
        // the free functions.
        case VariantKind::Vector2: return platform::ToText(std::get<Vector2>(s_));
        case VariantKind::Vector3: return platform::ToText(std::get<Vector3>(s_));
        case VariantKind::Vector4: return platform::ToText(std::get<Vector4>(s_));
        case VariantKind::Rect: return platform::ToText(std::get<Rect>(s_));
        case VariantKind::Color: return platform::ToText(std::get<Color>(s_));
        case VariantKind::Quaternion: return platform::ToText(std::get<Quaternion>(s_));
        case VariantKind::Enum: {
            const auto& e = std::get<EnumValue>(s_);
            if (e.type) {
                if (const EnumMember* m = e.type->EnumMemberOf(e.value)) return m->name;
            }
            // Reached when the type is unknown or no member has this value, so the number is
            // shown.
            return FormatInt(e.value);
        }
        case VariantKind::Object: {
            Object* o = AsObject();
            return o ? o->ToString() : std::string();
        }
        case VariantKind::Plain: {
            Reflected* p = AsPlainRaw();
            return p ? p->ToString() : std::string();
        }
    }
    return {};
}

bool Variant::Equals(const Variant& other) const {
    // Runs before the kind test so that an empty Ref, a null shared_ptr and None all equal each
    // other. Past this line neither side is none, which the plain case needs to dereference both.
    if (IsNone() || other.IsNone()) return IsNone() && other.IsNone();
    // Nothing is converted: Int 1 and Float 1 are unequal.
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case VariantKind::Object: return AsObject() == other.AsObject();
        case VariantKind::Plain: {
            Reflected* a = AsPlainRaw();
            Reflected* b = other.AsPlainRaw();
            // The same object is equal at once; otherwise the left object's own Equals decides.
            return a == b || a->Equals(*b);
        }
        // Compares the held values with their own ==, so a Float holding NaN does not equal even
        // itself.
        default: return s_ == other.s_;
    }
}

}  // namespace platform
