/*
 * Implements the blocks that decide which other blocks run, how often, and when a chain stops.
 * They communicate through BlockReturn: If and Else If yield True or False, which a following Else
 * If or Else receives as its argument to Run, while Break, Continue and Stop yield fixed results
 * that the loops interpret in RunRound. Created reports fields that are not set, and Run evaluates
 * the fields afresh on each call. The counting loops keep their counter in a temp variable of the
 * owning event, so the contained blocks share it with the loop.
 */
#pragma once
// The control structure of block programs: If, Else If, Else, the count-down
// container, the three loops, Break, Continue, Stop, the state switch, the
// raise of an event by name, the two comments and Debug.

#include <cstdint>
#include <exception>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace nyxCirqKit {

namespace detail {

// Menu entries of the flow family keep the menu's own order and may show
// another name.
nyxBlockAttribute FlowMenu(const char* main, const char* sub, const char* name, BlockType type, const char* help,
                           const char* showName = "");
// The blocks an Else If or Else may follow.
nyxBlockAttribute AfterIf(nyxBlockAttribute menu);
bool FollowsIfOrElseIf(const nyxBlock* prev);

inline constexpr const char* kAllVariables = "All variables must be set.";
// The text names a fixed figure while RunRound compares against nyxCirq::LOOP_MAX, so a change to
// that constant has to be matched here.
inline constexpr const char* kDeadLoop = "Possible dead loop detected. It has repeated more than 1000 times.";

}  // namespace detail

// Each shape below names its own base as Super, so that the run-time type of
// a block built on it still descends from nyxBlock.

// A block whose one value field is the condition it tests.
class ConditionBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    Bool_Value* val = nullptr;
    // The null test matters while val is unset: a null argument would otherwise equal the null
    // field and be reported as a held block.
    bool HasField(const nyxBlock* b) const override { return b && b == val; }
};

// A block that only hands its chain a fixed result.
template <BlockReturn Result> class ResultBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    // The incoming result is ignored, so the block answers the same wherever it stands in a chain.
    BlockReturn Run(BlockReturn) override { return Result; }
};

// What every loop does with its children's result and the round cap.
class LoopBlock : public nyxBlock {
public:
    using Super = nyxBlock;

protected:
    // Runs the children once; false when that ends the loop, with `result`
    // what the loop returns.
    bool RunRound(int& rounds, BlockReturn& result) {
        // Counted apart from any counter, so children moving it back cannot
        // dodge the cap; it trips on the pass after the last one allowed, so
        // a loop of exactly that many passes runs whole.
        if (rounds >= nyxCirq::LOOP_MAX) {
            // Reaching the cap ends the loop but is not passed on as an error: the result is OK,
            // and the log entry is the sign that passes were cut off.
            Log(platform::LogType::Error, detail::kDeadLoop);
            result = BlockReturn::OK;
            return false;
        }
        ++rounds;
        const BlockReturn r = RunChildren();
        // Exit and Error leave the loop unchanged, so the caller's chain sees them. Break also
        // ends the loop but is turned into OK below, which keeps it from acting on anything
        // outside this loop. Any other result, Continue included, asks for another round.
        if (r == BlockReturn::Exit || r == BlockReturn::Error) {
            result = r;
            return false;
        }
        result = BlockReturn::OK;
        return r != BlockReturn::Break;
    }
};

// A block acting on a scripted component: the target's, or its own when no
// target is set.
class CirqTargetBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    nyxCirq_Value* target = nullptr;

protected:
    // A target that is set but yields null gives null here, with no fallback to the owning
    // component, so callers have to test the result.
    nyxCirq* TargetCirq() const { return target ? target->RunAndGetnyxCirq() : owningCirq; }
};

// A note in the program.
class CommentBlock : public nyxBlock {
public:
    using Super = nyxBlock;
    std::string text = "Comment ...";
};

