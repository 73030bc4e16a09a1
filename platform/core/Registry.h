/*
 * Turns C++ members and functions into entries that can be read, written and called by name.
 * Registry::Class publishes a type and returns a ClassBuilder, whose chained calls store small
 * lambdas in the TypeInfo; each lambda casts the object to its class and lets VariantTraits
 * convert the values. A registration that runs again gets a builder over a scratch TypeInfo, so
 * the same chain of calls leaves the real entry alone. Conversions report failure by returning
 * false with a text, and the lambdas then leave the object as it was.
 */
#pragma once
// The type registry: modules, their namespaces, and the classes registered by
// each module's explicit registration function. Nothing registers itself.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/TextMap.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Variant.h"

namespace platform {

class Component;
class SceneObject;
class Asset;

class Module {
public:
    std::string name;      // "nyxCirq"
    std::string fullName;  // "nyxCirq, Version=1.0.0.0, Culture=neutral"
    std::string nameSpace; // "nyxCirqKit"; empty for a module without one
    TextMap<TypeInfo*> types;  // by full type name
};

// Conversions between C++ values and Variants, used by field accessors,
// method calls and message receivers. From() is strict: the stored kind must
// fit the C++ type (an enum also takes an Int); none gives the zero value.
template <class T, class Enable = void> struct VariantTraits;

std::string CannotConvertMessage(const Variant& v, const TypeInfo& to);

// Passes through unchanged, an empty value included, so a parameter of type Variant accepts
// whatever it is given.
template <class T> struct VariantTraits<T, std::enable_if_t<std::is_same_v<T, Variant>>> {
    static Variant To(const Variant& v) { return v; }
    static bool From(const Variant& v, Variant& out, std::string&) {
        out = v;
        return true;
    }
};

template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                                         std::is_same_v<T, uint8_t> || std::is_same_v<T, char16_t> ||
                                         std::is_same_v<T, int64_t> || std::is_same_v<T, double> ||
                                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                                         std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                                         std::is_same_v<T, Rect> || std::is_same_v<T, Color> ||
                                         std::is_same_v<T, Quaternion>>> {
    static Variant To(const T& v) { return Variant(v); }
    static bool From(const Variant& v, T& out, std::string& err) {
        // A value of kind String is not treated as none here: it goes on to Get, so for a number
        // it is a mismatch and not a silent zero.
        if (v.IsNone() && v.kind() != VariantKind::String) {
            out = T{};
            return true;
        }
        if (const T* p = v.Get<T>()) {
            out = *p;
            return true;
        }
        err = CannotConvertMessage(v, TypeOf<T>());
        return false;
    }
};

template <class T> struct VariantTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    // The enum's type travels with the number, which lets From refuse a value of another enum:
    // Space::Self becomes type Space with value 1.
    static Variant To(const T& v) { return Variant(EnumValue{&TypeOf<T>(), static_cast<int32_t>(v)}); }
    static bool From(const Variant& v, T& out, std::string& err) {
        if (v.IsNone()) {
            out = T{};
            return true;
        }
        if (const auto* e = v.Get<EnumValue>()) {
            // Another enum's value falls through to the error below, even if its number would fit.
            if (e->type == &TypeOf<T>()) {
                out = static_cast<T>(e->value);
                return true;
            }
        }
        // A plain Int is cast as it is, without a look at the registered members.
        if (const auto* i = v.Get<int32_t>()) {
            out = static_cast<T>(*i);
            return true;
        }
        err = CannotConvertMessage(v, TypeOf<T>());
        return false;
    }
};

// Engine objects, held weakly.
template <class T> struct VariantTraits<Ref<T>> {
    static Variant To(const Ref<T>& r) { return Variant(static_cast<Object*>(r.Get())); }
    static bool From(const Variant& v, Ref<T>& out, std::string& err) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (Object* o = v.AsObject()) {
            // The stored object may be of another class, so the cast is checked; a mismatch leaves
            // `out` alone and reports the error.
            if (T* t = dynamic_cast<T*>(o)) {
                out = t;
                return true;
            }
        }
        err = CannotConvertMessage(v, TypeOf<T>());
        return false;
    }
};

