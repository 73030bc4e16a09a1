// Each block result and its effect on an event chain and on a children list.
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

// Runs two recording blocks in a row, first in an event chain and then in a children list, and
// checks how the first one's result affects the second. Each recorder appends its label, "<" and
// the number of the result handed to it, so the trace shows both which blocks ran and what they
// were given. The two parameter tables cover the same result values, so a difference between their
// rows is a difference between chain and list. The remaining tests cover inactive, invalid and
// throwing blocks, and the log lines that blocks write.
struct ChainCase {
    BlockReturn first;
    bool stopAllOnError;
    bool secondRuns;
};

class ChainResults : public CirqFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainResults, ResultOfOneBlockDecidesWhetherTheChainGoesOn) {
    const ChainCase c = GetParam();
    auto s = State("Idle");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    SetChain(*e, {Rec(*e, "a", c.first, c.stopAllOnError), Rec(*e, "b")});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    nyxCirq* cirq = MakeCirq("Obj", {s});
    cirq->RunEvent(evt);
    std::vector<std::string> expect{"a<0"};
    // The second entry carries the first block's result: after OK it is "b<0", and another result
    // puts its own number there.
    if (c.secondRuns) expect.push_back("b<" + std::to_string(static_cast<int>(c.first)));
    EXPECT_EQ(runs, expect);
}

// Break and Continue do not stop a chain; only Exit and Error can. Exit stops it even with
// stopAllOnError off, while Error then lets the next block run.
INSTANTIATE_TEST_SUITE_P(AllResults, ChainResults,
                         ::testing::Values(ChainCase{BlockReturn::OK, true, true}, ChainCase{BlockReturn::True, true, true},
                                           ChainCase{BlockReturn::False, true, true},
                                           ChainCase{BlockReturn::Break, true, true},
                                           ChainCase{BlockReturn::Continue, true, true},
                                           ChainCase{BlockReturn::Exit, true, false},
                                           ChainCase{BlockReturn::Exit, false, false},
                                           ChainCase{BlockReturn::Error, true, false},
                                           ChainCase{BlockReturn::Error, false, true}));

struct ChildCase {
    BlockReturn first;
    bool stopAllOnError;
    bool secondRuns;
    BlockReturn listResult;
};

class ChildResults : public CirqFixture, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildResults, RunChildrenPassesOnlyLoopResultsOut) {
    const ChildCase c = GetParam();
    nyxEvent e;
    auto* box = e.AddBlock<ContainerBlock>();
    // Both recorders go straight into the container's list, so RunChildren can be called without a
    // state or a component.
    SetChildren(*box, {Rec(e, "a", c.first, c.stopAllOnError), Rec(e, "b")});
    EXPECT_EQ(box->RunChildren(), c.listResult);
    EXPECT_EQ(runs.size(), c.secondRuns ? 2u : 1u);
}

// Here Break and Continue do stop the run and are handed out, so that an enclosing loop can see
// them. True and False come out as OK, and so does an Error whose block has stopAllOnError off.
INSTANTIATE_TEST_SUITE_P(
    AllResults, ChildResults,
    ::testing::Values(ChildCase{BlockReturn::OK, true, true, BlockReturn::OK},
                      ChildCase{BlockReturn::True, true, true, BlockReturn::OK},
                      ChildCase{BlockReturn::False, true, true, BlockReturn::OK},
                      ChildCase{BlockReturn::Break, true, false, BlockReturn::Break},
                      ChildCase{BlockReturn::Continue, true, false, BlockReturn::Continue},
                      ChildCase{BlockReturn::Exit, true, false, BlockReturn::Exit},
                      ChildCase{BlockReturn::Error, true, false, BlockReturn::Error},
                      ChildCase{BlockReturn::Error, false, true, BlockReturn::OK}));

