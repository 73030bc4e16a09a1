#include "game/GameTypes.h"

#include "blocks/BlockTypes.h"
#include "foundation/Modules.h"
#include "game/WaypointWalker.h"
#include "platform/core/Registry.h"
#include "rpg/actors/ActorsTypes.h"
#include "rpg/items/ItemsTypes.h"
#include "services/ServicesTypes.h"

namespace murkhall {

void registerAllTypes(platform::Registry& registry) {
    nyxGame::registerServicesTypes(registry);
    nyxGame::registerItemsTypes(registry);
    nyxCirqKit::registerBlockTypes(registry);

    registry.Class<WaypointWalker>("WaypointWalker", nyxCommon::kGameScriptModule)
        .Field("waypoints", &WaypointWalker::waypoints)
        .Field("waitTime", &WaypointWalker::waitTime)
        .Field("arriveDistance", &WaypointWalker::arriveDistance)
        .Field("speedParameter", &WaypointWalker::speedParameter)
        .ReadOnlyProperty("currentWaypoint", [](const WaypointWalker& w) { return w.currentWaypoint(); })
        .ReadOnlyProperty("isWaiting", [](const WaypointWalker& w) { return w.isWaiting(); });
}

}  // namespace murkhall
