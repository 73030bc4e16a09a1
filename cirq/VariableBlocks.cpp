/*
 * Writes and reads variables in four scopes: global, local to a cirq, temporary to an event, and
 * metadata on an object. The global, local and temp setters go by name on the first run, creating
 * the variable if needed, and then keep a shared pointer to it so later runs skip the lookup. The
 * global and local ones also remember where the pointer came from and look it up again when that
 * changes. The two temp readers are value holders that other blocks use as inputs, and the
 * metadata setter looks up its target on each run.
 */
#include "cirq/VariableBlocks.h"

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "foundation/Modules.h"
#include "foundation/nyxMetaData.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;
using platform::Variant;

namespace {
// An unset block counts as an empty value, so a setter without toValue stores an empty Variant
// instead of failing.
Variant ValueOf(nyxValue_Block* block) { return block ? block->RunAndGetValue() : Variant(); }

constexpr const char* kNameNotSet = "The Variable Name should be set.";
constexpr const char* kNameMustBeSet = "The Variable Name must be set.";
}  // namespace

// ---- global ----

void SetGlobalVar_nyxBlock::Created() {
    if (varName.empty()) Log(LogType::Error, kNameNotSet);
}

// Resolves the store on each run, but looks the variable up by name only when the store differs
// from the remembered one.
BlockReturn SetGlobalVar_nyxBlock::Run(BlockReturn) {
    nyxCirqGlobal* store = owningCirq ? owningCirq->CirqGlobal() : nullptr;
    if (!store) {
        Log(LogType::Error, "The nyxCirqGlobal object was not found [" + varName + "]");
        return BlockReturn::Error;
    }
    // Computed ahead of the branch so both paths use one evaluation; toValue may have side effects
    // and must not run twice.
    Variant value = ValueOf(toValue);
    // Comparing the store guards against writing to a variable of a former store after it was
    // replaced.
    if (var_ && store_.Get() == store) {
        var_->SetValue(value);
        return BlockReturn::OK;
    }
    // The persist flag takes part here alone; the cached path above changes just the value.
    store->SetVarValue(varName, value, persist);
    store_ = store;
    // Fetched after the write, since that call creates a variable that did not exist before.
    var_ = store->GetVariableShared(varName);
    return BlockReturn::OK;
}

// ---- local ----

void SetLocalVar_nyxBlock::Created() {
    if (varName.empty()) Log(LogType::Error, kNameNotSet);
}

// Sets a variable on the target cirq, or on the owner when no target is set. The cached path needs
// the same host and an unchanged epoch.
BlockReturn SetLocalVar_nyxBlock::Run(BlockReturn) {
    // Evaluated on each run, so one block can write to different cirqs in turn; every change of
    // host leads back to the lookup by name.
    nyxCirq* host = target ? target->RunAndGetnyxCirq() : owningCirq;
    if (!host) {
        Log(LogType::Error, "The Target is invalid [" + varName + "]");
        return BlockReturn::Error;
    }
    // The casts are done once and their outcome is kept, null included, so toValue is expected to
    // stay the same block after the first run.
    if (!sourceKnown_) {
        sourceKnown_ = true;
        intSource_ = dynamic_cast<Int_Value*>(toValue);
        floatSource_ = dynamic_cast<Float_Value*>(toValue);
    }
    // The epoch stands for the state of the host's local variables. If it was 4 when the pointer
    // was taken and is 5 now, the pointer is not used and the name is looked up again.
    if (var_ && host_.Get() == host && hostEpoch_ == host->LocalVarsEpoch()) {
        // An int or float goes straight into the variable without a Variant in between. A null
        // toValue fails both casts and ends up as an empty value through ValueOf.
        if (intSource_) var_->SetInt(intSource_->RunAndGetInt());
        else if (floatSource_) var_->SetFloat(floatSource_->RunAndGetFloat());
        else var_->SetValue(ValueOf(toValue));
        return BlockReturn::OK;
    }
    Variant value = ValueOf(toValue);
    host->SetLocalVarValue(varName, value, persist);
    host_ = host;
    // Read after the write: if adding the variable moves the epoch, an earlier reading would
    // already be out of date on the next run and defeat the cache.
    hostEpoch_ = host->LocalVarsEpoch();
    var_ = host->GetLocalVariableShared(varName);
    return BlockReturn::OK;
}

// ---- metadata ----

void SetMeta_nyxBlock::Created() {
    if (varName.empty() || !target) Log(LogType::Error, "The name and target must be set.");
}

