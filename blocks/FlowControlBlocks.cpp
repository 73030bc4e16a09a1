#include "blocks/FlowControlBlocks.h"

#include <exception>
#include <string>
#include <vector>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;

namespace {

bool FollowsIfOrElseIf(const nyxBlock* prev) {
    if (!prev) return false;
    const platform::TypeInfo* t = &prev->GetType();
    return t == &IfCondition_nyxBlock::StaticType() || t == &ElseIfCondition_nyxBlock::StaticType();
}

}  // namespace

// ---- If / Else If / Else ----

void IfCondition_nyxBlock::Created() {
    blockIsValid = true;
    if (!val) Log(LogType::Error, "The condition should be set.");
}

BlockReturn IfCondition_nyxBlock::Run(BlockReturn) {
    if (!val->RunAndGetBool()) return BlockReturn::False;
    // A Break, Stop or Error inside ends only this container's children.
    RunChildren();
    return BlockReturn::True;
}

void ElseIfCondition_nyxBlock::Created() {
    blockIsValid = true;
    if (!FollowsIfOrElseIf(prev)) {
        Log(LogType::Error, "The ElseIf Condition must follow an If or ElseIf Condition.");
    } else if (!val) {
        Log(LogType::Error, "All variables must be set.");
    }
}

BlockReturn ElseIfCondition_nyxBlock::Run(BlockReturn previous) {
    // An earlier branch was taken: pass that on without evaluating ours.
    if (previous == BlockReturn::True) return BlockReturn::True;
    if (!val->RunAndGetBool()) return BlockReturn::False;
    RunChildren();
    return BlockReturn::True;
}

void ElseCondition_nyxBlock::Created() {
    blockIsValid = true;
    if (!FollowsIfOrElseIf(prev)) Log(LogType::Error, "The Else Condition must follow an If or ElseIf Condition.");
}

BlockReturn ElseCondition_nyxBlock::Run(BlockReturn previous) {
    if (previous != BlockReturn::True) RunChildren();
    return BlockReturn::OK;
}

// ---- Loop with ----

void LoopWith_nyxBlock::Created() {
    blockIsValid = true;
    if (!startCount || !endCount || counterName.empty()) Log(LogType::Error, "All variables must be set.");
}

BlockReturn LoopWith_nyxBlock::Run(BlockReturn) {
    try {
        return Loop();
    } catch (const std::exception& e) {
        return LogCaught(e);
    }
}

BlockReturn LoopWith_nyxBlock::Loop() {
    const int32_t start = startCount->RunAndGetInt();
    int64_t end = endCount->RunAndGetInt();
    // "One less" serves 0-based indexes over a count; a single value still runs once.
    if (oneLess && end != start) end -= 1;
    if (start > end) {
        Log(LogType::Error, "The Start Count should be a lower value than the End Count value.");
        return BlockReturn::Error;
    }
    if (!owningEvent) {
        Log(LogType::Error, "The block is not part of an event.");
        return BlockReturn::Error;
    }
    nyxVar* counter = owningEvent->SetTempVarValue(counterName, platform::Variant(start));
    // Counted apart from the counter, so children moving it back cannot dodge the cap.
    int iterations = 0;
    while (true) {
        const BlockReturn r = RunChildren();
        if (r == BlockReturn::Exit || r == BlockReturn::Error) return r;
        if (r == BlockReturn::Break) return BlockReturn::OK;
        if (++iterations >= nyxCirq::LOOP_MAX) {
            Log(LogType::Error, "Possible dead loop detected. It has repeated more than 1000 times.");
            return BlockReturn::OK;
        }
        if (counter->type != VariableType::Int) {
            Log(LogType::Error, "The counter [" + counterName + "] does not hold an integer.");
            return BlockReturn::Error;
        }
        // Wraps like the stored programs' 32-bit arithmetic; the cap bounds the loop.
        const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(counter->intValue) + 1u);
        counter->SetInt(next);
        if (next > end) return BlockReturn::OK;
    }
}

// ---- comments, Debug ----

BlockReturn Comment_nyxBlock::Run(BlockReturn) {
    RunChildren();
    return BlockReturn::OK;
}

BlockReturn Debug_nyxBlock::Run(BlockReturn) {
    platform::Variant v;
    if (val) v = val->RunAndGetValue();
    std::string message;
    if (!v.IsNone()) message = label + v.ToText();
    else message = label.empty() ? std::string("-null-") : label;
    const platform::Object* context = owningCirq ? owningCirq->owner() : nullptr;
    platform::Log::Info(message, context);
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

// The flow entries keep the menu's own order and may show another name.
nyxBlockAttribute Menu(const char* main, const char* sub, const char* name, BlockType type, const char* help,
                       const char* showName = "") {
    nyxBlockAttribute a = BlockMenu(main, sub, name, type, 0, help);
    a.ShowName = showName;
    return a;
}

}  // namespace

void registerFlowControlBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kCirqModule;
    const std::vector<const platform::TypeInfo*> afterIf{&IfCondition_nyxBlock::StaticType(),
                                                         &ElseIfCondition_nyxBlock::StaticType()};

    r.Class<IfCondition_nyxBlock>("nyxCirqKit.IfCondition_nyxBlock", M)
        .Attribute(Menu("Flow", "Condition", "If", BlockType::Container,
                        "Runs the contained blocks only when the condition is True."))
        .Field("val", &IfCondition_nyxBlock::val)
        .FieldAttribute(FieldLabel("If", "Condition - Boolean"));

    nyxBlockAttribute elseIf = Menu("Flow", "Condition", "Else If", BlockType::Container,
                                    "Runs the contained blocks only when the previous condition was not met and this "
                                    "condition is True. May only be attached after an If or Else If.");
    elseIf.FollowOnly = afterIf;
    r.Class<ElseIfCondition_nyxBlock>("nyxCirqKit.ElseIfCondition_nyxBlock", M)
        .Attribute(elseIf)
        .Field("val", &ElseIfCondition_nyxBlock::val)
        .FieldAttribute(FieldLabel("Else If", "Condition - Boolean"));

    nyxBlockAttribute elseAttr = Menu("Flow", "Condition", "Else", BlockType::Container,
                                      "Runs the contained blocks only when the previous condition was not met. May "
                                      "only be attached after an If or Else If.",
                                      "Else");
    elseAttr.FollowOnly = afterIf;
    r.Class<ElseCondition_nyxBlock>("nyxCirqKit.ElseCondition_nyxBlock", M).Attribute(elseAttr);

    r.Class<LoopWith_nyxBlock>("nyxCirqKit.LoopWith_nyxBlock", M)
        .Attribute(Menu("Flow", "Loop", "Loop with", BlockType::Container,
                        "Runs the contained blocks a number of times, setting the named temp variable to the current "
                        "count. \"One less\" counts to one less than the end value, so that a count taken from a "
                        "list can be used with 0-based indexes.",
                        "Loop with"))
        .Field("counterName", &LoopWith_nyxBlock::counterName)
        .FieldAttribute(FieldLabel("Counter Name", "Counter Name - String"))
        .Field("startCount", &LoopWith_nyxBlock::startCount)
        .FieldAttribute(FieldLabel("from", "Start - Integer"))
        .Field("endCount", &LoopWith_nyxBlock::endCount)
        .FieldAttribute(FieldLabel("to", "End - Integer"))
        .Field("oneLess", &LoopWith_nyxBlock::oneLess)
        .FieldAttribute(FieldLabel("One less", "One less - Boolean"));

    r.Class<BreakLoop_nyxBlock>("nyxCirqKit.BreakLoop_nyxBlock", M)
        .Attribute(Menu("Flow", "Control", "Break", BlockType::Action,
                        "Leaves the current loop. Does nothing outside a loop.", "Break: Exit the loop"));
    r.Class<ContinueLoop_nyxBlock>("nyxCirqKit.ContinueLoop_nyxBlock", M)
        .Attribute(Menu("Flow", "Control", "Continue", BlockType::Action,
                        "Returns to the start of the current loop. Does nothing outside a loop.",
                        "Continue: Return to start of loop"));
    r.Class<Exit_nyxBlock>("nyxCirqKit.Exit_nyxBlock", M)
        .Attribute(Menu("Flow", "System", "Stop", BlockType::Action, "Stops the execution of blocks immediately.",
                        "Stop"));

    r.Class<Comment_nyxBlock>("nyxCirqKit.Comment_nyxBlock", M)
        .Attribute(Menu("Common", "Misc", "Comment []", BlockType::Container, "Groups blocks with a note."))
        .Field("text", &Comment_nyxBlock::text)
        .FieldAttribute(FieldLabel("Text"));
    r.Class<Comment2_nyxBlock>("nyxCirqKit.Comment2_nyxBlock", M)
        .Attribute(Menu("Common", "Misc", "Comment", BlockType::Action, "Adds a note."))
        .Field("text", &Comment2_nyxBlock::text)
        .FieldAttribute(FieldLabel("Text"));

    r.Class<Debug_nyxBlock>("nyxCirqKit.Debug_nyxBlock", M)
        .Attribute(Menu("Common", "Misc", "Debug", BlockType::Action,
                        "Writes messages or values to the log. The optional label is shown before the value.",
                        "Debug:"))
        .Field("label", &Debug_nyxBlock::label)
        .FieldAttribute(FieldLabel("Label"))
        .Field("val", &Debug_nyxBlock::val)
        .FieldAttribute(FieldLabel("Debug", "Value - Any Type"));
}

}  // namespace nyxCirqKit
