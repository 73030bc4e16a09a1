#pragma once
// The attributes database: every attribute definition of the game in
// authored order, and which of them are health and experience.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Engine.h"
#include "rpg/actors/ActorAttribute.h"

namespace nyxGame {

class ActorAttributesAsset : public platform::Asset {
    NYX_CLASS(ActorAttributesAsset, platform::Asset)
public:
    std::vector<ActorAttributePtr> attributes;
    // Empty: no health attribute.
    nyxCommon::UniqueIDPtr hpAttribId = nyxCommon::UniqueID::Empty();
    // Empty: no experience attribute.
    nyxCommon::UniqueIDPtr xpAttribId = nyxCommon::UniqueID::Empty();

    // The asset listed in the global settings, remembered; a default one
    // (no attributes) is made and remembered when none is listed.
    static ActorAttributesAsset* Instance();

    // Lookups answer none, -1 or "-invalid-" for an empty or unknown id, quietly.
    ActorAttributePtr GetDefinition(const nyxCommon::UniqueIDPtr& id) const;
    int32_t GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) const;
    std::string GetScreenName(const nyxCommon::UniqueIDPtr& id) const;
    std::vector<std::string> GetNames() const;
};

// True when the identifier is missing or empty: such an id never names a definition.
inline bool IsNoId(const nyxCommon::UniqueIDPtr& id) { return !id || id->IsEmpty(); }

}  // namespace nyxGame
