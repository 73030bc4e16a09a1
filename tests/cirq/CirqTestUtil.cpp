/*
 * Builds small programs for tests and collects what they run. Blocks made by Rec append to the
 * list behind the static sink, which SetUp points at the fixture's own runs and TearDown clears.
 * SetUp also registers the test block types, before a test body builds its events. Chain links
 * blocks for both SetChain and SetChildren, which hang them on an event or a container.
 */
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {

std::vector<std::string>* RecordBlock::sink = nullptr;

void RegisterTestBlocks() {
    auto& r = platform::Registry::Instance();
    // The runtime with the block library, whose flow blocks the programs use.
    registerBlockTypes(r);
    r.Class<RecordBlock>("nyxCirqKit.Test_RecordBlock", "nyxCirq")
        .Field("tag", &RecordBlock::tag)
        .Field("ret", &RecordBlock::ret);
    r.Class<ThrowBlock>("nyxCirqKit.Test_ThrowBlock", "nyxCirq");
    r.Class<ContainerBlock>("nyxCirqKit.Test_ContainerBlock", "nyxCirq");
}

nyxBlock* Chain(const std::vector<nyxBlock*>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // For {a, b}, a gets no prev and b as next, while b gets a as prev and no next. Links from
        // an earlier chain are overwritten.
        blocks[i]->prev = i > 0 ? blocks[i - 1] : nullptr;
        blocks[i]->next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
    }
    return blocks.empty() ? nullptr : blocks.front();
}

void SetChain(nyxEvent& evt, const std::vector<nyxBlock*>& blocks) { evt.firstBlock = Chain(blocks); }

void SetChildren(nyxBlock& container, const std::vector<nyxBlock*>& blocks) {
    container.child = Chain(blocks);
    for (nyxBlock* b : blocks) b->owner = &container;
}

RecordBlock* Rec(nyxEvent& e, std::string tag, BlockReturn ret, bool stopAllOnError) {
    RecordBlock* b = e.AddBlock<RecordBlock>();
    b->tag = std::move(tag);
    b->ret = ret;
    b->stopAllOnError = stopAllOnError;
    return b;
}

void CirqFixture::SetUp() {
    EngineFixture::SetUp();
    RegisterTestBlocks();
    RecordBlock::sink = &runs;
}

void CirqFixture::TearDown() {
    EngineFixture::TearDown();
    // Cleared last, so that a block run during the engine's shutdown still finds a live list.
    RecordBlock::sink = nullptr;
}

nyxCirq* CirqFixture::MakeCirq(const std::string& objectName, std::vector<nyxStatePtr> states) {
    platform::SceneObject* o = engine->CreateObject(objectName);
    auto c = std::make_unique<nyxCirq>();
    c->states = std::move(states);
    return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
}

}  // namespace cirqtest
