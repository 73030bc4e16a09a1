/*
 * Fills the type registry with the scripting runtime's enums, value holders, variables, events,
 * handlers and component, each under a "nyxCirqKit." name. The shared bases are registered before
 * the groups that build on them: nyxBlock before the value holders, nyxEvent before the common
 * events, nyxEventHandler before the engine's handlers. Registered field names are strings of
 * their own beside the member pointers, so renaming a C++ member does not change the name in the
 * registry.
 */
#include "cirq/CirqTypes.h"

#include "cirq/CommonEvents.h"
#include "cirq/EngineEventHandlers.h"
#include "cirq/ValueHolders.h"
#include "cirq/ValueSelectors.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqData.h"
#include "cirq/nyxCirqDataJson.h"
#include "cirq/nyxCirqGlobal.h"
#include "cirq/nyxEventHandler.h"
#include "cirq/nyxState.h"
#include "foundation/FoundationTypes.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

namespace {
// A short alias, since nearly every registration below repeats the module.
constexpr const char* M = nyxCommon::kCirqModule;

// Registers one value holder with its `value` as a labelled field. T must have a member named
// `value`, or the call does not compile. Holder<Int_Value>(r, "Int_Value") registers
// "nyxCirqKit.Int_Value".
template <class T> void Holder(platform::Registry& r, const char* name) {
    r.Class<T>(std::string("nyxCirqKit.") + name, M)
        .Field("value", &T::value)
        .FieldAttribute(nyxBlockFieldAttribute("value"));
}
}  // namespace

