// If / Else If / Else chains, Loop with, the result blocks inside containers,
// the placement and field checks after loading, and Debug.
#include <functional>

#include "blocks/FlowControlBlocks.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

using Strings = std::vector<std::string>;

struct BranchCase {
    bool ifTrue;
    bool elseIfTrue;
    std::string taken;
    // False when the If is taken: the Else If condition must then not be evaluated at all, which
    // matters for conditions with side effects.
    bool elseIfConditionRuns;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the parameter in
// its output; without it the struct would be printed as raw bytes.
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.taken; }

class Branches : public BlockFixture, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(Branches, FirstTrueConditionRunsItsChildrenAndLaterBranchesStayOut) {
    const BranchCase c = GetParam();
    auto* ifB = Add<IfCondition_nyxBlock>();
    ifB->val = Bool(c.ifTrue);
    Children(*ifB, {Rec("if")});
    auto* elseIf = Add<ElseIfCondition_nyxBlock>();
    // A counting condition, not a constant, because the test has to know whether the Else If asked
    // for its value as well as which branch ran.
    auto* cond = Add<CountingBool>();
    cond->value = c.elseIfTrue;
    elseIf->val = cond;
    Children(*elseIf, {Rec("elseif")});
    auto* elseB = Add<ElseCondition_nyxBlock>();
    Children(*elseB, {Rec("else")});
    Build({ifB, elseIf, elseB, Rec("after")});
    Go();
    // The trailing block is expected in each case, so taking a branch must not end the chain. For
    // {false, true} the record is "elseif", "after".
    EXPECT_EQ(runs, (Strings{c.taken, "after"}));
    EXPECT_EQ(cond->runs, c.elseIfConditionRuns ? 1 : 0);
    // The If also reports its outcome as True or False. This extra run comes last so that it
    // cannot disturb the records compared above.
    EXPECT_EQ(ifB->Run(BlockReturn::OK), c.ifTrue ? BlockReturn::True : BlockReturn::False);
}

INSTANTIATE_TEST_SUITE_P(All, Branches,
                         ::testing::Values(BranchCase{true, true, "if", false}, BranchCase{true, false, "if", false},
                                           BranchCase{false, true, "elseif", true},
                                           BranchCase{false, false, "else", true}));

TEST_F(BlockFixture, ResultBlocksInsideAnIfEndOnlyTheIfsChildren) {
    // Break inside an If inside a loop: the loop goes on counting.
    auto* loop = Add<LoopWith_nyxBlock>();
    // Both ends are included, so 0 to 2 makes three passes.
    loop->startCount = Int(0);
    loop->endCount = Int(2);
    auto* inner = Add<IfCondition_nyxBlock>();
    inner->val = Bool(true);
    // The Break skips "never" but ends only the If's children. The pass goes on to "c" and the
    // loop to its next count, which gives a=0, c, a=1, c, a=2, c.
    Children(*inner, {Rec("a", BlockReturn::OK, "counter"), Add<BreakLoop_nyxBlock>(), Rec("never")});
    Children(*loop, {inner, Rec("c")});
    // Stop inside an If at the top: the blocks after the If still run.
    auto* top = Add<IfCondition_nyxBlock>();
    top->val = Bool(true);
    Children(*top, {Add<Exit_nyxBlock>(), Rec("never")});
    auto* note = Add<Comment_nyxBlock>();
    // A Comment block runs its children too and absorbs their result in the same way: the Continue
    // cuts off "never", and "after" still runs.
    Children(*note, {Rec("noted"), Add<ContinueLoop_nyxBlock>(), Rec("never")});
    Build({loop, top, note, Rec("after")});
    Go();
    EXPECT_EQ(runs, (Strings{"a=0", "c", "a=1", "c", "a=2", "c", "noted", "after"}));
    // A Stop straight in the chain ends it.
    EXPECT_EQ(Add<Exit_nyxBlock>()->Run(BlockReturn::OK), BlockReturn::Exit);
}

struct LoopCase {
    int32_t start;
    int32_t end;
    // Leaves the end value out of the range: 0 to 5 then runs 0 to 4.
    bool oneLess;
    Strings seen;
    // The value left in the counter once the loop is done: one past the last pass, or the start
    // value if there was no pass, as for 0 to 0 with oneLess.
    int32_t counterAfter;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.start << ".." << c.end << (c.oneLess ? " one less" : ""); }

