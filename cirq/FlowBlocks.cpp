/*
 * Runs the blocks that steer a cirq: two loops, a countdown, a state switch and an event raise.
 * Created logs missing inputs once at set-up, and Run then evaluates the value blocks held in the
 * fields and passes a BlockReturn back to its caller. In the loops that code also carries control:
 * Break from the children ends the loop with OK, while Exit and Error pass through to the caller.
 * The state and event blocks share one rule for choosing the cirq they act on. The registration
 * function at the end exposes the classes and their fields by name.
 */
#include "cirq/FlowBlocks.h"

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;

namespace {
// An unset target means the block's own cirq. A target that is set but yields null is not replaced
// by the own cirq: the null comes back and callers report it as an invalid target.
nyxCirq* TargetCirq(nyxCirq_Value* target, nyxCirq* own) {
    if (!target) return own;
    return target->RunAndGetnyxCirq();
}
const std::string kDeadLoop = "Possible dead loop detected. It has repeated more than 1000 times.";
}  // namespace

// ---- repeat ----

void RepeatCountLoop_nyxBlock::Created() {
    if (!count || counterName.empty()) Log(LogType::Error, "All variables must be set.");
}

// Keeps the exception handling out of Loop, so a throw from the count, the counter or a child ends
// as the result of LogCaught instead of leaving the block.
BlockReturn RepeatCountLoop_nyxBlock::Run(BlockReturn) {
    try {
        return Loop();
    } catch (const std::exception& e) {
        return LogCaught(e);
    }
}

// Runs the children, then advances the counter. With a count of 3 the children see 0, 1 and 2;
// after the third pass the counter becomes 3, which meets the count and ends the loop.
BlockReturn RepeatCountLoop_nyxBlock::Loop() {
    // Evaluated once before the first pass, so a child that changes the source of the count does
    // not alter the current loop.
    const int32_t n = count->RunAndGetInt();
    if (n <= 0) {
        Log(LogType::Error, "The Count should be initialised to a value of 1 or higher.");
        return BlockReturn::Error;
    }
    // The counter lives in the event so children can read (and move) it.
    nyxVar* counter = owningEvent->SetTempVarValue(counterName, platform::Variant(int32_t{0}));
    // Counted apart from the counter because children may move that one. A child that resets it to
    // 0 on each pass would keep it below a count of 2 or more, and this number still ends the
    // loop.
    int rounds = 0;
    while (true) {
        BlockReturn r = RunChildren();
        if (r == BlockReturn::Exit || r == BlockReturn::Error) return r;
        if (r == BlockReturn::Break) break;
        // Tested after the children have run, so at most LOOP_MAX passes take place. Reaching the
        // cap is logged, yet the block returns OK and the event can go on.
        if (++rounds >= nyxCirq::LOOP_MAX) {
            Log(LogType::Error, kDeadLoop);
            break;
        }
        // Read back from the variable on each pass, so a child can skip ahead: with a count of 5,
        // setting the counter to 4 makes this the last pass.
        int32_t current = 0;
        // An Int is read directly; another type has to convert through TryGetInt, and failure to
        // do so stops the loop with Error.
        if (counter->type == VariableType::Int) {
            current = counter->intValue;
        } else if (!counter->TryGetInt(current)) {
            Log(LogType::Error, "The counter [" + counterName + "] does not hold a number.");
            return BlockReturn::Error;
        }
        counter->SetInt(current + 1);
        if (current + 1 >= n) break;
    }
    return BlockReturn::OK;
}

// ---- while ----

void WhileLoop_nyxBlock::Created() {
    if (!val) Log(LogType::Error, "All variables must be set.");
}

BlockReturn WhileLoop_nyxBlock::Run(BlockReturn) {
    try {
        int rounds = 0;
        // The condition is run again before each pass, so a condition that is false at the start
        // gives no passes and returns OK.
        while (val->RunAndGetBool()) {
            BlockReturn r = RunChildren();
            if (r == BlockReturn::Exit || r == BlockReturn::Error) return r;
            if (r == BlockReturn::Break) break;
            if (++rounds >= nyxCirq::LOOP_MAX) {
                Log(LogType::Error, kDeadLoop);
                break;
            }
        }
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        return LogCaught(e);
    }
}

// ---- run after ----

void RunAfter_nyxBlock::Created() {
    if (!theVar) Log(LogType::Error, "The variable must be set.");
}

// Takes one frame's time off a Float variable per run and runs the children when it reaches zero.
// From 0.05 with a delta of 0.02 it goes to about 0.03, then 0.01, and the third run fires the
// children.
BlockReturn RunAfter_nyxBlock::Run(BlockReturn) {
    nyxVar* v = theVar->RunAndGetVariable();
    if (!v) {
        blockIsValid = false;
        Log(LogType::Error, "The variable is invalid.");
        return BlockReturn::Error;
    }
    // Zero doubles as the idle state: after firing, later runs stop here until something stores a
    // positive Float again. A variable of another type is left untouched, without an error.
    if (v->type != VariableType::Float || v->floatValue <= 0) return BlockReturn::OK;
    v->floatValue -= static_cast<float>(owningCirq->engine().time().deltaTime);
    if (v->floatValue <= 0) {
        // Zeroed before the children run, so a child may store a new time in the variable to start
        // the next countdown without having it overwritten.
        v->floatValue = 0;
        // The children's result is dropped, so an Exit or Break among them does not reach the
        // caller.
        RunChildren();
    }
    return BlockReturn::OK;
}

