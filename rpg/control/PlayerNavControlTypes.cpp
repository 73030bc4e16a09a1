/*
 * Describes PlayerTopDownNavController to the platform's type registry, giving each field's name
 * and whether it is serialized.
 */
#include "rpg/control/PlayerControlTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavMeshAgent.h"
#include "rpg/control/PlayerTopDownNavController.h"

namespace nyxGame {

void registerPlayerNavControlTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    using N = PlayerTopDownNavController;
    // NotSerialized marks the field named just before it, so the order of the chain matters. The
    // first four fields carry no mark; those from targetFacing on hold state of the running game.
    // A field inserted between a Field and its NotSerialized would take over that mark.
    r.Class<N>("nyxGame.PlayerTopDownNavController", M)
        .Field("agent", &N::agent)
        .Field("holdMoveAllowed", &N::holdMoveAllowed)
        .Field("clickMarkerFab", &N::clickMarkerFab)
        .Field("AllowedToMove", &N::AllowedToMove)
        .Field("targetFacing", &N::targetFacing)
        .NotSerialized()
        .Field("forward", &N::forward)
        .NotSerialized()
        .Field("forcedTurning", &N::forcedTurning)
        .NotSerialized()
        .Field("forcedTurningCompleting", &N::forcedTurningCompleting)
        .NotSerialized()
        .Field("forcedTurnTimeout", &N::forcedTurnTimeout)
        .NotSerialized()
        .Field("clickInput", &N::clickInput)
        .NotSerialized()
        .Field("clickMarker", &N::clickMarker)
        .NotSerialized()
        .Field("Key_ClickMove", &N::Key_ClickMove)
        .NotSerialized();
}

}  // namespace nyxGame
