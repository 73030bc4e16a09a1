#include "cirq/EngineEventHandlers.h"

#include <string>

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
    if (!FileEvent(evt, ident, list)) return false;
    KeepHostObjectActive(handler);
    return true;
}

template <class Handler> void RunOwnLoop(Handler& handler, const std::vector<nyxEvent*>& list) {
    if (list.empty()) return;
    RunUntilSwitch(handler, handler.stateChanged, list);
}

constexpr nyxArgEventList<1>::Names kPausedName{"paused"};
constexpr nyxArgEventList<1>::Names kFocusedName{"focused"};
constexpr nyxArgEventList<0>::Names kNoNames{};
constexpr nyxArgEventList<3>::Names kCollisionNames{"collisionObject", "collisionPoint", "collisionNormal"};
constexpr nyxArgEventList<1>::Names kTriggerName{"triggerObject"};

}  // namespace

// ---- application ----

void EventHandler_Application::StateChanged() {
    pauseEvents.Reset();
    focusEvents.Reset();
    quitEvents.Reset();
}

void EventHandler_Application::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::ApplicationQuit, quitEvents) ||
        File(*this, evt, EngineEventIdent::ApplicationPause, pauseEvents) ||
        File(*this, evt, EngineEventIdent::ApplicationFocus, focusEvents));
}

void EventHandler_Application::CheckEvents() {
    SetEnabled(!pauseEvents.empty() || !focusEvents.empty() || !quitEvents.empty());
    pauseEvents.Trim();
    focusEvents.Trim();
    quitEvents.Trim();
}

void EventHandler_Application::PauseChangedStep(bool paused) {
    if (pauseEvents.empty()) return;
    pauseEvents.Raise(*this, kPausedName, {Variant(paused)});
}

void EventHandler_Application::FocusChangedStep(bool focused) {
    if (focusEvents.empty()) return;
    focusEvents.Raise(*this, kFocusedName, {Variant(focused)});
}

void EventHandler_Application::QuitStep() {
    if (quitEvents.empty()) return;
    quitEvents.Raise(*this, kNoNames, {});
}

// ---- immediate-mode drawing ----

void EventHandler_ImmUI::StateChanged() { guiEvents = {}; }

void EventHandler_ImmUI::AddEvent(nyxEvent* evt) {
    if (evt) File(*this, evt, EngineEventIdent::GUI, guiEvents);
}

void EventHandler_ImmUI::CheckEvents() {
    SetEnabled(!guiEvents.empty());
    guiEvents.shrink_to_fit();
}

void EventHandler_ImmUI::DrawImmediate() {
    if (guiEvents.empty()) return;
    if (!RunUntilSwitch(*this, stateChanged, guiEvents)) return;
    DrawTooltip();
}

void EventHandler_ImmUI::DrawTooltip() {
    namespace gui = platform::gui;
    gui::Context& ctx = gui::Ctx();
    const std::string& text = ctx.tooltip();
    if (text.empty()) return;
    const gui::GuiStyle* box = ctx.skin().box.get();
    if (!box) return;
    tooltip.text = text;
    wh = ctx.CalcSize(*box, tooltip);
    // The pass's pointer is measured from the top of the screen; from the
    // bottom it would be height - y, and the box goes 10 pixels below and
    // right of it: y = height - (height - y) + 10.
    const platform::Vector2 pointer = ctx.event().mousePosition;
    tooltipRect = platform::Rect(pointer.x + 10, pointer.y + 10, wh.x, wh.y);
    gui::Box(tooltipRect, tooltip, box);
}

// ---- contacts ----

void EventHandler_Collision1::StateChanged() {
    enterEvents = {};
    exitEvents = {};
    stayEvents = {};
}

void EventHandler_Collision1::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::CollisionEnter, enterEvents) ||
        File(*this, evt, EngineEventIdent::CollisionExit, exitEvents) ||
        File(*this, evt, EngineEventIdent::CollisionStay, stayEvents));
}

void EventHandler_Collision1::CheckEvents() {
    SetEnabled(!enterEvents.empty() || !exitEvents.empty() || !stayEvents.empty());
    TrimEventList(enterEvents);
    TrimEventList(exitEvents);
    TrimEventList(stayEvents);
}

