/*
 * Fills the registry with the foundation's types, so that classes, enums and their members can be
 * found by name. The modules go in first, because the type registrations that follow name one of
 * them. Metadata, serialized data, data objects and conditions come next, then the curve and
 * language types, and last the nodes and graphs. An entry pairs a text with a C++ type or member
 * pointer, and neither is derived from the other. Outside the registry, the code flags two
 * interface descriptions and calls one JSON installer.
 */
#include "foundation/FoundationTypes.h"

#include "foundation/LanguagesAsset.h"
#include "foundation/Modules.h"
#include "foundation/UniqueID.h"
#include "foundation/nyxCondition.h"
#include "foundation/nyxCurve.h"
#include "foundation/nyxDataObject.h"
#include "foundation/nyxDataProviderInterface.h"
#include "foundation/nyxGraph.h"
#include "foundation/nyxGraphManager.h"
#include "foundation/nyxGraphNodes.h"
#include "foundation/nyxInlineValue.h"
#include "foundation/nyxMetaData.h"
#include "foundation/nyxNode.h"
#include "foundation/nyxSerializedData.h"
#include "foundation/nyxSerializedDataJson.h"
#include "platform/core/Registry.h"

namespace nyxCommon {

// Stored data refers to types by these full names. A C++ class can be renamed as long as its text
// here stays the same; changing the text makes data that carries the old name miss its type.
void registerFoundationTypes(platform::Registry& registry) {
    // Has to come first: it adds kCommonModule, the module the registrations below are filed
    // under.
    registerFrameworkModules(registry);

    registry.Class<UniqueID>("nyxCommon.UniqueID", kCommonModule).Field("savedIdent", &UniqueID::savedIdent);

    // The pairs are typed in by hand and the compiler does not compare them with the C++ enum. A
    // new or renumbered enumerator needs the same change here, or name and number drift apart.
    registry.Enum<nyxMetaData::DataType>("nyxCommon.nyxMetaData.DataType", kCommonModule,
                                         {{"Bool", 0}, {"Int", 1}, {"Float", 2}, {"String", 3}, {"Rect", 4},
                                          {"Color", 5}, {"Vector2", 6}, {"Vector3", 7}, {"WorldObject", 8},
                                          {"AssetObject", 9}});
    registry.Class<nyxMetaData>("nyxCommon.nyxMetaData", kCommonModule)
        .Field("dataType", &nyxMetaData::dataType)
        .Field("name", &nyxMetaData::name)
        .Field("boolValue", &nyxMetaData::boolValue)
        .Field("intValue", &nyxMetaData::intValue)
        .Field("floatValue", &nyxMetaData::floatValue)
        .Field("stringValue", &nyxMetaData::stringValue)
        .Field("rectValue", &nyxMetaData::rectValue)
        .Field("colorValue", &nyxMetaData::colorValue)
        .Field("vect2Value", &nyxMetaData::vect2Value)
        .Field("vect3Value", &nyxMetaData::vect3Value)
        .Field("goValue", &nyxMetaData::goValue)
        .Field("uObjValue", &nyxMetaData::uObjValue);
    // Taken by reference, so the flag lands on the description TypeOf returned and not on a copy.
    // It is set before Builtin receives the description and before nyxNode and nyxGraph name this
    // interface in Implements.
    platform::TypeInfo& metaDataInterface = platform::TypeOf<nyxMetaDataInterface>();
    metaDataInterface.isInterface = true;
    registry.Builtin(metaDataInterface, "nyxCommon.nyxMetaDataInterface", kCommonModule);

    // These numbers differ from those of nyxMetaData.DataType although many names are shared: Int
    // is 7 here and 1 there, Rect 16 here and 4 there. A number of one enum must not be read as
    // the other.
    registry.Enum<nyxSerializedData::FieldDataType>(
        "nyxCommon.nyxSerializedData.FieldDataType", kCommonModule,
        {{"Unknown", 0}, {"Custom", 1}, {"Array", 2}, {"Enum", 3}, {"Bool", 4}, {"Char", 5}, {"Byte", 6},
         {"Int", 7}, {"Float", 8}, {"String", 9}, {"WorldObject", 10}, {"AssetObject", 11}, {"Vector2", 12},
         {"Vector3", 13}, {"Vector4", 14}, {"Color", 15}, {"Rect", 16}});
    registry.Class<nyxSerializedData>("nyxCommon.nyxSerializedData", kCommonModule).CloneByCopy();
    // Takes no registry, so what it sets up does not depend on the object passed in; it runs again
    // on every call of this function.
    installSerializedDataJson();

    registry.Enum<nyxDataObject::TargetObjectType>("nyxCommon.nyxDataObject.TargetObjectType", kCommonModule,
                                                   {{"Name", 0}, {"Tag", 1}, {"Type", 2}, {"Active", 3}, {"None", 4}});
    registry.Class<nyxDataObject>("nyxCommon.nyxDataObject", kCommonModule)
        .Field("dataProviderName", &nyxDataObject::dataProviderName)
        .Field("targetObjType", &nyxDataObject::targetObjType)
        .Field("targetObjTypeData", &nyxDataObject::targetObjTypeData)
        .Field("componentName", &nyxDataObject::componentName)
        .Field("nfo", &nyxDataObject::nfo);
    registry.Class<nyxCondition>("nyxCommon.nyxCondition", kCommonModule)
        .Field("aType", &nyxCondition::aType)
        .Field("bType", &nyxCondition::bType)
        .Field("combine", &nyxCondition::combine)
        .Field("op", &nyxCondition::op)
        .Field("aVal", &nyxCondition::aVal)
        .Field("bVal", &nyxCondition::bVal)
        .Field("aVar", &nyxCondition::aVar)
        .Field("bVar", &nyxCondition::bVar);
    // Flagged in the same way as nyxMetaDataInterface, but no class registered in this function
    // declares it with Implements.
    platform::TypeInfo& dataProviderInterface = platform::TypeOf<nyxDataProviderInterface>();
    dataProviderInterface.isInterface = true;
    registry.Builtin(dataProviderInterface, "nyxCommon.nyxDataProviderInterface", kCommonModule);
    // The _name entry reaches the member directly, while the name property goes through name() and
    // SetName(). Writing the field therefore bypasses whatever SetName does.
    registry.Class<nyxInlineValue>("nyxCommon.nyxInlineValue", kCommonModule)
        .Field("_name", &nyxInlineValue::_name)
        .Field("valueDataProvider", &nyxInlineValue::valueDataProvider)
        .Property(
            "name", [](const nyxInlineValue& v) { return v.name(); },
            [](nyxInlineValue& v, std::string name) { v.SetName(name); });

    // Mirrors EasingType in Easing.h, from Step at 0 to Quintic at 6, so 4 means Cubic in both
    // places.
    registry.Enum<nyxUtil::EasingType>("nyxCommon.nyxUtil.EasingType", kCommonModule,
                                       {{"Step", 0}, {"Linear", 1}, {"Sine", 2}, {"Quadratic", 3}, {"Cubic", 4},
                                        {"Quartic", 5}, {"Quintic", 6}});
    registry.Class<nyxCurve>("nyxCommon.nyxCurve", kCommonModule)
        .Field("yMin", &nyxCurve::yMin)
        .Field("yMax", &nyxCurve::yMax)
        .Field("values", &nyxCurve::values)
        .Field("easingType", &nyxCurve::easingType)
        .Field("acceleration", &nyxCurve::acceleration);

    registry.Class<LanguageString>("nyxCommon.LanguageString", kCommonModule)
        .Field("id", &LanguageString::id)
        .Field("str", &LanguageString::str);
    // GetStringId can be called by name and is not a plain query: for an id of 0 or below it
    // returns nextStringId and normally moves that field on.
    registry.Class<LanguagesAsset>("nyxCommon.LanguagesAsset", kCommonModule)
        .Field("languages", &LanguagesAsset::languages)
        .Field("nextStringId", &LanguagesAsset::nextStringId)
        .Method("GetStringId", &LanguagesAsset::GetStringId);
    registry.Class<StringsAsset>("nyxCommon.StringsAsset", kCommonModule).Field("strings", &StringsAsset::strings);

    // The leading underscores of __rect belong to the registered name. The nyxNode_ classes below
    // do not list these fields again.
    registry.Class<nyxNode>("nyxCommon.nyxNode", kCommonModule)
        .Implements<nyxMetaDataInterface>()
        .Field("outLinkIds", &nyxNode::outLinkIds)
        .Field("id", &nyxNode::id)
        .Field("customIdent", &nyxNode::customIdent)
        .Field("comment", &nyxNode::comment)
        .Field("showComment", &nyxNode::showComment)
        .Field("metaData", &nyxNode::metaData)
        .Field("__rect", &nyxNode::__rect);
    registry.Class<nyxNode_Start>("nyxCommon.nyxNode_Start", kCommonModule);
    registry.Class<nyxNode_Cond>("nyxCommon.nyxNode_Cond", kCommonModule).Field("conditions", &nyxNode_Cond::conditions);
    registry.Class<nyxNode_Wait>("nyxCommon.nyxNode_Wait", kCommonModule).Field("waitTime", &nyxNode_Wait::waitTime);
    registry.Class<nyxNode_Dbg>("nyxCommon.nyxNode_Dbg", kCommonModule)
        .Field("msgLabel", &nyxNode_Dbg::msgLabel)
        .Field("val", &nyxNode_Dbg::val);
    // Has the same short name and the same values 0 to 3 as the enum of nyxDataObject, but 4 is
    // Self here and None there. The outer class in the full name keeps the two apart.
    registry.Enum<nyxNode_Msg::TargetObjectType>("nyxCommon.nyxNode_Msg.TargetObjectType", kCommonModule,
                                                 {{"Name", 0}, {"Tag", 1}, {"Type", 2}, {"Active", 3}, {"Self", 4}});
    registry.Class<nyxNode_Msg>("nyxCommon.nyxNode_Msg", kCommonModule)
        .Field("targetObjType", &nyxNode_Msg::targetObjType)
        .Field("targetObjTypeData", &nyxNode_Msg::targetObjTypeData)
        .Field("methodName", &nyxNode_Msg::methodName)
        .Field("val", &nyxNode_Msg::val);
    registry.Class<nyxNode_SetVar>("nyxCommon.nyxNode_SetVar", kCommonModule)
        .Field("targetData", &nyxNode_SetVar::targetData)
        .Field("value", &nyxNode_SetVar::value);
    registry.Class<nyxGraph>("nyxCommon.nyxGraph", kCommonModule)
        .Implements<nyxMetaDataInterface>()
        .Field("id", &nyxGraph::id)
        .Field("name", &nyxGraph::name)
        .Field("customIdent", &nyxGraph::customIdent)
        .Field("comment", &nyxGraph::comment)
        .Field("metaData", &nyxGraph::metaData)
        .Field("data", &nyxGraph::data)
        .Field("__view_offset", &nyxGraph::__view_offset);
    registry.Class<nyxGraphManager>("nyxCommon.nyxGraphManager", kCommonModule)
        .Field("graphs", &nyxGraphManager::graphs)
        .Field("metaData", &nyxGraphManager::metaData)
        .Field("__last_node_id", &nyxGraphManager::__last_node_id);
}

}  // namespace nyxCommon
