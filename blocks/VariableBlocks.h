/*
 * Declares the event blocks through which a script reads and writes named variables in three
 * scopes: the global store, a host's local table and the temporaries of an event. A block's static
 * Describe gives its menu entry and editable fields, Created or Initialise checks the setup, and
 * Run does the work and returns OK or Error. Readers leave their result in the holder's value
 * member, where the block that asked picks it up; writers run their toValue block and pass its
 * result on. The typed getters are thin: a template base does the reading, a GetterKind supplies
 * the words, and the holder fixes the type.
 */
#pragma once
// The variable blocks: write a global, local, temporary or metadata value,
// test for a temporary variable and yield one; read global, local and
// temporary variables as each value type or as they are, hand out global and
// local variables themselves, test them for being defined, and test a
// variable for holding a value.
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
        // Host and version must both match, since two hosts can well have the same version number.
        // With a variable kept from host A at version 4, a host B that is also at 4 passes the
        // version test and is turned away only by the host test. Versions are compared for
        // equality, not order.
        return var_ && host_.Get() == &host && epoch_ == host.LocalVarsEpoch() ? var_.get() : nullptr;
    }
    // The same for the block's own host, which outlives the block and so
    // needs no handle check.
    nyxVar* KeptOwn(const nyxCirq& own) const {
        // ownVar_ is a plain pointer kept alive by var_, so the two must be set and dropped
        // together. The version test makes it miss once the table has changed, and the caller then
        // has to go through Find again.
        return ownVar_ && epoch_ == own.LocalVarsEpoch() ? ownVar_ : nullptr;
    }

    // Gives whatever was kept last, with no check of host or version, so call it right after Find
    // for the same host and name, as LocalVar_nyxBlock does.
    const nyxVarPtr& shared() const { return var_; }

private:
    // Stays null for a variable found in a target, which makes KeptOwn miss instead of giving
    // another host's variable as the block's own.
    nyxVar* ownVar_ = nullptr;  // var_ when it was found in the own host
    platform::Ref<nyxCirq> host_;
    // Starting at 0 is harmless even if a host reports version 0 too, because both tests ask for a
    // kept variable before they compare versions.
    uint32_t epoch_ = 0;
    nyxVarPtr var_;
};

// The global variable a block reads, kept with the store it was found in.
class GlobalVarLookup {
public:
    // Gives null when the store has no variable of that name. The store is the only thing kept
    // beside the variable; there is no table version here as there is for locals.
    nyxVar* Find(nyxCirqGlobal& store, std::string_view name);
    const nyxVarPtr& shared() const { return var_; }

private:
    // Says which store var_ belongs to; the two are only meaningful as a pair.
    platform::Ref<nyxCirqGlobal> store_;
    nyxVarPtr var_;
};

// The temporary variable a block reads. An event's temporary variables are
// never removed or replaced, so one found is kept for good.
class TempVarLookup {
public:
    nyxVar* Find(const nyxEvent* event, std::string_view name) {
        // A miss is not kept, so a block that runs before the variable is set finds it on a later
        // run. Once found, event and name are no longer looked at: a later call with a null event
        // or another name still gets the first variable. One lookup must therefore serve one block
        // with one name.
        if (!var_ && event) var_ = event->GetTempVariableShared(name);
        return var_.get();
    }

private:
    nyxVarPtr var_;
};

namespace detail {

// The "should" text is logged by the writing blocks and the "must" text by the reading ones, so
// the two are not interchangeable even though they look alike.
inline constexpr const char* kNameShouldBeSet = "The Variable Name should be set.";
inline constexpr const char* kNameMustBeSet = "The Variable Name must be set.";
inline constexpr const char* kSetName = "Name of the variable to set.";
inline constexpr const char* kToValue = "Value to set the variable to.";
// Shared by the global and local writers; temporaries and metadata have no persist field.
inline constexpr const char* kPersist =
    "Set whether this variable partakes in encoding/ decoding of variable data. This is normally used to persists "
    "the variable value (loading/ saving). Note that object types like SytsemObject, WorldObject and AssetObject "
    "can't be encoded and will not partake even if you set this flag. This flag will only be applied to new "
    "variables and will not change the flag if the variable already exist so that you can be sure it will not "
    "change the flag for variables you defined in the editor if yo uforget to change it here.";

// The variable's value when it holds exactly that type; other types have no
// such shortcut.
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, bool& out) {
    // Matches the exact type only and leaves `out` untouched on false, so the caller can still
    // fall back to the converting read. An Int variable holding 1 is not taken as true here.
    if (v.type != VariableType::Bool) return false;
    out = v.boolValue;
    return true;
}
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, int32_t& out) {
    // A Float variable holding 2.0 fails this test although it would fit an integer; turning it
    // into one is left to the full read.
    if (v.type != VariableType::Int) return false;
    out = v.intValue;
    return true;
}
[[gnu::always_inline]] inline bool TakeTyped(const nyxVar& v, float& out) {
    // Likewise an Int variable holding 3 is not widened here, so that conversion rules live in one
    // place, the full read.
    if (v.type != VariableType::Float) return false;
    out = v.floatValue;
    return true;
}
// Chosen for any other value type, because a plain overload wins over a template only when its
// argument types match. Adding a shortcut for another type means adding another plain overload
// above, with no change to the getters.
template <class T> bool TakeTyped(const nyxVar&, T&) { return false; }

