/*
 * Runs a program of states on a scene object: one state is current, and its events are either
 * filed into lists by slot, which the engine steps run, or handed to handler components. OnCreated
 * prepares the states and enters the first one; the start events run next, from the start routine
 * or the first FrameStep. Events run through RunEvent, which tells the listeners first and sets
 * stateChanged_ when the current state has moved, so that the list being walked stops. Local
 * variables live in a table built from vars.
 */
#include "cirq/nyxCirq.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {
// The running program is never the editing tool's.
constexpr bool kInEditor = false;

// Holds the on/off suppression flag for a scope and restores it.
struct HoldFlag {
    bool& flag;
    bool old;
    explicit HoldFlag(bool& f) : flag(f), old(f) { flag = true; }
    // Puts back the earlier value, not false, so a hold inside another one does not end the outer
    // hold.
    ~HoldFlag() { flag = old; }
};
}  // namespace

nyxCirq::nyxCirq() = default;
nyxCirq::~nyxCirq() = default;

// ---- listeners ----

std::vector<nyxCirq::Listener>& nyxCirq::EditListeners() {
    // A notification still walking the list keeps it: edit a copy.
    if (!listeners_ || listeners_.use_count() > 1)
        listeners_ = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                                : std::make_shared<std::vector<Listener>>();
    return *listeners_;
}

// Keeps the list sorted by kind and, within a kind, by order of adding: the new listener goes in
// before the first of a greater kind. With kinds 0, 0, 2 present, one of kind 1 lands at index 2.
int nyxCirq::AddListener(ListenerKind kind, EventListener onEvent, TextListener onText) {
    std::vector<Listener>& list = EditListeners();
    const auto at = std::find_if(list.begin(), list.end(), [kind](const Listener& l) { return l.kind > kind; });
    list.insert(at, Listener{nextListener_, kind, std::move(onEvent), std::move(onText)});
    return nextListener_++;
}

int nyxCirq::AddEventListener(EventListener l) { return AddListener(ListenerKind::OnEvent, std::move(l), {}); }
int nyxCirq::AddEventSListener(TextListener l) { return AddListener(ListenerKind::OnEventS, {}, std::move(l)); }
int nyxCirq::AddCirqEventBinding(EventListener l) { return AddListener(ListenerKind::OnCirqEvent, std::move(l), {}); }
int nyxCirq::AddCirqEventSBinding(TextListener l) {
    return AddListener(ListenerKind::OnCirqEventS, {}, std::move(l));
}

void nyxCirq::RemoveListener(int id) {
    if (!listeners_) return;
    std::erase_if(EditListeners(), [id](const Listener& l) { return l.id == id; });
}

void nyxCirq::Notify(nyxEvent* evt) {
    if (!listeners_ || listeners_->empty()) return;
    // Held for the round: listeners added or removed meanwhile take effect
    // from the next run.
    const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    for (const auto& l : *snapshot) {
        switch (l.kind) {
            case ListenerKind::OnEvent:
            case ListenerKind::OnCirqEvent: l.onEvent(evt); break;
            case ListenerKind::OnEventS: l.onText(evt->name); break;
            case ListenerKind::OnCirqEventS: l.onText(gameObject().name()); break;
        }
    }
}

// ---- states ----