NYX_BLOCK_FAMILY(FlowControlFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// ---- conditions ----

NYX_BLOCK(FlowControlFamily, IfCondition_nyxBlock, ConditionBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Condition", "If", BlockType::Container,
                                "Runs the contained blocks only when the condition is True."))
            .Field("val", &Self::val, FieldLabel("If", "Condition - Boolean"));
    }
    void Created() override { RequireFields(*this, val != nullptr, "The condition should be set."); }
    BlockReturn Run(BlockReturn) override {
        // False is what lets a following Else If or Else take its turn. Once the condition holds,
        // the answer is True whatever the children return, so those branches stay closed even if a
        // child failed.
        if (!val->RunAndGetBool()) return BlockReturn::False;
        // A Break, Stop or Error inside ends only this container's children.
        RunChildren();
        return BlockReturn::True;
    }
};

NYX_BLOCK(FlowControlFamily, ElseIfCondition_nyxBlock, ConditionBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::AfterIf(detail::FlowMenu(
               "Flow", "Condition", "Else If", BlockType::Container,
               "Runs the contained blocks only when the previous condition was not met and this condition is True. "
               "May only be attached after an If or Else If.")))
            .Field("val", &Self::val, FieldLabel("Else If", "Condition - Boolean"));
    }
    void Created() override {
        blockIsValid = true;
        // The position is checked first, so a misplaced block that also lacks its condition logs
        // only the position message.
        if (!detail::FollowsIfOrElseIf(prev)) {
            Log(platform::LogType::Error, "The ElseIf Condition must follow an If or ElseIf Condition.");
        } else if (!val) {
            Log(platform::LogType::Error, detail::kAllVariables);
        }
    }
    // Passing True along is what makes a whole chain run one branch at most. With If false, a
    // first Else If true and a second Else If behind it, the first returns True, the second
    // returns True without running its condition, and the Else then skips its children.
    BlockReturn Run(BlockReturn previous) override {
        // An earlier branch was taken: pass that on without evaluating ours.
        if (previous == BlockReturn::True) return BlockReturn::True;
        if (!val->RunAndGetBool()) return BlockReturn::False;
        RunChildren();
        return BlockReturn::True;
    }
};

NYX_BLOCK(FlowControlFamily, ElseCondition_nyxBlock, nyxBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::AfterIf(detail::FlowMenu("Flow", "Condition", "Else", BlockType::Container,
                                                "Runs the contained blocks only when the previous condition was not "
                                                "met. May only be attached after an If or Else If.",
                                                "Else")));
    }
    void Created() override {
        blockIsValid = true;
        if (!detail::FollowsIfOrElseIf(prev))
            Log(platform::LogType::Error, "The Else Condition must follow an If or ElseIf Condition.");
    }
    BlockReturn Run(BlockReturn previous) override {
        // Only True holds the children back. The result is OK rather than True or False, so the
        // outcome of the conditions ends here and is not handed to the next block.
        if (previous != BlockReturn::True) RunChildren();
        return BlockReturn::OK;
    }
    bool HasField(const nyxBlock*) const override { return false; }
};

