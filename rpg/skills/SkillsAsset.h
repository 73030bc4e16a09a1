#pragma once
// The game-wide catalogue of skill definitions: the skill blueprints in
// authored order, a cache of each one's Skill, and the length of the player's
// shared cooldown. Actors learn by copying blueprints found here; action
// slots and blocks look definitions up by id or by one of their names.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/SkillCatalogue.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class Skill;

class SkillsAsset : public SkillCatalogue {
    NYX_CLASS(SkillsAsset, SkillCatalogue)
public:
    std::vector<platform::Ref<platform::SceneObject>> skillFabs;
    float globalCooldownValue = 1;
    // The Skill of each non-empty blueprint, in blueprint order (not stored).
    std::vector<platform::Ref<Skill>> skills;

    // The asset listed in the global settings, remembered; when none is
    // listed an empty one is made and used, and that is reported once.
    static SkillsAsset* Instance();

    void UpdateCacheIfNeeded();
    void UpdateCache();

    Skill* GetDefinition(const nyxCommon::UniqueIDPtr& id);
    Skill* GetDefinition(std::string_view ident, nyxGameObjectIdentifyingType identType);
    platform::SceneObject* GetBlueprint(const nyxCommon::UniqueIDPtr& id);
    nyxCommon::UniqueIDPtr GetDefinitionUniqueId(std::string_view ident, nyxGameObjectIdentifyingType identType);
    int32_t GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id);
    std::string GetScreenName(const nyxCommon::UniqueIDPtr& id);
    std::vector<std::string> GetNames();

    ActorSkill* FindSkill(const nyxCommon::UniqueIDPtr& id) override;

private:
    // A list that grew, or a cached blueprint that is gone.
    bool CacheStale() const;

    // The blueprint of each cached entry.
    std::vector<platform::Ref<platform::SceneObject>> cachedFabs_;
};

// What a block field stores when an author picks a skill.
class SkillFieldData : public platform::Reflected {
    NYX_CLASS(SkillFieldData, platform::Reflected)
public:
    std::string id;
    std::string cachedName;

    bool IsValid() const { return !id.empty(); }
    std::shared_ptr<SkillFieldData> Copy() const;
    std::string ToString() const override { return cachedName.empty() ? "-invalid-" : cachedName; }
};

}  // namespace nyxGame
