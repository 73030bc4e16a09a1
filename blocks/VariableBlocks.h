#pragma once
// The variable blocks: write a global, local, temporary or metadata value,
// test for a temporary variable and yield one, and read global and local
// variables as numbers and Booleans.
//
// Each keeps the variable it found as a shared handle together with what it
// was found in, and looks the name up again only when that changes; so a
// block never holds a pointer into a table or host that has gone.

#include <cstdint>
#include <string>
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqGlobal.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxVar.h"
#include "foundation/Modules.h"
#include "foundation/nyxMetaData.h"

namespace nyxCirqKit {

// The local variable a block reads, kept with the host and the table version
// it was found in, so that a run looks the name up again only when the host
// or its table changed (or the variable was missing).
class LocalVarLookup {
public:
    // `own` is the block's own host.
    nyxVar* Find(nyxCirq& host, const nyxCirq* own, std::string_view name);
    // The kept variable when it is still the one of that host, else null.
    nyxVar* Kept(const nyxCirq& host) const {
        return var_ && host_.Get() == &host && epoch_ == host.LocalVarsEpoch() ? var_.get() : nullptr;
    }
    // The same for the block's own host, which outlives the block and so
    // needs no handle check.
    nyxVar* KeptOwn(const nyxCirq& own) const {
        return ownVar_ && epoch_ == own.LocalVarsEpoch() ? ownVar_ : nullptr;
    }

private:
    nyxVar* ownVar_ = nullptr;  // var_ when it was found in the own host
    platform::Ref<nyxCirq> host_;
    uint32_t epoch_ = 0;
    nyxVarPtr var_;
};

// The global variable a block reads, kept with the store it was found in.
class GlobalVarLookup {
public:
    nyxVar* Find(nyxCirqGlobal& store, std::string_view name);

private:
    platform::Ref<nyxCirqGlobal> store_;
    nyxVarPtr var_;
};

namespace detail {

inline constexpr const char* kNameShouldBeSet = "The Variable Name should be set.";
inline constexpr const char* kNameMustBeSet = "The Variable Name must be set.";
inline constexpr const char* kSetName = "Name of the variable to set.";
inline constexpr const char* kToValue = "Value to set the variable to.";
inline constexpr const char* kPersist =
    "Set whether this variable partakes in encoding/ decoding of variable data. This is normally used to persists "
    "the variable value (loading/ saving). Note that object types like SytsemObject, WorldObject and AssetObject "
    "can't be encoded and will not partake even if you set this flag. This flag will only be applied to new "
    "variables and will not change the flag if the variable already exist so that you can be sure it will not "
    "change the flag for variables you defined in the editor if yo uforget to change it here.";

// The variable's value when it holds exactly that type.
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, bool& out) {
    if (v.type != VariableType::Bool) return false;
    out = v.boolValue;
    return true;
}
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, int32_t& out) {
    if (v.type != VariableType::Int) return false;
    out = v.intValue;
    return true;
}
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, float& out) {
    if (v.type != VariableType::Float) return false;
    out = v.floatValue;
    return true;
}

// A getter's whole read with its messages, converting as the variable does;
// `value` is the holder's value, left at the failure value on failure. The
// global store is looked up on first use only: asking for it makes it.
BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, bool& value);
BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, int32_t& value);
BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, float& value);
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      bool& value);
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      int32_t& value);
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      float& value);

// Every variable entry shows its scope's icon.
nyxBlockAttribute VariableMenu(const char* sub, const char* name, BlockType type, int32_t order, const char* icon,
                               const char* help, const platform::TypeInfo* returns = nullptr,
                               const char* returnText = "");
// The name field of a getter, and the text after it.
nyxBlockFieldAttribute GetterNameLabel(const char* help, const char* after);
// The target field of a local getter, and the text after it.
nyxBlockFieldAttribute GetterTargetLabel(const char* after);

}  // namespace detail

// Each shape below names its own base as Super, so that the run-time type of
// a block built on it still descends from its holder and nyxBlock.

