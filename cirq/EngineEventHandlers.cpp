/*
 * Files the scripted component's events in the handlers' lists and runs them when the engine
 * reports something. Filing, clearing, switching on and registration all expand the table of event
 * kinds, so one set of templates serves every handler. Control arrives in two ways: StateChanged,
 * AddEvent and CheckEvents prepare the lists for a state, and later a step method runs the one
 * list that belongs to its notification. Steps without details go through RunUntilSwitch, while
 * steps with details raise their list with named values.
 */
#include "cirq/EngineEventHandlers.h"

#include <string>
#include <type_traits>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using platform::Variant;
using platform::Vector3;

namespace {

// Filed events keep the host's object active: the engine notifies only an
// active object.
template <class List> bool File(nyxEventHandler& handler, nyxEvent* evt, const char* ident, List& list) {
    // A false answer means this list did not take the event, and then the object's active state is
    // left alone.
    if (!FileEvent(evt, ident, list)) return false;
    KeepHostObjectActive(handler);
    return true;
}

// Calls fn(list, ident) for each of the handler's rows of the kinds' table, in table order.
template <class H, class F> void ForEachKindList(H& handler, F&& fn) {
// The handler type is compared with each row's at compile time, so only its own rows leave a call
// behind. In the other rows the named list need not exist, because the discarded branch depends on
// H and is never instantiated. For EventHandler_Collision1 this leaves enterEvents, exitEvents and
// stayEvents, in that order.
#define NYX_ENGINE_EVENT_LIST(Type, Handler, list, group, ident, description) \
    if constexpr (std::is_same_v<H, Handler>) fn(handler.list, EngineEventIdent::ident);
    NYX_ENGINE_EVENT_KINDS(NYX_ENGINE_EVENT_LIST)
#undef NYX_ENGINE_EVENT_LIST
}

// A list that offers Reset() is emptied through it, and one that does not, such as a plain vector,
// is replaced by an empty one. The choice is made at compile time for each list type.
template <class List> void ClearEventList(List& list) {
    if constexpr (requires { list.Reset(); }) list.Reset();
    else list = {};
}

// The host switched state: every list of the handler starts empty.
template <class H> void ClearKindLists(H& handler) {
    ForEachKindList(handler, [](auto& list, const char*) { ClearEventList(list); });
}

// Files the event in the list of its ident, when the handler has one.
template <class H> void FileByKind(H& handler, nyxEvent* evt) {
    // A null event is dropped before any list is asked.
    if (!evt) return;
    bool filed = false;
    ForEachKindList(handler, [&](auto& list, const char* ident) {
        // Once a list has taken the event the remaining rows are not asked, so an event lands in
        // at most one list. An "On Collision Exit" event is refused by enterEvents, taken by
        // exitEvents and never offered to stayEvents.
        if (!filed) filed = File(handler, evt, ident, list);
    });
}

// Switched on only while holding events; the lists are trimmed.
template <class H> void CheckKindLists(H& handler) {
    // One event in one list is enough to switch the handler on. The lists are counted as they
    // stand now, so this has to run after the last AddEvent of a state.
    bool any = false;
    ForEachKindList(handler, [&](auto& list, const char*) { any = any || !list.empty(); });
    handler.SetEnabled(any);
    ForEachKindList(handler, [](auto& list, const char*) { TrimEventList(list); });
}

// The common body of the steps that pass no details. The answer of RunUntilSwitch is dropped
// because nothing follows the events here; DrawImmediate, which has more to do afterwards, calls
// it directly.
template <class Handler> void RunOwnLoop(Handler& handler, const std::vector<nyxEvent*>& list) {
    if (list.empty()) return;
    RunUntilSwitch(handler, handler.stateChanged, list);
}

// Names pair by position with the values given to Raise: the third of kCollisionNames,
// collisionNormal, receives Variant(normal). The help texts in the kinds' table quote the same
// names, so a rename or reordering has to be made in both places.
constexpr nyxArgEventList<1>::Names kPausedName{"paused"};
constexpr nyxArgEventList<1>::Names kFocusedName{"focused"};
constexpr nyxArgEventList<0>::Names kNoNames{};
constexpr nyxArgEventList<3>::Names kCollisionNames{"collisionObject", "collisionPoint", "collisionNormal"};
constexpr nyxArgEventList<1>::Names kTriggerName{"triggerObject"};

}  // namespace