void EventHandler_Collision1::ContactBeganStep(const platform::Contact&) { RunOwnLoop(*this, enterEvents); }
void EventHandler_Collision1::ContactEndedStep(const platform::Contact&) { RunOwnLoop(*this, exitEvents); }
void EventHandler_Collision1::ContactStayStep(const platform::Contact&) { RunOwnLoop(*this, stayEvents); }

void EventHandler_Collision2::StateChanged() {
    enterEvents.Reset();
    exitEvents.Reset();
    stayEvents.Reset();
}

void EventHandler_Collision2::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::CollisionEnter, enterEvents) ||
        File(*this, evt, EngineEventIdent::CollisionExit, exitEvents) ||
        File(*this, evt, EngineEventIdent::CollisionStay, stayEvents));
}

void EventHandler_Collision2::CheckEvents() {
    SetEnabled(!enterEvents.empty() || !exitEvents.empty() || !stayEvents.empty());
    enterEvents.Trim();
    exitEvents.Trim();
    stayEvents.Trim();
}

void EventHandler_Collision2::Raise(nyxArgEventList<3>& list, const platform::Contact& contact) {
    if (list.empty()) return;
    // A report that ended carries no points: the point and normal are zero.
    Vector3 point, normal;
    if (!contact.contacts.empty()) {
        point = contact.contacts.front().point;
        normal = contact.contacts.front().normal;
    }
    list.Raise(*this, kCollisionNames, {ObjectValue(contact.gameObject.Get()), Variant(point), Variant(normal)});
}

void EventHandler_Collision2::ContactBeganStep(const platform::Contact& contact) { Raise(enterEvents, contact); }
void EventHandler_Collision2::ContactEndedStep(const platform::Contact& contact) { Raise(exitEvents, contact); }
void EventHandler_Collision2::ContactStayStep(const platform::Contact& contact) { Raise(stayEvents, contact); }

// ---- pointer ----

void EventHandler_MouseInput1::StateChanged() {
    mouseDownEvents = {};
    mouseUpEvents = {};
    mouseUpButtonEvents = {};
}

void EventHandler_MouseInput1::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::MouseDown, mouseDownEvents) ||
        File(*this, evt, EngineEventIdent::MouseUp, mouseUpEvents) ||
        File(*this, evt, EngineEventIdent::MouseUpAsButton, mouseUpButtonEvents));
}

void EventHandler_MouseInput1::CheckEvents() {
    SetEnabled(!mouseDownEvents.empty() || !mouseUpEvents.empty() || !mouseUpButtonEvents.empty());
    TrimEventList(mouseDownEvents);
    TrimEventList(mouseUpEvents);
    TrimEventList(mouseUpButtonEvents);
}

void EventHandler_MouseInput1::PointerDownStep() { RunOwnLoop(*this, mouseDownEvents); }
void EventHandler_MouseInput1::PointerUpStep() { RunOwnLoop(*this, mouseUpEvents); }
void EventHandler_MouseInput1::PointerClickStep() { RunOwnLoop(*this, mouseUpButtonEvents); }

void EventHandler_MouseInput2::StateChanged() {
    dragEvents = {};
    enterEvents = {};
    exitEvents = {};
    overEvents = {};
}

void EventHandler_MouseInput2::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::MouseDrag, dragEvents) ||
        File(*this, evt, EngineEventIdent::MouseEnter, enterEvents) ||
        File(*this, evt, EngineEventIdent::MouseExit, exitEvents) ||
        File(*this, evt, EngineEventIdent::MouseOver, overEvents));
}

void EventHandler_MouseInput2::CheckEvents() {
    SetEnabled(!dragEvents.empty() || !enterEvents.empty() || !exitEvents.empty() || !overEvents.empty());
    TrimEventList(dragEvents);
    TrimEventList(enterEvents);
    TrimEventList(exitEvents);
    TrimEventList(overEvents);
}

