#pragma once
// A loosely typed value: a value together with its run-time type, or none.
// Numbers, text and the value structs are held by value (no allocation for
// numbers and structs); engine objects weakly; other objects shared.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

struct EnumValue {
    const TypeInfo* type = nullptr;
    int32_t value = 0;
    friend bool operator==(const EnumValue&, const EnumValue&) = default;
};

// The kind of value a Variant holds, in the order of its storage.
enum class VariantKind : uint8_t {
    None,
    Bool,
    Int,
    Float,
    Byte,
    Char,
    Long,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Rect,
    Color,
    Quaternion,
    Enum,
    Object,  // engine object (weak)
    Plain,   // any other object (shared)
};

class Variant {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, float, uint8_t, char16_t, int64_t, double,
                                 std::string, Vector2, Vector3, Vector4, Rect, Color, Quaternion, EnumValue,
                                 Ref<Object>, std::shared_ptr<Reflected>>;

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : s_(v) {}
    Variant(int32_t v) : s_(v) {}
    Variant(float v) : s_(v) {}
    Variant(uint8_t v) : s_(v) {}
    Variant(char16_t v) : s_(v) {}
    Variant(int64_t v) : s_(v) {}
    Variant(double v) : s_(v) {}
    Variant(std::string v) : s_(std::move(v)) {}
    Variant(const char* v) : s_(std::string(v ? v : "")) {}
    Variant(std::string_view v) : s_(std::string(v)) {}
    Variant(Vector2 v) : s_(v) {}
    Variant(Vector3 v) : s_(v) {}
    Variant(Vector4 v) : s_(v) {}
    Variant(Rect v) : s_(v) {}
    Variant(Color v) : s_(v) {}
    Variant(Quaternion v) : s_(v) {}
    Variant(EnumValue v) : s_(v) {}
    Variant(Object* o);
    Variant(const Object* o) : Variant(const_cast<Object*>(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(const Ref<T>& r) : Variant(static_cast<Object*>(r.Get())) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Reflected, T> && !std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> p) {
        if (p) s_ = std::static_pointer_cast<Reflected>(std::move(p));
    }
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    static Variant FromEnum(E e) {
        return Variant(EnumValue{&TypeOf<E>(), static_cast<int32_t>(e)});
    }

    VariantKind kind() const { return static_cast<VariantKind>(s_.index()); }
    // None: no value, a removed engine object, or an empty shared pointer.
    bool IsNone() const;
    bool HasValue() const { return !IsNone(); }

    template <class T> bool Is() const { return std::holds_alternative<T>(s_); }
    template <class T> const T* Get() const { return std::get_if<T>(&s_); }
    template <class T> T* Get() { return std::get_if<T>(&s_); }

    // The engine object held, null when none or not an engine object.
    Object* AsObject() const;
    template <class T> T* AsObject() const { return dynamic_cast<T*>(AsObject()); }
    // The plain object held, null when none or not a plain object.
    Reflected* AsPlainRaw() const;
    std::shared_ptr<Reflected> AsPlain() const;
    template <class T> std::shared_ptr<T> AsPlain() const { return std::dynamic_pointer_cast<T>(AsPlain()); }
    // Engine or plain object, null otherwise.
    Reflected* AsReflected() const;

    // The run-time type of the value; null for none.
    const TypeInfo* Type() const;

    // The value's text form: a text is itself, numbers in the invariant
    // number format, value structs their standard text, objects their own
    // text, none the empty text.
    std::string ToText() const;
    // Value equality for numbers (same kind), text and value structs;
    // identity for objects; none equals none.
    bool Equals(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.Equals(b); }

    const Storage& storage() const { return s_; }

private:
    Storage s_;
};

// A stored array as a plain object: what array fields read and write.
class VariantArray : public Reflected {
    NYX_CLASS(VariantArray, Reflected)
public:
    VariantArray() = default;
    explicit VariantArray(const TypeInfo* element) : element(element) {}
    const TypeInfo* element = nullptr;
    std::vector<Variant> items;
};

// A boxed value as a plain object, for holders that keep "any object".
class VariantList : public Reflected {
    NYX_CLASS(VariantList, Reflected)
public:
    std::vector<Variant> items;
};

}  // namespace platform
