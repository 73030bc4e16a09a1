/*
 * Describes the player's base controller and its selector asset to the type registry, pairing a
 * text name with a member pointer for each listed field. It runs as one chain of calls per class
 * and creates no controller or asset itself. The names are separate from the C++ members, so
 * renaming a member does not rename its entry.
 */
#include "rpg/control/PlayerControlTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/control/PlayerBaseController.h"
#include "rpg/control/PlayerSelectorsAsset.h"
#include "services/FollowTargetObject.h"

namespace nyxGame {

void registerPlayerControlTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    using P = PlayerBaseController;
    // NotSerialized applies to the field just before it, so a new field must not be put between a
    // field and its mark. The marked fields are working state: masks, rings and key indices are
    // set up in OnStarted, while the history, active ring and countdown change during play. The
    // unmarked ones are the settings that state is built from. The slots are exposed read-only
    // because the controller creates them itself.
    r.Class<P>("nyxGame.PlayerBaseController", M)
        .Field("canMouseSelect", &P::canMouseSelect)
        .Field("canMouseSelActor", &P::canMouseSelActor)
        .Field("canMouseSelItem", &P::canMouseSelItem)
        .Field("canMouseSelObject", &P::canMouseSelObject)
        .Field("mouseSelDistance", &P::mouseSelDistance)
        .Field("mouseSelAngle", &P::mouseSelAngle)
        .Field("clearSelectedOnFloorClick", &P::clearSelectedOnFloorClick)
        .Field("canButtonSelect", &P::canButtonSelect)
        .Field("canButtonSelActor", &P::canButtonSelActor)
        .Field("canButtonSelItem", &P::canButtonSelItem)
        .Field("canButtonSelObject", &P::canButtonSelObject)
        .Field("buttonSelDistance", &P::buttonSelDistance)
        .Field("buttonSelAngle", &P::buttonSelAngle)
        .Field("autoMoveToInteract", &P::autoMoveToInteract)
        .Field("movementCanStopInteraction", &P::movementCanStopInteraction)
        .Field("itemSelectInteract", &P::itemSelectInteract)
        .Field("persistActionSlotBinds", &P::persistActionSlotBinds)
        .Field("actionSlotCount", &P::actionSlotCount)
        .Field("floorClickMask", &P::floorClickMask)
        .NotSerialized()
        .Field("selectClickMask", &P::selectClickMask)
        .NotSerialized()
        .Field("selectButtonMask", &P::selectButtonMask)
        .NotSerialized()
        .Field("prevButtonSelected", &P::prevButtonSelected)
        .NotSerialized()
        .Field("selNPCFriendly", &P::selNPCFriendly)
        .NotSerialized()
        .Field("selNPCNeutral", &P::selNPCNeutral)
        .NotSerialized()
        .Field("selNPCHostile", &P::selNPCHostile)
        .NotSerialized()
        .Field("selObject", &P::selObject)
        .NotSerialized()
        .Field("selItem", &P::selItem)
        .NotSerialized()
        .Field("activeSelector", &P::activeSelector)
        .NotSerialized()
        .Field("Key_ClickSelectTarget", &P::Key_ClickSelectTarget)
        .NotSerialized()
        .Field("Key_SelectNextTarget", &P::Key_SelectNextTarget)
        .NotSerialized()
        .Field("Key_TargetClear", &P::Key_TargetClear)
        .NotSerialized()
        .Field("Key_ClickInteract", &P::Key_ClickInteract)
        .NotSerialized()
        .Field("Key_Interact", &P::Key_Interact)
        .NotSerialized()
        .Field("waitFrame", &P::waitFrame)
        .NotSerialized()
        .ReadOnlyProperty("actionSlots", [](const P& p) { return p.actionSlotsPtr(); });

    using A = PlayerSelectorsAsset;
    // All five ids are settings and carry no mark; CreateSelectionRings reads them once when the
    // controller starts.
    r.Class<A>("nyxGame.PlayerSelectorsAsset", M)
        .Field("friendlyNPC", &A::friendlyNPC)
        .Field("neutralNPC", &A::neutralNPC)
        .Field("hostileNPC", &A::hostileNPC)
        .Field("interactObject", &A::interactObject)
        .Field("item", &A::item);
}

}  // namespace nyxGame
