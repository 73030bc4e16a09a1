/*
 * Looks up types and their members by name and carries out reads, writes and calls on objects
 * through what it finds. Publish enters a TypeInfo into a module once; after that the Find
 * functions walk from a type towards its bases, and GetField, SetField and Invoke run the accessor
 * stored in the entry found. Message receivers are looked up often, so their results are kept per
 * type and dropped when a shared revision number moves.
 */
#include "platform/core/Registry.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

// True for the type itself too. Types are compared by address, and an interface counts only when a
// class on the base chain lists it: the interface's own bases are not followed.
bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
        for (const TypeInfo* i : t->interfaces) {
            if (i == &other) return true;
        }
    }
    return false;
}

bool TypeInfo::IsComponent() const { return IsSubclassOf(TypeOf<Component>()); }
// Exact match only, unlike IsComponent, which accepts derived types.
bool TypeInfo::IsSceneObject() const { return this == &TypeOf<SceneObject>(); }

bool TypeInfo::IsValueType() const {
    switch (kind) {
        case TypeKind::Bool:
        case TypeKind::Int:
        case TypeKind::Float:
        case TypeKind::Byte:
        case TypeKind::Char:
        case TypeKind::Long:
        case TypeKind::Double:
        case TypeKind::Vector2:
        case TypeKind::Vector3:
        case TypeKind::Vector4:
        case TypeKind::Rect:
        case TypeKind::Color:
        case TypeKind::Quaternion:
        case TypeKind::Enum: return true;
        default: return false;
    }
}

// Own fields come first, then each base's. A base field with the same name as a derived one is
// listed as well, while FindField returns only the derived one.
std::vector<const FieldInfo*> TypeInfo::PublicFields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) out.push_back(&f);
    }
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& p : t->properties) {
            if (p.name == name) return &p;
        }
    }
    return nullptr;
}

// Overloads are told apart by parameter count alone; of two with the same name and count, the one
// registered first is returned.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, bool isStatic, std::size_t paramCount) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& m : t->methods) {
            if (m.name == name && m.isStatic == isStatic && m.params.size() == paramCount) return &m;
        }
        if (isStatic) break;  // static members are not inherited by lookups on a type
    }
    return nullptr;
}

const ReceiverInfo* TypeInfo::FindReceiver(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& r : t->receivers) {
            if (r.name == name) return &r;
        }
    }
    return nullptr;
}

// Each construction from text takes a new id, even for a text used before. Keep one MessageName
// and reuse it, since each new id asked for lengthens the kept list of the type.
MessageName::MessageName(std::string_view name) : name_(name) {
    static uint32_t next = 0;
    id_ = next++;
}

uint64_t& ReceiverRevision() {
    // One number for all types, because a receiver added to a base class also changes the answer
    // for the types derived from it.
    static uint64_t revision = 1;
    return revision;
}

const ReceiverInfo* TypeInfo::FindReceiver(const MessageName& name) const {
    const uint32_t id = name.id();
    if (id >= keptReceivers_.size()) keptReceivers_.resize(id + 1);
    KeptReceiver& kept = keptReceivers_[id];
    const uint64_t revision = ReceiverRevision();
    // A null result is kept too, so a type without the receiver walks its bases once per revision
    // and not on each message. The revision also guards the kept pointer, which may go stale when
    // a receiver list grows or is cleared.
    if (kept.revision != revision) kept = {revision, FindReceiver(name.name())};
    return kept.receiver;
}

const StepInfo* TypeInfo::FindStep(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& s : t->steps) {
            if (s.name == name) return &s;
        }
    }
    return nullptr;
}

std::optional<int32_t> TypeInfo::EnumValue(std::string_view memberName) const {
    for (const auto& m : enumMembers) {
        if (m.name == memberName) return m.value;
    }
    return std::nullopt;
}

// When two members share a value, the one listed first is returned.
const EnumMember* TypeInfo::EnumMemberOf(int32_t value) const {
    for (const auto& m : enumMembers) {
        if (m.value == value) return &m;
    }
    return nullptr;
}

