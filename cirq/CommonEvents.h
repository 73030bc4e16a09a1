#pragma once
// The event kinds the scripted component routes itself (group "Common"), in
// one table that the classes, the idents, the registration and the routing
// are all made from. A row: the class, its slot, the ident stored programs
// carry, the help text, when the component files an event of the kind in
// the slot's list (Listed, FirstState: only for the state it starts in,
// ByName: never, it runs only when raised by name), and whether such an
// event keeps the object active (it runs from the frame steps).

#include <cstddef>
#include <cstdint>

#include "cirq/nyxEvent.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

#define NYX_COMMON_EVENT_KINDS(X)                                                                                 \
    X(StartEvent, Start, "On Start", "Called once, after creation, for the first state.", FirstState, false)      \
    X(UpdateEvent, Update, "On Update", "Called every frame.", Listed, true)                                      \
    X(LateUpdateEvent, LateUpdate, "On LateUpdate", "Called every frame after all updates.", Listed, true)        \
    X(FixedUpdateEvent, FixedUpdate, "On FixedUpdate", "Called every physics step.", Listed, true)                \
    X(EnableEvent, Enable, "On Enable", "Called when the component is switched on.", Listed, false)               \
    X(DisableEvent, Disable, "On Disable", "Called when the component is switched off.", Listed, false)           \
    X(DestroyEvent, Destroy, "On Destroy", "Called when the component is destroyed.", Listed, false)              \
    X(StateEnterEvent, StateEnter, "On State Enter", "Called when the state is entered.", Listed, false)          \
    X(StateExitEvent, StateExit, "On State Exit", "Called when the state is left.", Listed, false)                \
    X(CustomEvent, Custom, "Custom", "Runs only when raised by name.", ByName, false)

#define NYX_COMMON_EVENT_CLASS(Type, Slot, ident, description, filing, keepsActive) \
    class Type : public nyxEvent {                                                   \
        NYX_CLASS(Type, nyxEvent)                                                    \
    };
NYX_COMMON_EVENT_KINDS(NYX_COMMON_EVENT_CLASS)
#undef NYX_COMMON_EVENT_CLASS

// Idents of the kinds above, as stored programs carry them.
namespace EventIdent {
#define NYX_COMMON_EVENT_IDENT(Type, Slot, ident, description, filing, keepsActive) \
    inline constexpr const char* Slot = ident;
NYX_COMMON_EVENT_KINDS(NYX_COMMON_EVENT_IDENT)
#undef NYX_COMMON_EVENT_IDENT
}  // namespace EventIdent

// The slot of each kind in the component's event lists, in table order.
enum class CommonEventSlot : uint8_t {
#define NYX_COMMON_EVENT_SLOT(Type, Slot, ident, description, filing, keepsActive) Slot,
    NYX_COMMON_EVENT_KINDS(NYX_COMMON_EVENT_SLOT)
#undef NYX_COMMON_EVENT_SLOT
    Count
};
inline constexpr std::size_t kCommonEventSlots = static_cast<std::size_t>(CommonEventSlot::Count);

enum class EventFiling : uint8_t { Listed, FirstState, ByName };

struct CommonEventKind {
    CommonEventSlot slot;
    const char* ident;
    EventFiling filing;
    bool keepsObjectActive;
};

// The rows, in table order.
inline constexpr CommonEventKind kCommonEventKinds[] = {
#define NYX_COMMON_EVENT_ROW(Type, Slot, ident, description, filing, keepsActive) \
    {CommonEventSlot::Slot, ident, EventFiling::filing, keepsActive},
    NYX_COMMON_EVENT_KINDS(NYX_COMMON_EVENT_ROW)
#undef NYX_COMMON_EVENT_ROW
};

// Registers every kind of the table with its menu group, ident and help.
void registerCommonEvents(platform::Registry& registry);

}  // namespace nyxCirqKit
