#pragma once
// The actor classes database: the class blueprints in authored order, the
// distances by which non-player characters are switched off and on, and a
// cache of each blueprint's class component.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorClass.h"

namespace nyxGame {

class ActorClassesAsset : public platform::Asset {
    NYX_CLASS(ActorClassesAsset, platform::Asset)
public:
    std::vector<platform::Ref<platform::SceneObject>> classFabs;
    // Within this distance of the player a switched-off character is switched on again.
    float npcMinDistance = 30;
    // At or beyond this distance a character is switched off.
    float npcMaxDistance = 20;
    // Seconds between the distance checks.
    float npcCheckTimer = 0.1f;
    // The class component of each blueprint, in the order of classFabs (none
    // for a blueprint without one).
    std::vector<platform::Ref<ActorClass>> classes;

    // The asset listed in the global settings, remembered; a default one is
    // made and remembered when none is listed.
    static ActorClassesAsset* Instance();

    void UpdateCacheIfNeeded();
    void UpdateCache();

    // Lookups answer none, -1 or "-invalid-" for an empty or unknown id, quietly.
    ActorClass* GetDefinition(const nyxCommon::UniqueIDPtr& id);
    platform::SceneObject* GetBlueprint(const nyxCommon::UniqueIDPtr& id);
    int32_t GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id);
    std::string GetScreenName(const nyxCommon::UniqueIDPtr& id);
    std::vector<std::string> GetNames();
};

}  // namespace nyxGame
