/*
 * Runs the child chain of a container block and writes the log lines of blocks. RunChildren passes
 * each block's result to the next one that runs and decides from it whether the chain goes on. Log
 * feeds back into that: an error clears blockIsValid, and while the flag stays down RunChildren
 * skips the block or stops at it. LogCaught turns a thrown exception into the same kind of error.
 */
#include "cirq/nyxBlock.h"

#include <algorithm>

#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxState.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

bool nyxBlockAttribute::IsValidFollow(const platform::TypeInfo* type) const {
    if (FollowOnly.empty()) return true;
    if (!type) return false;
    return std::find(FollowOnly.begin(), FollowOnly.end(), type) != FollowOnly.end();
}

namespace {
// Nested runs of children on the main thread; the rebuild cuts looping links,
// this bounds what is left (a program built by code, a deep stored one).
int g_childDepth = 0;
}  // namespace

// Break, Continue and Exit leave the chain at once and go up to the caller. An Error does so only
// when the block has stopAllOnError; otherwise the next block receives it as its previous result.
// Reaching the end answers OK, even if the last block failed.
BlockReturn nyxBlock::RunChildren() {
    if (!child) return BlockReturn::OK;
    // Tested before this level is counted: depths 0 to 255 pass, so 256 levels run and the next is
    // refused.
    if (g_childDepth >= kMaxChildNesting) {
        Log(platform::LogType::Error, "Blocks are nested more than " + platform::FormatInt(kMaxChildNesting) +
                                          " levels deep; the deeper blocks are not run.");
        return BlockReturn::Error;
    }
    // The destructor gives the level back on every return below and when a Run throws.
    struct Depth {
        Depth() { ++g_childDepth; }
        ~Depth() { --g_childDepth; }
    } depth;
    BlockReturn result = BlockReturn::OK;
    for (nyxBlock* b = child; b; b = b->next) {
        if (!b->active) continue;
        if (!b->blockIsValid) {
            if (b->stopAllOnError) return BlockReturn::Error;
            continue;
        }
        result = b->Run(result);
        switch (result) {
            case BlockReturn::Break:
            case BlockReturn::Continue:
            case BlockReturn::Exit: return result;
            case BlockReturn::Error:
                if (b->stopAllOnError) return result;
                break;
            default: break;
        }
    }
    return BlockReturn::OK;
}

std::string nyxBlock::FormatLogLine(std::string_view message) const {
    std::string objectName;
    if (owningCirq && owningCirq->owner()) objectName = owningCirq->gameObject().name();
    std::string stateName = owningState ? owningState->name : std::string();
    std::string eventName = owningEvent ? owningEvent->name : std::string();
    const platform::TypeInfo& t = GetType();
    std::string line;
    if (const auto* attr = t.Attribute<nyxBlockAttribute>()) {
        line = "[" + attr->MainGroup + "/" + attr->SubGroup + "/" + attr->Name + "]";
    } else {
        line = "[" + (t.shortName.empty() ? std::string("nyxBlock") : t.shortName) + "]";
    }
    // A missing owner leaves its part empty: with only a state named Idle known, this adds " in
    // [/Idle/]: ".
    line += " in [" + objectName + "/" + stateName + "/" + eventName + "]: ";
    line += message;
    return line;
}

BlockReturn nyxBlock::LogCaught(const std::exception& e) {
    Log(platform::LogType::Error, e.what());
    return BlockReturn::Error;
}

void nyxBlock::Log(platform::LogType severity, std::string_view message) {
    const platform::Object* context = owningCirq && owningCirq->owner() ? owningCirq->owner() : nullptr;
    std::string line = FormatLogLine(message);
    switch (severity) {
        case platform::LogType::Error:
        case platform::LogType::Exception:
            blockIsValid = false;
            platform::Log::Error(line, context);
            break;
        case platform::LogType::Warning: platform::Log::Warning(line, context); break;
        default: platform::Log::Info(line, context); break;
    }
}

bool IsBlockClass(const platform::TypeInfo* t) {
    return t && t->kind == platform::TypeKind::PlainObject && t->IsSubclassOf(nyxBlock::StaticType());
}

}  // namespace nyxCirqKit