bool nyxCirq::SetCurrentState(nyxState* state, bool quiet) {
    auto it = std::find_if(states.begin(), states.end(), [state](const nyxStatePtr& s) { return s.get() == state; });
    if (!state || it == states.end()) return false;
    if (state == currState_) return true;

    // Drops the delayed runs still waiting, since their events were scheduled under the state
    // being left.
    delayed_.clear();
    // Runs while currState_ still names the old state and its lists are still filled, so an exit
    // event can find its neighbours by name. On the first entry the lists are empty and nothing
    // runs.
    OnExitState();
    currState_ = state;
    // Taken after the exit events, so only the switching done below is kept from running Enable
    // and Disable events.
    HoldFlag hold(doNotRunEnDisableEvents_);

    for (auto& h : eventHandlers_) {
        if (nyxEventHandler* handler = h.Get()) {
            if (!quiet) handler->StateChanged();
            // Every recorded handler goes off here; the loop over the new state's events turns on
            // again those it needs.
            handler->SetEnabled(false);
        }
    }

    for (auto& list : listed_) list = {};

    for (const auto& evp : state->Events(this)) {
        nyxEvent* e = evp.get();
        if (const platform::TypeInfo* ht = e->HandlerType()) {
            if (nyxEventHandler* handler = HandlerFor(*ht)) {
                handler->SetEnabled(true);
                handler->AddEvent(e);
            }
            continue;
        }
        // Filed by ident, as stored programs carry it, not by class.
        for (const CommonEventKind& kind : kCommonEventKinds) {
            if (e->uniqueIdent != kind.ident) continue;
            // FirstState kinds are filed only during the switch made by OnCreated, while firstRun_
            // is set. The break below ends the search even when the event was not filed, so the
            // first matching ident decides and an event lands in one list at most.
            if (kind.filing == EventFiling::Listed || (kind.filing == EventFiling::FirstState && firstRun_)) {
                Listed(kind.slot).push_back(e);
                if (kind.keepsObjectActive) NeedObjectActive = true;
            }
            break;
        }
    }

    // Must follow the filing loop, because the answer depends on the lists it filled.
    SetEnabled(StateHasActiveEvents());
    for (auto& list : listed_) list.shrink_to_fit();
    for (auto& h : eventHandlers_) {
        if (nyxEventHandler* handler = h.Get()) handler->CheckEvents();
    }
    // Leaves the enter events to a later FrameStep instead of running them inside the switch.
    enteredState_ = true;
    return true;
}

bool nyxCirq::SetCurrentState(std::string_view stateName) {
    for (auto& s : states) {
        if (s && s->name == stateName) return SetCurrentState(s.get(), false);
    }
    return false;
}

void nyxCirq::SetState(std::string_view stateName) {
    if (!SetCurrentState(stateName)) {
        platform::Log::Error("Failed to set the state named: " + std::string(stateName), owner());
    }
}

nyxEvent* nyxCirq::GetEvent(std::string_view eventName) const {
    if (!currState_) return nullptr;
    for (const auto& e : currState_->Events(const_cast<nyxCirq*>(this))) {
        if (e->name == eventName) return e.get();
    }
    return nullptr;
}

bool nyxCirq::StateHasActiveEvents() const {
    if (!delayed_.empty()) return true;
    return std::any_of(listed_.begin(), listed_.end(), [](const auto& list) { return !list.empty(); });
}

void nyxCirq::SwitchOnWhenActive() {
    // Without the hold, a component that switches itself off for want of events would run its
    // Disable list.
    HoldFlag hold(doNotRunEnDisableEvents_);
    SetEnabled(StateHasActiveEvents());
}

// ---- running ----

bool nyxCirq::RunEvent(nyxEvent* evt) {
    if (!evt) return false;
    // Only the state at the end of the run counts: a run that goes from A to B and back to A
    // answers false. stateChanged_ is set here but not cleared; the callers that walk a list clear
    // it first.
    nyxState* before = currState_;
    Notify(evt);
    evt->Run();
    if (currState_ != before) {
        stateChanged_ = true;
        return true;
    }
    return false;
}

void nyxCirq::RunEvent(nyxEvent* evt, float delay) {
    if (!evt || !evt->active || !evt->firstBlock) return;
    delayed_.push_back({evt, delay});
    NeedObjectActive = true;
    // Only FrameStep counts the delay down, so both the object and this component have to be on
    // for the event to come due.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    SetEnabled(true);
}

bool nyxCirq::RunEvent(std::string_view eventName) {
    if (eventName.empty()) return false;
    nyxEvent* e = GetEvent(eventName);
    return e ? RunEvent(e) : false;
}

// Uses the same look-up as RunEvent by name, but reports a failure: an empty name as an error, a
// name unknown to the current state as a warning.
void nyxCirq::TriggerEvent(std::string_view eventName) {
    if (eventName.empty()) {
        platform::Log::Error("The Event name should not be null or empty.", owner());
        return;
    }
    if (nyxEvent* e = GetEvent(eventName)) {
        RunEvent(e);
        return;
    }
    platform::Log::Warning("The Event [" + std::string(eventName) + "] does not exist in the current State [" +
                               (currState_ ? currState_->name : std::string()) + "] of the Cirq [" +
                               gameObject().name() + "]",
                           owner());
}

// Runs a list in order, stopping after the first event during which the state
// changed. The list is re-read after each run: a nested switch replaces it.
void nyxCirq::RunList(std::vector<nyxEvent*>& list) {
    if (list.empty()) return;
    stateChanged_ = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        RunEvent(list[i]);
        if (stateChanged_) return;
    }
}

