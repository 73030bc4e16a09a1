/*
 * Keeps a list of skills in step with the authored blueprints and answers lookups by id, name or
 * index from it. Lookups first refresh the cache if it is stale, then scan it from the front, so
 * the first match wins when ids repeat. Entries can be null for a blueprint without a Skill, which
 * is why readers test each one. An unknown skill yields null, -1, an empty id or a placeholder
 * name.
 */
#include "rpg/skills/SkillsAsset.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/skills/Skill.h"
#include "services/GameGlobal.h"

namespace nyxGame {

SkillsAsset* SkillsAsset::Instance() {
    static platform::Ref<SkillsAsset> remembered;
    // The reference turns false once its asset is gone, and the lookup then starts afresh.
    if (remembered) return remembered.Get();
    if (SkillsAsset* listed = GameGlobal::Asset<SkillsAsset>()) {
        remembered = listed;
        return listed;
    }
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) {
        // Not stored in remembered, so a call made once an engine exists still finds the listed
        // asset.
        static SkillsAsset fallback;
        return &fallback;
    }
    // Remembered with the engine's asset, so each engine reports it once.
    platform::Log::Warning("The global settings list no Skills Asset; an empty skills database is used.");
    remembered = engine->AddAsset<SkillsAsset>("SkillsAsset (default)");
    return remembered.Get();
}

// Growth and lost blueprints are what counts here. After an entry is swapped for another at the
// same length, UpdateCache has to be called directly.
bool SkillsAsset::CacheStale() const {
    if (skills.size() < skillFabs.size()) return true;
    return std::any_of(cachedFabs_.begin(), cachedFabs_.end(),
                       [](const platform::Ref<platform::SceneObject>& f) { return !f; });
}

void SkillsAsset::UpdateCacheIfNeeded() {
    if (CacheStale()) UpdateCache();
}

void SkillsAsset::UpdateCache() {
    std::vector<platform::Ref<Skill>> fresh;
    fresh.reserve(skillFabs.size());
    cachedFabs_.clear();
    bool emptyEntry = false;
    for (const auto& fab : skillFabs) {
        if (!fab) {
            emptyEntry = true;
            continue;
        }
        // Added even when the blueprint has no Skill, so that positions and lengths keep matching
        // skillFabs.
        fresh.emplace_back(fab->GetComponent<Skill>());
        cachedFabs_.push_back(fab);
    }
    skills = std::move(fresh);
    // Empty entries must go, or the cache would stay shorter than the list and be rebuilt on each
    // lookup: 3 entries with 1 empty give 2 skills, and 2 < 3 is stale. Erasing waits until the
    // loop over the same vector is done.
    if (emptyEntry) std::erase_if(skillFabs, [](const platform::Ref<platform::SceneObject>& f) { return !f; });
}

Skill* SkillsAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) {
    if (IsNoId(id)) return nullptr;
    UpdateCacheIfNeeded();
    for (const auto& s : skills) {
        if (s && s->id == id) return s.Get();
    }
    return nullptr;
}

Skill* SkillsAsset::GetDefinition(std::string_view ident, nyxGameObjectIdentifyingType identType) {
    if (ident.empty()) return nullptr;
    // A name lookup after the list grew finds the new blueprints too.
    UpdateCacheIfNeeded();
    platform::Ref<Skill> found = FindDefinitionByText(
        skills, ident, identType, [](const platform::Ref<Skill>& s) { return s ? s->def.get() : nullptr; });
    return found.Get();
}

platform::SceneObject* SkillsAsset::GetBlueprint(const nyxCommon::UniqueIDPtr& id) {
    Skill* s = GetDefinition(id);
    return s ? &s->gameObject() : nullptr;
}

nyxCommon::UniqueIDPtr SkillsAsset::GetDefinitionUniqueId(std::string_view ident,
                                                         nyxGameObjectIdentifyingType identType) {
    Skill* s = GetDefinition(ident, identType);
    return s && s->id ? s->id : nyxCommon::UniqueID::Empty();
}

// The index counts null entries too and matches the positions in GetNames. A rebuild that drops an
// empty or lost blueprint shifts the later ones down.
int32_t SkillsAsset::GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) {
    if (IsNoId(id)) return -1;
    UpdateCacheIfNeeded();
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (skills[i] && skills[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string SkillsAsset::GetScreenName(const nyxCommon::UniqueIDPtr& id) {
    Skill* s = GetDefinition(id);
    if (!s || !s->def) return "-invalid-";
    return s->def->screenName;
}

std::vector<std::string> SkillsAsset::GetNames() {
    UpdateCacheIfNeeded();
    std::vector<std::string> names;
    names.reserve(skills.size());
    // A blank name holds the place of an entry without a definition, so that the positions stay
    // aligned with skills.
    for (const auto& s : skills) names.push_back(s && s->def ? s->def->screenName : std::string());
    return names;
}

ActorSkill* SkillsAsset::FindSkill(const nyxCommon::UniqueIDPtr& id) { return GetDefinition(id); }

std::shared_ptr<SkillFieldData> SkillFieldData::Copy() const {
    auto c = std::make_shared<SkillFieldData>();
    c->id = id;
    c->cachedName = cachedName;
    return c;
}

}  // namespace nyxGame