class LoopRanges : public BlockFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopRanges, CounterRunsThroughTheRangeAndEndsOnePastIt) {
    const LoopCase c = GetParam();
    auto* loop = Add<LoopWith_nyxBlock>();
    loop->counterName = "i";
    loop->startCount = Int(c.start);
    loop->endCount = Int(c.end);
    loop->oneLess = c.oneLess;
    Children(*loop, {Rec("i", BlockReturn::OK, "i")});
    Build({loop});
    EXPECT_EQ(loop->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(runs, c.seen);
    EXPECT_EQ(evt->GetTempVarValue("i"), Variant(c.counterAfter));
    // An empty range is a normal result, not a failure, so it must not log an error either.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(All, LoopRanges,
                         ::testing::Values(LoopCase{0, 0, false, {"i=0"}, 1},
                                           LoopCase{0, 4, false, {"i=0", "i=1", "i=2", "i=3", "i=4"}, 5},
                                           LoopCase{0, 0, true, {}, 0}, LoopCase{0, 1, true, {"i=0"}, 1},
                                           LoopCase{0, 5, true, {"i=0", "i=1", "i=2", "i=3", "i=4"}, 5},
                                           LoopCase{-2, -1, false, {"i=-2", "i=-1"}, 0}));

// Covers the start being above the end; an equal start and end is a valid range of one pass, as
// the 0 to 0 case in LoopRanges shows.
TEST_F(BlockFixture, LoopWithStartAboveEndFailsAndThenStopsItsChain) {
    auto* loop = Add<LoopWith_nyxBlock>();
    loop->startCount = Int(5);
    loop->endCount = Int(3);
    Children(*loop, {Rec("child")});
    Build({loop, Rec("after")});
    Go();
    EXPECT_TRUE(LoggedError("Flow/Loop/Loop with", "The Start Count should be a lower value than the End Count value."));
    EXPECT_TRUE(runs.empty());
    // The failure at run time marks the block invalid. The second Go then checks that the chain
    // still does not get past it, so neither "child" nor "after" is ever recorded.
    EXPECT_FALSE(loop->blockIsValid);
    Go();
    EXPECT_TRUE(runs.empty());
}

TEST_F(BlockFixture, LoopWithStopsAtTheRoundCap) {
    auto* capped = Add<LoopWith_nyxBlock>();
    capped->startCount = Int(1);
    // From 1 to 1001 is 1,001 passes, one more than the cap allows, while the other loop has
    // exactly 1,000 and must finish without an error.
    capped->endCount = Int(1001);
    auto* counted = Add<CountingBool>();
    Children(*capped, {counted});
    auto* fits = Add<LoopWith_nyxBlock>();
    // A counter name of its own keeps this loop from writing to "counter", which is read at the
    // end for the capped loop.
    fits->counterName = "j";
    fits->startCount = Int(1);
    fits->endCount = Int(1000);
    Build({fits, capped});
    EXPECT_EQ(fits->Run(BlockReturn::OK), BlockReturn::OK);
    // Has to be checked before the capped loop runs, since that one logs an error.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    // Hitting the cap logs an error but still returns OK, so the chain is not stopped by it.
    EXPECT_EQ(capped->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(counted->runs, 1000);
    EXPECT_TRUE(LoggedError("Flow/Loop/Loop with", "Possible dead loop detected. It has repeated more than 1000 times."));
    // The cap stops pass 1,001: the counter holds the value it would have run with.
    EXPECT_EQ(evt->GetTempVarValue("counter"), Variant(int32_t{1001}));
}

TEST_F(BlockFixture, ChildrenMayMoveTheCounterButNotBreakIt) {
    auto* loop = Add<LoopWith_nyxBlock>();
    loop->startCount = Int(0);
    loop->endCount = Int(20);
    auto* jump = Add<SetTempOnce>();
    // The loop's counter name is left at its default, "counter", so this block writes to the
    // variable that the loop counts with.
    jump->name = "counter";
    jump->to = Variant(int32_t{10});
    Children(*loop, {Rec("seen", BlockReturn::OK, "counter"), jump});
    Build({loop});
    loop->Run(BlockReturn::OK);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], "seen=0");
    // The child sets the counter to 10 during pass 0, and the loop adds one to what it finds
    // there, so the next pass sees 11.
    EXPECT_EQ(runs[1], "seen=11");
    // Pass 0 plus the passes 11 to 20 make eleven records.
    EXPECT_EQ(runs.size(), 11u);

