/*
 * Each handler class has two sets of methods: StateChanged, AddEvent and CheckEvents look after
 * its event lists, and the step methods receive engine notifications and run one list each. An
 * event reaches its place in two stages, first to a handler type through HandlerType and then to
 * one of that handler's lists through its ident. Handlers that pass details hold nyxArgEventList
 * members, and the others hold plain vectors with a stateChanged flag. The table near the end ties
 * kind, handler, list and ident together, and the event classes are generated from it.
 */
#pragma once
// Handler components that turn the engine's application, immediate-mode
// drawing, contact, overlap and pointer notifications of their scene object
// into events of the scripted component beside them, and the event kinds
// they raise. The host adds a handler when its state holds one of the
// handler's kinds and files those events with AddEvent.

#include <cstdint>
#include <vector>

#include "cirq/nyxArgEventList.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "platform/gui/Gui.h"
#include "platform/core/Math.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

class nyxCirq;

// Idents of the engine event kinds, as stored programs carry them. Kinds with
// and without details share an ident; the kind's handler tells them apart.
namespace EngineEventIdent {
// The table's ident column holds these constants' names, so a row compiles only if its name exists
// here. Changing a text would leave programs stored with the old one without a matching list.
inline constexpr const char* ApplicationQuit = "On Application Quit";
inline constexpr const char* ApplicationPause = "On Application Pause";
inline constexpr const char* ApplicationFocus = "On Application Focus";
inline constexpr const char* GUI = "On GUI";
// Used by both CollisionEnterEvent1 and CollisionEnterEvent2. This is not ambiguous, since filing
// looks only at the lists of the one handler it is called on, and no handler has two lists with
// the same ident.
inline constexpr const char* CollisionEnter = "On Collision Enter";
inline constexpr const char* CollisionExit = "On Collision Exit";
inline constexpr const char* CollisionStay = "On Collision Stay";
// Shared in the same way by TriggerEnterEvent and TriggerEnterEvent2, as are the exit and stay
// idents that follow.
inline constexpr const char* TriggerEnter = "On Trigger Enter";
inline constexpr const char* TriggerExit = "On Trigger Exit";
inline constexpr const char* TriggerStay = "On Trigger Stay";
inline constexpr const char* MouseDown = "On Mouse Down";
inline constexpr const char* MouseUp = "On Mouse Up";
// Filed in a list of its own and run by PointerClickStep, whereas "On Mouse Up" is run by
// PointerUpStep.
inline constexpr const char* MouseUpAsButton = "On Mouse Up as Button";
inline constexpr const char* MouseDrag = "On Mouse Drag";
inline constexpr const char* MouseEnter = "On Mouse Enter";
inline constexpr const char* MouseExit = "On Mouse Exit";
inline constexpr const char* MouseOver = "On Mouse Over";
}  // namespace EngineEventIdent

// Passes application-wide notifications on to events. All its lists are of the argument-carrying
// type, even the one for quitting, so it has no stateChanged flag.
class EventHandler_Application : public nyxEventHandler {
    NYX_CLASS(EventHandler_Application, nyxEventHandler)
public:
    // The template argument is the number of named values each event receives; it must match both
    // the Names constant and the values given to Raise.
    nyxArgEventList<1> pauseEvents;
    nyxArgEventList<1> focusEvents;
    // Zero values: quitting is raised with empty names and an empty value list.
    nyxArgEventList<0> quitEvents;

    // For a new state the three calls belong in this order: StateChanged empties the lists,
    // AddEvent files the events one by one, and CheckEvents switches the handler on if any list
    // holds something. StateChanged after AddEvent would drop what was just filed.
    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    // Serves both directions, pausing and resuming. An event has to test its `paused` variable to
    // tell them apart, as one list holds the events for both.
    void PauseChangedStep(bool paused) override;
    // Likewise serves gaining and losing focus, told apart by the `focused` variable.
    void FocusChangedStep(bool focused) override;
    void QuitStep() override;
};

