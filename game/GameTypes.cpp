/*
 * Fills the type registry with the services, control and block types through their modules' own
 * functions, then with the game's components and the item holder types. A component is entered
 * under a quoted name and the game script module, with the members it exposes chained onto that
 * entry. Game::Start runs this before it creates the engine, so the entries exist by the time the
 * first scene loads.
 */
#include "game/GameTypes.h"

#include "blocks/BlockTypes.h"
#include "foundation/Modules.h"
#include "game/ItemCollector.h"
#include "game/PlayerStandIn.h"
#include "game/ServerSignIn.h"
#include "game/data/ItemHolders.h"
#include "game/SkillCaster.h"
#include "game/WaypointWalker.h"
#include "platform/core/Registry.h"
#include "rpg/control/ControlTypes.h"
#include "services/ServicesTypes.h"

namespace murkhall {

void registerAllTypes(platform::Registry& registry) {
    nyxGame::registerServicesTypes(registry);
    nyxGame::registerControlTypes(registry);
    nyxCirqKit::registerBlockTypes(registry);

    // Field takes a pointer to the member itself, ReadOnlyProperty only a getter, so the walker's
    // progress can be read here but not set. Renaming a C++ member leaves its quoted name
    // unchanged.
    registry.Class<WaypointWalker>("WaypointWalker", nyxCommon::kGameScriptModule)
        .Field("waypoints", &WaypointWalker::waypoints)
        .Field("waitTime", &WaypointWalker::waitTime)
        .Field("arriveDistance", &WaypointWalker::arriveDistance)
        .Field("speedParameter", &WaypointWalker::speedParameter)
        .ReadOnlyProperty("currentWaypoint", [](const WaypointWalker& w) { return w.currentWaypoint(); })
        .ReadOnlyProperty("isWaiting", [](const WaypointWalker& w) { return w.isWaiting(); });
    registry.Class<SkillCaster>("SkillCaster", nyxCommon::kGameScriptModule)
        .Field("targets", &SkillCaster::targets)
        .Field("waitTime", &SkillCaster::waitTime)
        .ReadOnlyProperty("used", [](const SkillCaster& c) { return c.used(); });
    registry.Class<PlayerStandIn>("PlayerStandIn", nyxCommon::kGameScriptModule)
        .Field("reach", &PlayerStandIn::reach)
        .Field("waitTime", &PlayerStandIn::waitTime)
        .ReadOnlyProperty("used", [](const PlayerStandIn& c) { return c.used(); });
    // The step stays read-only: FrameStep uses it as an index into items.
    registry.Class<ItemCollector>("ItemCollector", nyxCommon::kGameScriptModule)
        .Implements<nyxGame::IPersistable>()
        .Field("items", &ItemCollector::items)
        .Field("speed", &ItemCollector::speed)
        .Field("waitTime", &ItemCollector::waitTime)
        .Field("lootTable", &ItemCollector::lootTable)
        .Field("lootPoint", &ItemCollector::lootPoint)
        .Field("yMod", &ItemCollector::yMod)
        .Field("sheathed", &ItemCollector::sheathed)
        .Field("actionSlotCount", &ItemCollector::actionSlotCount)
        .Field("persistenceOn", &ItemCollector::persistenceOn)
        .ReadOnlyProperty("step", [](const ItemCollector& c) { return c.step(); });
    // Exposes no fields, as Game::StartServerSignIn hands over the settings through Configure.
    registry.Class<ServerSignIn>("ServerSignIn", nyxCommon::kGameScriptModule);
    data::registerItemHolderTypes(registry);
}

}  // namespace murkhall