// A one-shot timer whose whole state is the variable: above 0 it is running, at 0 it rests, and
// giving it a positive value starts it again. From 0.05 with frames of 0.02 it goes to 0.03, then
// 0.01, and the third run passes 0 and fires.
NYX_BLOCK(FlowControlFamily, RunAfter_nyxBlock, nyxBlock) {
public:
    nyxVar_Value* theVar = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Condition", "Run After", BlockType::Container,
                                "Counts the Float variable down by the frame time and runs the contained blocks once, "
                                "when it reaches 0. Meant for events that run every frame."))
            .Field("theVar", &Self::theVar, nyxBlockFieldAttribute("Run After"));
    }
    void Created() override {
        if (!theVar) Log(platform::LogType::Error, "The variable must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        // The variable is looked up on each run, so the block holds no pointer to it between
        // frames.
        nyxVar* v = theVar->RunAndGetVariable();
        if (!v) {
            blockIsValid = false;
            Log(platform::LogType::Error, "The variable is invalid.");
            return BlockReturn::Error;
        }
        // Returning at 0 or below is what makes the children run once per countdown instead of on
        // every later frame. A variable of another type is left untouched and is not an error.
        if (v->type != VariableType::Float || v->floatValue <= 0) return BlockReturn::OK;
        // One frame's time is taken off per run, so running the block twice within a frame makes
        // the countdown go twice as fast.
        v->floatValue -= static_cast<float>(owningCirq->engine().time().deltaTime);
        if (v->floatValue <= 0) {
            // The variable is set to 0 before the children run, so a child may give it a new
            // positive value and restart the countdown. Doing this afterwards would wipe out that
            // value.
            v->floatValue = 0;
            RunChildren();
        }
        return BlockReturn::OK;
    }
    bool HasField(const nyxBlock* b) const override { return b && b == theVar; }
};

// ---- loops ----

NYX_BLOCK(FlowControlFamily, LoopWith_nyxBlock, LoopBlock) {
public:
    std::string counterName = "counter";
    Int_Value* startCount = nullptr;
    Int_Value* endCount = nullptr;
    // Turns the inclusive end into an exclusive one. From 0 to 3 the counter takes 0, 1, 2 and 3,
    // and with this set it takes 0, 1 and 2.
    bool oneLess = false;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Loop", "Loop with", BlockType::Container,
                                "Runs the contained blocks a number of times, setting the named temp variable to the "
                                "current count. \"One less\" counts to one less than the end value, so that a count "
                                "taken from a list can be used with 0-based indexes.",
                                "Loop with"))
            .Field("counterName", &Self::counterName, FieldLabel("Counter Name", "Counter Name - String"))
            .Field("startCount", &Self::startCount, FieldLabel("from", "Start - Integer"))
            .Field("endCount", &Self::endCount, FieldLabel("to", "End - Integer"))
            .Field("oneLess", &Self::oneLess, FieldLabel("One less", "One less - Boolean"));
    }
    void Created() override {
        RequireFields(*this, startCount && endCount && !counterName.empty(), detail::kAllVariables);
    }
    // The start, the end and the children all run inside the try, so a standard exception from any
    // of them ends the loop with LogCaught's result instead of leaving Run.
    BlockReturn Run(BlockReturn) override {
        try {
            return Loop();
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }
    bool HasField(const nyxBlock* b) const override { return b && (b == startCount || b == endCount); }

private:
    BlockReturn Loop() {
        const int32_t start = startCount->RunAndGetInt();
        // Held in 64 bits so that taking one off the lowest 32-bit integer cannot overflow.
        int64_t end = endCount->RunAndGetInt();
        // "One less" serves 0-based indexes over a count: a count of 0 is an
        // empty range, which runs no pass.
        if (oneLess && end == start) {
            if (owningEvent) owningEvent->SetTempVarValue(counterName, platform::Variant(start));
            return BlockReturn::OK;
        }
        if (oneLess) end -= 1;
        if (start > end) {
            Log(platform::LogType::Error, "The Start Count should be a lower value than the End Count value.");
            return BlockReturn::Error;
        }
        // Checked before the counter is created, because the loop cannot go on without an event to
        // hold it.
        if (!owningEvent) {
            Log(platform::LogType::Error, "The block is not part of an event.");
            return BlockReturn::Error;
        }
        // The pointer is kept for the whole loop, so a value the children give the counter is
        // picked up after their round and counting continues from there.
        nyxVar* counter = owningEvent->SetTempVarValue(counterName, platform::Variant(start));
        int rounds = 0;
        BlockReturn result = BlockReturn::OK;
        while (RunRound(rounds, result)) {
            // Checked after every round, since the children may have stored a value of another
            // type in the counter, whose intValue would then not be the count.
            if (counter->type != VariableType::Int) {
                Log(platform::LogType::Error, "The counter [" + counterName + "] does not hold an integer.");
                return BlockReturn::Error;
            }
            // Wraps like the stored programs' 32-bit arithmetic; the cap bounds the loop.
            const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(counter->intValue) + 1u);
            // The counter is stored before the end test, so a loop from 2 to 4 that runs to its
            // end leaves it at 5. After a Break this line is not reached, and the counter keeps
            // the value it had in that round.
            counter->SetInt(next);
            if (next > end) return BlockReturn::OK;
        }
        // Reached when RunRound ends the loop: OK after a Break or the cap, otherwise the Exit or
        // Error of the children.
        return result;
    }
};