// A getter's whole read with its messages, converting as the variable does;
// `value` is the holder's value, left at the failure value on failure. The
// global store is looked up on first use only: asking for it makes it.
// Made for the value types of the holders (see the .cpp).
template <class T> BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, T& value);
// A null target stands for the block's own host. A getter built on a holder with a new value type
// needs this function made for that type as well, or the program won't link.
template <class T>
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      T& value);
// Takes neither a store nor a host, because a temporary is read from the event the block itself
// belongs to.
template <class T> BlockReturn ReadTemp(nyxBlock& self, const std::string& name, TempVarLookup& lookup, T& value);

// The host a local-scope block reads, the target's or its own; none is
// logged as an invalid target.
nyxCirq* LocalHost(nyxBlock& self, const std::string& name, nyxCirq_Value* target);
// The global store; none is logged.
nyxCirqGlobal* GlobalStore(nyxBlock& self, const std::string& name);

// Every variable entry shows its scope's icon.
nyxBlockAttribute VariableMenu(const char* sub, std::string name, BlockType type, int32_t order, const char* icon,
                               std::string help, const platform::TypeInfo* returns = nullptr,
                               std::string returnText = {});
// The name field of a getter, and the text after it.
nyxBlockFieldAttribute GetterNameLabel(const char* help, const char* after);
// The target field of a local-scope block, and the text after it.
nyxBlockFieldAttribute GetterTargetLabel(const char* after);
// The name field of a reference or a defined test, and the text after it.
nyxBlockFieldAttribute ReferenceNameLabel(const char* help, const char* after = "");

// What the typed getters of one value type show: the word of their menu
// names, the text after their field, the type in their help texts and the
// word of their return label.
struct GetterKind {
    // Put after "Get Global ", "Get Local " or "Get Temp " to form the menu name.
    const char* menu;
    // Shown after the last field of the getter, which is the name for global and temporary
    // variables and the target for local ones.
    const char* asText;
    // Carries its own article, since the help text puts it straight after "as " and both "a
    // Boolean" and "an Integer" occur.
    const char* noun;
    // Put after "Return - ". It can differ from the menu word: the Rect getter is called "Get
    // Global Rect" but is labelled "Return - Rectangle".
    const char* returns;
};
// The values below are in the order of the fields above. With kAsInt, for example, the global
// getter becomes "Get Global Int", its field ends in "as Integer", its help speaks of "an Integer"
// and its label is "Return - Integer".
inline constexpr GetterKind kAsBool{"Bool", "as Boolean", "a Boolean", "Boolean"};
inline constexpr GetterKind kAsInt{"Int", "as Integer", "an Integer", "Integer"};
inline constexpr GetterKind kAsFloat{"Float", "as Float", "a Float", "Float"};
inline constexpr GetterKind kAsString{"String", "as String", "a String", "String"};
inline constexpr GetterKind kAsRect{"Rect", "as Rect", "a Rect", "Rectangle"};
inline constexpr GetterKind kAsColor{"Color", "as Color", "a Color", "Color"};
inline constexpr GetterKind kAsVector2{"Vector2", "as Vector2", "a Vector2", "Vector2"};
inline constexpr GetterKind kAsVector3{"Vector3", "as Vector3", "a Vector3", "Vector3"};
inline constexpr GetterKind kAsWorldObject{"WorldObject", "as WorldObject", "a WorldObject", "WorldObject"};
inline constexpr GetterKind kAsAssetObject{"AssetObject", "as AssetObject", "an AssetObject", "AssetObject"};
inline constexpr GetterKind kAsSystemObject{"SystemObject", "as SystemObject", "a SystemObject", "SystemObject"};
inline constexpr GetterKind kAsComponent{"Component", "as Component", "a Component", "Component"};
// The three words differ here on purpose of display: the menu and label say "nyxCirq" while the
// field text says "as Cirq".
inline constexpr GetterKind kAsCirq{"nyxCirq", "as Cirq", "a nyxCirq", "nyxCirq"};

