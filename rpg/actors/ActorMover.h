#pragma once
// The mover component of non-player characters, as the actor sees it: the
// actor switches it off at death and on again at restoration. How it moves
// belongs to the character-control module, whose NPCMoveBase derives from
// this.

#include "platform/core/Component.h"

namespace nyxGame {

class ActorMover : public platform::Component {
    NYX_CLASS(ActorMover, platform::Component)
};

}  // namespace nyxGame
