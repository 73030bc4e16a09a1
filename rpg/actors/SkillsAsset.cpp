/*
 * Finds skills by id or by text in a cache built from the skill blueprints; only the lookup by id
 * refreshes that cache first, while the const lookup by text reads it as it stands.
 */
#include "rpg/actors/SkillsAsset.h"

#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/SettingsAssetInstance.h"

namespace nyxGame {

SkillsAsset* SkillsAsset::Instance() {
    static platform::Ref<SkillsAsset> remembered;
    return RememberedSettingsAsset(remembered, "SkillsAsset");
}

void SkillsAsset::UpdateCacheIfNeeded() {
    if (skills.size() < skillFabs.size()) UpdateCache();
}

void SkillsAsset::UpdateCache() {
    std::vector<platform::Ref<ActorSkill>> fresh;
    fresh.reserve(skillFabs.size());
    bool emptyEntry = false;
    for (const auto& fab : skillFabs) {
        if (!fab) {
            emptyEntry = true;
            continue;
        }
        // A blueprint without a skill still adds an empty reference, which keeps the two counts
        // equal; the lookups pass over it.
        fresh.emplace_back(fab->GetComponent<ActorSkill>());
    }
    skills = std::move(fresh);
    // Left in, empty entries would make each lookup by id rebuild the cache: 3 entries with 1
    // empty give 2 skills, and 2 < 3 every time. They go after the loop because it iterates over
    // skillFabs.
    if (emptyEntry) {
        std::erase_if(skillFabs, [](const platform::Ref<platform::SceneObject>& f) { return !f; });
    }
}

ActorSkill* SkillsAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) {
    if (IsNoId(id)) return nullptr;
    UpdateCacheIfNeeded();
    for (const auto& s : skills) {
        if (s && s->id == id) return s.Get();
    }
    return nullptr;
}

ActorSkill* SkillsAsset::GetDefinition(std::string_view ident, nyxGameObjectIdentifyingType identType) const {
    platform::Ref<ActorSkill> found = FindDefinitionByText(
        skills, ident, identType, [](const platform::Ref<ActorSkill>& s) { return s ? s->def.get() : nullptr; });
    return found.Get();
}

platform::SceneObject* SkillsAsset::GetBlueprint(const nyxCommon::UniqueIDPtr& id) {
    ActorSkill* s = GetDefinition(id);
    return s ? &s->gameObject() : nullptr;
}

}  // namespace nyxGame