// Differs from the loop above in counting from 0 up to, but not including, the given number, and
// in accepting a counter that the children turned into another type, provided it still converts to
// an integer.
NYX_BLOCK(FlowControlFamily, RepeatCountLoop_nyxBlock, LoopBlock) {
public:
    Int_Value* count = nullptr;
    std::string counterName = "counter";

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Loop", "Repeat ... times", BlockType::Container,
                                "Runs the contained blocks the given number of times, setting the named temp "
                                "variable to the round, counted from 0."))
            .Field("count", &Self::count, nyxBlockFieldAttribute("Repeat"))
            .Field("counterName", &Self::counterName, nyxBlockFieldAttribute("Counter Name"));
    }
    void Created() override {
        if (!count || counterName.empty()) Log(platform::LogType::Error, detail::kAllVariables);
    }
    BlockReturn Run(BlockReturn) override {
        try {
            return Loop();
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }
    bool HasField(const nyxBlock* b) const override { return b && b == count; }

private:
    BlockReturn Loop() {
        // Read once before the first round, so a change to the count made by the children does not
        // alter the number of rounds. Moving the counter does.
        const int32_t n = count->RunAndGetInt();
        // A count of 0 is an error here, not an empty run, and the counter is then not touched.
        if (n <= 0) {
            Log(platform::LogType::Error, "The Count should be initialised to a value of 1 or higher.");
            return BlockReturn::Error;
        }
        // The counter lives in the event so children can read (and move) it.
        nyxVar* counter = owningEvent->SetTempVarValue(counterName, platform::Variant(int32_t{0}));
        int rounds = 0;
        BlockReturn result = BlockReturn::OK;
        while (RunRound(rounds, result)) {
            int32_t current = 0;
            // Reads an integer counter directly and converts only when a child has changed its
            // type. SetInt below stores an integer again, so the next round starts from a whole
            // number.
            if (counter->type == VariableType::Int) {
                current = counter->intValue;
            } else if (!counter->TryGetInt(current)) {
                Log(platform::LogType::Error, "The counter [" + counterName + "] does not hold a number.");
                return BlockReturn::Error;
            }
            counter->SetInt(current + 1);
            // With a count of 3 the rounds see 0, 1 and 2, and the counter is left at 3. A child
            // that sets it to 2 in the first round makes that round the last. RunRound has just
            // returned true, so the result handed back after this break is OK.
            if (current + 1 >= n) break;
        }
        return result;
    }
};

// Keeps no counter in the event: the condition alone decides when to stop, apart from the round
// cap and the children's results.
NYX_BLOCK(FlowControlFamily, WhileLoop_nyxBlock, LoopBlock) {
public:
    Bool_Value* val = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Loop", "While", BlockType::Container,
                                "Runs the contained blocks again and again while the condition is True."))
            .Field("val", &Self::val, nyxBlockFieldAttribute("While"));
    }
    void Created() override {
        if (!val) Log(platform::LogType::Error, detail::kAllVariables);
    }
    BlockReturn Run(BlockReturn) override {
        try {
            int rounds = 0;
            BlockReturn result = BlockReturn::OK;
            // The condition is run before each round, the first included, so a condition that
            // starts out False gives no pass and the initial OK is returned. It also comes before
            // the cap test: a loop whose condition turns False after exactly the permitted number
            // of rounds ends without the error.
            while (val->RunAndGetBool() && RunRound(rounds, result)) {
            }
            // Holds the outcome of the last round started, so a Stop or Error inside the loop gets
            // out, while a Break has already become OK.
            return result;
        } catch (const std::exception& e) {
            return LogCaught(e);
        }
    }
    bool HasField(const nyxBlock* b) const override { return b && b == val; }
};