// Takes the type from the value member that Self inherits from its holder, so the type shown in
// the menu can't drift from the one that is read. The member is only named inside decltype and no
// block is made, but it has to be public to be named from here.
template <class Self> const platform::TypeInfo* ReturnTypeOf() {
    return &platform::TypeOf<decltype(Self::value)>();
}

// The order number 80 is shared by the global blocks, 81 by the local ones and 82 by the temporary
// ones, so a new block should take the number of its scope.
template <class Self> void DescribeGlobalGetter(BlockDescription<Self>& d, const GetterKind& k) {
    d.Menu(VariableMenu("Global Variables", std::string("Get Global ") + k.menu, BlockType::Variable, 80, "global",
                        std::string("Returns the value of the global variable as ") + k.noun +
                            ". The failure value is returned when the variable is missing or its value cannot be "
                            "converted.",
                        ReturnTypeOf<Self>(), std::string("Return - ") + k.returns))
        .Field("varName", &Self::varName, GetterNameLabel("Name of a global variable.", k.asText));
}

// The name field has an empty text after it because the target field follows; the "as ..." words
// go after the target so that the whole line still ends with them.
template <class Self> void DescribeLocalGetter(BlockDescription<Self>& d, const GetterKind& k) {
    d.Menu(VariableMenu("Local Variables", std::string("Get Local ") + k.menu, BlockType::Variable, 81, "local",
                        std::string("Returns the value of the local variable as ") + k.noun + ".",
                        ReturnTypeOf<Self>(), std::string("Return - ") + k.returns))
        .Field("varName", &Self::varName, GetterNameLabel("Name of a local variable.", ""))
        .Field("target", &Self::target, GetterTargetLabel(k.asText));
}

// Same layout as the global getter: there is no target to choose, so the type words follow the
// name directly.
template <class Self> void DescribeTempGetter(BlockDescription<Self>& d, const GetterKind& k) {
    d.Menu(VariableMenu("Temp Variables", std::string("Get Temp ") + k.menu, BlockType::Variable, 82, "temp",
                        std::string("Returns the value of the temp variable as ") + k.noun + ".",
                        ReturnTypeOf<Self>(), std::string("Return - ") + k.returns))
        .Field("varName", &Self::varName, GetterNameLabel("Name of a Temp variable.", k.asText));
}

}  // namespace detail

// Each shape below names its own base as Super, so that the run-time type of
// a block built on it still descends from its holder and nyxBlock.

// A block that names a variable of its own event, or reads one.
template <class Holder> class NamedVarBlock : public Holder {
public:
    using Super = Holder;
    // Starts as a usable name, so the check below complains only when the name has been emptied.
    std::string varName = "var";
    // LocalVar_nyxBlock replaces this check with one of its own at a later stage; the other blocks
    // built on this shape keep it.
    void Created() override { RequireFields(*this, !varName.empty(), detail::kNameMustBeSet); }
};

// A block writing a named variable to what `toValue` gives (none when unset).
class VariableSetBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    // Starts non-empty like the name of the reading blocks, so a newly placed block passes the
    // name check.
    std::string varName = "var";
    nyxValue_Block* toValue = nullptr;
    void Created() override {
        // Only logs, and leaves the block's state alone. SetMeta_nyxBlock replaces this with a
        // check that covers its target as well.
        if (varName.empty()) Log(platform::LogType::Error, detail::kNameShouldBeSet);
    }

protected:
    // Runs the source block anew at each call, together with whatever that block does, so Run must
    // call it at most once. An unset source is not an error: the variable is then set to none.
    platform::Variant NewValue() const { return toValue ? toValue->RunAndGetValue() : platform::Variant(); }
};