    // A counter turned into text cannot be counted on.
    runs.clear();
    // The block acts once and then stays quiet; clearing done lets it write again in the second
    // run.
    jump->done = false;
    jump->to = Variant("ten");
    EXPECT_EQ(loop->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Flow/Loop/Loop with", "The counter [counter] does not hold an integer."));
}

struct CheckCase {
    std::string name;
    // A function and not a ready list, because parameters are created before any fixture exists
    // and the blocks have to come from the fixture of the running test.
    std::function<std::vector<nyxBlock*>(BlockFixture&)> chain;  // last block is the one checked
    std::string menuPath;
    std::string message;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CreatedChecks : public BlockFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CreatedChecks, MisplacedOrIncompleteBlockIsInvalidAfterLoading) {
    const CheckCase& c = GetParam();
    std::vector<nyxBlock*> chain = c.chain(*this);
    Build(chain);
    // No Go comes before this: building the chain alone has to find the mistake. The last block is
    // the one tested, so earlier blocks in a chain may be there just to give it a neighbour.
    EXPECT_FALSE(chain.back()->blockIsValid);
    EXPECT_TRUE(LoggedError(c.menuPath, c.message)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    All, CreatedChecks,
    ::testing::Values(
        CheckCase{"IfWithoutCondition",
                  [](BlockFixture& f) {
                      return std::vector<nyxBlock*>{f.Add<IfCondition_nyxBlock>()};
                  },
                  "Flow/Condition/If", "The condition should be set."},
        CheckCase{"ElseIfFirst",
                  [](BlockFixture& f) {
                      auto& t = f;
                      auto* b = t.Add<ElseIfCondition_nyxBlock>();
                      // The condition is set so that the position is the only thing wrong and the
                      // placement message is the one logged.
                      b->val = t.Bool(true);
                      return std::vector<nyxBlock*>{b};
                  },
                  "Flow/Condition/Else If", "The ElseIf Condition must follow an If or ElseIf Condition."},
        CheckCase{"ElseIfWithoutCondition",
                  [](BlockFixture& f) {
                      auto& t = f;
                      auto* i = t.Add<IfCondition_nyxBlock>();
                      // The If in front is complete and correctly placed, which leaves the missing
                      // condition of the Else If as the error.
                      i->val = t.Bool(true);
                      return std::vector<nyxBlock*>{i, t.Add<ElseIfCondition_nyxBlock>()};
                  },
                  "Flow/Condition/Else If", "All variables must be set."},
        CheckCase{"ElseAfterOtherBlock",
                  [](BlockFixture& f) {
                      auto& t = f;
                      return std::vector<nyxBlock*>{t.Rec("x"), t.Add<ElseCondition_nyxBlock>()};
                  },
                  "Flow/Condition/Else", "The Else Condition must follow an If or ElseIf Condition."},
        CheckCase{"ElseFirst",
                  [](BlockFixture& f) {
                      return std::vector<nyxBlock*>{f.Add<ElseCondition_nyxBlock>()};
                  },
                  "Flow/Condition/Else", "The Else Condition must follow an If or ElseIf Condition."},
        CheckCase{"LoopWithEmptyCounterName",
                  [](BlockFixture& f) {
                      auto& t = f;
                      auto* l = t.Add<LoopWith_nyxBlock>();
                      l->startCount = t.Int(0);
                      l->endCount = t.Int(1);
                      // Start and end are set, so the empty name alone must make the block
                      // invalid.
                      l->counterName.clear();
                      return std::vector<nyxBlock*>{l};
                  },
                  "Flow/Loop/Loop with", "All variables must be set."},
        CheckCase{"LoopWithoutEnd",
                  [](BlockFixture& f) {
                      auto& t = f;
                      auto* l = t.Add<LoopWith_nyxBlock>();
                      l->startCount = t.Int(0);
                      return std::vector<nyxBlock*>{l};
                  },
                  "Flow/Loop/Loop with", "All variables must be set."}),
    [](const auto& info) { return info.param.name; });

struct DebugCase {
    std::string label;
    Variant value;
    // False leaves the block's `val` unset, which is different from a field that holds none: with
    // an empty label the unset field prints "-null-", while a none value after "none:" adds
    // nothing.
    bool withField;
    std::string message;
};

void PrintTo(const DebugCase& c, std::ostream* os) { *os << c.message; }

class DebugLines : public BlockFixture, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugLines, LabelIsFollowedDirectlyByTheValue) {
    const DebugCase& c = GetParam();
    auto* d = Add<Debug_nyxBlock>();
    d->label = c.label;
    if (c.withField) d->val = Any(c.value);
    Build({d});
    EXPECT_EQ(d->Run(BlockReturn::OK), BlockReturn::OK);
    const auto entries = log->Entries();
    // Fatal on purpose, since the lines below index the first entry. It also shows that the block
    // logs exactly one line.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].message, c.message);
    EXPECT_EQ(entries[0].context, "Obj");
}

INSTANTIATE_TEST_SUITE_P(All, DebugLines,
                         ::testing::Values(DebugCase{"x=", Variant(int32_t{5}), true, "x=5"},
                                           DebugCase{"", Variant(0.5f), true, "0.5"},
                                           DebugCase{"", Variant(), false, "-null-"},
                                           DebugCase{"label", Variant(), false, "label"},
                                           DebugCase{"none:", Variant(), true, "none:"}));

}  // namespace
}  // namespace blocktest
