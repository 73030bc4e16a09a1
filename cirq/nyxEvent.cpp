/*
 * Runs an event's blocks in order and gives access to its temporary variables. Initialise goes
 * through the owning vector, while Run follows the next links from firstBlock and feeds each
 * block's result to the following one. Run clears neither the variables nor the return value, so
 * both carry over unless a block changes them.
 */
#include "cirq/nyxEvent.h"

#include "cirq/nyxCirq.h"
#include "platform/core/Log.h"

namespace nyxCirqKit {

namespace {
int g_nesting = 0;  // nested event runs on the main thread
}

void nyxEvent::Initialise() {
    for (auto& b : blocks) {
        if (b && b->active && b->blockIsValid) b->Initialise();
    }
}

void nyxEvent::Run() {
    if (!active) return;
    // The first limit bounds one event re-entering itself; the second bounds events that raise
    // each other, where each one's own depth stays low.
    if (runDepth_ >= kMaxEventNesting || g_nesting >= kMaxEventNesting * 4) {
        std::string objectName;
        if (firstBlock && firstBlock->owningCirq && firstBlock->owningCirq->owner())
            objectName = firstBlock->owningCirq->gameObject().name();
        platform::Log::Error("The Event [" + name + "] on [" + objectName +
                             "] was raised from inside its own run too many times; the raise was skipped.");
        return;
    }
    // The destructor lowers both counters on every way out, including the early returns and
    // exceptions the catch below doesn't take.
    struct Depth {
        int& own;
        explicit Depth(int& d) : own(d) {
            ++own;
            ++g_nesting;
        }
        ~Depth() {
            --own;
            --g_nesting;
        }
    } depth(runDepth_);

    BlockReturn result = BlockReturn::OK;
    for (nyxBlock* b = firstBlock; b; b = b->next) {
        if (!b->active) continue;
        // A skipped block leaves result alone, so the next one receives what the last executed
        // block returned.
        if (!b->blockIsValid) {
            if (b->stopAllOnError) return;
            continue;
        }
        try {
            result = b->Run(result);
        } catch (const std::exception& e) {
            // The chain runner is the one place that catches: log, invalidate, Error.
            b->Log(platform::LogType::Error, e.what());
            result = BlockReturn::Error;
        }
        if (result == BlockReturn::Exit) return;
        if (result == BlockReturn::Error && b->stopAllOnError) return;
    }
}

nyxVar* nyxEvent::SetTempVarValue(std::string_view varName, const platform::Variant& value) {
    if (varName.empty()) return nullptr;
    return tempVars.SetValue(varName, value, true);
}

nyxVar* nyxEvent::GetTempVariable(std::string_view varName) const {
    if (varName.empty()) return nullptr;
    return tempVars.Find(varName);
}

// The returned copy shares ownership, so the variable outlives its removal from the table.
nyxVarPtr nyxEvent::GetTempVariableShared(std::string_view varName) const {
    if (varName.empty()) return nullptr;
    const nyxVarPtr* p = tempVars.FindShared(varName);
    return p ? *p : nullptr;
}

// An undefined name yields an empty Variant; TempVariableDefined tells that apart from a stored
// empty value.
platform::Variant nyxEvent::GetTempVarValue(std::string_view varName) const {
    nyxVar* v = GetTempVariable(varName);
    return v ? v->GetValue() : platform::Variant();
}

bool nyxEvent::TempVariableDefined(std::string_view varName) const {
    return !varName.empty() && tempVars.Find(varName) != nullptr;
}

}  // namespace nyxCirqKit
