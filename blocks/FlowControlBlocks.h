#pragma once
// The control structure of block programs: If, Else If, Else, the counted
// "Loop with", Break, Continue, Stop, the two comments and Debug.

#include <string>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

class IfCondition_nyxBlock : public nyxBlock {
    NYX_CLASS(IfCondition_nyxBlock, nyxBlock)
public:
    Bool_Value* val = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock* b) const override { return b && b == val; }
};

class ElseIfCondition_nyxBlock : public nyxBlock {
    NYX_CLASS(ElseIfCondition_nyxBlock, nyxBlock)
public:
    Bool_Value* val = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock* b) const override { return b && b == val; }
};

class ElseCondition_nyxBlock : public nyxBlock {
    NYX_CLASS(ElseCondition_nyxBlock, nyxBlock)
public:
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock*) const override { return false; }
};

class LoopWith_nyxBlock : public nyxBlock {
    NYX_CLASS(LoopWith_nyxBlock, nyxBlock)
public:
    std::string counterName = "counter";
    Int_Value* startCount = nullptr;
    Int_Value* endCount = nullptr;
    bool oneLess = false;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
    bool HasField(const nyxBlock* b) const override { return b && (b == startCount || b == endCount); }

private:
    BlockReturn Loop();
};

class BreakLoop_nyxBlock : public nyxBlock {
    NYX_CLASS(BreakLoop_nyxBlock, nyxBlock)
public:
    BlockReturn Run(BlockReturn) override { return BlockReturn::Break; }
};

class ContinueLoop_nyxBlock : public nyxBlock {
    NYX_CLASS(ContinueLoop_nyxBlock, nyxBlock)
public:
    BlockReturn Run(BlockReturn) override { return BlockReturn::Continue; }
};

class Exit_nyxBlock : public nyxBlock {
    NYX_CLASS(Exit_nyxBlock, nyxBlock)
public:
    BlockReturn Run(BlockReturn) override { return BlockReturn::Exit; }
};

class Comment_nyxBlock : public nyxBlock {
    NYX_CLASS(Comment_nyxBlock, nyxBlock)
public:
    std::string text = "Comment ...";
    BlockReturn Run(BlockReturn previous) override;
};

class Comment2_nyxBlock : public nyxBlock {
    NYX_CLASS(Comment2_nyxBlock, nyxBlock)
public:
    std::string text = "Comment ...";
};

class Debug_nyxBlock : public nyxBlock {
    NYX_CLASS(Debug_nyxBlock, nyxBlock)
public:
    std::string label;
    nyxValue_Block* val = nullptr;
    BlockReturn Run(BlockReturn previous) override;
};

void registerFlowControlBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
