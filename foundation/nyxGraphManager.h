#pragma once
// Holds a set of node graphs and walks at most one of them at a time: every
// node that answers with a link runs in the same call, and the walk pauses
// on a node that asks to stay or waits for data.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "foundation/nyxGraph.h"
#include "foundation/nyxMetaData.h"
#include "foundation/nyxNode.h"
#include "platform/core/Component.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxGraphManager : public platform::Component {
    NYX_CLASS(nyxGraphManager, platform::Component)
public:
    // A walk enters at most this many nodes per call; a cycle of nodes that
    // all answer at once goes on in the next frame instead of hanging this one.
    static constexpr int32_t kMaxStepsPerFrame = 100000;
    // Run-time only, not stored: tests and fuzzing lower it.
    int32_t maxStepsPerFrame = kMaxStepsPerFrame;

    std::vector<nyxGraphPtr> graphs;
    std::vector<nyxMetaDataPtr> metaData;  // released after start-up
    int32_t __last_node_id = 0;
    nyxMetaDataMap runtimeMetaData;

    void OnCreated() override;
    void FrameStep() override;

    // Deserializes every graph, in list order.
    void LoadGraphs();
    nyxGraphPtr GetGraphByName(std::string_view graphName) const;
    nyxGraphPtr GetGraphByIdent(std::string_view ident) const;
    nyxGraphPtr GetGraph(const UniqueIDPtr& graphId) const;

    // Replaces whatever walk was going on (no exit step) and walks at once.
    void BeginGraph(const nyxGraphPtr& graph);
    void BeginGraphAtNode(const nyxGraphPtr& graph, int32_t nodeId);
    // The frame step, on demand. Ignored when called from inside a node's step.
    void UpdateGraph();
    void StopGraph();

    nyxGraphPtr ActiveGraph() const { return activeGraph_; }
    nyxNodePtr ActiveNode() const { return activeGraph_ ? currNode_ : nullptr; }
    nyxNodePtr NodeWaitingForData() const { return activeGraph_ && waitingForData_ ? currNode_ : nullptr; }
    // Hands data to the current node; the walk does not move.
    void SendDataToNode(const platform::Variant& data);

    nyxMetaDataPtr GetMetaData(std::string_view entryName) const { return runtimeMetaData.Find(entryName); }
    platform::Variant GetMetaDataValue(std::string_view entryName) const;
    void SetMetaDataValue(std::string_view entryName, const platform::Variant& value);

private:
    void Begin(const nyxGraphPtr& graph, nyxNodePtr first);
    // Runs the walk from the current node: entering it, or asking its FrameStep.
    void Walk(bool enter);
    void Clear();

    nyxGraphPtr activeGraph_;
    nyxNodePtr currNode_;
    bool waitingForData_ = false;
    // Bumped by every begin and stop, so a walk whose node began or stopped
    // a walk itself drops that node's answer.
    uint64_t walkId_ = 0;
    bool walking_ = false;
    bool enterPending_ = false;  // the current node is reached but not yet entered
    bool capLogged_ = false;
};

}  // namespace nyxCommon