// Raw pointers: engine objects or plain objects owned elsewhere.
template <class T> struct VariantTraits<T*> {
    static Variant To(T* p) {
        // Engine objects go in as Object*. Other classes go in as a shared_ptr taken from the
        // object itself, so such an object must already be owned by one; otherwise
        // shared_from_this has nothing to share.
        if constexpr (std::is_base_of_v<Object, T>) {
            return Variant(static_cast<Object*>(p));
        } else {
            if (!p) return Variant();
            return Variant(std::static_pointer_cast<Reflected>(p->shared_from_this()));
        }
    }
    // The pointer handed out carries no ownership, so it must not be kept beyond the life of the
    // object's owner.
    static bool From(const Variant& v, T*& out, std::string& err) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (auto* t = dynamic_cast<T*>(v.AsReflected())) {
            out = t;
            return true;
        }
        err = CannotConvertMessage(v, TypeOf<T>());
        return false;
    }
};

// Plain objects with shared ownership: the converted pointer keeps the object alive by itself,
// unlike the raw pointer form.
template <class T> struct VariantTraits<std::shared_ptr<T>> {
    static Variant To(const std::shared_ptr<T>& p) { return Variant(std::static_pointer_cast<Reflected>(p)); }
    static bool From(const Variant& v, std::shared_ptr<T>& out, std::string& err) {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        if (auto p = v.AsPlain<T>()) {
            out = std::move(p);
            return true;
        }
        err = CannotConvertMessage(v, TypeOf<T>());
        return false;
    }
};

template <class E> struct VariantTraits<std::vector<E>> {
    // Builds a new array that carries its element type and converts item by item. Later changes to
    // the array do not reach the vector; they must be written back through From.
    static Variant To(const std::vector<E>& v) {
        auto arr = std::make_shared<VariantArray>(&TypeOf<E>());
        arr->items.reserve(v.size());
        for (const auto& e : v) arr->items.push_back(VariantTraits<E>::To(e));
        return Variant(arr);
    }
    static bool From(const Variant& v, std::vector<E>& out, std::string& err) {
        if (v.IsNone()) {
            out.clear();
            return true;
        }
        auto arr = v.AsPlain<VariantArray>();
        if (!arr) {
            err = CannotConvertMessage(v, TypeOf<std::vector<E>>());
            return false;
        }
        // Collected aside and moved over at the end, so if the third of five items fails, `out`
        // still has its old contents.
        std::vector<E> result;
        result.reserve(arr->items.size());
        for (const auto& item : arr->items) {
            E e{};
            // The error text comes from the item's own conversion, so it names the element type
            // and not the vector.
            if (!VariantTraits<E>::From(item, e, err)) return false;
            result.push_back(std::move(e));
        }
        out = std::move(result);
        return true;
    }
};

namespace detail {
template <class M> struct MemberTraits;
template <class C, class V> struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};
// Takes a function pointer type apart into return type, parameter list and count. Parameters are
// decayed so that they can be stored: a `const std::string&` parameter is held as a std::string.
template <class F> struct FnTraits;
template <class R, class... A> struct FnTraits<R (*)(A...)> {
    using Return = R;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class C, class... A> struct FnTraits<R (C::*)(A...)> {
    using Return = R;
    using Class = C;
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
// Const member functions share the description of the non-const form.
template <class R, class C, class... A> struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};

// Converts arguments from left to right into the tuple and skips the rest after the first failure.
// Too few arguments fail through the size check; surplus ones would be ignored, but FindMethod has
// already matched the count.
template <class Tuple, std::size_t... I>
bool ConvertArgs(std::span<const Variant> args, Tuple& out, std::index_sequence<I...>) {
    // The text is dropped here; callers learn only that the conversion failed.
    std::string err;
    bool ok = true;
    ((ok = ok && I < args.size() &&
           VariantTraits<std::tuple_element_t<I, Tuple>>::From(args[I], std::get<I>(out), err)),
     ...);
    return ok;
}
// Decayed like the parameters, so a function returning a const reference is listed with the plain
// type.
template <class T> const TypeInfo* TypeOrVoid() {
    if constexpr (std::is_void_v<T>) return &TypeOf<void>();
    else return &TypeOf<std::decay_t<T>>();
}
}  // namespace detail

