/*
 * Expands the common event table into one registration per row, so a new row needs no edit here;
 * the StartEvent row, for example, becomes "nyxCirqKit.StartEvent" in the menu group "Common".
 */
#include "cirq/CommonEvents.h"

#include <string>

#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

void registerCommonEvents(platform::Registry& r) {
#define NYX_COMMON_EVENT_REGISTER(Type, Slot, ident, description, filing, keepsActive)     \
    r.Class<Type>(std::string("nyxCirqKit.") + #Type, nyxCommon::kCirqModule)             \
        .Attribute(nyxEventAttribute("Common", ident, description));
    NYX_COMMON_EVENT_KINDS(NYX_COMMON_EVENT_REGISTER)
#undef NYX_COMMON_EVENT_REGISTER
}

}  // namespace nyxCirqKit