void nyxCirq::RunStartEvent() {
    stateChanged_ = false;
    std::vector<nyxEvent*>& startEvents = Listed(CommonEventSlot::Start);
    for (std::size_t i = 0; i < startEvents.size(); ++i) {
        RunEvent(startEvents[i]);
        if (stateChanged_) {
            // Needed on this path too, or the next FrameStep would start again and the late and
            // physics steps would stay blocked.
            startDidRun_ = true;
            return;
        }
    }
    // Start events that have run must no longer count in StateHasActiveEvents, or the component
    // could not switch off on the next line.
    startEvents = {};
    SwitchOnWhenActive();
    enteredState_ = true;
    startDidRun_ = true;
}

void nyxCirq::OnEnterState() { RunList(Listed(CommonEventSlot::StateEnter)); }
void nyxCirq::OnExitState() { RunList(Listed(CommonEventSlot::StateExit)); }

// One handler component per type serves all events of that type on the object. It is recorded when
// it is added, so later calls find it without listing it twice.
nyxEventHandler* nyxCirq::HandlerFor(const platform::TypeInfo& type) {
    if (auto* found = static_cast<nyxEventHandler*>(gameObject().GetComponent(type))) return found;
    auto* added = static_cast<nyxEventHandler*>(gameObject().AddComponent(type));
    if (added) eventHandlers_.emplace_back(added);
    return added;
}

void nyxCirq::AttachEventHandlers(nyxState* state) {
    for (const auto& e : state->Events(this)) {
        const platform::TypeInfo* ht = e->HandlerType();
        if (!ht) continue;
        if (nyxEventHandler* handler = HandlerFor(*ht)) handler->SetEnabled(false);
    }
}

// Replaces the target's states and variables with copies. Its running side, such as the current
// state and the delayed runs, is left as it was.
void nyxCirq::CopyTo(nyxCirq& target) const {
    target.nyxCirqGlobalBlueprint = nyxCirqGlobalBlueprint;
    target.states.clear();
    for (const auto& s : states) target.states.push_back(s->Copy());
    target.vars.clear();
    for (const auto& v : vars) target.vars.push_back(v->Copy());
}

nyxCirq* nyxCirq::GetCirqFrom(const Variant& value) {
    platform::Object* o = value.AsObject();
    if (!o) return nullptr;
    // Tested before the general component case, so a nyxCirq answers itself rather than whichever
    // one its owner finds.
    if (auto* c = dynamic_cast<nyxCirq*>(o)) return c;
    if (auto* so = dynamic_cast<platform::SceneObject*>(o)) return so->GetComponent<nyxCirq>();
    if (auto* comp = dynamic_cast<platform::Component*>(o)) return comp->owner()->GetComponent<nyxCirq>();
    return nullptr;
}

platform::SceneObject* nyxCirq::GetWorldObjectFrom(const Variant& value) {
    platform::Object* o = value.AsObject();
    // A null object needs no test: dynamic_cast of a null pointer gives null, and both branches
    // are passed over.
    if (auto* so = dynamic_cast<platform::SceneObject*>(o)) return so;
    if (auto* comp = dynamic_cast<platform::Component*>(o)) return comp->owner();
    return nullptr;
}

// ---- local variables ----

void nyxCirq::InitLocalVars() {
    if (localVarsInited_) return;
    localVarsInited_ = true;
    // Tells blocks that keep a variable handle that the table was rebuilt and the name must be
    // looked up again.
    ++localVarsEpoch_;
    localVars_.Clear();
    localVars_.Reserve(vars.size());
    for (auto& v : vars) {
        if (v) localVars_.Add(v);
    }
}

bool nyxCirq::LocalVariableDefined(std::string_view varName) {
    if (varName.empty()) return false;
    // The accessors by name build the table on demand, so they work before OnCreated has run.
    InitLocalVars();
    return localVars_.Find(varName) != nullptr;
}

nyxVar* nyxCirq::GetLocalVariable(std::string_view varName) {
    if (varName.empty()) return nullptr;
    InitLocalVars();
    return localVars_.Find(varName);
}

// The shared handle keeps the variable alive even after the table is cleared, so holding one does
// not prove that it is still in the table.
nyxVarPtr nyxCirq::GetLocalVariableShared(std::string_view varName) {
    if (varName.empty()) return nullptr;
    InitLocalVars();
    const nyxVarPtr* p = localVars_.FindShared(varName);
    return p ? *p : nullptr;
}

Variant nyxCirq::GetLocalVarValue(std::string_view varName) {
    nyxVar* v = GetLocalVariable(varName);
    return v ? v->GetValue() : Variant();
}