TEST_F(CirqFixture, EmptyAndInactiveChildrenGiveOk) {
    nyxEvent e;
    auto* box = e.AddBlock<ContainerBlock>();
    EXPECT_EQ(box->RunChildren(), BlockReturn::OK);
    auto* off = Rec(e, "off", BlockReturn::Exit);
    // Had this child run, its Exit would have ended the list and come out as the result. OK with
    // an empty trace therefore proves it was skipped.
    off->active = false;
    SetChildren(*box, {off});
    EXPECT_EQ(box->RunChildren(), BlockReturn::OK);
    EXPECT_TRUE(runs.empty());
}

TEST_F(CirqFixture, InvalidChildStopsListOnlyWithStopAllOnError) {
    nyxEvent e;
    auto* box = e.AddBlock<ContainerBlock>();
    auto* bad = Rec(e, "bad");
    // The recorder would return OK if it ran, so the Error below comes from the invalid mark
    // alone.
    bad->blockIsValid = false;
    SetChildren(*box, {bad, Rec(e, "after")});
    EXPECT_EQ(box->RunChildren(), BlockReturn::Error);
    EXPECT_TRUE(runs.empty());
    // The flag is read on each run, so the same list now passes over the bad child, which still
    // does not run itself.
    bad->stopAllOnError = false;
    EXPECT_EQ(box->RunChildren(), BlockReturn::OK);
    EXPECT_EQ(runs, std::vector<std::string>{"after<0"});
}

TEST_F(CirqFixture, InactiveFirstBlockIsSkippedAndNextGetsOk) {
    auto s = State("Idle");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* a = Rec(*e, "a", BlockReturn::Exit);
    // An Exit from this block would stop the chain, so "b" can only appear if the block is passed
    // over.
    a->active = false;
    SetChain(*e, {a, Rec(*e, "b")});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    MakeCirq("Obj", {s})->RunEvent(evt);
    EXPECT_EQ(runs, std::vector<std::string>{"b<0"});
}

TEST_F(CirqFixture, BlockLogLineNamesMenuObjectStateAndEvent) {
    auto s = State("Idle");
    auto e = MakeEvent<CustomEvent>("Tick", EventIdent::Custom);
    auto* loop = e->AddBlock<RepeatCountLoop_nyxBlock>();
    auto* rec = Rec(*e, "plain");
    SetChain(*e, {loop, rec});
    s->AddEvent(e, nullptr);
    // The bracketed path in the log is object, state and event, here Door/Idle/Tick, so the event
    // must be in its state and the state in a component first.
    MakeCirq("Door", {s});
    // The loop has no count: its check at creation logs and invalidates it.
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[Flow/Loop/Repeat ... times] in [Door/Idle/Tick]: All variables must be set."));
    EXPECT_FALSE(loop->blockIsValid);
    // A warning leaves the block usable; logging with the Exception type is what marks it invalid.
    rec->Log(platform::LogType::Warning, "careful");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[Test_RecordBlock] in [Door/Idle/Tick]: careful"));
    EXPECT_TRUE(rec->blockIsValid);
    rec->Log(platform::LogType::Exception, "bad");
    EXPECT_FALSE(rec->blockIsValid);
}

TEST_F(CirqFixture, ThrowingBlockIsLoggedInvalidatedAndStopsItsChain) {
    auto s = State("Idle");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* t = e->AddBlock<ThrowBlock>();
    SetChain(*e, {t, Rec(*e, "b")});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    nyxCirq* c = MakeCirq("Obj", {s});
    // The exception must not leave RunEvent, or the test would end here.
    c->RunEvent(evt);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(t->blockIsValid);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[Test_ThrowBlock] in [Obj/Idle/Go]: boom"));
    // Invalid from then on: the chain stops at it without running it again.
    log->Clear();
    c->RunEvent(evt);
    EXPECT_TRUE(runs.empty());
    // A second run of the block would have thrown and logged again, so zero errors after the clear
    // shows that it was not entered.
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace cirqtest