void EventHandler_MouseInput2::PointerDragStep() { RunOwnLoop(*this, dragEvents); }
void EventHandler_MouseInput2::PointerEnterStep() { RunOwnLoop(*this, enterEvents); }
void EventHandler_MouseInput2::PointerExitStep() { RunOwnLoop(*this, exitEvents); }
void EventHandler_MouseInput2::PointerOverStep() { RunOwnLoop(*this, overEvents); }

// ---- trigger volumes ----

void EventHandler_Trigger::StateChanged() {
    enterEvents.Reset();
    exitEvents.Reset();
    stayEvents.Reset();
}

void EventHandler_Trigger::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::TriggerEnter, enterEvents) ||
        File(*this, evt, EngineEventIdent::TriggerExit, exitEvents) ||
        File(*this, evt, EngineEventIdent::TriggerStay, stayEvents));
}

void EventHandler_Trigger::CheckEvents() {
    SetEnabled(!enterEvents.empty() || !exitEvents.empty() || !stayEvents.empty());
    enterEvents.Trim();
    exitEvents.Trim();
    stayEvents.Trim();
}

void EventHandler_Trigger::Raise(nyxArgEventList<1>& list, platform::Collider& other) {
    if (list.empty()) return;
    list.Raise(*this, kTriggerName, {ObjectValue(other.owner())});
}

void EventHandler_Trigger::OverlapBeganStep(platform::Collider& other) { Raise(enterEvents, other); }
void EventHandler_Trigger::OverlapEndedStep(platform::Collider& other) { Raise(exitEvents, other); }
void EventHandler_Trigger::OverlapStayStep(platform::Collider& other) { Raise(stayEvents, other); }

void EventHandler_Trigger2::StateChanged() {
    enterEvents = {};
    exitEvents = {};
    stayEvents = {};
}

void EventHandler_Trigger2::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    (void)(File(*this, evt, EngineEventIdent::TriggerEnter, enterEvents) ||
        File(*this, evt, EngineEventIdent::TriggerExit, exitEvents) ||
        File(*this, evt, EngineEventIdent::TriggerStay, stayEvents));
}

void EventHandler_Trigger2::CheckEvents() {
    SetEnabled(!enterEvents.empty() || !exitEvents.empty() || !stayEvents.empty());
    TrimEventList(enterEvents);
    TrimEventList(exitEvents);
    TrimEventList(stayEvents);
}

void EventHandler_Trigger2::OverlapBeganStep(platform::Collider&) { RunOwnLoop(*this, enterEvents); }
void EventHandler_Trigger2::OverlapEndedStep(platform::Collider&) { RunOwnLoop(*this, exitEvents); }
void EventHandler_Trigger2::OverlapStayStep(platform::Collider&) { RunOwnLoop(*this, stayEvents); }

// ---- registration ----

namespace {

template <class E> void Kind(platform::Registry& r, const char* cls, const char* group, const char* ident,
                             const char* description) {
    r.Class<E>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(nyxEventAttribute(group, ident, description));
}

}  // namespace

