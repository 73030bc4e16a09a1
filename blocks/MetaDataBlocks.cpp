/*
 * Holds the non-template half of the metadata blocks: label helpers, the lookup of the object that
 * carries the entries, and the two blocks that do not convert to a fixed type. Both blocks first
 * ask Carrier for the target's metadata interface and fail when there is none.
 */
#include "blocks/MetaDataBlocks.h"

#include "cirq/BlockRegistration.h"

namespace nyxCirqKit {
namespace meta {

// Supplies the type shown in conversion messages. There is no default case, so a value outside the
// listed ones falls through to the empty text.
const char* TypeName(nyxMetaData::DataType type) {
    switch (type) {
        case nyxMetaData::DataType::Bool: return "Bool";
        case nyxMetaData::DataType::Int: return "Int";
        case nyxMetaData::DataType::Float: return "Float";
        case nyxMetaData::DataType::String: return "String";
        case nyxMetaData::DataType::Rect: return "Rect";
        case nyxMetaData::DataType::Color: return "Color";
        case nyxMetaData::DataType::Vector2: return "Vector2";
        case nyxMetaData::DataType::Vector3: return "Vector3";
        case nyxMetaData::DataType::WorldObject: return "WorldObject";
        case nyxMetaData::DataType::AssetObject: return "AssetObject";
    }
    return "";
}

nyxBlockAttribute Menu(const char* name, const char* help, const char* returns, BlockType type) {
    nyxBlockAttribute a = BlockMenu("Variables", "metaData", name, type, 85, help);
    a.ShowIcon = "meta";
    a.ReturnValueString = returns;
    return a;
}

nyxBlockFieldAttribute NameLabel(const char* label, const char* help) {
    return VariableNameLabel(label, "Name - String", help);
}

nyxBlockFieldAttribute TargetLabel(const char* after) {
    nyxBlockFieldAttribute a = SelfTargetLabel("in", "Target", "The Object from which to get the metaData.");
    a.ShowAfterField = after;
    return a;
}

// An unset target gives null, with no fallback to the owning component as the list blocks have.
// The cast also gives null for an empty object or one that does not implement the interface, so
// callers need one check.
nyxCommon::nyxMetaDataInterface* Carrier(SystemObject_Value* target) {
    if (!target) return nullptr;
    const platform::Variant object = target->RunAndGetSystemObject();
    return dynamic_cast<nyxCommon::nyxMetaDataInterface*>(object.AsReflected());
}

}  // namespace meta

BlockReturn GetMeta_nyxBlock::Run(BlockReturn) {
    nyxCommon::nyxMetaDataInterface* carrier = meta::Carrier(target);
    if (!carrier) {
        // Clears the result of an earlier run before failing.
        value = platform::Variant();
        Log(platform::LogType::Error, meta::kTargetInvalid);
        return BlockReturn::Error;
    }
    // A missing entry is not reported here, unlike in the typed getters: the run ends in OK with
    // whatever the carrier returns.
    value = carrier->GetMetaDataValue(varName);
    return BlockReturn::OK;
}

BlockReturn MetaDefined_nyxBlock::Run(BlockReturn) {
    // Set first, so an invalid target also reads as false.
    value = false;
    nyxCommon::nyxMetaDataInterface* carrier = meta::Carrier(target);
    if (!carrier) {
        Log(platform::LogType::Error, meta::kTargetInvalid);
        return BlockReturn::Error;
    }
    // A carrier without entries has no entry of that name: false, not a failure.
    value = carrier->AllMetaData().Contains(varName);
    return BlockReturn::OK;
}

void registerMetaDataBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(MetaDataFamily, r); }

}  // namespace nyxCirqKit
