#pragma once
// The non-player character's controller as the NPC and spawn-point events
// see it: a character controller that is never the player's, and the record
// of one character that its detection found. Thinking, detection and
// engagement belong to the character-control module.

#include "platform/core/Object.h"
#include "rpg/actors/ActorCharacter.h"

namespace nyxGame {

class NPCController : public ActorCharacter {
    NYX_CLASS(NPCController, ActorCharacter)
public:
    // One detected character. "OnDetectCharacters" carries a list of these
    // (a VariantArray of shared records), nearest first and never empty.
    class DetectedTarget : public platform::Reflected {
        NYX_CLASS(DetectedTarget, platform::Reflected)
    public:
        platform::Ref<ActorCharacter> chara;
        float distance = 0;  // world units from the detecting character
    };
};

}  // namespace nyxGame