// Runs the GUI events in a drawing pass and then draws the tooltip text found in the drawing
// context. The tooltip members keep their last values between passes, so they describe the current
// pass only if a box was drawn in it.
class EventHandler_ImmUI : public nyxEventHandler {
    NYX_CLASS(EventHandler_ImmUI, nyxEventHandler)
public:
    // Bare pointers: emptying the list forgets the events but does not delete them, here and in
    // the vector lists of the other handlers. Something else must keep the events alive while they
    // are filed.
    std::vector<nyxEvent*> guiEvents;
    bool stateChanged = false;
    platform::Rect tooltipRect;       // where the tooltip box was last drawn
    // Holds a copy of the context's text, used first for measuring and then for drawing.
    platform::gui::GuiContent tooltip;
    platform::Vector2 wh;             // the measured size of that box

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    // Does nothing without filed events, the tooltip included.
    void DrawImmediate() override;

private:
    // Called only after the events have run. It returns without drawing when the tooltip text is
    // empty or the skin has no box style.
    void DrawTooltip();
};

// Runs contact events that need no details, so its steps leave the contact parameter unnamed and
// unread. A state holding both plain and detailed contact events needs this handler and
// EventHandler_Collision2 together.
class EventHandler_Collision1 : public nyxEventHandler {
    NYX_CLASS(EventHandler_Collision1, nyxEventHandler)
public:
    // Other handlers have lists of the same name; the table always names handler and list as a
    // pair, so they do not clash.
    std::vector<nyxEvent*> enterEvents;
    std::vector<nyxEvent*> exitEvents;
    std::vector<nyxEvent*> stayEvents;
    bool stateChanged = false;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    void ContactBeganStep(const platform::Contact&) override;
    void ContactEndedStep(const platform::Contact&) override;
    void ContactStayStep(const platform::Contact&) override;
};

// Runs contact events that receive the touched object, the contact point and the contact normal as
// temporary variables.
class EventHandler_Collision2 : public nyxEventHandler {
    NYX_CLASS(EventHandler_Collision2, nyxEventHandler)
public:
    // Three values per event. Adding a fourth means changing this number in all three lists and in
    // Raise, extending kCollisionNames, passing the value and updating the help texts.
    nyxArgEventList<3> enterEvents;
    nyxArgEventList<3> exitEvents;
    nyxArgEventList<3> stayEvents;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    void ContactBeganStep(const platform::Contact& contact) override;
    // An ended contact without points still raises its events, with a zero point and a zero
    // normal, so a zero normal here stands for no data and not for a direction.
    void ContactEndedStep(const platform::Contact& contact) override;
    void ContactStayStep(const platform::Contact& contact) override;

private:
    // Returns at once when the list is empty; otherwise it unpacks the contact's first point and
    // raises the list.
    void Raise(nyxArgEventList<3>& list, const platform::Contact& contact);
};

// Handles presses and releases of the pointer; dragging and hovering belong to
// EventHandler_MouseInput2.
class EventHandler_MouseInput1 : public nyxEventHandler {
    NYX_CLASS(EventHandler_MouseInput1, nyxEventHandler)
public:
    std::vector<nyxEvent*> mouseDownEvents;
    std::vector<nyxEvent*> mouseUpEvents;
    // Run by PointerClickStep, for a press that both began and ended over the object.
    std::vector<nyxEvent*> mouseUpButtonEvents;
    bool stateChanged = false;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    void PointerDownStep() override;
    void PointerUpStep() override;
    void PointerClickStep() override;
};

// Handles dragging and hovering. Its drag and over events are the ones that run every frame, and a
// state with only press or release events leaves these lists empty, so CheckEvents keeps this
// handler off.
class EventHandler_MouseInput2 : public nyxEventHandler {
    NYX_CLASS(EventHandler_MouseInput2, nyxEventHandler)
public:
    std::vector<nyxEvent*> dragEvents;
    std::vector<nyxEvent*> enterEvents;
    std::vector<nyxEvent*> exitEvents;
    std::vector<nyxEvent*> overEvents;
    bool stateChanged = false;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    // Repeats every frame while the press is held, so a slow event filed here costs time in each
    // of them.
    void PointerDragStep() override;
    void PointerEnterStep() override;
    void PointerExitStep() override;
    void PointerOverStep() override;
};

