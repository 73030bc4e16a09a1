/*
 * Takes a node from authoring to play: new nodes get a rectangle and open links, copies get
 * entries of their own, and start-up moves the authored entries into the run-time table, so a node
 * must be copied before Prepare for its metadata to come along.
 */
#include "foundation/nyxNode.h"

#include "foundation/nyxGraph.h"
#include "platform/core/Log.h"

namespace nyxCommon {

void BuildMetaDataTable(nyxMetaDataMap& table, std::vector<nyxMetaDataPtr>& authored) {
    table.Clear();
    for (auto& entry : authored) {
        if (!entry) continue;
        // Set replaces an entry of the same name, so this check is what lets the first one win.
        if (table.Contains(entry->name)) {
            platform::Log::Warning("The metadata name " + entry->name + " is used twice; the first entry is kept.");
            continue;
        }
        table.Set(entry->name, entry);
    }
    authored = {};
}

void nyxNode::OnAddedToGraph() {
    __rect = platform::Rect(0, 0, 100, 40);
    const int32_t n = InitOutlinkCount();
    // A negative count would turn into a huge size_t, so it is taken as 0.
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    outLinkIds.assign(count, -1);
    outLinks.assign(count, {});
}

void nyxNode::CopyTo(nyxNode& n) const {
    n.customIdent = customIdent;
    n.comment = comment;
    n.showComment = showComment;
    n.outLinks.assign(outLinks.size(), {});
    n.outLinkIds.assign(outLinkIds.size(), -1);
    n.metaData.clear();
    n.metaData.reserve(metaData.size());
    for (const auto& m : metaData) n.metaData.push_back(m ? m->Copy() : nullptr);
}

void nyxNode::LogError(std::string_view message) const {
    platform::Log::Error("[" + PrettyName() + "]: " + std::string(message));
}

void nyxNode::LogWarning(std::string_view message) const {
    platform::Log::Warning("[" + PrettyName() + "]: " + std::string(message));
}

void nyxNode::Prepare(nyxGraph& owner) {
    owningGraph = &owner;
    BuildMetaDataTable(runtimeMetaData, metaData);
}

}  // namespace nyxCommon
