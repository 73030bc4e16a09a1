// The runtime's loops, count-down, state switch and raise blocks.
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

using platform::LogLevel;

// Returns `at` in the round whose counter (or own count for the while loop)
// equals `round`, OK otherwise; counts its runs.
class RoundBlock : public nyxBlock {
    NYX_CLASS(RoundBlock, nyxBlock)
public:
    int round = -1;
    BlockReturn at = BlockReturn::OK;
    int runs = 0;
    // Compares the count before it is raised, so round 0 is the first run. With round at -1 no run
    // matches and the block returns OK throughout.
    BlockReturn Run(BlockReturn) override { return runs++ == round ? at : BlockReturn::OK; }
};

// A condition that holds for its first `limit` reads.
class CountdownBool : public Bool_Value {
    NYX_CLASS(CountdownBool, Bool_Value)
public:
    int limit = 0;
    int reads = 0;
    BlockReturn Run(BlockReturn) override {
        // With limit 3 the reads give true, true, true, false, so a while loop makes 3 rounds and
        // reads the condition 4 times.
        value = reads++ < limit;
        return BlockReturn::OK;
    }
};

// Rounds count from 0 while expectRuns counts from 1, so a child that breaks in round 1 has run
// twice.
struct LoopCase {
    const char* label;
    bool whileLoop;
    int count;            // rounds asked for (repeat) or condition reads that hold (while)
    int round;            // the child's round that returns `at`
    BlockReturn at;
    bool stopAllOnError;
    int expectRuns;       // child runs
    BlockReturn expectResult;
    int expectCounter;    // repeat only; -1: not checked
    bool expectDeadLoop;
};

class LoopTable : public CirqFixture, public ::testing::WithParamInterface<LoopCase> {
protected:
    void SetUp() override {
        CirqFixture::SetUp();
        // Registered here because these two block types are local to this file and
        // RegisterTestBlocks does not know them.
        platform::Registry::Instance().Class<RoundBlock>("nyxCirqKit.Test_RoundBlock", "nyxCirq");
        platform::Registry::Instance().Class<CountdownBool>("nyxCirqKit.Test_CountdownBool", "nyxCirq");
    }
};

TEST_P(LoopTable, RoundsResultAndCounter) {
    const LoopCase c = GetParam();
    auto s = State("A");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    nyxBlock* loop = nullptr;
    if (c.whileLoop) {
        auto* w = e->AddBlock<WhileLoop_nyxBlock>();
        auto* cond = e->AddBlock<CountdownBool>();
        cond->limit = c.count;
        w->val = cond;
        loop = w;
    } else {
        auto* r = e->AddBlock<RepeatCountLoop_nyxBlock>();
        r->count = e->AddBlock<Int_Value>();
        r->count->value = c.count;
        loop = r;
    }
    auto* child = e->AddBlock<RoundBlock>();
    child->round = c.round;
    child->at = c.at;
    // Decides whether an Error from the child ends the loop (true) or is passed over and the
    // rounds go on (false).
    child->stopAllOnError = c.stopAllOnError;
    SetChildren(*loop, {child});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    MakeCirq("Obj", {s});
    // Building the program may log too, so the log is emptied to leave the messages of the run
    // itself.
    log->Clear();
    // The loop is run directly rather than through its event, so that its own return value can be
    // checked.
    EXPECT_EQ(loop->Run(BlockReturn::OK), c.expectResult) << c.label;
    EXPECT_EQ(child->runs, c.expectRuns) << c.label;
    if (c.expectCounter >= 0) {
        // The counter is a temporary variable of the event. It ends at 3 after three full rounds,
        // but stays at 1 when round 1 breaks.
        EXPECT_EQ(*evt->GetTempVarValue("counter").Get<int32_t>(), c.expectCounter) << c.label;
    }
    EXPECT_EQ(log->Contains(LogLevel::Error, loop->FormatLogLine("Possible dead loop detected. It has repeated more than 1000 times.")),
              c.expectDeadLoop)
        << c.label;
    EXPECT_EQ(loop->blockIsValid, !c.expectDeadLoop) << c.label;
}

