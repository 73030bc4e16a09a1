/*
 * Declares blocks whose inputs are pointers to value holders, null until set, which Run evaluates
 * afresh when it needs them. Created reports required inputs that are missing, and the
 * registration function makes the same public fields reachable by name. The classes declare no
 * destructor that frees the held blocks.
 */
#pragma once
// The flow blocks that drive the runtime's own machinery: the two loops with
// the round cap, the per-frame count-down container, the state switch and the
// raise of an event by name.

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"

namespace platform {
// A forward declaration is enough because the header only takes the registry by reference.
class Registry;
}

namespace nyxCirqKit {

class RepeatCountLoop_nyxBlock : public nyxBlock {
    NYX_CLASS(RepeatCountLoop_nyxBlock, nyxBlock)
public:
    Int_Value* count = nullptr;
    std::string counterName = "counter";
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    // Tells whether the given block is this one's input. The null test matters when count is
    // unset: without it, a null argument would match.
    bool HasField(const nyxBlock* b) const override { return b && b == count; }

private:
    BlockReturn Loop();
};

class WhileLoop_nyxBlock : public nyxBlock {
    NYX_CLASS(WhileLoop_nyxBlock, nyxBlock)
public:
    Bool_Value* val = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock* b) const override { return b && b == val; }
};

class RunAfter_nyxBlock : public nyxBlock {
    NYX_CLASS(RunAfter_nyxBlock, nyxBlock)
public:
    // Holds a variable, not a plain number, because Run writes the remaining time back into it.
    nyxVar_Value* theVar = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock* b) const override { return b && b == theVar; }
};

class SetState_nyxBlock : public nyxBlock {
    NYX_CLASS(SetState_nyxBlock, nyxBlock)
public:
    // Optional: null selects the cirq that owns this block.
    nyxCirq_Value* target = nullptr;
    String_Value* newState = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

class TriggerEvent_nyxBlock : public nyxBlock {
    NYX_CLASS(TriggerEvent_nyxBlock, nyxBlock)
public:
    String_Value* name = nullptr;
    nyxCirq_Value* target = nullptr;
    // Optional: null, zero or a negative result raises the event at once.
    Float_Value* timeout = nullptr;
    nyxValue_Block* param1 = nullptr;
    nyxValue_Block* param2 = nullptr;
    nyxValue_Block* param3 = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

void registerFlowBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
