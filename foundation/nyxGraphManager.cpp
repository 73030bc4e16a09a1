/*
 * Walks one graph at a time, entering nodes and following the link each answers with until one
 * pauses, stops or leads nowhere. OnCreated loads and prepares the graphs; after that a Begin call
 * starts a walk at once and FrameStep carries it on each frame. Begin, Clear and Walk share the
 * current node, the pending-entry flag and a walk number, which lets nodes start or stop walks
 * from inside their own step.
 */
#include "foundation/nyxGraphManager.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCommon {

using platform::Variant;

void nyxGraphManager::OnCreated() {
    // All graphs are loaded and the manager's table is built before the first graph is prepared.
    LoadGraphs();
    BuildMetaDataTable(runtimeMetaData, metaData);
    for (const auto& g : graphs) {
        if (g) g->Prepare(*this);
    }
}

void nyxGraphManager::FrameStep() { UpdateGraph(); }

void nyxGraphManager::LoadGraphs() {
    for (const auto& g : graphs) {
        if (g) g->Deserialize();
    }
}

nyxGraphPtr nyxGraphManager::GetGraphByName(std::string_view graphName) const {
    // Unnamed graphs cannot be found by an empty name; among equal names the first in the list
    // wins.
    if (graphName.empty()) return nullptr;
    for (const auto& g : graphs) {
        if (g && g->name == graphName) return g;
    }
    return nullptr;
}

nyxGraphPtr nyxGraphManager::GetGraphByIdent(std::string_view ident) const {
    if (ident.empty()) return nullptr;
    for (const auto& g : graphs) {
        if (g && g->customIdent == ident) return g;
    }
    return nullptr;
}

nyxGraphPtr nyxGraphManager::GetGraph(const UniqueIDPtr& graphId) const {
    if (!graphId || graphId->IsEmpty()) return nullptr;
    for (const auto& g : graphs) {
        if (g && g->id && g->id->Equals(graphId)) return g;
    }
    return nullptr;
}

// A null graph still goes to Begin, which then ends any walk in progress.
void nyxGraphManager::BeginGraph(const nyxGraphPtr& graph) { Begin(graph, graph ? graph->startNode() : nullptr); }

void nyxGraphManager::BeginGraphAtNode(const nyxGraphPtr& graph, int32_t nodeId) {
    Begin(graph, graph ? graph->GetNodeById(nodeId) : nullptr);
}

void nyxGraphManager::Begin(const nyxGraphPtr& graph, nyxNodePtr first) {
    // A new number tells a running Walk that its node's answer belongs to a walk that is over.
    ++walkId_;
    activeGraph_ = graph;
    currNode_ = std::move(first);
    waitingForData_ = false;
    capLogged_ = false;
    if (!activeGraph_ || !currNode_) {
        Clear();
        return;
    }
    enterPending_ = true;
    // Begun from inside a node's step: the walk already running enters the
    // new node in its own loop, so jumps between graphs never nest.
    if (walking_) return;
    Walk(true);
}

void nyxGraphManager::UpdateGraph() {
    // The walking_ test keeps a node that calls this during its own step from starting a second,
    // nested loop.
    if (walking_ || !activeGraph_) return;
    if (!currNode_) {
        Clear();
        return;
    }
    // The flag is true when the last frame hit the cap before entering the current node; otherwise
    // that node gets a FrameStep.
    Walk(enterPending_);
}

void nyxGraphManager::StopGraph() { Clear(); }

void nyxGraphManager::Clear() {
    // Counts as a change of walk too, so a node that calls StopGraph has its answer dropped.
    ++walkId_;
    activeGraph_ = nullptr;
    currNode_ = nullptr;
    waitingForData_ = false;
    enterPending_ = false;
}

void nyxGraphManager::Walk(bool enter) {
    walking_ = true;
    // Lowers walking_ on every way out, including the early returns; left raised, it would block
    // all later updates.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{walking_};

    uint64_t walk = walkId_;
    // At least one entry is allowed per frame, so a setting of 0 or less still makes progress.
    const int32_t cap = std::max(maxStepsPerFrame, int32_t{1});
    int32_t steps = 0;
    bool entering = enter;
    try {
        for (;;) {
            int32_t r;
            if (entering) {
                // Only entries are counted, and jumps to another graph do not reset the count, so
                // a ring of nodes that never pause cannot hang the frame. With a cap of 3, the
                // fourth node stays current and is entered next frame.
                if (steps >= cap) {
                    enterPending_ = true;
                    if (!capLogged_) {
                        capLogged_ = true;
                        platform::Log::Warning("The graph " + activeGraph_->name + " entered " +
                                                   platform::FormatInt(cap) +
                                                   " nodes in one frame without a pause; it goes on next frame.",
                                               this);
                    }
                    return;
                }
                ++steps;
                enterPending_ = false;
                r = currNode_->Enter();
            } else {
                r = currNode_->FrameStep();
            }
            if (walk != walkId_) {
                // The node began or stopped a walk itself; its answer belonged
                // to the walk it ended. Go on with the new walk, if any.
                if (!enterPending_ || !activeGraph_ || !currNode_) return;
                walk = walkId_;
                entering = true;
                continue;
            }
            if (r >= 0) {
                const auto link = static_cast<std::size_t>(r);
                // An index past the end, an empty link and a link to a destroyed node all end the
                // walk normally.
                nyxNodePtr next = link < currNode_->outLinks.size() ? currNode_->outLinks[link].lock() : nullptr;
                if (!next) {
                    Clear();
                    return;
                }
                currNode_ = std::move(next);
                waitingForData_ = false;
                entering = true;
                continue;
            }
            if (r == nyxNode::Stop) {
                Clear();
                return;
            }
            // Any other negative answer leaves the node current, and the next frame calls its
            // FrameStep.
            waitingForData_ = r == nyxNode::WaitingForData;
            return;
        }
    } catch (const std::exception& ex) {
        // A node that fails ends the walk rather than the caller's frame.
        platform::Log::Exception(ex.what(), this);
        Clear();
    }
}

void nyxGraphManager::SendDataToNode(const Variant& data) {
    if (!activeGraph_ || !currNode_) return;
    // The local pointer keeps the node alive if ReceiveData begins or stops a graph, which
    // replaces currNode_.
    nyxNodePtr node = currNode_;
    try {
        node->ReceiveData(data);
    } catch (const std::exception& ex) {
        // Unlike a failure in Walk, this one is only logged, and the walk stays where it is.
        platform::Log::Exception(ex.what(), this);
    }
}

Variant nyxGraphManager::GetMetaDataValue(std::string_view entryName) const {
    nyxMetaDataPtr entry = runtimeMetaData.Find(entryName);
    // An unknown name gives an empty Variant.
    return entry ? entry->GetValue() : Variant();
}

void nyxGraphManager::SetMetaDataValue(std::string_view entryName, const Variant& value) {
    runtimeMetaData.SetValue(entryName, value);
}

}  // namespace nyxCommon
