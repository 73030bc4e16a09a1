#pragma once
// The event kinds the scripted component routes itself (group "Common").

#include "cirq/nyxEvent.h"

namespace nyxCirqKit {

#define NYX_COMMON_EVENT(Class)              \
    class Class : public nyxEvent {          \
        NYX_CLASS(Class, nyxEvent)           \
    };

NYX_COMMON_EVENT(StartEvent)
NYX_COMMON_EVENT(UpdateEvent)
NYX_COMMON_EVENT(LateUpdateEvent)
NYX_COMMON_EVENT(FixedUpdateEvent)
NYX_COMMON_EVENT(EnableEvent)
NYX_COMMON_EVENT(DisableEvent)
NYX_COMMON_EVENT(DestroyEvent)
NYX_COMMON_EVENT(StateEnterEvent)
NYX_COMMON_EVENT(StateExitEvent)
NYX_COMMON_EVENT(CustomEvent)

#undef NYX_COMMON_EVENT

// Idents of the kinds above, as stored programs carry them.
namespace EventIdent {
inline constexpr const char* Start = "On Start";
inline constexpr const char* Update = "On Update";
inline constexpr const char* LateUpdate = "On LateUpdate";
inline constexpr const char* FixedUpdate = "On FixedUpdate";
inline constexpr const char* Enable = "On Enable";
inline constexpr const char* Disable = "On Disable";
inline constexpr const char* Destroy = "On Destroy";
inline constexpr const char* StateEnter = "On State Enter";
inline constexpr const char* StateExit = "On State Exit";
inline constexpr const char* Custom = "Custom";
}  // namespace EventIdent

}  // namespace nyxCirqKit