nyxVar* nyxCirq::SetLocalVarValue(std::string_view varName, const Variant& value, bool persist) {
    if (varName.empty()) return nullptr;
    InitLocalVars();
    return localVars_.SetValue(varName, value, persist);
}

// ---- engine steps ----

void nyxCirq::OnCreated() {
    firstRun_ = true;
    startDidRun_ = false;
    delayed_ = {};
    // Forces a rebuild even when an earlier access has already built the table.
    localVarsInited_ = false;
    InitLocalVars();

    if (states.empty()) {
        HoldFlag hold(doNotRunEnDisableEvents_);
        SetEnabled(false);
    } else {
        for (auto& s : states) {
            s->Deserialize(this, true);
            s->Created();
            // Must be done for all states before the first is entered: it switches off the
            // handlers it finds and would undo what SetCurrentState switched on.
            AttachEventHandlers(s.get());
        }
        SetCurrentState(states.front().get(), false);
    }
    // Emptied only after InitLocalVars has filled the table from it.
    if (!kInEditor) vars = {};
    firstRun_ = false;
}

platform::Routine nyxCirq::StartRoutineBody() {
    stateChanged_ = false;
    for (auto& s : states) s->Initialise();
    co_await platform::NextFrame();
    RunStartEvent();
}

void nyxCirq::OnStarted() { StartRoutine(StartRoutineBody()); }

void nyxCirq::FrameStep() {
    // If this comes before the start routine and no event switches the state, the routine later
    // finds the Start list empty, so no start event runs twice.
    if (!startDidRun_) RunStartEvent();

    if (enteredState_) {
        // Cleared before the enter events run, so a switch made by one of them can set it again
        // for the next step.
        enteredState_ = false;
        OnEnterState();
        // After a switch the StateEnter list already belongs to the new state and must not be
        // emptied below.
        if (stateChanged_) return;
        Listed(CommonEventSlot::StateEnter) = {};
        SwitchOnWhenActive();
        if (!enabled()) return;
    }

    RunList(Listed(CommonEventSlot::Update));

    // Comes after the Update list, so a delay set by an Update event already loses this frame's
    // time.
    if (!delayed_.empty()) {
        const float dt = static_cast<float>(engine().time().deltaTime);
        // Walking from the back means an erase does not move the entries still to be visited. Of
        // two runs due in the same step, the one added later goes first.
        for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(delayed_.size()) - 1; i >= 0; --i) {
            // A run that shrank the list below this position (a state switch
            // clears it) continues with the last entry.
            if (i >= static_cast<std::ptrdiff_t>(delayed_.size())) {
                i = static_cast<std::ptrdiff_t>(delayed_.size()) - 1;
                if (i < 0) break;
            }
            delayed_[static_cast<std::size_t>(i)].timeout -= dt;
            // With steps of 0.25, a delay of 0.5 falls to 0.25 and then to 0, so it runs on the
            // second step. A delay of zero or less runs at the first countdown.
            if (delayed_[static_cast<std::size_t>(i)].timeout <= 0) {
                RunEvent(delayed_[static_cast<std::size_t>(i)].evnt);
                if (i < static_cast<std::ptrdiff_t>(delayed_.size())) delayed_.erase(delayed_.begin() + i);
            }
        }
        // The last delayed run may have been all that kept the component on.
        if (delayed_.empty()) SwitchOnWhenActive();
    }
}

void nyxCirq::LateFrameStep() {
    // The start events run only from FrameStep or the start routine, so the late and physics steps
    // wait for them.
    if (!startDidRun_) return;
    RunList(Listed(CommonEventSlot::LateUpdate));
}

void nyxCirq::PhysicsStep() {
    if (!startDidRun_) return;
    RunList(Listed(CommonEventSlot::FixedUpdate));
}

void nyxCirq::OnEnabledStep() {
    // The flag is up while a state switch or SwitchOnWhenActive sets the component on or off,
    // which must not count as an Enable event.
    if (doNotRunEnDisableEvents_) return;
    RunList(Listed(CommonEventSlot::Enable));
}

void nyxCirq::OnDisabledStep() {
    if (doNotRunEnDisableEvents_) return;
    RunList(Listed(CommonEventSlot::Disable));
}

// The lists hold events of the current state alone, so Destroy events of other states do not run.
void nyxCirq::OnRemoved() { RunList(Listed(CommonEventSlot::Destroy)); }

}  // namespace nyxCirqKit