constexpr auto OK = BlockReturn::OK;
// Break ends the loop with OK, while Exit and a stopping Error are handed on as the loop's result.
// The cap allows 1000 rounds: a count of 1000 ends normally, but 1001 stops after 1000 child runs
// with the error logged, the block marked invalid and the result still OK.
INSTANTIATE_TEST_SUITE_P(
    Table, LoopTable,
    ::testing::Values(
        LoopCase{"repeat_3", false, 3, -1, OK, true, 3, OK, 3, false},
        LoopCase{"repeat_break_round2", false, 5, 1, BlockReturn::Break, true, 2, OK, 1, false},
        LoopCase{"repeat_continue_counts", false, 3, 0, BlockReturn::Continue, true, 3, OK, 3, false},
        LoopCase{"repeat_exit", false, 5, 2, BlockReturn::Exit, true, 3, BlockReturn::Exit, 2, false},
        LoopCase{"repeat_error_stops", false, 5, 1, BlockReturn::Error, true, 2, BlockReturn::Error, 1, false},
        LoopCase{"repeat_error_tolerated", false, 4, 1, BlockReturn::Error, false, 4, OK, 4, false},
        LoopCase{"repeat_1000_runs_whole", false, 1000, -1, OK, true, 1000, OK, 1000, false},
        LoopCase{"repeat_cap_on_pass_1001", false, 1001, -1, OK, true, 1000, OK, 1000, true},
        LoopCase{"repeat_999_ends_normally", false, 999, -1, OK, true, 999, OK, 999, false},
        LoopCase{"while_3", true, 3, -1, OK, true, 3, OK, -1, false},
        LoopCase{"while_break", true, 10, 4, BlockReturn::Break, true, 5, OK, -1, false},
        LoopCase{"while_exit", true, 10, 0, BlockReturn::Exit, true, 1, BlockReturn::Exit, -1, false},
        LoopCase{"while_never_false", true, 1 << 30, -1, OK, true, 1000, OK, -1, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CirqFixture, RepeatWithCountZeroIsAnErrorAndStaysInvalid) {
    auto s = State("A");
    auto e = MakeEvent<CustomEvent>("Go", EventIdent::Custom);
    auto* r = e->AddBlock<RepeatCountLoop_nyxBlock>();
    // The value is left as created, which gives the loop the count of zero that the test is about.
    r->count = e->AddBlock<Int_Value>();
    SetChain(*e, {r, Rec(*e, "after")});
    nyxEvent* evt = e.get();
    s->AddEvent(e, nullptr);
    nyxCirq* c = MakeCirq("Obj", {s});
    c->RunEvent(evt);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[Flow/Loop/Repeat ... times] in [Obj/A/Go]: The Count should be initialised to a value of 1 or higher."));
    // The block after the loop has not run either, so the error ends the event's chain.
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(r->blockIsValid);
}

TEST_F(CirqFixture, RunAfterCountsDownInFrameSteps) {
    auto s = State("A");
    auto e = MakeEvent<UpdateEvent>("Tick", EventIdent::Update);
    auto* ra = e->AddBlock<RunAfter_nyxBlock>();
    ra->theVar = e->AddBlock<nyxVar_Value>();
    auto timer = std::make_shared<nyxVar>("timer");
    timer->SetFloat(0.25f);
    // The test and the block share this variable, so the countdown can be read and restarted from
    // outside.
    ra->theVar->value = timer;
    SetChildren(*ra, {Rec(*e, "fire")});
    SetChain(*e, {ra});
    s->AddEvent(e, nullptr);
    MakeCirq("Obj", {s});
    Frames(2);  // 0.1 s per frame: 0.15 left after the first update (the first frame also runs it)
    EXPECT_TRUE(runs.empty());
    // The third step would take the timer from about 0.05 to below 0. The children run in that
    // frame, and the timer is left at exactly 0 rather than at -0.05.
    Frames(1);
    EXPECT_EQ(runs, std::vector<std::string>{"fire<0"});
    EXPECT_EQ(timer->floatValue, 0.0f);
    Frames(3);
    EXPECT_EQ(runs.size(), 1u) << "runs once until set above 0 again";
    timer->SetInt(3);
    Frames(1);
    EXPECT_EQ(runs.size(), 1u) << "an Int variable does nothing";
}

}  // namespace
}  // namespace cirqtest
