/*
 * Rebuilds a graph's nodes from its stored record, joins them by id and writes them back for
 * authoring. Access through nodes or startNode triggers the first load, and built_ marks that it
 * has happened. The node list owns the nodes, while the links between them are weak, so cycles in
 * the graph keep nothing alive.
 */
#include "foundation/nyxGraph.h"

#include <unordered_map>

#include "foundation/nyxGraphManager.h"
#include "foundation/nyxGraphNodes.h"
#include "platform/core/Log.h"

namespace nyxCommon {

std::vector<nyxNodePtr>& nyxGraph::nodes() {
    if (!built_) Deserialize();
    return _nodes;
}

nyxNodePtr nyxGraph::startNode() {
    if (!built_) Deserialize();
    return _startNode;
}

nyxNodePtr nyxGraph::GetNodeById(int32_t nodeId) {
    if (nodeId < 0) return nullptr;
    for (const auto& n : nodes()) {
        if (n && n->id == nodeId) return n;
    }
    return nullptr;
}

void nyxGraph::Deserialize() {
    const bool haveRecord = data && !data->empty();
    // At run time the record is released once read; without a new record the
    // nodes already built stay.
    if (built_ && !haveRecord) return;
    // Set before reading, so a record that fails to load leaves an empty graph and is not tried
    // again on each access.
    built_ = true;
    // A new load finds its own start node: nothing of an earlier load is kept.
    _startNode = nullptr;
    _nodes.clear();

    std::optional<std::vector<nyxNodePtr>> list = std::vector<nyxNodePtr>();
    if (haveRecord) list = data->Deserialize<nyxNode>();
    if (!list) {
        platform::Log::Error("Failed to Deserialize node data.");
        list.emplace();
    }
    _nodes = std::move(*list);

    // Links go to the first node of each id, as GetNodeById finds them.
    std::unordered_map<int32_t, nyxNodePtr> byId;
    for (const auto& n : _nodes) {
        // emplace leaves an existing entry alone, which is what makes the first node of a repeated
        // id win.
        if (n->id >= 0) byId.emplace(n->id, n);
    }
    const platform::TypeInfo& startType = nyxNode_Start::StaticType();
    for (const auto& n : _nodes) {
        if (!_startNode && &n->GetType() == &startType) _startNode = n;
        // Links keep the positions of their ids, because a node answers with a link's index. Ids
        // {5, -1, 9} with no node 9 give one live link and two empty ones.
        n->outLinks.assign(n->outLinkIds.size(), {});
        for (std::size_t j = 0; j < n->outLinkIds.size(); ++j) {
            const int32_t target = n->outLinkIds[j];
            if (target < 0) continue;
            if (auto it = byId.find(target); it != byId.end()) n->outLinks[j] = it->second;
        }
    }

    if (data) data->Cleanup();
    data = nullptr;
}

void nyxGraph::Prepare(nyxGraphManager& owner) {
    owningGraphManager = &owner;
    // The graph's own table is filled before any node is prepared.
    BuildMetaDataTable(runtimeMetaData, metaData);
    for (const auto& n : nodes()) {
        if (n) n->Prepare(*this);
    }
}

void nyxGraph::OnCreated() {
    id = UniqueID::Create();
    auto start = std::make_shared<nyxNode_Start>();
    start->OnAddedToGraph();
    _nodes = {start};
    _startNode = start;
    // Marks the list as loaded; otherwise the first access would run Deserialize and clear the new
    // Start node.
    built_ = true;
}

void nyxGraph::Serialize() {
    // Going through nodes() loads a record not yet read, which would otherwise be overwritten with
    // an empty list.
    std::vector<nyxNodePtr>& list = nodes();
    for (const auto& n : list) {
        if (!n) continue;
        // Links that are empty or whose node is gone are stored as -1, which loading skips.
        n->outLinkIds.assign(n->outLinks.size(), -1);
        for (std::size_t j = 0; j < n->outLinks.size(); ++j) {
            if (nyxNodePtr target = n->outLinks[j].lock()) n->outLinkIds[j] = target->id;
        }
    }
    // Loading releases the record, so a new one is often needed here.
    if (!data) data = std::make_shared<nyxSerializedData>();
    data->Serialize(list);
}

}  // namespace nyxCommon