// A block that names a variable of its own event, or reads one.
template <class Holder> class NamedVarBlock : public Holder {
public:
    using Super = Holder;
    std::string varName = "var";
    void Created() override { RequireFields(*this, !varName.empty(), detail::kNameMustBeSet); }
};

// A block writing a named variable to what `toValue` gives (none when unset).
class VariableSetBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    std::string varName = "var";
    nyxValue_Block* toValue = nullptr;
    void Created() override {
        if (varName.empty()) Log(platform::LogType::Error, detail::kNameShouldBeSet);
    }

protected:
    platform::Variant NewValue() const { return toValue ? toValue->RunAndGetValue() : platform::Variant(); }
};

// Reads a global variable as the holder's type.
template <class Holder> class GlobalVarGetter : public NamedVarBlock<Holder> {
public:
    using Super = NamedVarBlock<Holder>;
    BlockReturn Run(BlockReturn) override { return detail::ReadGlobal(*this, this->varName, lookup_, this->value); }

private:
    GlobalVarLookup lookup_;
};

// Reads a local variable of the own host or of a target as the holder's
// type. KeptRead gives, without a full run, what a run gives when the block
// reads its own host's variable and that holds the block's type; false
// otherwise.
template <class Holder> class LocalVarGetter : public NamedVarBlock<Holder> {
public:
    using Super = NamedVarBlock<Holder>;
    using Value = decltype(Holder::value);
    nyxCirq_Value* target = nullptr;

    // The own host's variable is resolved before the first run.
    void Initialise() override {
        if (!target && this->owningCirq) lookup_.Find(*this->owningCirq, this->owningCirq, this->varName);
    }
    BlockReturn Run(BlockReturn) override {
        Value v;
        return KeptRead(v) ? BlockReturn::OK : FullRun();
    }
    [[gnu::always_inline]] bool KeptRead(Value& out) {
        if (target || !this->owningCirq) return false;
        const nyxVar* v = lookup_.KeptOwn(*this->owningCirq);
        if (!v || !detail::TakeTyped(*v, out)) return false;
        this->value = out;
        return true;
    }

private:
    BlockReturn FullRun() { return detail::ReadLocal(*this, this->varName, target, lookup_, this->value); }
    LocalVarLookup lookup_;
};

NYX_BLOCK_FAMILY(VariableFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- writing ----

NYX_BLOCK(VariableFamily, SetGlobalVar_nyxBlock, VariableSetBlock) {
public:
    bool persist = false;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Set Global Value", BlockType::Action, 80, "global",
                                    "Set the value of a global variable. Will create a new global variable if the "
                                    "named variable does not exist."))
            .Field("varName", &Self::varName, VariableNameLabel("Set", "Variable Name - String", detail::kSetName))
            .Field("toValue", &Self::toValue, FieldLabel("to", "Value - Any", detail::kToValue))
            .Field("persist", &Self::persist, FieldLabel("persist", "Persist - Boolean", detail::kPersist));
    }
    BlockReturn Run(BlockReturn) override {
        nyxCirqGlobal* store = owningCirq ? owningCirq->CirqGlobal() : nullptr;
        if (!store) {
            Log(platform::LogType::Error, "The nyxCirqGlobal object was not found [" + varName + "]");
            return BlockReturn::Error;
        }
        platform::Variant value = NewValue();
        if (var_ && store_.Get() == store) {
            var_->SetValue(value);
            return BlockReturn::OK;
        }
        store->SetVarValue(varName, value, persist);
        store_ = store;
        var_ = store->GetVariableShared(varName);
        return BlockReturn::OK;
    }

private:
    platform::Ref<nyxCirqGlobal> store_;
    nyxVarPtr var_;
};