// Reads a global variable as the holder's type.
template <class Holder> class GlobalVarGetter : public NamedVarBlock<Holder> {
public:
    using Super = NamedVarBlock<Holder>;
    // The members come from a base that depends on Holder, so they need `this->`; a bare varName
    // or value would not be found when the template is compiled.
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
    // Unset means the block's own host. Setting it also rules out the short read, since running
    // the target can give a different host each time.
    nyxCirq_Value* target = nullptr;

    // The own host's variable is resolved before the first run.
    void Initialise() override {
        // The result is dropped on purpose, as only the filled lookup matters. A variable missing
        // at this point does no harm, because the lookup tries again on a miss. With a target set
        // nothing is done, so that the target block isn't run ahead of time.
        if (!target && this->owningCirq) lookup_.Find(*this->owningCirq, this->owningCirq, this->varName);
    }
    BlockReturn Run(BlockReturn) override {
        // May start without a value for plain types such as int. That is fine because KeptRead
        // reports success only after writing it, and on failure it is not read.
        Value v;
        // Suppose the own host's variable is an Int holding 7. The integer getter takes 7 at once
        // and returns OK, while the float getter finds the wrong type and goes on to FullRun,
        // which converts.
        return KeptRead(v) ? BlockReturn::OK : FullRun();
    }
    [[gnu::always_inline]] bool KeptRead(Value& out) {
        // These cases must come before the lookup is touched: a target may name another host, and
        // without an own host there is nothing to compare with.
        if (target || !this->owningCirq) return false;
        const nyxVar* v = lookup_.KeptOwn(*this->owningCirq);
        // For holders other than those of bool, int and float the template TakeTyped answers
        // false, so their getters go to FullRun each time. A false result leaves both `out` and
        // value as they were.
        if (!v || !detail::TakeTyped(*v, out)) return false;
        // Stored in the holder as well as in `out`, so that code reading value afterwards sees the
        // same as after a Run.
        this->value = out;
        return true;
    }

private:
    // Passes on the same lookup_ that KeptRead uses, so a variable found here can serve the next
    // short read.
    BlockReturn FullRun() { return detail::ReadLocal(*this, this->varName, target, lookup_, this->value); }
    LocalVarLookup lookup_;
};

// Reads a temporary variable of the block's own event as the holder's type.
template <class Holder> class TempVarGetter : public NamedVarBlock<Holder> {
public:
    using Super = NamedVarBlock<Holder>;
    BlockReturn Run(BlockReturn) override {
        // There is no typed shortcut for temporaries: conversion and messages go through ReadTemp
        // on each run, and the lookup saves only the search by name.
        return detail::ReadTemp(*this, this->varName, lookup_, this->value);
    }

private:
    TempVarLookup lookup_;
};

// Passed as the first argument by all the blocks below; the block's name and its base follow it.
NYX_BLOCK_FAMILY(VariableFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- writing ----

NYX_BLOCK(VariableFamily, SetGlobalVar_nyxBlock, VariableSetBlock) {
public:
    // Handed over only when the variable is written by name. Once the block has kept its variable,
    // later runs no longer look at this flag.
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
        // The store is reached through the host the block belongs to, so a block without a host
        // fails in the same way as one whose host gives no store.
        nyxCirqGlobal* store = owningCirq ? owningCirq->CirqGlobal() : nullptr;
        if (!store) {
            Log(platform::LogType::Error, "The nyxCirqGlobal object was not found [" + varName + "]");
            return BlockReturn::Error;
        }
        // Worked out before the kept variable is tested, so the source runs exactly once whichever
        // way the write goes.
        platform::Variant value = NewValue();
        // Writes straight to the variable and skips the name search. The store has to be the same
        // one, or the value would go to a variable of the former store.
        if (var_ && store_.Get() == store) {
            var_->SetValue(value);
            return BlockReturn::OK;
        }
        // The write by name comes first because it creates a missing variable; only then is there
        // something for the lookup two lines on to find.
        store->SetVarValue(varName, value, persist);
        store_ = store;
        // If this gives null, the next run simply takes the path by name again.
        var_ = store->GetVariableShared(varName);
        return BlockReturn::OK;
    }

private:
    platform::Ref<nyxCirqGlobal> store_;
    nyxVarPtr var_;
};

NYX_BLOCK(VariableFamily, SetLocalVar_nyxBlock, VariableSetBlock) {
public:
    // Unset means the block's own host. When set, it is run on each Run and may give another host
    // each time, which is why the kept variable is checked against the host.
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
        // An unset target with no own host, and a target that gives null, both end in the error
        // below, before the value's source has been run.
        nyxCirq* host = target ? target->RunAndGetnyxCirq() : owningCirq;
        if (!host) {
            Log(platform::LogType::Error, "The Target is invalid [" + varName + "]");
            return BlockReturn::Error;
        }
        // The flag is needed beside the two pointers because both being null is a valid outcome,
        // for a string source or no source, and would otherwise repeat the casts on each run. The
        // answer is kept for good, so toValue must not be exchanged after the first run.
        if (!sourceKnown_) {
            sourceKnown_ = true;
            // Casting a null source gives null, so an unset toValue ends up with neither pointer
            // and is written as none through NewValue.
            intSource_ = dynamic_cast<Int_Value*>(toValue);
            floatSource_ = dynamic_cast<Float_Value*>(toValue);
        }
        // All three must hold: a variable was kept, it is from this host, and the host's table has
        // not changed since. Otherwise the write goes by name below and the variable is kept
        // afresh.
        if (var_ && host_.Get() == host && hostEpoch_ == host->LocalVarsEpoch()) {
            // Exactly one branch runs the source. With an integer source giving 5 the variable
            // gets SetInt(5); a source that is neither integer nor float goes through a Variant.
            if (intSource_) var_->SetInt(intSource_->RunAndGetInt());
            else if (floatSource_) var_->SetFloat(floatSource_->RunAndGetFloat());
            else var_->SetValue(NewValue());
            return BlockReturn::OK;
        }
        // The first write to a host goes through a Variant even for integer and float sources,
        // since the write by name takes nothing else here.
        platform::Variant value = NewValue();
        host->SetLocalVarValue(varName, value, persist);
        host_ = host;
        // Read after the write, because creating the variable may itself change the table's
        // version. Taken earlier, it could be out of date at once and the next run would miss.
        hostEpoch_ = host->LocalVarsEpoch();
        var_ = host->GetLocalVariableShared(varName);
        return BlockReturn::OK;
    }

