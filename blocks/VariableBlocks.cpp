#include "blocks/VariableBlocks.h"

#include <exception>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqGlobal.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;

nyxVar* LocalVarLookup::Find(nyxCirq& host, const nyxCirq* own, std::string_view name) {
    if (nyxVar* v = Kept(host)) return v;
    var_ = host.GetLocalVariableShared(name);
    host_ = &host;
    epoch_ = host.LocalVarsEpoch();
    ownVar_ = &host == own ? var_.get() : nullptr;
    return var_.get();
}

nyxVar* GlobalVarLookup::Find(nyxCirqGlobal& store, std::string_view name) {
    if (var_ && store_.Get() == &store) return var_.get();
    var_ = store.GetVariableShared(name);
    store_ = &store;
    return var_.get();
}

namespace {

constexpr const char* kNameNotSet = "The Variable Name must be set.";

// A type outside the enumeration is shown as the last one.
const char* TypeName(VariableType type) {
    const char* name = VariableTypeName(type);
    return name ? name : "SystemObject";
}

void CheckName(nyxBlock& self, const std::string& name) {
    self.blockIsValid = true;
    if (name.empty()) self.Log(LogType::Error, kNameNotSet);
}

// The variable's own conversions, with its own type read in line.
struct ReadBool {
    bool operator()(const nyxVar& v, bool& out) const {
        if (v.type == VariableType::Bool) {
            out = v.boolValue;
            return true;
        }
        return v.TryGetBool(out);
    }
};
struct ReadInt {
    bool operator()(const nyxVar& v, int32_t& out) const {
        if (v.type == VariableType::Int) {
            out = v.intValue;
            return true;
        }
        return v.TryGetInt(out);
    }
};
struct ReadFloat {
    bool operator()(const nyxVar& v, float& out) const {
        if (v.type == VariableType::Float) {
            out = v.floatValue;
            return true;
        }
        return v.TryGetFloat(out);
    }
};

// The variable of the block's scope (null when missing); `failed` when there
// is no host or store to look in, which is logged here.
template <class B> nyxVar* Resolve(B& self, LocalVarLookup& lookup, bool& failed) {
    nyxCirq* host = self.target ? self.target->RunAndGetnyxCirq() : self.owningCirq;
    if (!host) {
        self.Log(LogType::Error, "The Target is invalid [" + self.varName + "]");
        failed = true;
        return nullptr;
    }
    return lookup.Find(*host, self.owningCirq, self.varName);
}

template <class B> nyxVar* Resolve(B& self, GlobalVarLookup& lookup, bool& failed) {
    nyxCirqGlobal* store = self.owningCirq ? self.owningCirq->CirqGlobal() : nullptr;
    if (!store) {
        self.Log(LogType::Error, "The nyxCirqGlobal object was not found [" + self.varName + "]");
        failed = true;
        return nullptr;
    }
    return lookup.Find(*store, self.varName);
}

// The whole read with its messages; the local getters first try the variable
// they kept for their own host. The global store is looked up on first use
// only: asking for it makes it.
template <class T, class B, class Lookup, class Conv>
[[gnu::noinline]] BlockReturn RunGetter(B& self, Lookup& lookup, Conv conv) {
    self.value = T{};
    try {
        bool failed = false;
        nyxVar* v = Resolve(self, lookup, failed);
        if (failed) return BlockReturn::Error;
        if (!v) {
            self.Log(LogType::Error, "The variable could not be found [" + self.varName + "]");
            return BlockReturn::Error;
        }
        T out{};
        if (conv(*v, out)) {
            self.value = out;
            return BlockReturn::OK;
        }
        self.Log(LogType::Error,
                 "The variable value can't be converted [" + self.varName + "] [" + TypeName(v->type) + "]");
        return BlockReturn::Error;
    } catch (const std::exception& e) {
        self.value = T{};
        self.Log(LogType::Error, e.what());
        return BlockReturn::Error;
    }
}

}  // namespace

#define NYX_GLOBAL_GETTER_BODY(Class, T, Conv)                                           \
    void Class::Created() { CheckName(*this, varName); }                                 \
    BlockReturn Class::Run(BlockReturn) { return RunGetter<T>(*this, lookup_, Conv{}); }

