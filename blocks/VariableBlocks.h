#pragma once
// Reading global and local variables as numbers and Booleans.

#include <cstdint>
#include <string>
#include <string_view>

#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxVar.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

class nyxCirq;
class nyxCirqGlobal;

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

#define NYX_GLOBAL_GETTER(Class, Holder)                \
    class Class : public Holder {                       \
        NYX_CLASS(Class, Holder)                        \
    public:                                             \
        std::string varName = "var";                    \
        void Created() override;                        \
        BlockReturn Run(BlockReturn previous) override; \
                                                        \
    private:                                            \
        GlobalVarLookup lookup_;                        \
    };

NYX_GLOBAL_GETTER(GetGlobalVar_asBool_nyxBlock, Bool_Value)
NYX_GLOBAL_GETTER(GetGlobalVar_asInt_nyxBlock, Int_Value)
NYX_GLOBAL_GETTER(GetGlobalVar_asFloat_nyxBlock, Float_Value)

#undef NYX_GLOBAL_GETTER

// KeptRead gives, without a full run, what a run gives when the block reads
// its own host's variable and that holds the block's type; false otherwise.
#define NYX_LOCAL_GETTER(Class, Holder, T, VarType, Slot)                                             \
    class Class : public Holder {                                                                     \
        NYX_CLASS(Class, Holder)                                                                      \
    public:                                                                                           \
        std::string varName = "var";                                                                  \
        nyxCirq_Value* target = nullptr;                                                              \
        void Created() override;                                                                      \
        void Initialise() override;                                                                   \
        BlockReturn Run(BlockReturn) override {                                                       \
            T v;                                                                                      \
            return KeptRead(v) ? BlockReturn::OK : FullRun();                                         \
        }                                                                                             \
        [[gnu::always_inline]] bool KeptRead(T& out) {                                                \
            if (target || !owningCirq) return false;                                                  \
            const nyxVar* v = lookup_.KeptOwn(*owningCirq);                                           \
            if (!v || v->type != VariableType::VarType) return false;                                 \
            value = out = v->Slot;                                                                    \
            return true;                                                                              \
        }                                                                                             \
                                                                                                      \
    private:                                                                                          \
        BlockReturn FullRun();                                                                        \
        LocalVarLookup lookup_;                                                                       \
    };

NYX_LOCAL_GETTER(GetLocalVar_asBool_nyxBlock, Bool_Value, bool, Bool, boolValue)
NYX_LOCAL_GETTER(GetLocalVar_asInt_nyxBlock, Int_Value, int32_t, Int, intValue)
NYX_LOCAL_GETTER(GetLocalVar_asFloat_nyxBlock, Float_Value, float, Float, floatValue)

#undef NYX_LOCAL_GETTER

// Registers the typed global and local getters.
void registerVariableGetBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
