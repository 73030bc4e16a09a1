#pragma once
// The skills database as the actor uses it: the skill blueprints in authored
// order and a cache of each blueprint's skill component. The skills module
// adds the rest of the catalogue (shared cooldown, name lookups for blocks).

#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorSkill.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class SkillsAsset : public platform::Asset {
    NYX_CLASS(SkillsAsset, platform::Asset)
public:
    std::vector<platform::Ref<platform::SceneObject>> skillFabs;
    // The skill of each non-empty blueprint, in blueprint order (not stored).
    std::vector<platform::Ref<ActorSkill>> skills;

    // The asset listed in the global settings, remembered; an empty one is
    // made and remembered when none is listed.
    static SkillsAsset* Instance();

    void UpdateCacheIfNeeded();
    void UpdateCache();

    // None for a missing or empty id, quietly.
    ActorSkill* GetDefinition(const nyxCommon::UniqueIDPtr& id);
    ActorSkill* GetDefinition(std::string_view ident, nyxGameObjectIdentifyingType identType) const;
    platform::SceneObject* GetBlueprint(const nyxCommon::UniqueIDPtr& id);
};

}  // namespace nyxGame