// ---- control ----

NYX_BLOCK(FlowControlFamily, BreakLoop_nyxBlock, ResultBlock<BlockReturn::Break>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Control", "Break", BlockType::Action,
                                "Leaves the current loop. Does nothing outside a loop.", "Break: Exit the loop"));
    }
};

// RunRound treats this result like an ordinary end of the round, so the counting loops still
// advance their counter and test the end before the next pass.
NYX_BLOCK(FlowControlFamily, ContinueLoop_nyxBlock, ResultBlock<BlockReturn::Continue>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "Control", "Continue", BlockType::Action,
                                "Returns to the start of the current loop. Does nothing outside a loop.",
                                "Continue: Return to start of loop"));
    }
};

// ---- system ----

NYX_BLOCK(FlowControlFamily, Exit_nyxBlock, ResultBlock<BlockReturn::Exit>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "System", "Stop", BlockType::Action,
                                "Stops the execution of blocks immediately.", "Stop"));
    }
};

// Leaves the switch itself to the component and turns its refusal into an Error for the chain.
NYX_BLOCK(FlowControlFamily, SetState_nyxBlock, CirqTargetBlock) {
public:
    String_Value* newState = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "System", "Set State", BlockType::Action,
                                "Switches the target component, or this one when no target is set, to the named "
                                "state."))
            .Field("target", &Self::target, nyxBlockFieldAttribute("in"))
            .Field("newState", &Self::newState, nyxBlockFieldAttribute("Set State"));
    }
    void Created() override {
        if (!newState) Log(platform::LogType::Error, "The State Name should be set.");
    }
    BlockReturn Run(BlockReturn) override {
        // The target is settled before the state name is run, so an invalid target ends the block
        // without evaluating the name.
        nyxCirq* c = TargetCirq();
        if (!c) {
            Log(platform::LogType::Error, "The Target is invalid.");
            return BlockReturn::Error;
        }
        std::string stateName = newState->RunAndGetString();
        if (!c->SetCurrentState(stateName)) {
            Log(platform::LogType::Error, "Failed to set the State [" + stateName + "].");
            return BlockReturn::Error;
        }
        return BlockReturn::OK;
    }
};

