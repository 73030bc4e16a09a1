#pragma once
// Base of everything the registry knows (Reflected), base of engine objects
// (Object), and the weak handle Ref<T> through which code holds them.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/TypeInfo.h"

namespace platform {

struct Vector2;

// Declares the class to the type system: its base and its run-time type.
#define NYX_CLASS(Class, BaseClass)                                                  \
public:                                                                              \
    using Super = BaseClass;                                                         \
    static ::platform::TypeInfo& StaticType() { return ::platform::TypeOf<Class>(); } \
    const ::platform::TypeInfo& GetType() const override { return StaticType(); }

#define NYX_INTERFACE(Class)                                                         \
public:                                                                              \
    using Super = void;                                                              \
    static ::platform::TypeInfo& StaticType() { return ::platform::TypeOf<Class>(); }

class Reflected : public std::enable_shared_from_this<Reflected> {
public:
    using Super = void;
    virtual ~Reflected() = default;
    virtual const TypeInfo& GetType() const = 0;
    // The object's own text; the class's full name unless a class says more.
    virtual std::string ToString() const;
    // Value equality for boxed values; identity for everything else.
    virtual bool Equals(const Reflected& other) const { return this == &other; }
};

// Thrown by a call through a handle whose object is gone. The chain runner and
// the engine's callback dispatch catch it, log it and carry on.
class NullReferenceError : public std::runtime_error {
public:
    NullReferenceError() : std::runtime_error("Object reference not set to an instance of an object.") {}
};

namespace detail {
struct Anchor {
    Object* target;
    uint32_t refs;
};
// Anchors come from a pool of their own, so the handles of a scene's objects
// sit together rather than in one small allocation each.
Anchor* NewAnchor(Object* target);
void FreeAnchor(Anchor* a);
}  // namespace detail

class Engine;

// An engine object: scene objects, components, assets. Owned by its scene,
// its object or the asset store; everyone else holds a Ref.
class Object : public Reflected {
    NYX_CLASS(Object, Reflected)
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    const std::string& name() const { return name_; }
    // The name shown in log lines: a component shows its object's name.
    virtual std::string DisplayName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    uint64_t instanceId() const { return instanceId_; }
    // Marked by Destroy; removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // "name (ShortType)"
    std::string ToString() const override;

    detail::Anchor* anchor();

protected:
    std::string name_;

private:
    friend class Engine;
    friend class SceneObject;
    detail::Anchor* anchor_ = nullptr;
    uint64_t instanceId_ = 0;
    bool destroying_ = false;
};

// Weak handle: tests as none once its object is removed; calling through a
// none handle throws NullReferenceError instead of touching freed memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) Attach(static_cast<Object*>(p)->anchor());
    }
    Ref(const Ref& o) { Attach(o.a_); }
    Ref(Ref&& o) noexcept : a_(o.a_) { o.a_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}
    ~Ref() { Release(); }
    Ref& operator=(const Ref& o) {
        if (o.a_ != a_) {
            Release();
            Attach(o.a_);
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            a_ = o.a_;
            o.a_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) { return *this = Ref(p); }

    T* Get() const { return a_ && a_->target ? static_cast<T*>(a_->target) : nullptr; }
    explicit operator bool() const { return a_ && a_->target; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw NullReferenceError();
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { Release(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U> friend class Ref;
    void Attach(detail::Anchor* a) {
        a_ = a;
        if (a_) ++a_->refs;
    }
    void Release() {
        if (a_) {
            if (--a_->refs == 0 && !a_->target) detail::FreeAnchor(a_);
            a_ = nullptr;
        }
    }
    detail::Anchor* a_ = nullptr;
};

// A handle cast down to a derived class; none when the object is not one.
template <class T, class U> Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

// Alive and not marked for destruction: how the system's "is it none" test reads.
inline bool IsAlive(const Object* o) { return o != nullptr; }
template <class T> bool IsAlive(const Ref<T>& r) { return static_cast<bool>(r); }

namespace detail {
template <class T> constexpr TypeKind KindOf() {
    if constexpr (std::is_same_v<T, void>) return TypeKind::Void;
    else if constexpr (std::is_same_v<T, bool>) return TypeKind::Bool;
    else if constexpr (std::is_same_v<T, int32_t>) return TypeKind::Int;
    else if constexpr (std::is_same_v<T, float>) return TypeKind::Float;
    else if constexpr (std::is_same_v<T, uint8_t>) return TypeKind::Byte;
    else if constexpr (std::is_same_v<T, char16_t>) return TypeKind::Char;
    else if constexpr (std::is_same_v<T, int64_t>) return TypeKind::Long;
    else if constexpr (std::is_same_v<T, double>) return TypeKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return TypeKind::String;
    else if constexpr (std::is_same_v<T, Vector2>) return TypeKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return TypeKind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>) return TypeKind::Vector4;
    else if constexpr (std::is_same_v<T, Rect>) return TypeKind::Rect;
    else if constexpr (std::is_same_v<T, Color>) return TypeKind::Color;
    else if constexpr (std::is_same_v<T, Quaternion>) return TypeKind::Quaternion;
    else if constexpr (std::is_enum_v<T>) return TypeKind::Enum;
    else if constexpr (IsVector<T>::value) return TypeKind::Array;
    else if constexpr (std::is_same_v<T, Variant>) return TypeKind::Any;
    else if constexpr (std::is_base_of_v<Object, T>) return TypeKind::EngineObject;
    else if constexpr (std::is_base_of_v<Reflected, T>) return TypeKind::PlainObject;
    else return TypeKind::Unknown;
}
}  // namespace detail

}  // namespace platform