NYX_BLOCK(VariableFamily, SetLocalVar_nyxBlock, VariableSetBlock) {
public:
    nyxCirq_Value* target = nullptr;
    bool persist = false;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Set Local Value", BlockType::Action, 81, "local",
                                    "Set the value of a local variable. Will create a new local variable if the named "
                                    "variable does not exist."))
            .Field("varName", &Self::varName, VariableNameLabel("Set", "Variable Name - String", detail::kSetName))
            .Field("target", &Self::target,
                   SelfTargetLabel("in", "Target - nyxCirq Object",
                                   "The nyxCirq Object in which to set the variable. You may leave this unset to set "
                                   "a local variable of the current Cirq object (Self nyxCirq)."))
            .Field("toValue", &Self::toValue, FieldLabel("to", "Value - Any", detail::kToValue))
            .Field("persist", &Self::persist, FieldLabel("persist", "Persist - Boolean", detail::kPersist));
    }
    BlockReturn Run(BlockReturn) override {
        nyxCirq* host = target ? target->RunAndGetnyxCirq() : owningCirq;
        if (!host) {
            Log(platform::LogType::Error, "The Target is invalid [" + varName + "]");
            return BlockReturn::Error;
        }
        if (!sourceKnown_) {
            sourceKnown_ = true;
            intSource_ = dynamic_cast<Int_Value*>(toValue);
            floatSource_ = dynamic_cast<Float_Value*>(toValue);
        }
        if (var_ && host_.Get() == host && hostEpoch_ == host->LocalVarsEpoch()) {
            if (intSource_) var_->SetInt(intSource_->RunAndGetInt());
            else if (floatSource_) var_->SetFloat(floatSource_->RunAndGetFloat());
            else var_->SetValue(NewValue());
            return BlockReturn::OK;
        }
        platform::Variant value = NewValue();
        host->SetLocalVarValue(varName, value, persist);
        host_ = host;
        hostEpoch_ = host->LocalVarsEpoch();
        var_ = host->GetLocalVariableShared(varName);
        return BlockReturn::OK;
    }

private:
    platform::Ref<nyxCirq> host_;
    uint32_t hostEpoch_ = 0;
    nyxVarPtr var_;
    // Integer and float sources are written without boxing (same result).
    Int_Value* intSource_ = nullptr;
    Float_Value* floatSource_ = nullptr;
    bool sourceKnown_ = false;
};

NYX_BLOCK(VariableFamily, SetTempVar_nyxBlock, VariableSetBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Temp Variables", "Set Temp Value", BlockType::Action, 82, "temp",
                                    "Set the value of a temp variable. Will create a new temp variable if the named "
                                    "variable does not exist."))
            .Field("varName", &Self::varName, VariableNameLabel("Set", "Variable Name - String", detail::kSetName))
            .Field("toValue", &Self::toValue, FieldLabel("to", "Value - Any", detail::kToValue));
    }
    BlockReturn Run(BlockReturn) override {
        platform::Variant value = NewValue();
        if (var_) {
            var_->SetValue(value);
            return BlockReturn::OK;
        }
        if (!owningEvent) {
            Log(platform::LogType::Error, "The block does not belong to an event.");
            return BlockReturn::Error;
        }
        owningEvent->SetTempVarValue(varName, value);
        var_ = owningEvent->GetTempVariableShared(varName);
        return BlockReturn::OK;
    }

private:
    // An event's temporary variables are never removed or replaced.
    nyxVarPtr var_;
};

// ---- temporary variables ----

NYX_BLOCK(VariableFamily, TempVarDefined_nyxBlock, NamedVarBlock<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockFieldAttribute name = VariableNameLabel("Name", "Variable Name - String", "Name of a temp variable.");
        name.ShowAfterField = "is Defined";
        d.Menu(detail::VariableMenu("Temp Variables", "Variable Defined", BlockType::Condition, 82, "temp",
                                    "Return True if the named variable exist, else False.", &platform::TypeOf<bool>(),
                                    "Return - Boolean"))
            .Field("varName", &Self::varName, name);
    }
    BlockReturn Run(BlockReturn) override {
        if (!known_) known_ = owningEvent && owningEvent->TempVariableDefined(varName);
        value = known_;
        return BlockReturn::OK;
    }

private:
    bool known_ = false;  // once defined, a temporary variable stays defined
};

