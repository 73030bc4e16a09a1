/*
 * Resolves a dotted path against a target object and reads or writes the member it ends on.
 * Resolve walks the path part by part, trying a member first and a component of that name second,
 * and leaves the owner and the member in the cached fields. GetValue and SetValue work from those
 * fields; the two blocks call them once TakeTarget has supplied a target, and finish a successful
 * run with EndRun. Structs travel as copies inside a Variant, so writing one of their numbers
 * takes two steps: change the copy, then store it through the parent member.
 */
#include "blocks/ObjectPropertyBlocks.h"

#include <array>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using nyxCommon::nyxReflectionUtil;
using platform::TypeInfo;
using platform::TypeKind;
using platform::Variant;

namespace {

// The numbers of the value structs, by name, in their order in the struct.
struct StructNames {
    TypeKind kind;
    std::array<const char*, 4> names;
};
// The index of a name is the slot number given to Slot, so each row must keep the order of the
// member pointers there: "height" of a Rect is slot 3 and must meet &Rect::height. Shorter structs
// are padded with nullptr. A new struct needs a row, a larger array size and a case in Slot.
constexpr std::array<StructNames, 6> kStructNames{{
    {TypeKind::Vector2, {"x", "y", nullptr, nullptr}},
    {TypeKind::Vector3, {"x", "y", "z", nullptr}},
    {TypeKind::Vector4, {"x", "y", "z", "w"}},
    {TypeKind::Quaternion, {"x", "y", "z", "w"}},
    {TypeKind::Rect, {"x", "y", "width", "height"}},
    {TypeKind::Color, {"r", "g", "b", "a"}},
}};

bool IsStructKind(TypeKind k) {
    for (const StructNames& s : kStructNames) {
        if (s.kind == k) return true;
    }
    return false;
}

bool HoldsStruct(const Variant& v) {
    const TypeInfo* t = v.Type();
    return t && IsStructKind(t->kind);
}

// The pointer leads into the value itself, so writing through it changes v. It is null when v
// holds another type or the slot lies past the last number, such as slot 2 of a Vector2. Callers
// pass only slots of 0 or more.
template <class S, std::size_t N> float* SlotIn(Variant& v, std::array<float S::*, N> members, int slot) {
    S* s = v.Get<S>();
    return s && slot < static_cast<int>(N) ? &(s->*members[static_cast<std::size_t>(slot)]) : nullptr;
}

// The number at that place of the struct a value holds; null for no struct.
float* Slot(Variant& v, int slot) {
    using namespace platform;
    switch (v.kind()) {
        case VariantKind::Vector2: return SlotIn<Vector2, 2>(v, {&Vector2::x, &Vector2::y}, slot);
        case VariantKind::Vector3: return SlotIn<Vector3, 3>(v, {&Vector3::x, &Vector3::y, &Vector3::z}, slot);
        case VariantKind::Vector4:
            return SlotIn<Vector4, 4>(v, {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w}, slot);
        case VariantKind::Quaternion:
            return SlotIn<Quaternion, 4>(v, {&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w}, slot);
        case VariantKind::Rect: return SlotIn<Rect, 4>(v, {&Rect::x, &Rect::y, &Rect::width, &Rect::height}, slot);
        case VariantKind::Color: return SlotIn<Color, 4>(v, {&Color::r, &Color::g, &Color::b, &Color::a}, slot);
        default: return nullptr;
    }
}

// The component of a scene object (or of a component's object) whose class
// has that name, short or full.
platform::Component* ComponentNamed(const Variant& current, std::string_view name) {
    // The value may hold the scene object or one of its components; from a component the search
    // goes up to the owner and covers its siblings too. The first match in the owner's list wins.
    platform::Object* o = current.AsObject();
    platform::SceneObject* owner = dynamic_cast<platform::SceneObject*>(o);
    if (!owner) {
        if (auto* c = dynamic_cast<platform::Component*>(o)) owner = c->owner();
    }
    if (!owner) return nullptr;
    for (const auto& c : owner->components()) {
        const TypeInfo& t = c->GetType();
        if (t.shortName == name || t.fullName == name) return c.get();
    }
    return nullptr;
}

PropertyMember MemberNamed(const TypeInfo* type, std::string_view name) {
    if (!type) return {};
    // Struct kinds are answered from the name table alone; an unknown name there is not looked up
    // in the registry.
    if (IsStructKind(type->kind)) return PropertyMember::OfStruct(*type, name);
    // A property is found before a field of the same name.
    if (const platform::PropertyInfo* p = type->FindProperty(name)) return PropertyMember(nyxReflectionUtil::Member(p));
    if (const platform::FieldInfo* f = type->FindField(name)) return PropertyMember(nyxReflectionUtil::Member(f));
    return {};
}

// The value brought to the member's type where the loose conversions can;
// anything else is assigned as it is (and refused by the member if it must).
template <class T, bool (*TryGet)(const Variant&, T&)> Variant Loosely(const Variant& v) {
    T out{};
    // When the conversion fails the original value goes on, so the default in out is never written
    // as if it had been asked for.
    return TryGet(v, out) ? Variant(out) : v;
}

Variant ConvertedFor(const TypeInfo& type, const Variant& v) {
    switch (type.kind) {
        case TypeKind::String: return Variant(v.ToText());
        case TypeKind::Bool: return Loosely<bool, &nyxReflectionUtil::TryGetBool>(v);
        case TypeKind::Int: return Loosely<int32_t, &nyxReflectionUtil::TryGetInt>(v);
        case TypeKind::Float: return Loosely<float, &nyxReflectionUtil::TryGetFloat>(v);
        case TypeKind::Vector2: return Loosely<platform::Vector2, &nyxReflectionUtil::TryGetVector2>(v);
        case TypeKind::Vector3: return Loosely<platform::Vector3, &nyxReflectionUtil::TryGetVector3>(v);
        case TypeKind::Vector4: return Loosely<platform::Vector4, &nyxReflectionUtil::TryGetVector4>(v);
        case TypeKind::Rect: return Loosely<platform::Rect, &nyxReflectionUtil::TryGetRect>(v);
        case TypeKind::Color: return Loosely<platform::Color, &nyxReflectionUtil::TryGetColor>(v);
        default: return v;
    }
}

}  // namespace

