#pragma once
// The modules of the system, in the order they load. Stored data names types
// by "Namespace.Class" and optionally ",Module"; the type lookup probes these.

namespace platform {
class Registry;
}

namespace nyxCommon {

inline constexpr const char* kCommonModule = "nyxCommon";      // namespace nyxCommon
inline constexpr const char* kCirqModule = "nyxCirq";          // namespace nyxCirqKit
inline constexpr const char* kGameModule = "nyxGame";          // namespace nyxGame
inline constexpr const char* kRpgModule = "nyxRPG";            // namespace nyxGame
inline constexpr const char* kTolqModule = "Tolq";             // namespace Tolq
inline constexpr const char* kGameScriptModule = "Murkhall";   // the game's own scripts, no namespace

// Adds the platform's and the framework's modules in load order:
// CoreLib, Engine, nyxCommon, nyxCirq, nyxGame, nyxRPG, Tolq, Murkhall.
void registerFrameworkModules(platform::Registry& registry);

}  // namespace nyxCommon