// ---- set state ----

void SetState_nyxBlock::Created() {
    if (!newState) Log(LogType::Error, "The State Name should be set.");
}

BlockReturn SetState_nyxBlock::Run(BlockReturn) {
    nyxCirq* c = TargetCirq(target, owningCirq);
    if (!c) {
        Log(LogType::Error, "The Target is invalid.");
        return BlockReturn::Error;
    }
    std::string stateName = newState->RunAndGetString();
    if (!c->SetCurrentState(stateName)) {
        Log(LogType::Error, "Failed to set the State [" + stateName + "].");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

// ---- trigger event ----

void TriggerEvent_nyxBlock::Created() {
    if (!name) Log(LogType::Error, "The Event Name must be set.");
}

// Looks up the event, fills its three parameters and raises it, either at once or after a delay.
BlockReturn TriggerEvent_nyxBlock::Run(BlockReturn) {
    nyxCirq* c = TargetCirq(target, owningCirq);
    if (!c) {
        Log(LogType::Error, "The Target is invalid.");
        return BlockReturn::Error;
    }
    // This reference points into the name block and holds until that block runs again, so it is
    // used before the parameter blocks are run.
    const std::string& eventName = name->RunAndReadString();
    nyxEvent* e = c->GetEvent(eventName);
    if (!e) {
        Log(LogType::Error, "The Event Name is invalid: " + eventName);
        return BlockReturn::Error;
    }
    // All three values are computed before the first is stored. When an event raises itself, a
    // parameter block can therefore still read the old param1 while working out the new ones.
    platform::Variant p1 = param1 ? param1->RunAndGetValue() : platform::Variant();
    platform::Variant p2 = param2 ? param2->RunAndGetValue() : platform::Variant();
    platform::Variant p3 = param3 ? param3->RunAndGetValue() : platform::Variant();
    // Unset parameters are stored too, as empty values, so an argument from an earlier raise does
    // not linger in the event.
    e->SetTempVarValue("param1", p1);
    e->SetTempVarValue("param2", p2);
    e->SetTempVarValue("param3", p3);
    if (timeout) {
        float delay = timeout->RunAndGetFloat();
        // A delay of 0 or less counts as no delay and falls through to the immediate raise. With
        // 0.5 the event is scheduled and the current one carries on with OK.
        if (delay > 0) {
            c->RunEvent(e, delay);
            return BlockReturn::OK;
        }
    }
    // A true result from the immediate raise becomes Exit, which the loops above hand on to their
    // caller; false lets the calling event continue.
    return c->RunEvent(e) ? BlockReturn::Exit : BlockReturn::OK;
}

// ---- registration ----

void registerFlowBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kCirqModule;
    auto attr = [](const char* sub, const char* name, BlockType type) {
        return nyxBlockAttribute("Flow", sub, name, type);
    };
    r.Class<RepeatCountLoop_nyxBlock>("nyxCirqKit.RepeatCountLoop_nyxBlock", M)
        .Attribute(attr("Loop", "Repeat ... times", BlockType::Container))
        .Field("count", &RepeatCountLoop_nyxBlock::count)
        .FieldAttribute(nyxBlockFieldAttribute("Repeat"))
        .Field("counterName", &RepeatCountLoop_nyxBlock::counterName)
        .FieldAttribute(nyxBlockFieldAttribute("Counter Name"));
    r.Class<WhileLoop_nyxBlock>("nyxCirqKit.WhileLoop_nyxBlock", M)
        .Attribute(attr("Loop", "While", BlockType::Container))
        .Field("val", &WhileLoop_nyxBlock::val)
        .FieldAttribute(nyxBlockFieldAttribute("While"));
    r.Class<RunAfter_nyxBlock>("nyxCirqKit.RunAfter_nyxBlock", M)
        .Attribute(attr("Condition", "Run After", BlockType::Container))
        .Field("theVar", &RunAfter_nyxBlock::theVar)
        .FieldAttribute(nyxBlockFieldAttribute("Run After"));
    r.Class<SetState_nyxBlock>("nyxCirqKit.SetState_nyxBlock", M)
        .Attribute(attr("System", "Set State", BlockType::Action))
        .Field("target", &SetState_nyxBlock::target)
        .FieldAttribute(nyxBlockFieldAttribute("in"))
        .Field("newState", &SetState_nyxBlock::newState)
        .FieldAttribute(nyxBlockFieldAttribute("Set State"));
    r.Class<TriggerEvent_nyxBlock>("nyxCirqKit.TriggerEvent_nyxBlock", M)
        .Attribute(attr("System", "Trigger Event", BlockType::Action))
        .Field("name", &TriggerEvent_nyxBlock::name)
        .FieldAttribute(nyxBlockFieldAttribute("Trigger Event"))
        .Field("target", &TriggerEvent_nyxBlock::target)
        .FieldAttribute(nyxBlockFieldAttribute("on"))
        .Field("timeout", &TriggerEvent_nyxBlock::timeout)
        .FieldAttribute(nyxBlockFieldAttribute("after"))
        .Field("param1", &TriggerEvent_nyxBlock::param1)
        .FieldAttribute(nyxBlockFieldAttribute("param1"))
        .Field("param2", &TriggerEvent_nyxBlock::param2)
        .FieldAttribute(nyxBlockFieldAttribute("param2"))
        .Field("param3", &TriggerEvent_nyxBlock::param3)
        .FieldAttribute(nyxBlockFieldAttribute("param3"));
}

}  // namespace nyxCirqKit