// Raises an event in three steps: find it on the target component, store the parameters as its
// temp variables, then run it now or hand it over with a delay. Only the name is required; the
// other fields may stay unset.
NYX_BLOCK(FlowControlFamily, TriggerEvent_nyxBlock, CirqTargetBlock) {
public:
    String_Value* name = nullptr;
    Float_Value* timeout = nullptr;
    nyxValue_Block* param1 = nullptr;
    nyxValue_Block* param2 = nullptr;
    nyxValue_Block* param3 = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Flow", "System", "Trigger Event", BlockType::Action,
                                "Raises the named event of the target component, or of this one when no target is "
                                "set, now or after the given seconds, with up to three parameters."))
            .Field("name", &Self::name, nyxBlockFieldAttribute("Trigger Event"))
            .Field("target", &Self::target, nyxBlockFieldAttribute("on"))
            .Field("timeout", &Self::timeout, nyxBlockFieldAttribute("after"))
            .Field("param1", &Self::param1, nyxBlockFieldAttribute("param1"))
            .Field("param2", &Self::param2, nyxBlockFieldAttribute("param2"))
            .Field("param3", &Self::param3, nyxBlockFieldAttribute("param3"));
    }
    void Created() override {
        if (!name) Log(platform::LogType::Error, "The Event Name must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        nyxCirq* c = TargetCirq();
        if (!c) {
            Log(platform::LogType::Error, "The Target is invalid.");
            return BlockReturn::Error;
        }
        const std::string& eventName = name->RunAndReadString();
        // The name is not read again once the event is found, so nothing the parameter blocks do
        // can change which event is raised.
        nyxEvent* e = c->GetEvent(eventName);
        if (!e) {
            Log(platform::LogType::Error, "The Event Name is invalid: " + eventName);
            return BlockReturn::Error;
        }
        // All three values are computed before any is stored. An event that raises itself with
        // param1 and param2 exchanged depends on this: storing the first at once would overwrite
        // the variable that the second still has to read.
        platform::Variant p1 = param1 ? param1->RunAndGetValue() : platform::Variant();
        platform::Variant p2 = param2 ? param2->RunAndGetValue() : platform::Variant();
        platform::Variant p3 = param3 ? param3->RunAndGetValue() : platform::Variant();
        // A parameter that is not set is stored as an empty value, which replaces whatever an
        // earlier raise left under that name.
        e->SetTempVarValue("param1", p1);
        e->SetTempVarValue("param2", p2);
        e->SetTempVarValue("param3", p3);
        if (timeout) {
            float delay = timeout->RunAndGetFloat();
            // A delay of 0 or less counts as no delay and falls through to the immediate run. A
            // delayed raise returns OK, so the blocks after this one carry on.
            if (delay > 0) {
                c->RunEvent(e, delay);
                return BlockReturn::OK;
            }
        }
        // When the immediate run reports true, this chain is stopped with Exit; otherwise it
        // continues with the next block.
        return c->RunEvent(e) ? BlockReturn::Exit : BlockReturn::OK;
    }
};

// ---- comments, Debug ----

NYX_BLOCK(FlowControlFamily, Comment_nyxBlock, CommentBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Common", "Misc", "Comment []", BlockType::Container, "Groups blocks with a note."))
            .Field("text", &Self::text, FieldLabel("Text"));
    }
    BlockReturn Run(BlockReturn) override {
        // The children's result is dropped, so a Break or Stop among them does not pass through
        // the comment to the blocks around it.
        RunChildren();
        return BlockReturn::OK;
    }
};

// Has no Run of its own, unlike the container form above, and so relies on what nyxBlock does.
NYX_BLOCK(FlowControlFamily, Comment2_nyxBlock, CommentBlock) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Common", "Misc", "Comment", BlockType::Action, "Adds a note."))
            .Field("text", &Self::text, FieldLabel("Text"));
    }
};

// Both fields are optional, so the block writes a log entry even when it has nothing to show.
NYX_BLOCK(FlowControlFamily, Debug_nyxBlock, nyxBlock) {
public:
    std::string label;
    nyxValue_Block* val = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::FlowMenu("Common", "Misc", "Debug", BlockType::Action,
                                "Writes messages or values to the log. The optional label is shown before the value.",
                                "Debug:"))
            .Field("label", &Self::label, FieldLabel("Label"))
            .Field("val", &Self::val, FieldLabel("Debug", "Value - Any Type"));
    }
    BlockReturn Run(BlockReturn) override {
        platform::Variant v;
        if (val) v = val->RunAndGetValue();
        std::string message;
        // With the label "HP " and a value whose text is 5 the message is "HP 5". Without a value
        // the label stands alone, and without either the placeholder is written so that the entry
        // is not blank.
        if (!v.IsNone()) message = label + v.ToText();
        else message = label.empty() ? std::string("-null-") : label;
        // The owner goes along as the context of the log entry, and a block that belongs to no
        // component passes null.
        const platform::Object* context = owningCirq ? owningCirq->owner() : nullptr;
        platform::Log::Info(message, context);
        return BlockReturn::OK;
    }
};

void registerFlowControlBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