// Runs overlap events that receive the other object as a temporary variable. Mind the numbering:
// among the trigger handlers the one without a number passes details, while among the collision
// handlers it is the one ending in 2.
class EventHandler_Trigger : public nyxEventHandler {
    NYX_CLASS(EventHandler_Trigger, nyxEventHandler)
public:
    // One value per event, named triggerObject.
    nyxArgEventList<1> enterEvents;
    nyxArgEventList<1> exitEvents;
    nyxArgEventList<1> stayEvents;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    // The three steps differ only in their list; each hands the other collider to Raise, which
    // passes on its owning object.
    void OverlapBeganStep(platform::Collider& other) override;
    void OverlapEndedStep(platform::Collider& other) override;
    void OverlapStayStep(platform::Collider& other) override;

private:
    // An empty list returns before the collider's owner is asked for.
    void Raise(nyxArgEventList<1>& list, platform::Collider& other);
};

// Runs the same overlap notifications as EventHandler_Trigger but passes nothing on, so its lists
// are plain vectors and its steps leave the collider unnamed.
class EventHandler_Trigger2 : public nyxEventHandler {
    NYX_CLASS(EventHandler_Trigger2, nyxEventHandler)
public:
    std::vector<nyxEvent*> enterEvents;
    std::vector<nyxEvent*> exitEvents;
    std::vector<nyxEvent*> stayEvents;
    bool stateChanged = false;

    void StateChanged() override;
    void AddEvent(nyxEvent* evt) override;
    void CheckEvents() override;

    void OverlapBeganStep(platform::Collider&) override;
    void OverlapEndedStep(platform::Collider&) override;
    void OverlapStayStep(platform::Collider&) override;
};