private:
    // host_, hostEpoch_ and var_ describe one find and are set together at the end of a write by
    // name.
    platform::Ref<nyxCirq> host_;
    uint32_t hostEpoch_ = 0;
    nyxVarPtr var_;
    // Integer and float sources are written without boxing (same result).
    Int_Value* intSource_ = nullptr;
    // At most one of the two is used; should a source ever be both, the integer form wins, as it
    // is tested first.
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
        // Comes before both tests below, so the source runs even when the block turns out to have
        // no event.
        platform::Variant value = NewValue();
        // Needs no check of the event, since var_ can only have come from one.
        if (var_) {
            var_->SetValue(value);
            return BlockReturn::OK;
        }
        if (!owningEvent) {
            Log(platform::LogType::Error, "The block does not belong to an event.");
            return BlockReturn::Error;
        }
        // Creates the variable when it is missing, so the lookup that follows can keep it for the
        // later runs.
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
        // The label is a local copy, so changing it here leaves the other name fields as they are.
        name.ShowAfterField = "is Defined";
        d.Menu(detail::VariableMenu("Temp Variables", "Variable Defined", BlockType::Condition, 82, "temp",
                                    "Return True if the named variable exist, else False.", &platform::TypeOf<bool>(),
                                    "Return - Boolean"))
            .Field("varName", &Self::varName, name);
    }
    BlockReturn Run(BlockReturn) override {
        // Only a false answer is asked for again; once true, the event is not consulted any more.
        // Without an event the result is false with OK, not an error, and testing never creates
        // the variable.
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
        // Without an event nothing is found, value becomes null and the run still returns OK, so a
        // user of the reference has to allow for null.
        if (!var_ && owningEvent) {
            var_ = owningEvent->GetTempVariableShared(varName);
            // The search has to come before the write: setting none straight away would wipe the
            // value of a variable that already exists.
            if (!var_) {
                owningEvent->SetTempVarValue(varName, platform::Variant());
                var_ = owningEvent->GetTempVariableShared(varName);
            }
        }
        // Assigned on each run, so anything value held before, such as loaded data, is replaced by
        // the event's own variable.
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
    // Unlike the target of the local blocks this has no fallback to the own host: leaving it unset
    // is reported on creation and makes Run fail.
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
        // Stands in for the name check of VariableSetBlock, with one message for either field.
        if (varName.empty() || !target) Log(platform::LogType::Error, "The name and target must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        // Held in a local for the whole run, because the carrier pointer below is taken out of it
        // and must not outlast it.
        platform::Variant object = target ? target->RunAndGetSystemObject() : platform::Variant();
        // A null pointer casts to null, so an object of a kind that carries no metadata and no
        // object at all reach the same error.
        auto* carrier = dynamic_cast<nyxCommon::nyxMetaDataInterface*>(object.AsReflected());
        if (!carrier) {
            Log(platform::LogType::Error, "The Target is invalid");
            return BlockReturn::Error;
        }
        // The source runs only once the target has been accepted. Nothing is kept between runs;
        // the entry is written by name each time.
        carrier->SetMetaDataValue(varName, NewValue());
        return BlockReturn::OK;
    }
};

// ---- typed reading of globals ----