// The own host's variable is resolved before the first run.
#define NYX_LOCAL_GETTER_BODY(Class, T, Conv)                                            \
    void Class::Created() { CheckName(*this, varName); }                                 \
    void Class::Initialise() {                                                           \
        if (!target && owningCirq) lookup_.Find(*owningCirq, owningCirq, varName);       \
    }                                                                                    \
    BlockReturn Class::FullRun() { return RunGetter<T>(*this, lookup_, Conv{}); }

NYX_GLOBAL_GETTER_BODY(GetGlobalVar_asBool_nyxBlock, bool, ReadBool)
NYX_GLOBAL_GETTER_BODY(GetGlobalVar_asInt_nyxBlock, int32_t, ReadInt)
NYX_GLOBAL_GETTER_BODY(GetGlobalVar_asFloat_nyxBlock, float, ReadFloat)
NYX_LOCAL_GETTER_BODY(GetLocalVar_asBool_nyxBlock, bool, ReadBool)
NYX_LOCAL_GETTER_BODY(GetLocalVar_asInt_nyxBlock, int32_t, ReadInt)
NYX_LOCAL_GETTER_BODY(GetLocalVar_asFloat_nyxBlock, float, ReadFloat)

#undef NYX_GLOBAL_GETTER_BODY
#undef NYX_LOCAL_GETTER_BODY

// ---- registration ----

namespace {

nyxBlockFieldAttribute NameField(const char* help, const char* after) {
    nyxBlockFieldAttribute f = VariableNameLabel("Get", "Variable Name - String", help);
    f.ShowAfterField = after;
    return f;
}

nyxBlockAttribute Menu(const char* sub, const char* name, const char* icon, int32_t order, const char* returns,
                       const platform::TypeInfo* type, std::string help) {
    nyxBlockAttribute a = BlockMenu("Variables", sub, name, BlockType::Variable, order, std::move(help), type, returns);
    a.ShowIcon = icon;
    return a;
}

template <class B, class T>
void Global(platform::Registry& r, const char* cls, const char* name, const char* after, const char* returns,
            const char* typeWord) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Global Variables", name, "global", 80, returns, &platform::TypeOf<T>(),
                        std::string("Returns the value of the global variable as ") + typeWord +
                            ". The failure value is returned when the variable is missing or its value cannot be "
                            "converted."))
        .Field("varName", &B::varName)
        .FieldAttribute(NameField("Name of a global variable.", after));
}

template <class B, class T>
void Local(platform::Registry& r, const char* cls, const char* name, const char* after, const char* returns,
           const char* typeWord) {
    nyxBlockFieldAttribute target =
        SelfTargetLabel("in", "Target - nyxCirq Object",
                        "The nyxCirq Object to read the variable from. Leave it unset to read a local variable of the "
                        "current Cirq object (Self nyxCirq).");
    target.ShowAfterField = after;
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Local Variables", name, "local", 81, returns, &platform::TypeOf<T>(),
                        std::string("Returns the value of the local variable as ") + typeWord + "."))
        .Field("varName", &B::varName)
        .FieldAttribute(NameField("Name of a local variable.", ""))
        .Field("target", &B::target)
        .FieldAttribute(target);
}

}  // namespace

void registerVariableGetBlocks(platform::Registry& r) {
    Global<GetGlobalVar_asBool_nyxBlock, bool>(r, "GetGlobalVar_asBool_nyxBlock", "Get Global Bool", "as Boolean",
                                               "Return - Boolean", "a Boolean");
    Global<GetGlobalVar_asInt_nyxBlock, int32_t>(r, "GetGlobalVar_asInt_nyxBlock", "Get Global Int", "as Integer",
                                                 "Return - Integer", "an Integer");
    Global<GetGlobalVar_asFloat_nyxBlock, float>(r, "GetGlobalVar_asFloat_nyxBlock", "Get Global Float", "as Float",
                                                 "Return - Float", "a Float");
    Local<GetLocalVar_asBool_nyxBlock, bool>(r, "GetLocalVar_asBool_nyxBlock", "Get Local Bool", "as Boolean",
                                             "Return - Boolean", "a Boolean");
    Local<GetLocalVar_asInt_nyxBlock, int32_t>(r, "GetLocalVar_asInt_nyxBlock", "Get Local Int", "as Integer",
                                               "Return - Integer", "an Integer");
    Local<GetLocalVar_asFloat_nyxBlock, float>(r, "GetLocalVar_asFloat_nyxBlock", "Get Local Float", "as Float",
                                               "Return - Float", "a Float");
}

}  // namespace nyxCirqKit