void registerCirqTypes(platform::Registry& r) {
    nyxCommon::registerFoundationTypes(r);

    // Names and numbers are written out by hand and have to agree with the enum's declaration:
    // Exit is 5 in both. A new enumerator gets no registered name until it is added here too.
    r.Enum<BlockReturn>("nyxCirqKit.BlockReturn", M,
                        {{"OK", 0}, {"True", 1}, {"False", 2}, {"Break", 3}, {"Continue", 4}, {"Exit", 5}, {"Error", 6}});
    r.Enum<BlockType>("nyxCirqKit.BlockType", M, {{"Container", 0}, {"Action", 1}, {"Variable", 2}, {"Condition", 3}});
    r.Enum<VariableType>("nyxCirqKit.VariableType", M,
                         {{"Bool", 0}, {"Int", 1}, {"Float", 2}, {"String", 3}, {"Rect", 4}, {"Color", 5},
                          {"Vector2", 6}, {"Vector3", 7}, {"WorldObject", 8}, {"AssetObject", 9}, {"SystemObject", 10}});
    // The numbers do not line up with VariableType, where Int is 1 and Bool is 0; here they are 7
    // and 5. A value of one enum must be mapped to the other, not cast.
    r.Enum<FieldDataType>("nyxCirqKit.FieldDataType", M,
                          {{"Unknown", 0}, {"Custom", 1}, {"Array", 2}, {"nyxBlock", 3}, {"Enum", 4}, {"Bool", 5},
                           {"Char", 6}, {"Int", 7}, {"Float", 8}, {"String", 9}, {"WorldObject", 10},
                           {"AssetObject", 11}, {"Rect", 12}, {"Vector2", 13}, {"Vector3", 14}, {"Color", 15}});
    r.Enum<nyxAxisV2>("nyxCirqKit.nyxAxisV2", M, {{"X", 0}, {"Y", 1}});
    r.Enum<nyxAxisV3>("nyxCirqKit.nyxAxisV3", M, {{"X", 0}, {"Y", 1}, {"Z", 2}});
    r.Enum<nyxColorValues>("nyxCirqKit.nyxColorValues", M, {{"Red", 0}, {"Green", 1}, {"Blue", 2}, {"Alpha", 3}});
    r.Enum<nyxRectValues>("nyxCirqKit.nyxRectValues", M, {{"X", 0}, {"Y", 1}, {"Width", 2}, {"Height", 3}});

    r.Class<nyxBlock>("nyxCirqKit.nyxBlock", M)
        .Field("active", &nyxBlock::active)
        .Field("blockIsValid", &nyxBlock::blockIsValid)
        .Field("stopAllOnError", &nyxBlock::stopAllOnError)
        .Field("_ed_collapsed", &nyxBlock::_ed_collapsed);
    // Registered without fields, as each holder below adds a `value` of its own type.
    r.Class<nyxValue_Block>("nyxCirqKit.nyxValue_Block", M);
    Holder<Bool_Value>(r, "Bool_Value");
    Holder<Int_Value>(r, "Int_Value");
    Holder<Float_Value>(r, "Float_Value");
    Holder<String_Value>(r, "String_Value");
    Holder<Vector2_Value>(r, "Vector2_Value");
    Holder<Vector3_Value>(r, "Vector3_Value");
    Holder<Rect_Value>(r, "Rect_Value");
    Holder<Color_Value>(r, "Color_Value");
    Holder<WorldObject_Value>(r, "WorldObject_Value");
    Holder<Component_Value>(r, "Component_Value");
    Holder<AssetObject_Value>(r, "AssetObject_Value");
    Holder<SystemObject_Value>(r, "SystemObject_Value");
    Holder<nyxCirq_Value>(r, "nyxCirq_Value");
    Holder<nyxVar_Value>(r, "nyxVar_Value");
    Holder<SpaceEnum_Value>(r, "SpaceEnum_Value");

    // Holds one value field for each of the eleven kinds in VariableType, next to the `type`
    // itself. A new kind needs both a field here and an entry in the enum above.
    r.Class<nyxVar>("nyxCirqKit.nyxVar", M)
        .Field("name", &nyxVar::name)
        .Field("type", &nyxVar::type)
        .Field("boolValue", &nyxVar::boolValue)
        .Field("intValue", &nyxVar::intValue)
        .Field("floatValue", &nyxVar::floatValue)
        .Field("stringValue", &nyxVar::stringValue)
        .Field("rectValue", &nyxVar::rectValue)
        .Field("colorValue", &nyxVar::colorValue)
        .Field("vect2Value", &nyxVar::vect2Value)
        .Field("vect3Value", &nyxVar::vect3Value)
        .Field("goValue", &nyxVar::goValue)
        .Field("uObjValue", &nyxVar::uObjValue)
        .Field("sObjValue", &nyxVar::sObjValue)
        .Field("persist", &nyxVar::persist)
        .CloneByCopy();

    // These four fields are the only ones registered for events in this module's two event tables;
    // the kinds made from them add an attribute but no field.
    r.Class<nyxEvent>("nyxCirqKit.nyxEvent", M)
        .Field("name", &nyxEvent::name)
        .Field("uniqueIdent", &nyxEvent::uniqueIdent)
        .Field("active", &nyxEvent::active)
        .Field("___ed", &nyxEvent::___ed);
    registerCommonEvents(r);

    // Only the link to the host is a registered field. The event lists of the derived handlers are
    // not registered; they are filled at run time through AddEvent.
    r.Class<nyxEventHandler>("nyxCirqKit.nyxEventHandler", M).Field("cirqObject", &nyxEventHandler::cirqObject);
    r.Class<nyxEventTrigger>("nyxCirqKit.nyxEventTrigger", M)
        .Field("eventName", &nyxEventTrigger::eventName)
        .Field("param1", &nyxEventTrigger::param1)
        .Field("param2", &nyxEventTrigger::param2)
        .Field("param3", &nyxEventTrigger::param3);

    // Registered without a field list, unlike nyxState and nyxCirq below; installCirqDataJson is
    // called straight after it.
    r.Class<nyxCirqData>("nyxCirqKit.nyxCirqData", M).CloneByCopy();
    installCirqDataJson();
    r.Class<nyxState>("nyxCirqKit.nyxState", M)
        .Field("name", &nyxState::name)
        .Field("data", &nyxState::data);
    r.Class<nyxCirq>("nyxCirqKit.nyxCirq", M)
        .Field("nyxCirqGlobalBlueprint", &nyxCirq::nyxCirqGlobalBlueprint)
        .Field("states", &nyxCirq::states)
        .Field("vars", &nyxCirq::vars)
        .Field("uniqueIdOnObject", &nyxCirq::uniqueIdOnObject)
        .Field("NeedObjectActive", &nyxCirq::NeedObjectActive);

    registerCirqGlobal(r);
    // The classes added here derive from nyxEvent and nyxEventHandler, both registered above.
    registerEngineEventHandlers(r);
}

}  // namespace nyxCirqKit