NYX_BLOCK(VariableFamily, GetGlobalVar_asBool_nyxBlock, GlobalVarGetter<Bool_Value>) {
public:
    // Reading comes entirely from the base, so these blocks add only their words. The holder in
    // the block's head and the GetterKind here must name the same type: the compiler doesn't
    // compare them, and a mismatch would show one type in the text while another is read.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsBool); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asInt_nyxBlock, GlobalVarGetter<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsInt); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asFloat_nyxBlock, GlobalVarGetter<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsFloat); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asString_nyxBlock, GlobalVarGetter<String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsString); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asRect_nyxBlock, GlobalVarGetter<Rect_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsRect); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asColor_nyxBlock, GlobalVarGetter<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsColor); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asVector2_nyxBlock, GlobalVarGetter<Vector2_Value>) {
public:
    // The return type in the menu follows from Vector2_Value on its own; only the words come from
    // kAsVector2.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsVector2); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asVector3_nyxBlock, GlobalVarGetter<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsVector3); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asWorldObject_nyxBlock, GlobalVarGetter<WorldObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsWorldObject); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asAssetObject_nyxBlock, GlobalVarGetter<AssetObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsAssetObject); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asSystemObject_nyxBlock, GlobalVarGetter<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsSystemObject); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asComponent_nyxBlock, GlobalVarGetter<Component_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsComponent); }
};

NYX_BLOCK(VariableFamily, GetGlobalVar_asCirq_nyxBlock, GlobalVarGetter<nyxCirq_Value>) {
public:
    // Shown as "Get Global nyxCirq", as the menu word of this kind differs from the text behind
    // its field.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeGlobalGetter(d, detail::kAsCirq); }
};

// ---- typed reading of locals ----

NYX_BLOCK(VariableFamily, GetLocalVar_asBool_nyxBlock, LocalVarGetter<Bool_Value>) {
public:
    // This getter and the integer and float ones after it are those that can finish in KeptRead,
    // provided the variable is in the own host and holds exactly their type.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsBool); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asInt_nyxBlock, LocalVarGetter<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsInt); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asFloat_nyxBlock, LocalVarGetter<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsFloat); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asString_nyxBlock, LocalVarGetter<String_Value>) {
public:
    // From here to the end of the local getters a run always goes the full way, because their
    // value types have no TakeTyped shortcut; what Initialise found can still spare the name
    // search.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsString); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asRect_nyxBlock, LocalVarGetter<Rect_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsRect); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asColor_nyxBlock, LocalVarGetter<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsColor); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asVector2_nyxBlock, LocalVarGetter<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsVector2); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asVector3_nyxBlock, LocalVarGetter<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsVector3); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asWorldObject_nyxBlock, LocalVarGetter<WorldObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsWorldObject); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asAssetObject_nyxBlock, LocalVarGetter<AssetObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsAssetObject); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asSystemObject_nyxBlock, LocalVarGetter<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsSystemObject); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asComponent_nyxBlock, LocalVarGetter<Component_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsComponent); }
};

NYX_BLOCK(VariableFamily, GetLocalVar_asCirq_nyxBlock, LocalVarGetter<nyxCirq_Value>) {
public:
    // With a target set, two hosts are in play: the one the variable is read from and the one held
    // in the variable, which is the result.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeLocalGetter(d, detail::kAsCirq); }
};

// ---- typed reading of temporaries ----

NYX_BLOCK(VariableFamily, GetTempVar_asBool_nyxBlock, TempVarGetter<Bool_Value>) {
public:
    // The temporary getters have no target and no Initialise step: the variable is searched for
    // when the block runs, as it may be created only by an earlier block of the same event.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsBool); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asInt_nyxBlock, TempVarGetter<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsInt); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asFloat_nyxBlock, TempVarGetter<Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsFloat); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asString_nyxBlock, TempVarGetter<String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsString); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asRect_nyxBlock, TempVarGetter<Rect_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsRect); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asColor_nyxBlock, TempVarGetter<Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsColor); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asVector2_nyxBlock, TempVarGetter<Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsVector2); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asVector3_nyxBlock, TempVarGetter<Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsVector3); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asWorldObject_nyxBlock, TempVarGetter<WorldObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsWorldObject); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asAssetObject_nyxBlock, TempVarGetter<AssetObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsAssetObject); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asSystemObject_nyxBlock, TempVarGetter<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsSystemObject); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asComponent_nyxBlock, TempVarGetter<Component_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsComponent); }
};

NYX_BLOCK(VariableFamily, GetTempVar_asCirq_nyxBlock, TempVarGetter<nyxCirq_Value>) {
public:
    // As with the other temporary getters, a miss is not remembered, so the variable may be set
    // between two runs of this block.
    static void Describe(BlockDescription<Self>& d) { detail::DescribeTempGetter(d, detail::kAsCirq); }
};

// ---- untyped reading, references, defined tests ----

