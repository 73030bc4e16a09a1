#pragma once

namespace platform {
class Registry;

// Module names of the platform: the base library and the engine module.
inline constexpr const char* kCoreModule = "CoreLib";
inline constexpr const char* kEngineModule = "Engine";

// Registers the base library's and the engine's types. Call once at start
// (again is harmless).
void registerPlatformTypes(Registry& registry);
}  // namespace platform
