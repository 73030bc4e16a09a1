#pragma once
// Small live programs for runtime tests: recording blocks, chain builders and
// a scripted component created with given states.

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockTypes.h"
#include "blocks/FlowControlBlocks.h"
#include "cirq/CommonEvents.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "platform/core/Registry.h"
#include "tests/support/EngineFixture.h"

namespace cirqtest {

using namespace nyxCirqKit;

// Appends "tag<previous result>" to a shared list and returns a set result.
class RecordBlock : public nyxBlock {
    NYX_CLASS(RecordBlock, nyxBlock)
public:
    std::string tag;
    BlockReturn ret = BlockReturn::OK;
    static std::vector<std::string>* sink;
    BlockReturn Run(BlockReturn previous) override {
        if (sink) sink->push_back(tag + "<" + std::to_string(static_cast<int>(previous)));
        return ret;
    }
};

// A block that fails by throwing, as a block with a bug would.
class ThrowBlock : public nyxBlock {
    NYX_CLASS(ThrowBlock, nyxBlock)
public:
    BlockReturn Run(BlockReturn) override { throw std::runtime_error("boom"); }
};

// A container that just runs its children and reports what RunChildren gave.
class ContainerBlock : public nyxBlock {
    NYX_CLASS(ContainerBlock, nyxBlock)
public:
    BlockReturn childResult = BlockReturn::OK;
    BlockReturn Run(BlockReturn) override {
        childResult = RunChildren();
        return BlockReturn::OK;
    }
};

void RegisterTestBlocks();

// Links blocks into a chain (next/prev) and returns the first.
nyxBlock* Chain(const std::vector<nyxBlock*>& blocks);
void SetChain(nyxEvent& evt, const std::vector<nyxBlock*>& blocks);
void SetChildren(nyxBlock& container, const std::vector<nyxBlock*>& blocks);

template <class E> std::shared_ptr<E> MakeEvent(std::string name, std::string ident) {
    auto e = std::make_shared<E>();
    e->name = std::move(name);
    e->uniqueIdent = std::move(ident);
    return e;
}

RecordBlock* Rec(nyxEvent& e, std::string tag, BlockReturn ret = BlockReturn::OK, bool stopAllOnError = true);

class CirqFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates a scripted component on a new object with states built live.
    nyxCirq* MakeCirq(const std::string& objectName, std::vector<nyxStatePtr> states);
    nyxStatePtr State(const std::string& name) { return std::make_shared<nyxState>(name); }
    // An event with one recording block, added to a state.
    template <class E = CustomEvent> nyxEvent* AddRecEvent(nyxState& s, const std::string& name, const std::string& ident,
                                                          const std::string& tag) {
        auto e = MakeEvent<E>(name, ident);
        SetChain(*e, {Rec(*e, tag)});
        nyxEvent* raw = e.get();
        s.AddEvent(e, nullptr);
        return raw;
    }
    std::vector<std::string> runs;
};

}  // namespace cirqtest