std::string CannotConvertMessage(const Variant& v, const TypeInfo& to) {
    const TypeInfo* from = v.Type();
    // A value without a type, or with one that has no registered name, reads as "null".
    std::string fromName = from && !from->fullName.empty() ? from->fullName : "null";
    std::string toName = to.fullName.empty() ? std::string("the field's type") : to.fullName;
    return "Object of type '" + fromName + "' cannot be converted to type '" + toName + "'.";
}

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

Module& Registry::AddModule(std::string name, std::string fullName, std::string nameSpace) {
    // A module already there is returned as it is, and the other two arguments are dropped.
    if (Module* m = FindModule(name)) return *m;
    auto m = std::make_unique<Module>();
    m->name = std::move(name);
    m->fullName = std::move(fullName);
    m->nameSpace = std::move(nameSpace);
    modules_.push_back(std::move(m));
    return *modules_.back();
}

Module* Registry::FindModule(std::string_view name) {
    for (auto& m : modules_) {
        if (m->name == name) return m.get();
    }
    return nullptr;
}

bool Registry::Publish(TypeInfo& info, std::string_view fullName, std::string_view moduleName) {
    // The first registration wins: a later one under another name or module changes nothing, and
    // false tells Class and Enum not to fill the type again.
    if (info.registered()) return false;
    Module* module = FindModule(moduleName);
    if (!module) module = &AddModule(std::string(moduleName), std::string(moduleName), std::string());
    info.fullName = std::string(fullName);
    // Splits at the last dot: "System.Collections.ArrayList" gives "ArrayList" in
    // "System.Collections". Without a dot the short name is the full name.
    auto dot = info.fullName.rfind('.');
    if (dot == std::string::npos) {
        info.shortName = info.fullName;
    } else {
        info.shortName = info.fullName.substr(dot + 1);
        info.nameSpace = info.fullName.substr(0, dot);
    }
    info.module = module;
    module->types.emplace(info.fullName, &info);
    published_.push_back(&info);
    return true;
}

const TypeInfo* Registry::Find(std::string_view fullName, std::string_view moduleName) const {
    for (const auto& m : modules_) {
        if (m->name != moduleName) continue;
        auto it = m->types.find(fullName);
        // AddModule keeps module names unique, so a miss here is final.
        return it == m->types.end() ? nullptr : it->second;
    }
    return nullptr;
}

const TypeInfo* Registry::FindAnywhere(std::string_view fullName) const {
    std::string key(fullName);
    for (const auto& m : modules_) {
        auto it = m->types.find(key);
        if (it != m->types.end()) return it->second;
    }
    return nullptr;
}

// A field hides a property of the same name. An empty Variant comes back for an unknown name or a
// property without a getter, so the caller can't tell these from a member that holds nothing.
Variant Registry::GetField(const Reflected& obj, std::string_view field) {
    const TypeInfo& t = obj.GetType();
    if (const FieldInfo* f = t.FindField(field)) return f->get(obj);
    if (const PropertyInfo* p = t.FindProperty(field); p && p->get) return p->get(obj);
    return Variant();
}

bool Registry::SetField(Reflected& obj, std::string_view field, const Variant& value, std::string* error) {
    const TypeInfo& t = obj.GetType();
    std::string err;
    bool ok = false;
    if (const FieldInfo* f = t.FindField(field)) {
        ok = f->set(obj, value, err);
    } else if (const PropertyInfo* p = t.FindProperty(field); p && p->set) {
        // A read-only property has no setter, so writing to it ends in the same message as an
        // unknown name.
        ok = p->set(obj, value, err);
    } else {
        err = "No public field or property named " + std::string(field) + " in " + t.fullName;
    }
    // The caller's string is written on failure only; after a success it keeps its old text.
    if (!ok && error) *error = err;
    return ok;
}

// Only a missing method gives nullopt. Arguments that fail to convert give an empty Variant, the
// same as a call that returns void.
std::optional<Variant> Registry::Invoke(Reflected* self, const TypeInfo& type, std::string_view method,
                                        std::span<const Variant> args, bool isStatic) {
    const MethodInfo* m = type.FindMethod(method, isStatic, args.size());
    if (!m) return std::nullopt;
    return m->invoke(self, args);
}

}  // namespace platform
