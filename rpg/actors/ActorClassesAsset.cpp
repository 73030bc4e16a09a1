/*
 * Finds actor classes by id through a cache of the blueprints' class components, which the lookups
 * bring up to date before they search.
 */
#include "rpg/actors/ActorClassesAsset.h"

#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/SettingsAssetInstance.h"

namespace nyxGame {

ActorClassesAsset* ActorClassesAsset::Instance() {
    static platform::Ref<ActorClassesAsset> remembered;
    return RememberedSettingsAsset(remembered, "ActorClassesAsset");
}

void ActorClassesAsset::UpdateCacheIfNeeded() {
    // Only a cache shorter than the blueprint list is rebuilt, so after replacing or removing a
    // blueprint UpdateCache has to be called directly.
    if (classes.size() < classFabs.size()) UpdateCache();
}

void ActorClassesAsset::UpdateCache() {
    std::vector<platform::Ref<ActorClass>> fresh;
    fresh.reserve(classFabs.size());
    // A blueprint without the component still takes a null slot. This keeps an index valid for
    // both lists, and keeps their sizes equal so that the next lookup does not rebuild again.
    for (const auto& fab : classFabs) fresh.emplace_back(fab ? fab->GetComponent<ActorClass>() : nullptr);
    classes = std::move(fresh);
}

int32_t ActorClassesAsset::GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) {
    UpdateCacheIfNeeded();
    if (IsNoId(id)) return -1;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (classes[i] && classes[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

ActorClass* ActorClassesAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) {
    const int32_t i = GetDefinitionIdx(id);
    return i < 0 ? nullptr : classes[static_cast<std::size_t>(i)].Get();
}

platform::SceneObject* ActorClassesAsset::GetBlueprint(const nyxCommon::UniqueIDPtr& id) {
    ActorClass* c = GetDefinition(id);
    return c ? &c->gameObject() : nullptr;
}

std::string ActorClassesAsset::GetScreenName(const nyxCommon::UniqueIDPtr& id) {
    ActorClass* c = GetDefinition(id);
    return c ? c->ToString() : std::string("-invalid-");
}

std::vector<std::string> ActorClassesAsset::GetNames() {
    UpdateCacheIfNeeded();
    std::vector<std::string> names;
    for (const auto& c : classes) {
        // Null slots are left out, so a position in the names can differ from the index
        // GetDefinitionIdx gives.
        if (c) names.push_back(c->ToString());
    }
    return names;
}

}  // namespace nyxGame
