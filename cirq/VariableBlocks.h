#pragma once
// The runtime's own variable blocks: write a global, local, temporary or
// metadata value, test for a temporary variable and yield one.
//
// Each keeps the variable it found as a shared handle together with what it
// was found in, and looks the name up again only when that changes; so a
// block never holds a pointer into a table or host that has gone.

#include <cstdint>
#include <string>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "cirq/nyxCirqGlobal.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

class SetGlobalVar_nyxBlock : public nyxBlock {
    NYX_CLASS(SetGlobalVar_nyxBlock, nyxBlock)
public:
    std::string varName = "var";
    nyxValue_Block* toValue = nullptr;
    bool persist = false;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    platform::Ref<nyxCirqGlobal> store_;
    nyxVarPtr var_;
};

class SetLocalVar_nyxBlock : public nyxBlock {
    NYX_CLASS(SetLocalVar_nyxBlock, nyxBlock)
public:
    std::string varName = "var";
    nyxCirq_Value* target = nullptr;
    nyxValue_Block* toValue = nullptr;
    bool persist = false;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    platform::Ref<nyxCirq> host_;
    uint32_t hostEpoch_ = 0;
    nyxVarPtr var_;
    // Integer and float sources are written without boxing (same result).
    Int_Value* intSource_ = nullptr;
    Float_Value* floatSource_ = nullptr;
    bool sourceKnown_ = false;
};

class SetMeta_nyxBlock : public nyxBlock {
    NYX_CLASS(SetMeta_nyxBlock, nyxBlock)
public:
    std::string varName = "var";
    SystemObject_Value* target = nullptr;
    nyxValue_Block* toValue = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

class SetTempVar_nyxBlock : public nyxBlock {
    NYX_CLASS(SetTempVar_nyxBlock, nyxBlock)
public:
    std::string varName = "var";
    nyxValue_Block* toValue = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    // An event's temporary variables are never removed or replaced.
    nyxVarPtr var_;
};

class TempVarDefined_nyxBlock : public Bool_Value {
    NYX_CLASS(TempVarDefined_nyxBlock, Bool_Value)
public:
    std::string varName = "var";
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    bool known_ = false;  // once defined, a temporary variable stays defined
};

class TempVar_nyxBlock : public nyxVar_Value {
    NYX_CLASS(TempVar_nyxBlock, nyxVar_Value)
public:
    std::string varName = "var";
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    // Kept apart from `value`, which stored data may have filled.
    nyxVarPtr var_;
};

// Registers the six blocks and the global store they write.
void registerVariableBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
