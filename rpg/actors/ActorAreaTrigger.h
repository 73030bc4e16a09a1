#pragma once
// An area trigger as its events see it: who the area reacts to. The volume
// it makes and how it is set up belong to the items module, which completes
// this class.

#include <cstdint>

#include "platform/core/Component.h"

namespace nyxGame {

class ActorAreaTrigger : public platform::Component {
    NYX_CLASS(ActorAreaTrigger, platform::Component)
public:
    enum class TriggerOnlyOn : int32_t { Any = 0, Player = 1, NPC = 2, AnyExcludeNonCharacter = 3 };

    TriggerOnlyOn triggerOnlyOn = TriggerOnlyOn::Player;
};

}  // namespace nyxGame
