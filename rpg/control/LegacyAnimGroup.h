#pragma once
// A named set of the clip driver's clips (unarmed, armed, ...): the state
// clips, the move sets by speed, the wind-up before a jump and the share of
// the land clip waited for when landing on the move.

#include <memory>
#include <string>
#include <vector>

#include "rpg/control/LegacyAnimClipDef.h"
#include "rpg/control/LegacyAnimMoveDef.h"

namespace nyxGame {

class LegacyAnimGroup : public platform::Reflected {
    NYX_CLASS(LegacyAnimGroup, platform::Reflected)
public:
    std::string name;
    std::shared_ptr<LegacyAnimClipDef> idleAnim = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> deathAnim = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> jumpAnim = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> fallAnim = LegacyAnimClipDef::Make();
    std::shared_ptr<LegacyAnimClipDef> landAnim = LegacyAnimClipDef::Make();
    // Sorted by speedDetect, lowest first, when the driver starts.
    std::vector<std::shared_ptr<LegacyAnimMoveDef>> moveDefs;
    float jumpDelay = 0;
    float landMoveMulti = 0.7f;

    // "Default": death, jump, fall and land play once; "Walk" up to 4, "Run" above.
    static std::shared_ptr<LegacyAnimGroup> MakeDefault();
};

}  // namespace nyxGame
