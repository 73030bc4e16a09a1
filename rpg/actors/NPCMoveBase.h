#pragma once
// The mover component of non-player characters, as the actor sees it: the
// actor switches it off at death and on again at restoration. How it moves
// belongs to the character-control module.

#include "platform/core/Component.h"

namespace nyxGame {

class NPCMoveBase : public platform::Component {
    NYX_CLASS(NPCMoveBase, platform::Component)
};

}  // namespace nyxGame