// The engine event kinds, one row each: the class, the handler that raises
// it, the handler's list that files it, its menu group, its ident (a name in
// EngineEventIdent) and its help text. The classes, their registration and
// the handlers' filing, clearing and switching on are all made from it.
#define NYX_ENGINE_EVENT_KINDS(X)                                                                                      \
    X(QuitEvent, EventHandler_Application, quitEvents, "Application", ApplicationQuit,                                 \
      "Called when the application is about to quit.")                                                                 \
    X(PauseEvent, EventHandler_Application, pauseEvents, "Application", ApplicationPause,                              \
      "Called when the application is paused or resumed. Temporary variables: paused (Bool).")                         \
    X(FocusEvent, EventHandler_Application, focusEvents, "Application", ApplicationFocus,                              \
      "Called when the application gains or loses focus. Temporary variables: focused (Bool).")                        \
    X(ImmUIEvent, EventHandler_ImmUI, guiEvents, "GUI", GUI,                                                           \
      "Called in every immediate-mode drawing pass; the current tooltip is drawn after it.")                           \
    X(CollisionEnterEvent1, EventHandler_Collision1, enterEvents, "Collision", CollisionEnter,                         \
      "Called when this object's body begins to touch another body.")                                                  \
    X(CollisionExitEvent1, EventHandler_Collision1, exitEvents, "Collision", CollisionExit,                            \
      "Called when this object's body stops touching another body.")                                                   \
    X(CollisionStayEvent1, EventHandler_Collision1, stayEvents, "Collision", CollisionStay,                            \
      "Called every physics step while this object's body touches another body.")                                      \
    X(CollisionEnterEvent2, EventHandler_Collision2, enterEvents, "Collision/with info", CollisionEnter,               \
      "Called when this object's body begins to touch another body. Temporary variables: "                             \
      "collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal (Vector3).")                           \
    X(CollisionExitEvent2, EventHandler_Collision2, exitEvents, "Collision/with info", CollisionExit,                  \
      "Called when this object's body stops touching another body. Temporary variables: "                              \
      "collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal (Vector3).")                           \
    X(CollisionStayEvent2, EventHandler_Collision2, stayEvents, "Collision/with info", CollisionStay,                  \
      "Called every physics step while this object's body touches another body. Temporary "                           \
      "variables: collisionObject (WorldObject), collisionPoint (Vector3), collisionNormal "                           \
      "(Vector3).")                                                                                                    \
    X(TriggerEnterEvent, EventHandler_Trigger, enterEvents, "Trigger/with info", TriggerEnter,                         \
      "Called when another collision volume enters this object's trigger volume. Temporary "                           \
      "variables: triggerObject (WorldObject).")                                                                       \
    X(TriggerExitEvent, EventHandler_Trigger, exitEvents, "Trigger/with info", TriggerExit,                            \
      "Called when another collision volume leaves this object's trigger volume. Temporary "                           \
      "variables: triggerObject (WorldObject).")                                                                       \
    X(TriggerStayEvent, EventHandler_Trigger, stayEvents, "Trigger/with info", TriggerStay,                            \
      "Called every physics step for each collision volume inside this object's trigger volume. "                      \
      "Temporary variables: triggerObject (WorldObject).")                                                             \
    X(TriggerEnterEvent2, EventHandler_Trigger2, enterEvents, "Trigger", TriggerEnter,                                 \
      "Called when another collision volume enters this object's trigger volume.")                                     \
    X(TriggerExitEvent2, EventHandler_Trigger2, exitEvents, "Trigger", TriggerExit,                                    \
      "Called when another collision volume leaves this object's trigger volume.")                                     \
    X(TriggerStayEvent2, EventHandler_Trigger2, stayEvents, "Trigger", TriggerStay,                                    \
      "Called every physics step for each collision volume inside this object's trigger volume.")                      \
    X(MouseDownEvent, EventHandler_MouseInput1, mouseDownEvents, "Input", MouseDown,                                   \
      "Called when the pointer's button is pressed over this object's collision volume.")                              \
    X(MouseUpEvent, EventHandler_MouseInput1, mouseUpEvents, "Input", MouseUp,                                         \
      "Called when a press that began over this object is released, wherever the pointer is.")                         \
    X(MouseUpAsButtonEvent, EventHandler_MouseInput1, mouseUpButtonEvents, "Input", MouseUpAsButton,                   \
      "Called when a press that began over this object is released over it.")                                          \
    X(MouseDragEvent, EventHandler_MouseInput2, dragEvents, "Input", MouseDrag,                                        \
      "Called every frame while a press that began over this object is held.")                                         \
    X(MouseEnterEvent, EventHandler_MouseInput2, enterEvents, "Input", MouseEnter,                                     \
      "Called when the pointer comes over this object's collision volume.")                                            \
    X(MouseExitEvent, EventHandler_MouseInput2, exitEvents, "Input", MouseExit,                                        \
      "Called when the pointer leaves this object's collision volume.")                                                \
    X(MouseOverEvent, EventHandler_MouseInput2, overEvents, "Input", MouseOver,                                        \
      "Called every frame while the pointer is over this object's collision volume.")

// Each kind names the handler that raises it and nothing more.
#define NYX_ENGINE_EVENT_CLASS(Type, Handler, list, group, ident, description)                          \
    class Type : public nyxEvent {                                                                      \
        NYX_CLASS(Type, nyxEvent)                                                                       \
    public:                                                                                             \
        const platform::TypeInfo* HandlerType() const override { return &platform::TypeOf<Handler>(); } \
    };
// Expands to one event class per row and stands after the handler classes because HandlerType
// names them. For PauseEvent it answers the type of EventHandler_Application, the component that
// must be present for the event to run. A new kind needs a row and an ident, plus, if no list
// fits, a list in the handler and a step that runs it.
NYX_ENGINE_EVENT_KINDS(NYX_ENGINE_EVENT_CLASS)
#undef NYX_ENGINE_EVENT_CLASS

// Registers the handlers and their event kinds (called by registerCirqTypes).
void registerEngineEventHandlers(platform::Registry& registry);

}  // namespace nyxCirqKit