// Fills in one TypeInfo through chained calls. It holds only a reference, so it must not outlive
// the TypeInfo, and the order of calls matters where a call refers to the last field.
template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& info) : info_(info) {}

    // A public field, read and written through the registry.
    template <class V> ClassBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &TypeOf<V>();
        f.declaringType = &info_;
        // Set for raw pointers and Ref only; a shared_ptr field does not count.
        f.byReference = std::is_pointer_v<V> || detail::IsRef<V>::value;
        // The cast is unchecked, so `self` must be a T or derived from it. Registry::GetField and
        // SetField ensure this by finding the field through the object's own type.
        f.get = [member](const Reflected& self) {
            return VariantTraits<V>::To(static_cast<const T&>(self).*member);
        };
        f.set = [member](Reflected& self, const Variant& v, std::string& err) {
            // Converted into a temporary first, so a value of the wrong type leaves the member
            // untouched.
            V tmp{};
            if (!VariantTraits<V>::From(v, tmp, err)) return false;
            static_cast<T&>(self).*member = std::move(tmp);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Marks the last field as not serialised.
    ClassBuilder& NotSerialized() {
        // Must follow the Field call it is meant for, as a later Field moves "last" on; with no
        // field yet it does nothing.
        if (!info_.fields.empty()) info_.fields.back().notSerialized = true;
        return *this;
    }
    // Attaches editor metadata to the last field.
    ClassBuilder& FieldAttribute(std::any attr) {
        if (!info_.fields.empty()) info_.fields.back().attribute = std::move(attr);
        return *this;
    }
    // One slot per class: a second call replaces the first value.
    ClassBuilder& Attribute(std::any attr) {
        info_.attribute = std::move(attr);
        return *this;
    }
    template <class G> ClassBuilder& ReadOnlyProperty(std::string name, G getter) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        PropertyInfo p;
        p.name = std::move(name);
        p.type = &TypeOf<V>();
        // Only `get` is filled in. The empty `set` is what makes Registry::SetField refuse the
        // property.
        p.get = [getter](const Reflected& self) { return VariantTraits<V>::To(getter(static_cast<const T&>(self))); };
        info_.properties.push_back(std::move(p));
        return *this;
    }
    template <class G, class S> ClassBuilder& Property(std::string name, G getter, S setter) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        PropertyInfo p;
        p.name = std::move(name);
        p.type = &TypeOf<V>();
        // The value type comes from the getter with references and const removed, and the setter
        // receives that same type.
        p.get = [getter](const Reflected& self) { return VariantTraits<V>::To(getter(static_cast<const T&>(self))); };
        p.set = [setter](Reflected& self, const Variant& v, std::string& err) {
            V tmp{};
            // The setter does not run when the conversion fails, so it sees only values of its own
            // type.
            if (!VariantTraits<V>::From(v, tmp, err)) return false;
            setter(static_cast<T&>(self), std::move(tmp));
            return true;
        };
        info_.properties.push_back(std::move(p));
        return *this;
    }
    // A public method (static or member function pointer).
    template <class F> ClassBuilder& Method(std::string name, F fn) {
        using Tr = detail::FnTraits<F>;
        MethodInfo m;
        m.name = std::move(name);
        // Whatever is not a member function pointer counts as static, and FindMethod then finds it
        // only when asked for a static method.
        m.isStatic = !std::is_member_function_pointer_v<F>;
        m.returnType = detail::TypeOrVoid<typename Tr::Return>();
        // The number of entries here is what FindMethod compares with the number of arguments.
        AddParams<typename Tr::Args>(m.params, std::make_index_sequence<Tr::arity>{});
        m.invoke = [fn](Reflected* self, std::span<const Variant> args) -> Variant {
            // The arguments are default-constructed and then filled in, so each parameter type
            // needs a default constructor.
            typename Tr::Args tuple;
            // The function is not called when an argument does not convert, and the caller gets an
            // empty Variant.
            if (!detail::ConvertArgs(args, tuple, std::make_index_sequence<Tr::arity>{})) return Variant();
            if constexpr (std::is_member_function_pointer_v<F>) {
                // `self` must point to a T here, since neither null nor the class is checked; for
                // the static form below it is ignored.
                auto* obj = static_cast<T*>(self);
                if constexpr (std::is_void_v<typename Tr::Return>) {
                    // Arguments are passed as lvalues from the tuple, so a function that changes a
                    // reference parameter changes only this local copy.
                    std::apply([&](auto&&... a) { (obj->*fn)(a...); }, tuple);
                    return Variant();
                } else {
                    // The inner lambda returns by value, so a returned reference is copied while
                    // the tuple it may point into still exists.
                    return VariantTraits<std::decay_t<typename Tr::Return>>::To(
                        std::apply([&](auto&&... a) { return (obj->*fn)(a...); }, tuple));
                }
            } else {
                (void)self;
                if constexpr (std::is_void_v<typename Tr::Return>) {
                    std::apply([&](auto&&... a) { fn(a...); }, tuple);
                    return Variant();
                } else {
                    return VariantTraits<std::decay_t<typename Tr::Return>>::To(
                        std::apply([&](auto&&... a) { return fn(a...); }, tuple));
                }
            }
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // A named-message receiver: a member function taking nothing or one value.
    template <class F> ClassBuilder& Receiver(std::string name, F fn) {
        using Tr = detail::FnTraits<F>;
        static_assert(Tr::arity <= 1, "a receiver takes at most one argument");
        ReceiverInfo r;
        r.name = std::move(name);
        // With one parameter its type is recorded in `param`; a receiver without one leaves that
        // field as it was.
        if constexpr (Tr::arity == 1) {
            using P = std::tuple_element_t<0, typename Tr::Args>;
            r.param = &TypeOf<P>();
            r.invoke = [fn](Component& c, const Variant& arg) {
                P p{};
                std::string err;
                // False means the receiver did not run because the value did not fit; the error
                // text is not passed on.
                if (!VariantTraits<P>::From(arg, p, err)) return false;
                (static_cast<T&>(c).*fn)(p);
                return true;
            };
        } else {
            // The value sent is ignored, so a receiver without a parameter accepts a message with
            // any argument.
            r.invoke = [fn](Component& c, const Variant&) {
                (static_cast<T&>(c).*fn)();
                return true;
            };
        }
        info_.receivers.push_back(std::move(r));
        // Makes each type look its receivers up again. Without this, a type that had kept "no
        // receiver" for this name would go on missing it, and a kept pointer could refer to an
        // entry the push_back has moved.
        ++ReceiverRevision();
        return *this;
    }
    // A step that delayed calls can reach by name.
    ClassBuilder& Step(std::string name, void (T::*fn)()) {
        // No revision change is needed, because FindStep searches the lists each time and keeps
        // nothing.
        info_.steps.push_back(StepInfo{std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    // Copies of this plain class use its copy constructor.
    ClassBuilder& CloneByCopy() {
        // For an abstract class or one without a copy constructor the call compiles but leaves
        // `clonePlain` unset.
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            info_.clonePlain = [](const Reflected& r) {
                // The copy is made as exactly a T, so a derived class needs its own registration
                // to be copied whole.
                return std::static_pointer_cast<Reflected>(std::make_shared<T>(static_cast<const T&>(r)));
            };
        }
        return *this;
    }
    template <class I> ClassBuilder& Implements() {
        info_.interfaces.push_back(&TypeOf<I>());
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    // Pushes the types in declaration order, so that entry i describes argument i.
    template <class Tuple, std::size_t... I> static void AddParams(std::vector<const TypeInfo*>& out, std::index_sequence<I...>) {
        (out.push_back(&TypeOf<std::tuple_element_t<I, Tuple>>()), ...);
    }
    TypeInfo& info_;
};

// Owns the modules but not the types: each TypeInfo comes from TypeOf, and the registry stores
// only its address. Reading the modules and types takes no lock, so registration should be
// finished before other threads look things up.
class Registry {
public:
    static Registry& Instance();

    // Adds a module (idempotent by name). Modules are kept in the order they
    // were added: the platform's order of loaded modules.
    Module& AddModule(std::string name, std::string fullName, std::string nameSpace);
    Module* FindModule(std::string_view name);
    const std::vector<std::unique_ptr<Module>>& Modules() const { return modules_; }
    // Every type published, in registration order; a name given twice shows twice.
    const std::vector<const TypeInfo*>& Published() const { return published_; }

    // Registers T under its full name ("Namespace.Class", or just "Class") in
    // a module. Registering a type twice returns the existing entry unchanged
    // so registration functions may run more than once per process.
    template <class T> ClassBuilder<T> Class(std::string_view fullName, std::string_view moduleName) {
        TypeInfo& info = TypeOf<T>();
        // False when T already has an entry, whatever name or module is asked for this time.
        bool fresh = Publish(info, fullName, moduleName);
        if (fresh) {
            info.isAbstract = std::is_abstract_v<T>;
            // Abstract classes and those without a default constructor get no factory: they can be
            // looked up by name, but nothing is installed here to create them.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                InstallFactory<T>(info);
            }
            return ClassBuilder<T>(info);
        }
        // The caller's chain of Field and Method calls still runs, but writes into the scratch
        // entry, so a second run does not double the members.
        return ClassBuilder<T>(scratch<T>());
    }

    // Registers an enumeration with its members.
    template <class E> void Enum(std::string_view fullName, std::string_view moduleName,
                                 std::initializer_list<EnumMember> members) {
        Enum<E>(fullName, moduleName, std::span<const EnumMember>(members.begin(), members.size()));
    }
    // The same with members gathered at run time (from a table).
    template <class E> void Enum(std::string_view fullName, std::string_view moduleName,
                                 std::span<const EnumMember> members) {
        TypeInfo& info = TypeOf<E>();
        // Members are copied in on the first registration only. The copy matters, because the
        // array behind an initializer_list lives no longer than the call.
        if (Publish(info, fullName, moduleName)) info.enumMembers.assign(members.begin(), members.end());
    }

    // Registers a built-in value type or interface under a name.
    void Builtin(TypeInfo& info, std::string_view fullName, std::string_view moduleName) {
        // The result is not needed: nothing is added beyond name and module, so a repeat has
        // nothing to skip.
        Publish(info, fullName, moduleName);
    }

    // Exact lookup: a full type name in one module.
    const TypeInfo* Find(std::string_view fullName, std::string_view moduleName) const;
    // Exact lookup in every module, in load order.
    const TypeInfo* FindAnywhere(std::string_view fullName) const;

    // Member access by name, with the exact failure texts of the platform.
    static Variant GetField(const Reflected& obj, std::string_view field);
    static bool SetField(Reflected& obj, std::string_view field, const Variant& value, std::string* error = nullptr);
    // Calls a method by name with converted arguments; nullopt when there is
    // no method of that name and arity.
    static std::optional<Variant> Invoke(Reflected* self, const TypeInfo& type, std::string_view method,
                                         std::span<const Variant> args, bool isStatic);

private:
    bool Publish(TypeInfo& info, std::string_view fullName, std::string_view moduleName);
    // One static entry per T, reused by each repeated registration and emptied of its members
    // first, so that they do not pile up. It has no name or module and is never published.
    template <class T> static TypeInfo& scratch() {
        static TypeInfo s(TypeKind::Unknown, nullptr, nullptr);
        s.fields.clear();
        s.properties.clear();
        s.methods.clear();
        s.receivers.clear();
        // Clearing the list invalidates pointers to its receivers, so the kept lookups must be
        // dropped as well.
        ++ReceiverRevision();
        s.steps.clear();
        return s;
    }
    // Only declared here; its body must be visible wherever Class<T> is used with a type that can
    // be default-constructed.
    template <class T> static void InstallFactory(TypeInfo& info);

    // Held by pointer so that a Module keeps its address when the vector grows: TypeInfo::module
    // and the references AddModule returns rely on it.
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<const TypeInfo*> published_;
};

}  // namespace platform

#include "platform/core/RegistryFactory.h"
