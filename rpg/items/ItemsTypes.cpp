/*
 * Describes the item module's types to the registry, so that their fields, enum names and
 * receivers can be reached by name. The single entry point passes one registry through the
 * registration functions of the other item sources and ends with the world object types, which are
 * described here.
 */
#include "rpg/items/ItemsTypes.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "cirq/nyxCirq.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/items/AreaTrigger.h"
#include "rpg/items/DistanceBasedActivation.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/InteractObject.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemInScene.h"
#include "rpg/items/ItemsAsset.h"
#include "rpg/items/LootAsset.h"
#include "rpg/items/LootBlocks.h"
#include "rpg/items/MarkersAsset.h"
#include "rpg/items/WaypointPath.h"
#include "rpg/skills/SkillsTypes.h"

namespace nyxGame {

namespace {

// The order within a chain matters: NotSerialized acts on the field directly before it, so a field
// inserted between the two would take over the mark and leave the earlier one stored.
void registerWorldObjectTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Enum<AreaTrigger::AreaKind>("nyxGame.AreaTrigger.AreaKind", M,
                                  {{"None", 0}, {"Rectangular", 1}, {"Circular", 2}});
    r.Class<AreaTrigger>("nyxGame.AreaTrigger", M)
        .Field("areaKind", &AreaTrigger::areaKind)
        .Field("isActive", &AreaTrigger::isActive)
        .Field("cirq", &AreaTrigger::cirq)
        .NotSerialized();
    // Only localPosition and rotation are stored; position is marked as run-time data.
    r.Class<Waypoint>("nyxGame.Waypoint", M)
        .Field("localPosition", &Waypoint::localPosition)
        .Field("rotation", &Waypoint::rotation)
        .Field("position", &Waypoint::position)
        .NotSerialized()
        .CloneByCopy();
    // Length is computed by the path on each read and has no setter.
    r.Class<WaypointPath>("nyxGame.WaypointPath", M)
        .Field("points", &WaypointPath::points)
        .Field("_tr", &WaypointPath::_tr)
        .NotSerialized()
        .ReadOnlyProperty("Length", [](const WaypointPath& p) { return p.Length(); });
    r.Class<InteractObject>("nyxGame.InteractObject", M).Field("def", &InteractObject::def);
    // The quoted name is what a sender must use to reach the method, so renaming one side alone
    // breaks the link.
    r.Class<ItemInScene>("nyxGame.ItemInScene", M).Field("owner", &ItemInScene::owner)
        .Receiver("OnInteract", &ItemInScene::OnInteract);
    // The two settings, inactivePlayerDistance and distanceCheckTimout, are stored. The other five
    // fields are working state and are left out of the stored data.
    r.Class<DistanceBasedActivation>("nyxGame.DistanceBasedActivation", M)
        .Field("inactivePlayerDistance", &DistanceBasedActivation::inactivePlayerDistance)
        .Field("distanceCheckTimout", &DistanceBasedActivation::distanceCheckTimout)
        .Field("_tr", &DistanceBasedActivation::_tr)
        .NotSerialized()
        .Field("playerDistance", &DistanceBasedActivation::playerDistance)
        .NotSerialized()
        .Field("checkTime", &DistanceBasedActivation::checkTime)
        .NotSerialized()
        .Field("inactivePlayerDistanceSqr", &DistanceBasedActivation::inactivePlayerDistanceSqr)
        .NotSerialized()
        .Field("skipFrame", &DistanceBasedActivation::skipFrame)
        .NotSerialized()
        .Step(DistanceBasedActivation::CheckStep, &DistanceBasedActivation::CheckIfShouldEnable);
}

}  // namespace

// The skills registration runs first because it covers the modules this one builds on. A new item
// type has to be registered by one of these functions, or the registry will not know it.
void registerItemsTypes(platform::Registry& r) {
    registerSkillsTypes(r);
    registerItemTypes(r);
    registerItemsAssetTypes(r);
    registerItemBagTypes(r);
    registerEquipmentTypes(r);
    registerLootTypes(r);
    registerLootBlocks(r);
    registerMarkerTypes(r);
    registerWorldObjectTypes(r);
}

}  // namespace nyxGame