void registerEngineEventHandlers(platform::Registry& r) {
    namespace id = EngineEventIdent;
    const char* M = nyxCommon::kCirqModule;

    r.Class<EventHandler_Application>("nyxCirqKit.EventHandler_Application", M);
    r.Class<EventHandler_ImmUI>("nyxCirqKit.EventHandler_ImmUI", M);
    r.Class<EventHandler_Collision1>("nyxCirqKit.EventHandler_Collision1", M);
    r.Class<EventHandler_Collision2>("nyxCirqKit.EventHandler_Collision2", M);
    r.Class<EventHandler_MouseInput1>("nyxCirqKit.EventHandler_MouseInput1", M);
    r.Class<EventHandler_MouseInput2>("nyxCirqKit.EventHandler_MouseInput2", M);
    r.Class<EventHandler_Trigger>("nyxCirqKit.EventHandler_Trigger", M);
    r.Class<EventHandler_Trigger2>("nyxCirqKit.EventHandler_Trigger2", M);

    Kind<QuitEvent>(r, "QuitEvent", "Application", id::ApplicationQuit,
                    "Called when the application is about to quit.");
    Kind<PauseEvent>(r, "PauseEvent", "Application", id::ApplicationPause,
                     "Called when the application is paused or resumed. Temporary variables: paused (Bool).");
    Kind<FocusEvent>(r, "FocusEvent", "Application", id::ApplicationFocus,
                     "Called when the application gains or loses focus. Temporary variables: focused (Bool).");
    Kind<ImmUIEvent>(r, "ImmUIEvent", "GUI", id::GUI,
                     "Called in every immediate-mode drawing pass; the current tooltip is drawn after it.");

    Kind<CollisionEnterEvent1>(r, "CollisionEnterEvent1", "Collision", id::CollisionEnter,
                               "Called when this object's body begins to touch another body.");
    Kind<CollisionExitEvent1>(r, "CollisionExitEvent1", "Collision", id::CollisionExit,
                              "Called when this object's body stops touching another body.");
    Kind<CollisionStayEvent1>(r, "CollisionStayEvent1", "Collision", id::CollisionStay,
                              "Called every physics step while this object's body touches another body.");
    Kind<CollisionEnterEvent2>(r, "CollisionEnterEvent2", "Collision/with info", id::CollisionEnter,
                               "Called when this object's body begins to touch another body. Temporary variables: "
                               "collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal (Vector3).");
    Kind<CollisionExitEvent2>(r, "CollisionExitEvent2", "Collision/with info", id::CollisionExit,
                              "Called when this object's body stops touching another body. Temporary variables: "
                              "collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal (Vector3).");
    Kind<CollisionStayEvent2>(r, "CollisionStayEvent2", "Collision/with info", id::CollisionStay,
                              "Called every physics step while this object's body touches another body. Temporary "
                              "variables: collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal "
                              "(Vector3).");

    Kind<TriggerEnterEvent>(r, "TriggerEnterEvent", "Trigger/with info", id::TriggerEnter,
                            "Called when another collision volume enters this object's trigger volume. Temporary "
                            "variables: triggerObject (WorldObject).");
    Kind<TriggerExitEvent>(r, "TriggerExitEvent", "Trigger/with info", id::TriggerExit,
                           "Called when another collision volume leaves this object's trigger volume. Temporary "
                           "variables: triggerObject (WorldObject).");
    Kind<TriggerStayEvent>(r, "TriggerStayEvent", "Trigger/with info", id::TriggerStay,
                           "Called every physics step for each collision volume inside this object's trigger volume. "
                           "Temporary variables: triggerObject (WorldObject).");
    Kind<TriggerEnterEvent2>(r, "TriggerEnterEvent2", "Trigger", id::TriggerEnter,
                             "Called when another collision volume enters this object's trigger volume.");
    Kind<TriggerExitEvent2>(r, "TriggerExitEvent2", "Trigger", id::TriggerExit,
                            "Called when another collision volume leaves this object's trigger volume.");
    Kind<TriggerStayEvent2>(r, "TriggerStayEvent2", "Trigger", id::TriggerStay,
                            "Called every physics step for each collision volume inside this object's trigger volume.");

    Kind<MouseDownEvent>(r, "MouseDownEvent", "Input", id::MouseDown,
                         "Called when the pointer's button is pressed over this object's collision volume.");
    Kind<MouseUpEvent>(r, "MouseUpEvent", "Input", id::MouseUp,
                       "Called when a press that began over this object is released, wherever the pointer is.");
    Kind<MouseUpAsButtonEvent>(r, "MouseUpAsButtonEvent", "Input", id::MouseUpAsButton,
                               "Called when a press that began over this object is released over it.");
    Kind<MouseDragEvent>(r, "MouseDragEvent", "Input", id::MouseDrag,
                         "Called every frame while a press that began over this object is held.");
    Kind<MouseEnterEvent>(r, "MouseEnterEvent", "Input", id::MouseEnter,
                          "Called when the pointer comes over this object's collision volume.");
    Kind<MouseExitEvent>(r, "MouseExitEvent", "Input", id::MouseExit,
                         "Called when the pointer leaves this object's collision volume.");
    Kind<MouseOverEvent>(r, "MouseOverEvent", "Input", id::MouseOver,
                         "Called every frame while the pointer is over this object's collision volume.");
}

}  // namespace nyxCirqKit