NYX_BLOCK(VariableFamily, GetGlobalVar_nyxBlock, NamedVarBlock<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Get Global Value", BlockType::Variable, 80, "global",
                                    "Returns the value of the global variable; none when the variable is missing.",
                                    detail::ReturnTypeOf<Self>(), "Return - SystemObject"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a global variable.", ""));
    }
    BlockReturn Run(BlockReturn) override {
        // Cleared first, so that neither the error return nor a missing variable leaves the value
        // of an earlier run behind.
        value = {};
        nyxCirqGlobal* store = detail::GlobalStore(*this, varName);
        if (!store) return BlockReturn::Error;
        // A missing variable gives none with OK. Only a missing store is an error, so a caller
        // can't tell a missing variable from one holding none.
        if (const nyxVar* v = lookup_.Find(*store, varName)) value = v->GetValue();
        return BlockReturn::OK;
    }

private:
    GlobalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, GetLocalVar_nyxBlock, NamedVarBlock<SystemObject_Value>) {
public:
    nyxCirq_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Get Local Value", BlockType::Variable, 81, "local",
                                    "Returns the value of the local variable; none when the variable is missing, in "
                                    "which case a local variable of that name, holding none, is created.",
                                    detail::ReturnTypeOf<Self>(), "Return - SystemObject"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a local variable.", ""))
            .Field("target", &Self::target, detail::GetterTargetLabel(""));
    }
    BlockReturn Run(BlockReturn) override {
        // Also sets up the test further down: whatever is not filled in by the read counts as none
        // there.
        value = {};
        nyxCirq* host = detail::LocalHost(*this, varName, target);
        if (!host) return BlockReturn::Error;
        // Both a missing variable and one holding none leave value at none, so the two are treated
        // alike below.
        if (const nyxVar* v = lookup_.Find(*host, owningCirq, varName)) value = v->GetValue();
        // A variable read as none is set to none, which defines a missing one
        // (not persisted) from now on.
        if (value.IsNone()) host->SetLocalVarValue(varName, platform::Variant());
        // A variable just created is not yet in the lookup; the next run finds it, because a miss
        // makes the lookup search again.
        return BlockReturn::OK;
    }

private:
    LocalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, GetTempVar_nyxBlock, NamedVarBlock<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Temp Variables", "Get Temp Value", BlockType::Variable, 82, "temp",
                                    "Returns the value of the temp variable; none when the variable is missing.",
                                    detail::ReturnTypeOf<Self>(), "Return - SystemObject"))
            .Field("varName", &Self::varName, detail::GetterNameLabel("Name of a local variable.", ""));
    }
    BlockReturn Run(BlockReturn) override {
        // owningEvent may be null here, as the lookup tests it. The result is then none with OK,
        // the same as for a missing variable, and nothing is created.
        const nyxVar* v = lookup_.Find(owningEvent, varName);
        value = v ? v->GetValue() : platform::Variant();
        return BlockReturn::OK;
    }

private:
    TempVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, GlobalVar_nyxBlock, NamedVarBlock<nyxVar_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Global Variable", BlockType::Variable, 80, "global",
                                    "Find and return a reference to the named global variable. Will create a new "
                                    "global variable, initialised to a none object, if the named variable does not "
                                    "exist.",
                                    &nyxVar::StaticType(), "Return - nyxVar"))
            .Field("varName", &Self::varName, detail::ReferenceNameLabel("Name of a global variable."));
    }
    BlockReturn Run(BlockReturn) override {
        // Drops the reference of the last run, so that after an error no stale variable is handed
        // out.
        value = nullptr;
        nyxCirqGlobal* store = detail::GlobalStore(*this, varName);
        if (!store) return BlockReturn::Error;
        // Searched before anything is written, since setting none on an existing variable would
        // lose its value.
        if (!lookup_.Find(*store, varName)) {
            store->SetVarValue(varName, platform::Variant());
            // The second search puts the variable just created into the lookup, which is where the
            // result is taken from.
            lookup_.Find(*store, varName);
        }
        // Hands out the variable itself and not a copy of its value, so a write through the
        // reference is seen by the other blocks reading that global.
        value = lookup_.shared();
        return BlockReturn::OK;
    }