NYX_BLOCK(VariableFamily, TempVar_nyxBlock, NamedVarBlock<nyxVar_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Temp Variables", "Temp Variable", BlockType::Variable, 82, "temp",
                                    "Find and return a reference to the named temp variable. Will create a new temp "
                                    "variable, holding no value, if the named variable does not exist.",
                                    &nyxVar::StaticType(), "Return - nyxVar"))
            .Field("varName", &Self::varName,
                   VariableNameLabel("Name", "Variable Name - String", "Name of a local variable."));
    }
    BlockReturn Run(BlockReturn) override {
        if (!var_ && owningEvent) {
            var_ = owningEvent->GetTempVariableShared(varName);
            if (!var_) {
                owningEvent->SetTempVarValue(varName, platform::Variant());
                var_ = owningEvent->GetTempVariableShared(varName);
            }
        }
        value = var_;
        return BlockReturn::OK;
    }

private:
    // Kept apart from `value`, which stored data may have filled.
    nyxVarPtr var_;
};

// ---- metadata ----

NYX_BLOCK(VariableFamily, SetMeta_nyxBlock, VariableSetBlock) {
public:
    SystemObject_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("metaData", "Set Value", BlockType::Action, 85, "meta",
                                    "Set the value of a metaData entry. Will create a new metaData entry if the named "
                                    "data does not exist."))
            .Field("varName", &Self::varName,
                   VariableNameLabel("Set", "Name - String", "Name of the metaData entry to set."))
            .Field("target", &Self::target, SelfTargetLabel("in", "Target", "The Object in which to set the metaData."))
            .Field("toValue", &Self::toValue, FieldLabel("to", "Value - Any", "Value to set the data to."));
    }
    void Created() override {
        if (varName.empty() || !target) Log(platform::LogType::Error, "The name and target must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        platform::Variant object = target ? target->RunAndGetSystemObject() : platform::Variant();
        auto* carrier = dynamic_cast<nyxCommon::nyxMetaDataInterface*>(object.AsReflected());
        if (!carrier) {
            Log(platform::LogType::Error, "The Target is invalid");
            return BlockReturn::Error;
        }
        carrier->SetMetaDataValue(varName, NewValue());
        return BlockReturn::OK;
    }
};

// ---- reading globals ----

NYX_BLOCK(VariableFamily, GetGlobalVar_asBool_nyxBlock, GlobalVarGetter<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Get Global Bool", BlockType::Variable, 80, "global",
                                    "Returns the value of the global variable as a Boolean. The failure value is "
                                    "returned when the variable is missing or its value cannot be converted.",
                                    &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a global variable.", "as Boolean"));
    }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asInt_nyxBlock, GlobalVarGetter<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Get Global Int", BlockType::Variable, 80, "global",
                                    "Returns the value of the global variable as an Integer. The failure value is "
                                    "returned when the variable is missing or its value cannot be converted.",
                                    &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a global variable.", "as Integer"));
    }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asFloat_nyxBlock, GlobalVarGetter<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Get Global Float", BlockType::Variable, 80, "global",
                                    "Returns the value of the global variable as a Float. The failure value is "
                                    "returned when the variable is missing or its value cannot be converted.",
                                    &platform::TypeOf<float>(), "Return - Float"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a global variable.", "as Float"));
    }
};

// ---- reading locals ----

NYX_BLOCK(VariableFamily, GetLocalVar_asBool_nyxBlock, LocalVarGetter<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Get Local Bool", BlockType::Variable, 81, "local",
                                    "Returns the value of the local variable as a Boolean.", &platform::TypeOf<bool>(),
                                    "Return - Boolean"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a local variable.", ""))
            .Field("target", &Self::target, detail::GetterTargetLabel("as Boolean"));
    }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asInt_nyxBlock, LocalVarGetter<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Get Local Int", BlockType::Variable, 81, "local",
                                    "Returns the value of the local variable as an Integer.",
                                    &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a local variable.", ""))
            .Field("target", &Self::target, detail::GetterTargetLabel("as Integer"));
    }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asFloat_nyxBlock, LocalVarGetter<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Get Local Float", BlockType::Variable, 81, "local",
                                    "Returns the value of the local variable as a Float.", &platform::TypeOf<float>(),
                                    "Return - Float"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a local variable.", ""))
            .Field("target", &Self::target, detail::GetterTargetLabel("as Float"));
    }
};

// Registers the variable blocks (the global store they use is the runtime's).
void registerVariableBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
