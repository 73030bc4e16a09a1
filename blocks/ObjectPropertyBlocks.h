#pragma once
// The two blocks that read and write any public member of any object by a
// dotted path ("Mover.speed", "Mover.offset.x"), and the stored path record
// they share, which resolves the path through the registry and can keep
// what it resolved between runs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Variant.h"

namespace nyxCirqKit {

// What one part of a path names: a field or property of a registered class,
// or one number of a value struct (x of a Vector3, r of a Color), which the
// registry does not describe.
class PropertyMember {
public:
    PropertyMember() = default;
    explicit PropertyMember(nyxCommon::nyxReflectionUtil::Member m) : reflected_(m) {}
    // The number of that name in a value struct of this type; none otherwise.
    static PropertyMember OfStruct(const platform::TypeInfo& type, std::string_view name);

    bool IsSet() const { return reflected_.field || reflected_.property || slot_ >= 0; }
    const platform::TypeInfo* Type() const;
    platform::Variant Get(const platform::Variant& owner) const;
    // A struct owner is changed in place; a failing write is logged as an
    // exception and changes nothing.
    void Set(platform::Variant& owner, const platform::Variant& value) const;

private:
    nyxCommon::nyxReflectionUtil::Member reflected_;
    int8_t slot_ = -1;
};

class ObjectPropertyData : public platform::Reflected {
    NYX_CLASS(ObjectPropertyData, platform::Reflected)
public:
    ObjectPropertyData() = default;
    explicit ObjectPropertyData(bool getter) : isGetter(getter) {}

    // Stored.
    bool isGetter = true;  // read by the editor only
    std::string propertyPath;
    std::string propertyTypeName;  // for the editor

    // Run time: what the last resolution found.
    platform::Variant cachedTargetObj;  // owner of the member, or the component the path ends on
    platform::Variant cachedTargetParentObj;
    PropertyMember cachedTargetMember;
    PropertyMember cachedParentMember;
    bool targetObjIsComponent = false;
    const platform::TypeInfo* cachedMemberType = nullptr;

    std::string ToString() const override { return propertyPath.empty() ? "-invalid-" : propertyPath; }
    std::shared_ptr<ObjectPropertyData> Copy() const;
    void ClearCached();

    // With cacheTarget, the first successful resolution is kept and later
    // targets are ignored; without it every call resolves from the target
    // and forgets afterwards.
    bool GetValue(platform::Variant& value, const platform::Variant& target, bool cacheTarget);
    bool SetValue(const platform::Variant& value, const platform::Variant& target, bool cacheTarget);

private:
    bool Resolve(const platform::Variant& target, bool cacheTarget);
    // A struct owner is a copy: it is read again from its own owner before
    // use, so that a kept resolution sees the member as it is now.
    void RefreshStructOwner();
};

NYX_BLOCK_FAMILY(ObjectPropertyFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace objectproperty {

inline constexpr char kTargetUnset[] = "The target must be set.";

// What both blocks share: the target, read once per run (once for good with
// cacheTarget), and the path record of the getter's or the setter's kind.
template <class Base, bool Getter> class PropertyAccess : public Base {
public:
    using Super = Base;
    std::shared_ptr<ObjectPropertyData> propertyData = std::make_shared<ObjectPropertyData>(Getter);
    nyxValue_Block* target = nullptr;
    bool cacheTarget = false;
    platform::Variant cachedTarget;  // run time

    void Created() override { RequireFields(*this, target != nullptr, kTargetUnset); }

protected:
    // The target of this run; none is logged.
    bool TakeTarget() {
        if (cachedTarget.IsNone()) cachedTarget = target->RunAndGetValue();
        if (cachedTarget.IsNone()) {
            this->Log(platform::LogType::Error, "The target is invalid.");
            return false;
        }
        return true;
    }
    void EndRun() {
        if (!cacheTarget) cachedTarget = {};
    }
};

nyxBlockFieldAttribute PathLabel(const char* label);
nyxBlockFieldAttribute CacheLabel();

}  // namespace objectproperty

NYX_BLOCK(ObjectPropertyFamily, GetObjPropertyValue, objectproperty::PropertyAccess<SystemObject_Value, true>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Common", "Object", "Get Property Value", BlockType::Variable, 6,
                         "Returns the value of a public field or property of the target object, named by its path.",
                         &platform::TypeOf<platform::Variant>(), "Object"))
            .Field("propertyData", &Self::propertyData, objectproperty::PathLabel("Get"))
            .Field("target", &Self::target, FieldLabel("from", "Target - Object", "The object to read from."))
            .Field("cacheTarget", &Self::cacheTarget, objectproperty::CacheLabel());
    }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(ObjectPropertyFamily, SetObjPropertyValue, objectproperty::PropertyAccess<nyxBlock, false>) {
public:
    nyxValue_Block* value = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Common", "Object", "Set Property Value", BlockType::Action, 6,
                         "Sets a public field or property of the target object, named by its path, to the value."))
            .Field("propertyData", &Self::propertyData, objectproperty::PathLabel("Set"))
            .Field("target", &Self::target, FieldLabel("on", "Target - Object", "The object to change."))
            .Field("value", &Self::value, FieldLabel("to", "Value", "The value to set."))
            .Field("cacheTarget", &Self::cacheTarget, objectproperty::CacheLabel());
    }
    BlockReturn Run(BlockReturn) override;
};

void registerObjectPropertyBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