private:
    GlobalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, LocalVar_nyxBlock, NamedVarBlock<nyxVar_Value>) {
public:
    // Unset means the own host. The variable is created in whichever host is chosen, so running
    // this block can add a variable to the target.
    nyxCirq_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Local Variable", BlockType::Variable, 81, "local",
                                    "Find and return a reference to the named local variable. Will create a new local "
                                    "variable, initialised to a none object, if the named variable does not exist.",
                                    &nyxVar::StaticType(), "Return - nyxVar"))
            .Field("varName", &Self::varName, detail::ReferenceNameLabel("Name of a local variable."))
            .Field("target", &Self::target, detail::GetterTargetLabel(""));
    }
    // The name is checked when the event is initialised, not on loading.
    void Created() override { blockIsValid = true; }
    void Initialise() override {
        // Only logs; Run is not held back by it.
        if (varName.empty()) Log(platform::LogType::Error, detail::kNameMustBeSet);
    }
    BlockReturn Run(BlockReturn) override {
        value = nullptr;
        nyxCirq* host = detail::LocalHost(*this, varName, target);
        if (!host) return BlockReturn::Error;
        // A hit needs the same host and table version as last time. A miss creates the variable
        // holding none, which is not done for an existing one because that would overwrite it.
        if (!lookup_.Find(*host, owningCirq, varName)) {
            host->SetLocalVarValue(varName, platform::Variant());
            // Needed after the write, both to get the new variable and to note the table version
            // as it is now that the variable has been added.
            lookup_.Find(*host, owningCirq, varName);
        }
        // Valid because Find has just run for this host and name; the lookup itself does not check
        // on handing the variable out.
        value = lookup_.shared();
        return BlockReturn::OK;
    }

private:
    LocalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, GlobalVarDefined_nyxBlock, NamedVarBlock<Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Global Variables", "Variable Defined", BlockType::Condition, 80, "global",
                                    "Return True if the named global variable exist, else False.",
                                    &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("varName", &Self::varName, detail::ReferenceNameLabel("Name of a global variable.", "is Defined"));
    }
    BlockReturn Run(BlockReturn) override {
        // Set first, so the error return also reads as false and not as the answer of the last
        // run.
        value = false;
        nyxCirqGlobal* store = detail::GlobalStore(*this, varName);
        if (!store) return BlockReturn::Error;
        // The test creates nothing: a missing variable gives false with OK, and is searched for
        // again on the next run.
        value = lookup_.Find(*store, varName) != nullptr;
        return BlockReturn::OK;
    }

private:
    GlobalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, LocalVarDefined_nyxBlock, NamedVarBlock<Bool_Value>) {
public:
    nyxCirq_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::VariableMenu("Local Variables", "Variable Defined", BlockType::Condition, 81, "local",
                                    "Return True if the named local variable exist, else False.",
                                    &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("varName", &Self::varName, detail::ReferenceNameLabel("Name of a local variable."))
            .Field("target", &Self::target, detail::GetterTargetLabel("is Defined"));
    }
    BlockReturn Run(BlockReturn) override {
        value = false;
        nyxCirq* host = detail::LocalHost(*this, varName, target);
        if (!host) return BlockReturn::Error;
        // Unlike the test for temporaries, a true answer is not final: once the host or its table
        // changes, the variable is searched for again.
        value = lookup_.Find(*host, owningCirq, varName) != nullptr;
        return BlockReturn::OK;
    }

private:
    LocalVarLookup lookup_;
};

NYX_BLOCK(VariableFamily, IsVariableValueNotNull_nyxBlock, Bool_Value) {
public:
    nyxVar_Value* v = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        // A copy of the label, so the text added after the field belongs to this block alone.
        nyxBlockFieldAttribute var = FieldLabel("Variable", "Variable - nyxVar", "The variable to test.");
        var.ShowAfterField = "not Null";
        // Listed under "Flow" with the comparisons and not with a variable scope, because it takes
        // a variable from another block and doesn't care which scope that came from.
        d.Menu(BlockMenu("Flow", "Comparison", "Value not Null", BlockType::Condition, 10,
                         "Return True if the variable holds a value: an object that is not none (and, for engine "
                         "objects, not destroyed) or any value of another type; False when there is no variable.",
                         &platform::TypeOf<bool>(), "Return - Boolean"))
            .Field("v", &Self::v, var);
    }
    // Run calls through this field without testing it, so the block must not be run while it is
    // unset.
    void Created() override { RequireFields(*this, v != nullptr, "The variable must be specified."); }
    BlockReturn Run(BlockReturn) override {
        const nyxVar* var = v->RunAndGetVariable();
        // No variable is an ordinary false with OK; the test comes first so that HoldsValue always
        // has one to look at.
        value = var && HoldsValue(*var);
        return BlockReturn::OK;
    }

private:
    static bool HoldsValue(const nyxVar& var) {
        // The question is whether there is an object, not whether the value counts as true: an Int
        // holding 0, a Bool holding false and an empty string all take the default and give true.
        switch (var.type) {
            case VariableType::SystemObject: return !var.sObjValue.IsNone();
            // The handle is asked for the object at this moment, so the answer can change from
            // true to false between two runs without the variable being written.
            case VariableType::AssetObject: return var.uObjValue.Get() != nullptr;
            case VariableType::WorldObject: return var.goValue.Get() != nullptr;
            default: return true;
        }
    }
};

// Registers the variable blocks (the global store they use is the runtime's).
void registerVariableBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