// Every handler's filing, clearing and switching on walk its rows of the table.
#define NYX_ENGINE_HANDLER_LISTS(Handler)                                  \
    void Handler::StateChanged() { ClearKindLists(*this); }                \
    void Handler::AddEvent(nyxEvent* evt) { FileByKind(*this, evt); }      \
    void Handler::CheckEvents() { CheckKindLists(*this); }
// Each use defines the three list methods of one class. A new handler class needs a use here
// besides its rows in the table.
NYX_ENGINE_HANDLER_LISTS(EventHandler_Application)
NYX_ENGINE_HANDLER_LISTS(EventHandler_ImmUI)
NYX_ENGINE_HANDLER_LISTS(EventHandler_Collision1)
NYX_ENGINE_HANDLER_LISTS(EventHandler_Collision2)
NYX_ENGINE_HANDLER_LISTS(EventHandler_MouseInput1)
NYX_ENGINE_HANDLER_LISTS(EventHandler_MouseInput2)
NYX_ENGINE_HANDLER_LISTS(EventHandler_Trigger)
NYX_ENGINE_HANDLER_LISTS(EventHandler_Trigger2)
#undef NYX_ENGINE_HANDLER_LISTS

// ---- application ----

void EventHandler_Application::PauseChangedStep(bool paused) {
    if (pauseEvents.empty()) return;
    pauseEvents.Raise(*this, kPausedName, {Variant(paused)});
}

void EventHandler_Application::FocusChangedStep(bool focused) {
    if (focusEvents.empty()) return;
    focusEvents.Raise(*this, kFocusedName, {Variant(focused)});
}

void EventHandler_Application::QuitStep() {
    // Quitting has no details but uses the same list type with zero names and values, so this
    // handler raises all its lists alike.
    if (quitEvents.empty()) return;
    quitEvents.Raise(*this, kNoNames, {});
}

// ---- immediate-mode drawing ----

void EventHandler_ImmUI::DrawImmediate() {
    // With no GUI events filed the method ends here, so the tooltip is not drawn by this handler
    // either.
    if (guiEvents.empty()) return;
    // A false answer also skips the tooltip for this pass.
    if (!RunUntilSwitch(*this, stateChanged, guiEvents)) return;
    DrawTooltip();
}

void EventHandler_ImmUI::DrawTooltip() {
    namespace gui = platform::gui;
    gui::Context& ctx = gui::Ctx();
    // Read after the events have run, so it is the text they left in the drawing context.
    const std::string& text = ctx.tooltip();
    if (text.empty()) return;
    const gui::GuiStyle* box = ctx.skin().box.get();
    // A skin without a box style shows no tooltip; both the measuring and the drawing below need
    // one.
    if (!box) return;
    // The content must be set before CalcSize, which measures it.
    tooltip.text = text;
    wh = ctx.CalcSize(*box, tooltip);
    // The pass's pointer is measured from the top of the screen; from the
    // bottom it would be height - y, and the box goes 10 pixels below and
    // right of it: y = height - (height - y) + 10.
    const platform::Vector2 pointer = ctx.event().mousePosition;
    // With the pointer at (100, 200) and a measured size of 80 by 20 the box is Rect(110, 210, 80,
    // 20).
    tooltipRect = platform::Rect(pointer.x + 10, pointer.y + 10, wh.x, wh.y);
    gui::Box(tooltipRect, tooltip, box);
}

// ---- contacts ----

void EventHandler_Collision1::ContactBeganStep(const platform::Contact&) { RunOwnLoop(*this, enterEvents); }
void EventHandler_Collision1::ContactEndedStep(const platform::Contact&) { RunOwnLoop(*this, exitEvents); }
void EventHandler_Collision1::ContactStayStep(const platform::Contact&) { RunOwnLoop(*this, stayEvents); }

// Shared by the three contact steps, which differ only in the list they pass.
void EventHandler_Collision2::Raise(nyxArgEventList<3>& list, const platform::Contact& contact) {
    if (list.empty()) return;
    // A report that ended carries no points: the point and normal are zero.
    Vector3 point, normal;
    if (!contact.contacts.empty()) {
        // Only the first contact point is handed on, however many the report carries.
        point = contact.contacts.front().point;
        normal = contact.contacts.front().normal;
    }
    list.Raise(*this, kCollisionNames, {ObjectValue(contact.gameObject.Get()), Variant(point), Variant(normal)});
}

