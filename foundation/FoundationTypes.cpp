#include "foundation/FoundationTypes.h"

#include "foundation/Modules.h"
#include "platform/Registry.h"

namespace nyxCommon {

void registerFoundationTypes(platform::Registry& registry) {
    registerFrameworkModules(registry);
}

}  // namespace nyxCommon
