/*
 * Registers the platform's types and then adds the framework's modules, one call each, in the
 * order they load.
 */
#include "foundation/Modules.h"

#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"

namespace nyxCommon {

void registerFrameworkModules(platform::Registry& r) {
    platform::registerPlatformTypes(r);
    r.AddModule(kCommonModule, "nyxCommon, Version=1.0.0.0, Culture=neutral", "nyxCommon");
    r.AddModule(kCirqModule, "nyxCirq, Version=1.0.0.0, Culture=neutral", "nyxCirqKit");
    r.AddModule(kGameModule, "nyxGame, Version=1.0.0.0, Culture=neutral", "nyxGame");
    // Has the same namespace, nyxGame, as the module before it, so the namespace alone does not
    // tell these two apart.
    r.AddModule(kRpgModule, "nyxRPG, Version=1.0.0.0, Culture=neutral", "nyxGame");
    r.AddModule(kTolqModule, "Tolq, Version=1.0.0.0, Culture=neutral", "Tolq");
    r.AddModule(kGameScriptModule, "Murkhall, Version=1.0.0.0, Culture=neutral", "");
}

}  // namespace nyxCommon
