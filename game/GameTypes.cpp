#include "game/GameTypes.h"

#include "cirq/CirqTypes.h"
#include "platform/Registry.h"

namespace murkhall {

void registerAllTypes(platform::Registry& registry) { nyxCirqKit::registerCirqTypes(registry); }

}  // namespace murkhall
