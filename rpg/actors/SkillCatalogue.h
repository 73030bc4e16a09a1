#pragma once
// The skills database as the actor needs it: a skill definition and its
// blueprint by id. The skills module's catalogue, listed in the global
// settings, implements it; the actor finds it there and never makes one.

#include "foundation/UniqueID.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorSkill.h"

namespace nyxGame {

class SkillCatalogue : public platform::Asset {
    NYX_CLASS(SkillCatalogue, platform::Asset)
public:
    // None for a missing or empty id, quietly.
    virtual ActorSkill* FindSkill(const nyxCommon::UniqueIDPtr& id) = 0;
    platform::SceneObject* FindBlueprint(const nyxCommon::UniqueIDPtr& id) {
        ActorSkill* s = FindSkill(id);
        return s ? &s->gameObject() : nullptr;
    }

    // The first catalogue listed in the global settings; none when there is none.
    static SkillCatalogue* Listed();
};

}  // namespace nyxGame
