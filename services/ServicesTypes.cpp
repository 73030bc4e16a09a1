#include "services/ServicesTypes.h"

#include "cirq/CirqTypes.h"
#include "foundation/Modules.h"
#include "platform/Registry.h"
#include "services/GameGlobal.h"
#include "services/LoadSaveProviderBase.h"
#include "services/LoadSave_PrefStore.h"

namespace nyxGame {

void registerServicesTypes(platform::Registry& r) {
    nyxCirqKit::registerCirqTypes(r);

    constexpr const char* M = nyxCommon::kGameModule;
    r.Class<LoadSaveProviderBase>("nyxGame.LoadSaveProviderBase", M);
    r.Class<LoadSave_PrefStore>("nyxGame.LoadSave_PrefStore", M);
    r.Class<GameGlobal>("nyxGame.GameGlobal", M);
}

}  // namespace nyxGame