// ---- PropertyMember ----

PropertyMember PropertyMember::OfStruct(const TypeInfo& type, std::string_view name) {
    for (const StructNames& s : kStructNames) {
        if (s.kind != type.kind) continue;
        for (std::size_t i = 0; i < s.names.size(); ++i) {
            // The null test must come first, since a string_view cannot be compared with a null
            // pointer. For "b" of a Color this stops at index 2; "z" of a Vector2 matches nothing
            // and slot_ stays -1, which IsSet() reports as no member.
            if (s.names[i] && name == s.names[i]) {
                PropertyMember m;
                m.slot_ = static_cast<int8_t>(i);
                return m;
            }
        }
    }
    return {};
}

const TypeInfo* PropertyMember::Type() const {
    // Every struct number is a float, which makes SetValue convert the new value to float before
    // Set sees it.
    if (slot_ >= 0) return &platform::TypeOf<float>();
    return nyxReflectionUtil::GetMemberType(reflected_);
}

Variant PropertyMember::Get(const Variant& owner) const {
    if (slot_ >= 0) {
        // Slot needs a Variant it may change, and owner is const, so the number is read from a
        // copy.
        Variant copy = owner;
        const float* f = Slot(copy, slot_);
        return f ? Variant(*f) : Variant();
    }
    return nyxReflectionUtil::GetMemberValue(reflected_, owner.AsReflected());
}

void PropertyMember::Set(Variant& owner, const Variant& value) const {
    if (slot_ < 0) {
        nyxReflectionUtil::SetMemberValue(reflected_, owner.AsReflected(), value);
        return;
    }
    float* f = Slot(owner, slot_);
    if (!f) return;
    // No conversion happens here: a value that does not hold a float is refused and logged.
    // SetValue has already run it through ConvertedFor.
    if (const float* v = value.Get<float>()) {
        *f = *v;
    } else {
        platform::Log::Exception(platform::CannotConvertMessage(value, platform::TypeOf<float>()));
    }
}

// ---- ObjectPropertyData ----

std::shared_ptr<ObjectPropertyData> ObjectPropertyData::Copy() const {
    // Only the stored fields are copied; the copy starts with nothing resolved and finds its own
    // target.
    auto c = std::make_shared<ObjectPropertyData>(isGetter);
    c->propertyPath = propertyPath;
    c->propertyTypeName = propertyTypeName;
    return c;
}

// The fields describe one resolution and must be reset together. A parent member left over would
// send a later struct write to the old owner, and an old cachedMemberType would convert values to
// the wrong type.
void ObjectPropertyData::ClearCached() {
    cachedTargetObj = {};
    cachedTargetParentObj = {};
    cachedTargetMember = {};
    cachedParentMember = {};
    targetObjIsComponent = false;
    cachedMemberType = nullptr;
}

// For "Mover.offset.x" on a scene object with no member called Mover, the first part selects the
// component, the second makes offset its member, and the third moves offset to the parent member,
// takes slot 0 as the target member and keeps the Vector3 copy as target object.
bool ObjectPropertyData::Resolve(const Variant& target, bool cacheTarget) {
    if (!cacheTarget) ClearCached();
    Variant current = target;
    const TypeInfo* type = target.Type();
    std::string_view rest = propertyPath;
    while (true) {
        const std::size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        if (PropertyMember m = MemberNamed(type, part); m.IsSet()) {
            targetObjIsComponent = false;
            // The previous member and owner become the parent before they are overwritten; in the
            // other order the way back for a struct copy would be lost.
            cachedParentMember = cachedTargetMember;
            cachedTargetParentObj = cachedTargetObj;
            cachedTargetMember = m;
            cachedTargetObj = current;
            // The next part is looked up on the member's own type, not on the type of the value
            // just read.
            type = m.Type();
            current = m.Get(current);
        } else if (platform::Component* c = ComponentNamed(current, part)) {
            current = Variant(static_cast<platform::Object*>(c));
            type = &c->GetType();
            targetObjIsComponent = true;
            cachedTargetObj = current;
            // A component is reached by reference, so nothing needs writing back and the members
            // found so far are dropped. A later member part clears targetObjIsComponent again.
            cachedTargetMember = {};
            cachedParentMember = {};
            cachedTargetParentObj = {};
        } else {
            // A part that names nothing fails the whole path, the last part
            // too: writing to the member before it instead would change
            // something the path does not name.
            ClearCached();
            return false;
        }
        if (dot == std::string_view::npos) return true;
        rest.remove_prefix(dot + 1);
    }
}

