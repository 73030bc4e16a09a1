#pragma once
// The mover of a character that never moves: the base as a component that
// content can place.

#include "rpg/control/NPCMoveBase.h"

namespace nyxGame {

class NPCMoveNone final : public NPCMoveBase {
    NYX_CLASS(NPCMoveNone, NPCMoveBase)
};

}  // namespace nyxGame
