#pragma once
// Run-time description of a class, enum or value type. Filled by the explicit
// registration functions of each module (see Registry.h); every lookup by
// name, base-class test and member access by name goes through it.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Variant;
class Reflected;
class Object;
class Component;
class SceneObject;
class Asset;
class Module;
struct Vector2;
struct Vector3;
struct Vector4;
struct Color;
struct Rect;
struct Quaternion;
template <class T> class Ref;

enum class TypeKind : uint8_t {
    Unknown,
    Void,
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
    Array,
    EngineObject,  // scene objects, components, assets: held weakly
    PlainObject,   // any other class, shared
    Any,           // a field or parameter that takes any value
};

class TypeInfo;

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    const TypeInfo* declaringType = nullptr;
    bool notSerialized = false;
    bool byReference = false;  // raw pointers and handles: copies share the target
    std::function<Variant(const Reflected&)> get;
    // Returns false and fills error when the value does not fit the field.
    std::function<bool(Reflected&, const Variant&, std::string& error)> set;
    std::any attribute;  // editor metadata of the field (block field labels)
};

struct PropertyInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    std::function<Variant(const Reflected&)> get;  // empty when not readable
    std::function<bool(Reflected&, const Variant&, std::string& error)> set;  // empty when not writable
};

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    const TypeInfo* returnType = nullptr;
    std::vector<const TypeInfo*> params;
    // self is null for static methods. Arguments are already converted to
    // the parameter kinds by the caller (see Registry::Invoke).
    std::function<Variant(Reflected* self, std::span<const Variant> args)> invoke;
};

// A named-message receiver of a component class.
struct ReceiverInfo {
    std::string name;
    const TypeInfo* param = nullptr;  // null: takes no argument
    std::function<bool(Component&, const Variant&)> invoke;  // false: the argument did not fit
};

// A message name resolved once per class: the first delivery to a class
// finds its receiver (or that it has none) by name and keeps it, so later
// deliveries cost no name compare. Meant for names fixed in code, made once.
class MessageName {
public:
    explicit MessageName(std::string_view name);
    MessageName(const MessageName&) = delete;
    MessageName& operator=(const MessageName&) = delete;
    std::string_view name() const { return name_; }
    uint32_t id() const { return id_; }

private:
    std::string name_;
    uint32_t id_;
};

// Moves on whenever a receiver is registered or dropped, so a class's kept
// resolutions are made again.
uint64_t& ReceiverRevision();

// A step of a component that can be called later by name.
struct StepInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct EnumMember {
    std::string name;
    int32_t value;
};

class TypeInfo {
public:
    TypeInfo(TypeKind kind, const TypeInfo* base, const TypeInfo* element, uint8_t ownSteps = 0xFF,
             const std::type_info* cppType = nullptr)
        : kind(kind), base(base), element(element), ownSteps(ownSteps), cppType(cppType) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    TypeKind kind;
    const TypeInfo* base;
    const TypeInfo* element;  // arrays
    // Components: the frame steps (ComponentStep bits) the class or a base
    // below Component has code for; the engine lists it only in those phases.
    uint8_t ownSteps;
    const std::type_info* cppType;  // the C++ class the record was made for

    std::string fullName;   // "nyxCirqKit.UpdateEvent"
    std::string shortName;  // "UpdateEvent"
    std::string nameSpace;  // "nyxCirqKit"
    const Module* module = nullptr;
    bool isAbstract = false;
    bool isInterface = false;

    std::function<std::shared_ptr<Reflected>()> createPlain;      // plain classes
    // Deep copy of a plain object; when empty, copies go field by field.
    std::function<std::shared_ptr<Reflected>(const Reflected&)> clonePlain;
    std::function<std::unique_ptr<Component>()> constructComponent;  // component classes
    std::function<std::unique_ptr<Asset>()> createAsset;         // asset classes

    std::vector<FieldInfo> fields;  // own, in declaration order
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
    std::vector<ReceiverInfo> receivers;
    std::vector<StepInfo> steps;
    std::vector<EnumMember> enumMembers;
    std::vector<const TypeInfo*> interfaces;
    std::any attribute;  // editor metadata of the class (block menu entries)
    // A class with its own content form (stored records): read and write it.
    std::function<bool(const nlohmann::json&, std::shared_ptr<Reflected>& out, std::string& error)> fromJson;
    std::function<nlohmann::json(const Reflected&)> toJson;

    bool registered() const { return module != nullptr; }
    const std::string& Name() const { return fullName; }

    // True for the type itself, any base class and any declared interface.
    bool IsSubclassOf(const TypeInfo& other) const;
    bool IsEngineObject() const { return kind == TypeKind::EngineObject; }
    bool IsComponent() const;
    bool IsSceneObject() const;
    bool IsValueType() const;  // numbers, bool, char, the value structs, enums

    // Public fields: own before inherited, each in declaration order.
    std::vector<const FieldInfo*> PublicFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const PropertyInfo* FindProperty(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, bool isStatic, std::size_t paramCount) const;
    const ReceiverInfo* FindReceiver(std::string_view name) const;
    // The same for a resolved name, kept per class after the first ask.
    const ReceiverInfo* FindReceiver(const MessageName& name) const;
    const StepInfo* FindStep(std::string_view name) const;
    std::optional<int32_t> EnumValue(std::string_view memberName) const;
    const EnumMember* EnumMemberOf(int32_t value) const;

    template <class A> const A* Attribute() const { return std::any_cast<A>(&attribute); }

private:
    struct KeptReceiver {
        uint64_t revision = 0;  // 0: not resolved
        const ReceiverInfo* receiver = nullptr;
    };
    mutable std::vector<KeptReceiver> keptReceivers_;  // by MessageName id
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class E, class Al> struct IsVector<std::vector<E, Al>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
}  // namespace detail

template <class T> TypeInfo& TypeOf();

namespace detail {
template <class T> constexpr TypeKind KindOf();
template <class T> const TypeInfo* BaseOf() {
    if constexpr (requires { typename T::Super; }) {
        if constexpr (!std::is_same_v<typename T::Super, void>) return &TypeOf<typename T::Super>();
    }
    return nullptr;
}
// Defined beside Component (a class deriving from it has it in view).
template <class T> uint8_t ComponentStepMask();
template <class T> uint8_t StepMaskOf() {
    if constexpr (std::is_class_v<T> && std::is_base_of_v<Component, T>) return ComponentStepMask<T>();
    else return 0xFF;
}
template <class T> const TypeInfo* ElementOf() {
    if constexpr (IsVector<T>::value) return &TypeOf<typename IsVector<T>::Element>();
    return nullptr;
}
}  // namespace detail

class Variant;

// One TypeInfo per C++ type. Its names and members are filled when the type
// is registered; before that only its kind and base are known.
template <class T> TypeInfo& TypeOf() {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (!std::is_same_v<U, T>) {
        return TypeOf<U>();
    } else if constexpr (std::is_pointer_v<T>) {
        return TypeOf<std::remove_cv_t<std::remove_pointer_t<T>>>();
    } else if constexpr (detail::IsRef<T>::value) {
        return TypeOf<typename detail::IsRef<T>::Target>();
    } else if constexpr (detail::IsShared<T>::value) {
        return TypeOf<std::remove_cv_t<typename detail::IsShared<T>::Target>>();
    } else {
        static TypeInfo info(detail::KindOf<T>(), detail::BaseOf<T>(), detail::ElementOf<T>(), detail::StepMaskOf<T>(),
                             &typeid(T));
        return info;
    }
}

}  // namespace platform
