#include "game/GameTypes.h"

#include "blocks/BlockTypes.h"
#include "platform/core/Registry.h"
#include "rpg/actors/ActorsTypes.h"
#include "services/ServicesTypes.h"

namespace murkhall {

void registerAllTypes(platform::Registry& registry) {
    nyxGame::registerServicesTypes(registry);
    nyxGame::registerActorsTypes(registry);
    nyxCirqKit::registerBlockTypes(registry);
}

}  // namespace murkhall
