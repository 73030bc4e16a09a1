#pragma once
// The base of every node of a node graph. A node does its work when the walk
// reaches it and answers with the out link to follow, or asks to stay, to
// wait for data, or to stop.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/nyxMetaData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxGraph;
class LanguagesAsset;
class LanguageString;

class nyxNode : public platform::Reflected, public nyxMetaDataInterface {
    NYX_CLASS(nyxNode, platform::Reflected)
public:
    // Answers of Enter and FrameStep below 0; 0 and above are link numbers.
    enum class ReturnCode : int32_t { Continue = -1, WaitingForData = -2, Stop = -3 };
    static constexpr int32_t Continue = static_cast<int32_t>(ReturnCode::Continue);
    static constexpr int32_t WaitingForData = static_cast<int32_t>(ReturnCode::WaitingForData);
    static constexpr int32_t Stop = static_cast<int32_t>(ReturnCode::Stop);

    nyxNode() = default;
    ~nyxNode() override = default;

    // The node each out link leads to; an expired entry is an open link.
    // The graph owns its nodes, so links never keep a node alive.
    std::vector<std::weak_ptr<nyxNode>> outLinks;
    // Stored form of outLinks: the target's id, -1 for none.
    std::vector<int32_t> outLinkIds;
    int32_t id = -1;
    std::string customIdent;
    std::string comment;
    bool showComment = true;
    std::vector<nyxMetaDataPtr> metaData;  // released after start-up
    platform::Rect __rect;
    int32_t __outlinks_offset = 0;
    std::shared_ptr<platform::Reflected> __node_ed;
    nyxGraph* owningGraph = nullptr;  // set at start-up; the graph outlives its nodes
    nyxMetaDataMap runtimeMetaData;

    nyxMetaDataMap& AllMetaData() override { return runtimeMetaData; }

    virtual std::string PrettyName() const { return "unknown"; }
    // Authoring set-up: layout and InitOutlinkCount() open links.
    virtual void OnAddedToGraph();
    virtual int32_t InitOutlinkCount() const { return 1; }
    // Gives n this node's authored texts, fresh open links of this node's
    // lengths and copies of its metadata; not the id or the layout.
    virtual void CopyTo(nyxNode& n) const;
    virtual int32_t Enter() { return Stop; }
    virtual int32_t FrameStep() { return Stop; }
    virtual void ReceiveData(const platform::Variant& data) { (void)data; }
    // Nodes with translatable texts return theirs; others none.
    virtual std::vector<std::shared_ptr<LanguageString>> GetStrings(LanguagesAsset* asset) {
        (void)asset;
        return {};
    }
    virtual void UpdateStrings() {}

    // "[PrettyName]: message" to the engine log.
    void LogError(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    // Start-up: joins the graph and builds the metadata table.
    void Prepare(nyxGraph& owner);

protected:
    // Link 0 when the node has at least one out link, else Stop.
    int32_t FirstLinkOrStop() const { return outLinks.empty() ? Stop : 0; }
};

using nyxNodePtr = std::shared_ptr<nyxNode>;

// Builds a metadata table from authored entries, in order; the entries
// themselves go in, not copies. A repeated name keeps the first entry and
// is logged; none entries are skipped. Empties the authored list.
void BuildMetaDataTable(nyxMetaDataMap& table, std::vector<nyxMetaDataPtr>& authored);

}  // namespace nyxCommon
