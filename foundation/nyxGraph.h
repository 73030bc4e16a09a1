#pragma once
// An authored, directed graph of nodes, stored as an object record and
// rebuilt into live nodes the first time they are needed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UniqueID.h"
#include "foundation/nyxMetaData.h"
#include "foundation/nyxNode.h"
#include "foundation/nyxSerializedData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace nyxCommon {

class nyxGraphManager;

class nyxGraph : public platform::Reflected, public nyxMetaDataInterface {
    NYX_CLASS(nyxGraph, platform::Reflected)
public:
    nyxGraph() = default;
    nyxGraph(const nyxGraph&) = default;
    ~nyxGraph() override = default;

    UniqueIDPtr id = std::make_shared<UniqueID>();
    std::string name;
    std::string customIdent;
    std::string comment;
    std::vector<nyxMetaDataPtr> metaData;  // released after start-up
    // The stored nodes; read once and released at run time.
    nyxSerializedDataPtr data = std::make_shared<nyxSerializedData>();
    platform::Vector2 __view_offset;
    // The active object nodes may address; set by the host, never by the graphs.
    static inline platform::Ref<platform::SceneObject> activeGO;
    nyxGraphManager* owningGraphManager = nullptr;  // set at start-up; the manager owns the graph
    nyxMetaDataMap runtimeMetaData;

    // The nodes, rebuilt from the record on first use. The authoring tool
    // edits the list in place.
    std::vector<nyxNodePtr>& nodes();
    // The first node whose class is exactly the Start node's.
    nyxNodePtr startNode();
    // The first node with that id; none for an id below 0.
    nyxNodePtr GetNodeById(int32_t nodeId);
    // Rebuilds the nodes from the record and links them. The record is read
    // once: after that it is released, and a call without a new record keeps
    // the nodes it built.
    void Deserialize();
    void Prepare(nyxGraphManager& owner);

    nyxMetaDataMap& AllMetaData() override { return runtimeMetaData; }

    // Authoring: a fresh identity and one new Start node.
    void OnCreated();
    // Authoring: stores the node list (and its links by id) into the record.
    void Serialize();
    std::string ToString() const override { return name; }

private:
    std::vector<nyxNodePtr> _nodes;
    nyxNodePtr _startNode;
    bool built_ = false;
};

using nyxGraphPtr = std::shared_ptr<nyxGraph>;

}  // namespace nyxCommon
