#pragma once

#include "platform/core/ModuleNames.h"

namespace platform {
class Registry;

// Registers the base library's and the engine's types. Call once at start
// (again is harmless).
void registerPlatformTypes(Registry& registry);
}  // namespace platform