BlockReturn SetMeta_nyxBlock::Run(BlockReturn) {
    Variant object = target ? target->RunAndGetSystemObject() : Variant();
    // The cast gives null for a null pointer as well as for an object without the metadata
    // interface, so the single test below covers both.
    auto* carrier = dynamic_cast<nyxCommon::nyxMetaDataInterface*>(object.AsReflected());
    if (!carrier) {
        Log(LogType::Error, "The Target is invalid");
        return BlockReturn::Error;
    }
    // toValue runs only once a carrier has been found, so an invalid target causes no side effects
    // from it.
    carrier->SetMetaDataValue(varName, ValueOf(toValue));
    return BlockReturn::OK;
}

// ---- temporary ----

void SetTempVar_nyxBlock::Created() {
    if (varName.empty()) Log(LogType::Error, kNameNotSet);
}

// The first run creates or sets the variable in the owning event and keeps it; later runs write to
// it directly and no longer consult the event. This relies on the event keeping the same variable
// object for that name.
BlockReturn SetTempVar_nyxBlock::Run(BlockReturn) {
    // Runs before the event is checked, so the value block is evaluated even when the block ends
    // with an error.
    Variant value = ValueOf(toValue);
    if (var_) {
        var_->SetValue(value);
        return BlockReturn::OK;
    }
    if (!owningEvent) {
        Log(LogType::Error, "The block does not belong to an event.");
        return BlockReturn::Error;
    }
    owningEvent->SetTempVarValue(varName, value);
    var_ = owningEvent->GetTempVariableShared(varName);
    return BlockReturn::OK;
}

void TempVarDefined_nyxBlock::Created() {
    // Makes the inherited getter call Run. Without it RunAndGetBool would return the stored false
    // and the event would not be asked.
    blockIsValid = true;
    if (varName.empty()) Log(LogType::Error, kNameMustBeSet);
}

BlockReturn TempVarDefined_nyxBlock::Run(BlockReturn) {
    // A positive answer is kept, a negative one is asked again. If the first run finds nothing and
    // a later block creates the variable, the next run returns true, and from then on the lookup
    // is skipped.
    if (!known_) known_ = owningEvent && owningEvent->TempVariableDefined(varName);
    value = known_;
    return BlockReturn::OK;
}

void TempVar_nyxBlock::Created() {
    // Needed for the same reason as in the test above: the getter would otherwise return a null
    // variable.
    blockIsValid = true;
    if (varName.empty()) Log(LogType::Error, kNameMustBeSet);
}

// Hands out the event's variable itself, so a consumer such as RunAfter_nyxBlock can write to it.
BlockReturn TempVar_nyxBlock::Run(BlockReturn) {
    if (!var_ && owningEvent) {
        var_ = owningEvent->GetTempVariableShared(varName);
        if (!var_) {
            // Created empty so that callers get a variable they can fill, even if they run before
            // the first setter. Without an owning event this is skipped and the result stays null.
            owningEvent->SetTempVarValue(varName, Variant());
            var_ = owningEvent->GetTempVariableShared(varName);
        }
    }
    value = var_;
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

// Every variable entry shows its scope's icon.
nyxBlockAttribute Attr(const char* sub, const char* name, BlockType type, int32_t order, const char* icon,
                       const char* description) {
    // The shared menu helper fills in the common entries; the icon is added on the copy before it
    // is returned.
    nyxBlockAttribute a = BlockMenu("Variables", sub, name, type, order, description);
    a.ShowIcon = icon;
    return a;
}

constexpr const char* kSetName = "Name of the variable to set.";
constexpr const char* kToValue = "Value to set the variable to.";
constexpr const char* kPersist =
    "Set whether this variable partakes in encoding/ decoding of variable data. This is normally used to persists "
    "the variable value (loading/ saving). Note that object types like SytsemObject, WorldObject and AssetObject "
    "can't be encoded and will not partake even if you set this flag. This flag will only be applied to new "
    "variables and will not change the flag if the variable already exist so that you can be sure it will not "
    "change the flag for variables you defined in the editor if yo uforget to change it here.";
}  // namespace

