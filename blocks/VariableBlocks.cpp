#include "blocks/VariableBlocks.h"

#include <exception>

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

namespace detail {

namespace {

// A type outside the enumeration is shown as the last one.
const char* TypeName(VariableType type) {
    const char* name = VariableTypeName(type);
    return name ? name : "SystemObject";
}

// The variable's own conversions, with its own type read in line.
bool Convert(const nyxVar& v, bool& out) { return TakeTyped(v, out) || v.TryGetBool(out); }
bool Convert(const nyxVar& v, int32_t& out) { return TakeTyped(v, out) || v.TryGetInt(out); }
bool Convert(const nyxVar& v, float& out) { return TakeTyped(v, out) || v.TryGetFloat(out); }

// The variable of the block's scope (null when missing); `failed` when there
// is no host or store to look in, which is logged here.
nyxVar* Resolve(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                bool& failed) {
    nyxCirq* host = target ? target->RunAndGetnyxCirq() : self.owningCirq;
    if (!host) {
        self.Log(LogType::Error, "The Target is invalid [" + name + "]");
        failed = true;
        return nullptr;
    }
    return lookup.Find(*host, self.owningCirq, name);
}

nyxVar* Resolve(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, bool& failed) {
    nyxCirqGlobal* store = self.owningCirq ? self.owningCirq->CirqGlobal() : nullptr;
    if (!store) {
        self.Log(LogType::Error, "The nyxCirqGlobal object was not found [" + name + "]");
        failed = true;
        return nullptr;
    }
    return lookup.Find(*store, name);
}

template <class T, class... Scope>
[[gnu::noinline]] BlockReturn Read(nyxBlock& self, const std::string& name, T& value, Scope&... scope) {
    value = T{};
    try {
        bool failed = false;
        nyxVar* v = Resolve(self, name, scope..., failed);
        if (failed) return BlockReturn::Error;
        if (!v) {
            self.Log(LogType::Error, "The variable could not be found [" + name + "]");
            return BlockReturn::Error;
        }
        T out{};
        if (Convert(*v, out)) {
            value = out;
            return BlockReturn::OK;
        }
        self.Log(LogType::Error, "The variable value can't be converted [" + name + "] [" + TypeName(v->type) + "]");
        return BlockReturn::Error;
    } catch (const std::exception& e) {
        value = T{};
        self.Log(LogType::Error, e.what());
        return BlockReturn::Error;
    }
}

}  // namespace

BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, bool& value) {
    return Read(self, name, value, lookup);
}
BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, int32_t& value) {
    return Read(self, name, value, lookup);
}
BlockReturn ReadGlobal(nyxBlock& self, const std::string& name, GlobalVarLookup& lookup, float& value) {
    return Read(self, name, value, lookup);
}
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      bool& value) {
    return Read(self, name, value, target, lookup);
}
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      int32_t& value) {
    return Read(self, name, value, target, lookup);
}
BlockReturn ReadLocal(nyxBlock& self, const std::string& name, nyxCirq_Value* target, LocalVarLookup& lookup,
                      float& value) {
    return Read(self, name, value, target, lookup);
}

nyxBlockAttribute VariableMenu(const char* sub, const char* name, BlockType type, int32_t order, const char* icon,
                               const char* help, const platform::TypeInfo* returns, const char* returnText) {
    nyxBlockAttribute a = BlockMenu("Variables", sub, name, type, order, help, returns, returnText);
    a.ShowIcon = icon;
    return a;
}

nyxBlockFieldAttribute GetterNameLabel(const char* help, const char* after) {
    nyxBlockFieldAttribute f = VariableNameLabel("Get", "Variable Name - String", help);
    f.ShowAfterField = after;
    return f;
}

nyxBlockFieldAttribute GetterTargetLabel(const char* after) {
    nyxBlockFieldAttribute f =
        SelfTargetLabel("in", "Target - nyxCirq Object",
                        "The nyxCirq Object to read the variable from. Leave it unset to read a local variable of the "
                        "current Cirq object (Self nyxCirq).");
    f.ShowAfterField = after;
    return f;
}

}  // namespace detail

void registerVariableBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(VariableFamily, r); }

}  // namespace nyxCirqKit
