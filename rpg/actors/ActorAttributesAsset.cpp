/*
 * Answers questions about attribute definitions from the authored list. The lookups by identifier
 * all go through the linear scan in GetDefinitionIdx, so they agree on what counts as unknown.
 */
#include "rpg/actors/ActorAttributesAsset.h"

#include <memory>

#include "rpg/actors/SettingsAssetInstance.h"
#include "services/GameGlobal.h"

namespace nyxGame {

ActorAttributesAsset* ActorAttributesAsset::Instance() {
    static platform::Ref<ActorAttributesAsset> remembered;
    return RememberedSettingsAsset(remembered, "ActorAttributesAsset");
}

int32_t ActorAttributesAsset::GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) const {
    if (IsNoId(id)) return -1;
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        // Null slots are skipped, and the first match wins if two definitions share an id.
        if (attributes[i] && attributes[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

ActorAttributePtr ActorAttributesAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) const {
    const int32_t i = GetDefinitionIdx(id);
    return i < 0 ? nullptr : attributes[static_cast<std::size_t>(i)];
}

std::string ActorAttributesAsset::GetScreenName(const nyxCommon::UniqueIDPtr& id) const {
    const ActorAttributePtr a = GetDefinition(id);
    return a ? a->ToString() : std::string("-invalid-");
}

std::vector<std::string> ActorAttributesAsset::GetNames() const {
    std::vector<std::string> names;
    names.reserve(attributes.size());
    // A null slot still adds an empty name, which keeps a name's position equal to its
    // definition's index in attributes.
    for (const auto& a : attributes) names.push_back(a ? a->ToString() : std::string());
    return names;
}

}  // namespace nyxGame