// Describes the blocks and fields to the registry. As in a chain of labels, each field attribute
// belongs to the field named just before it.
void registerVariableBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kCirqModule;
    registerCirqGlobal(r);

    r.Class<SetGlobalVar_nyxBlock>("nyxCirqKit.SetGlobalVar_nyxBlock", M)
        .Attribute(Attr("Global Variables", "Set Global Value", BlockType::Action, 80, "global",
                        "Set the value of a global variable. Will create a new global variable if the named "
                        "variable does not exist."))
        .Field("varName", &SetGlobalVar_nyxBlock::varName)
        .FieldAttribute(VariableNameLabel("Set", "Variable Name - String", kSetName))
        .Field("toValue", &SetGlobalVar_nyxBlock::toValue)
        .FieldAttribute(FieldLabel("to", "Value - Any", kToValue))
        .Field("persist", &SetGlobalVar_nyxBlock::persist)
        .FieldAttribute(FieldLabel("persist", "Persist - Boolean", kPersist));

    r.Class<SetLocalVar_nyxBlock>("nyxCirqKit.SetLocalVar_nyxBlock", M)
        .Attribute(Attr("Local Variables", "Set Local Value", BlockType::Action, 81, "local",
                        "Set the value of a local variable. Will create a new local variable if the named "
                        "variable does not exist."))
        .Field("varName", &SetLocalVar_nyxBlock::varName)
        .FieldAttribute(VariableNameLabel("Set", "Variable Name - String", kSetName))
        .Field("target", &SetLocalVar_nyxBlock::target)
        .FieldAttribute(SelfTargetLabel("in", "Target - nyxCirq Object",
                                        "The nyxCirq Object in which to set the variable. You may leave this unset "
                                        "to set a local variable of the current Cirq object (Self nyxCirq)."))
        .Field("toValue", &SetLocalVar_nyxBlock::toValue)
        .FieldAttribute(FieldLabel("to", "Value - Any", kToValue))
        .Field("persist", &SetLocalVar_nyxBlock::persist)
        .FieldAttribute(FieldLabel("persist", "Persist - Boolean", kPersist));

    // Has no persist field, in line with Run, which passes just the name and value to the event.
    r.Class<SetTempVar_nyxBlock>("nyxCirqKit.SetTempVar_nyxBlock", M)
        .Attribute(Attr("Temp Variables", "Set Temp Value", BlockType::Action, 82, "temp",
                        "Set the value of a temp variable. Will create a new temp variable if the named variable "
                        "does not exist."))
        .Field("varName", &SetTempVar_nyxBlock::varName)
        .FieldAttribute(VariableNameLabel("Set", "Variable Name - String", kSetName))
        .Field("toValue", &SetTempVar_nyxBlock::toValue)
        .FieldAttribute(FieldLabel("to", "Value - Any", kToValue));

    // Built as a local because the return text and type must be filled in before the attribute is
    // handed to the registry.
    nyxBlockAttribute defined = Attr("Temp Variables", "Variable Defined", BlockType::Condition, 82, "temp",
                                     "Return True if the named variable exist, else False.");
    defined.ReturnValueString = "Return - Boolean";
    defined.ReturnValueType = &platform::TypeOf<bool>();
    nyxBlockFieldAttribute definedName = VariableNameLabel("Name", "Variable Name - String", "Name of a temp variable.");
    definedName.ShowAfterField = "is Defined";
    r.Class<TempVarDefined_nyxBlock>("nyxCirqKit.TempVarDefined_nyxBlock", M)
        .Attribute(defined)
        .Field("varName", &TempVarDefined_nyxBlock::varName)
        .FieldAttribute(definedName);

    nyxBlockAttribute tempVar = Attr("Temp Variables", "Temp Variable", BlockType::Variable, 82, "temp",
                                     "Find and return a reference to the named temp variable. Will create a new "
                                     "temp variable, holding no value, if the named variable does not exist.");
    tempVar.ReturnValueString = "Return - nyxVar";
    // The declared result is the variable type, not the type of its content, matching the pointer
    // that Run stores.
    tempVar.ReturnValueType = &nyxVar::StaticType();
    r.Class<TempVar_nyxBlock>("nyxCirqKit.TempVar_nyxBlock", M)
        .Attribute(tempVar)
        .Field("varName", &TempVar_nyxBlock::varName)
        .FieldAttribute(VariableNameLabel("Name", "Variable Name - String", "Name of a local variable."));

    r.Class<SetMeta_nyxBlock>("nyxCirqKit.SetMeta_nyxBlock", M)
        .Attribute(Attr("metaData", "Set Value", BlockType::Action, 85, "meta",
                        "Set the value of a metaData entry. Will create a new metaData entry if the named data does "
                        "not exist."))
        .Field("varName", &SetMeta_nyxBlock::varName)
        .FieldAttribute(VariableNameLabel("Set", "Name - String", "Name of the metaData entry to set."))
        .Field("target", &SetMeta_nyxBlock::target)
        .FieldAttribute(SelfTargetLabel("in", "Target", "The Object in which to set the metaData."))
        .Field("toValue", &SetMeta_nyxBlock::toValue)
        .FieldAttribute(FieldLabel("to", "Value - Any", "Value to set the data to."));
}

}  // namespace nyxCirqKit
