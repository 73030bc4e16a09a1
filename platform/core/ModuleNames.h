#pragma once
// Module names of the platform: the base library and the engine module.
// Apart from the registration so that the services naming their module
// need not see the registration, which sees every service.

namespace platform {

inline constexpr const char* kCoreModule = "CoreLib";
inline constexpr const char* kEngineModule = "Engine";

}  // namespace platform