void ObjectPropertyData::RefreshStructOwner() {
    // Only struct owners are read again. If a kept offset was (1, 2, 3) and y has since become 5,
    // setting x to 9 must store (9, 5, 3); the old copy would bring back y = 2.
    if (cachedParentMember.IsSet() && HoldsStruct(cachedTargetObj)) {
        cachedTargetObj = cachedParentMember.Get(cachedTargetParentObj);
    }
}

bool ObjectPropertyData::GetValue(Variant& value, const Variant& target, bool cacheTarget) {
    // Emptied first, so a path that fails leaves no value from an earlier call.
    value = {};
    if (!(cacheTarget && cachedTargetObj.HasValue())) {
        if (!Resolve(target, cacheTarget)) return false;
    } else {
        RefreshStructOwner();
    }
    value = targetObjIsComponent ? cachedTargetObj : cachedTargetMember.Get(cachedTargetObj);
    // Without this, a later call with cacheTarget on would take these leftovers for a kept
    // resolution.
    if (!cacheTarget) ClearCached();
    return true;
}

bool ObjectPropertyData::SetValue(const Variant& value, const Variant& target, bool cacheTarget) {
    if (!(cacheTarget && cachedTargetObj.HasValue())) {
        if (!Resolve(target, cacheTarget)) return false;
    } else {
        RefreshStructOwner();
    }
    // A path that ends on a component has no member to assign, so it can be read but not written.
    if (targetObjIsComponent) {
        platform::Log::Error("Can't set a component.");
        if (!cacheTarget) ClearCached();
        return false;
    }
    if (cachedTargetObj.IsNone()) return false;
    // The type is looked up once per resolution and stays with it while the target is cached.
    if (!cachedMemberType) cachedMemberType = cachedTargetMember.Type();
    if (!cachedMemberType) {
        platform::Log::Error("Unsupported property type.");
        if (!cacheTarget) ClearCached();
        return false;
    }
    cachedTargetMember.Set(cachedTargetObj, ConvertedFor(*cachedMemberType, value));
    // A struct owner is a copy: the member reaches the real object only when
    // the struct is written back where it came from.
    if (cachedParentMember.IsSet() && HoldsStruct(cachedTargetObj)) {
        cachedParentMember.Set(cachedTargetParentObj, cachedTargetObj);
    }
    if (!cacheTarget) ClearCached();
    return true;
}

// ---- the blocks ----

namespace objectproperty {

nyxBlockFieldAttribute PathLabel(const char* label) {
    return FieldLabel(label, "Property",
                      "The path of the property in dot notation, for example the type name of a component followed "
                      "by the name of its member: Component.member.");
}

nyxBlockFieldAttribute CacheLabel() {
    return FieldLabel("Cache target", "",
                      "Switch this on only when the target object will not change: the target and its property are "
                      "then found on the first run and kept.");
}

}  // namespace objectproperty

BlockReturn GetObjPropertyValue::Run(BlockReturn) {
    if (!TakeTarget()) return BlockReturn::Error;
    if (!propertyData || !propertyData->GetValue(value, cachedTarget, cacheTarget)) {
        Log(platform::LogType::Error, "Error while trying to get value.");
        return BlockReturn::Error;
    }
    EndRun();
    return BlockReturn::OK;
}

BlockReturn SetObjPropertyValue::Run(BlockReturn) {
    // The target is taken before the value block runs, so with no target, or no path record, the
    // value block is not run at all.
    if (!TakeTarget()) return BlockReturn::Error;
    // Without a value block there is nothing to write: the member is left
    // alone rather than cleared.
    if (!value || !propertyData ||
        !propertyData->SetValue(value->RunAndGetValue(), cachedTarget, cacheTarget)) {
        Log(platform::LogType::Error, "Error while trying to set value.");
        return BlockReturn::Error;
    }
    EndRun();
    return BlockReturn::OK;
}

void registerObjectPropertyBlocks(platform::Registry& r) {
    // Only the three stored fields are registered; the results of a resolution stay out of the
    // registry.
    r.Class<ObjectPropertyData>("nyxCirqKit.ObjectPropertyData", nyxCommon::kCirqModule)
        .Field("isGetter", &ObjectPropertyData::isGetter)
        .Field("propertyPath", &ObjectPropertyData::propertyPath)
        .Field("propertyTypeName", &ObjectPropertyData::propertyTypeName);
    NYX_REGISTER_BLOCKS(ObjectPropertyFamily, r);
}

}  // namespace nyxCirqKit
