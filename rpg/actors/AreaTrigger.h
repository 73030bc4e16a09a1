#pragma once
// An area trigger as its events see it: who the area reacts to. The volume
// it makes and how it is set up belong to the character-control module.

#include <cstdint>

#include "platform/core/Component.h"

namespace nyxGame {

class AreaTrigger : public platform::Component {
    NYX_CLASS(AreaTrigger, platform::Component)
public:
    enum class TriggerOnlyOn : int32_t { Any = 0, Player = 1, NPC = 2, AnyExcludeNonCharacter = 3 };

    TriggerOnlyOn triggerOnlyOn = TriggerOnlyOn::Player;
};

}  // namespace nyxGame