void EventHandler_Collision2::ContactBeganStep(const platform::Contact& contact) { Raise(enterEvents, contact); }
void EventHandler_Collision2::ContactEndedStep(const platform::Contact& contact) { Raise(exitEvents, contact); }
void EventHandler_Collision2::ContactStayStep(const platform::Contact& contact) { Raise(stayEvents, contact); }

// ---- pointer ----

void EventHandler_MouseInput1::PointerDownStep() { RunOwnLoop(*this, mouseDownEvents); }
void EventHandler_MouseInput1::PointerUpStep() { RunOwnLoop(*this, mouseUpEvents); }
// The click notification, not the release one, feeds the "On Mouse Up as Button" events.
void EventHandler_MouseInput1::PointerClickStep() { RunOwnLoop(*this, mouseUpButtonEvents); }

void EventHandler_MouseInput2::PointerDragStep() { RunOwnLoop(*this, dragEvents); }
void EventHandler_MouseInput2::PointerEnterStep() { RunOwnLoop(*this, enterEvents); }
void EventHandler_MouseInput2::PointerExitStep() { RunOwnLoop(*this, exitEvents); }
void EventHandler_MouseInput2::PointerOverStep() { RunOwnLoop(*this, overEvents); }

// ---- trigger volumes ----

void EventHandler_Trigger::Raise(nyxArgEventList<1>& list, platform::Collider& other) {
    if (list.empty()) return;
    // Events receive the object that owns the other collider, not the collider itself.
    list.Raise(*this, kTriggerName, {ObjectValue(other.owner())});
}

void EventHandler_Trigger::OverlapBeganStep(platform::Collider& other) { Raise(enterEvents, other); }
void EventHandler_Trigger::OverlapEndedStep(platform::Collider& other) { Raise(exitEvents, other); }
void EventHandler_Trigger::OverlapStayStep(platform::Collider& other) { Raise(stayEvents, other); }

// The collider is ignored, as the kinds filed here carry no details.
void EventHandler_Trigger2::OverlapBeganStep(platform::Collider&) { RunOwnLoop(*this, enterEvents); }
void EventHandler_Trigger2::OverlapEndedStep(platform::Collider&) { RunOwnLoop(*this, exitEvents); }
void EventHandler_Trigger2::OverlapStayStep(platform::Collider&) { RunOwnLoop(*this, stayEvents); }

// ---- registration ----

void registerEngineEventHandlers(platform::Registry& r) {
    const char* M = nyxCommon::kCirqModule;

    // Handlers are listed by hand because the table has a row per event kind, and one handler
    // appears in several rows.
    r.Class<EventHandler_Application>("nyxCirqKit.EventHandler_Application", M);
    r.Class<EventHandler_ImmUI>("nyxCirqKit.EventHandler_ImmUI", M);
    r.Class<EventHandler_Collision1>("nyxCirqKit.EventHandler_Collision1", M);
    r.Class<EventHandler_Collision2>("nyxCirqKit.EventHandler_Collision2", M);
    r.Class<EventHandler_MouseInput1>("nyxCirqKit.EventHandler_MouseInput1", M);
    r.Class<EventHandler_MouseInput2>("nyxCirqKit.EventHandler_MouseInput2", M);
    r.Class<EventHandler_Trigger>("nyxCirqKit.EventHandler_Trigger", M);
    r.Class<EventHandler_Trigger2>("nyxCirqKit.EventHandler_Trigger2", M);

// The ident column is a constant's name, looked up in EngineEventIdent, while group and
// description are literals. The QuitEvent row registers "nyxCirqKit.QuitEvent" in the group
// "Application" with the ident "On Application Quit".
#define NYX_ENGINE_EVENT_REGISTER(Type, Handler, list, group, ident, description) \
    r.Class<Type>("nyxCirqKit." #Type, M).Attribute(nyxEventAttribute(group, EngineEventIdent::ident, description));
    NYX_ENGINE_EVENT_KINDS(NYX_ENGINE_EVENT_REGISTER)
#undef NYX_ENGINE_EVENT_REGISTER
}

}  // namespace nyxCirqKit
