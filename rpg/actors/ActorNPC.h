#pragma once
// What the NPC events know of a non-player character's detection: the record
// of one character it found. The controller itself (thinking, detection,
// engagement) belongs to the character-control module, which names this
// record as its own nested DetectedTarget.

#include "platform/core/Object.h"
#include "rpg/actors/ActorCharacter.h"

namespace nyxGame {

// "OnDetectCharacters" carries a list of these (a VariantArray of shared
// records), nearest first and never empty.
class NPCDetectedTarget : public platform::Reflected {
    NYX_CLASS(NPCDetectedTarget, platform::Reflected)
public:
    // Always a character controller when the controller fills it.
    platform::Ref<ActorCharacter> chara;
    float distance = 0;  // world units from the detecting character
};

}  // namespace nyxGame
