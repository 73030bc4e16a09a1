#include "game/GameTypes.h"

#include "blocks/BlockTypes.h"
#include "platform/Registry.h"
#include "services/ServicesTypes.h"

namespace murkhall {

void registerAllTypes(platform::Registry& registry) {
    nyxGame::registerServicesTypes(registry);
    nyxCirqKit::registerBlockTypes(registry);
}

}  // namespace murkhall
