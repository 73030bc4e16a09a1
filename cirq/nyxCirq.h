#pragma once
// The scripted component: holds named states, rebuilds their programs when it
// is created, and runs the events of its current state on start, every frame,
// late, on physics steps, on/off, on removal, on state entry and exit, after a
// delay, when a handler raises them and when code raises them by name.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/CommonEvents.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "cirq/nyxState.h"
#include "cirq/nyxVar.h"
#include "platform/core/Component.h"

namespace nyxCirqKit {

class nyxCirqGlobal;

class nyxCirq : public platform::Component {
    NYX_CLASS(nyxCirq, platform::Component)
public:
    static constexpr int32_t LOOP_MAX = 1000;

    struct DelayedExecuteEvent {
        nyxEvent* evnt = nullptr;
        float timeout = 0;
    };

    nyxCirq();
    ~nyxCirq() override;

    // Stored fields.
    platform::Ref<platform::SceneObject> nyxCirqGlobalBlueprint;
    std::vector<nyxStatePtr> states;
    std::vector<nyxVarPtr> vars;
    int32_t uniqueIdOnObject = -1;
    bool NeedObjectActive = false;

    // Listeners: code (onEvent, onEventS) and the bindable notifications.
    using EventListener = std::function<void(nyxEvent*)>;
    using TextListener = std::function<void(const std::string&)>;
    int AddEventListener(EventListener l);
    int AddEventSListener(TextListener l);
    int AddCirqEventBinding(EventListener l);
    int AddCirqEventSBinding(TextListener l);
    void RemoveListener(int id);

    nyxState* CurrentState() const { return currState_; }
    bool SetCurrentState(nyxState* state, bool quiet);
    bool SetCurrentState(std::string_view stateName);
    void SetState(std::string_view stateName);
    nyxEvent* GetEvent(std::string_view eventName) const;
    bool RunEvent(nyxEvent* evt);
    void RunEvent(nyxEvent* evt, float delay);
    bool RunEvent(std::string_view eventName);
    void TriggerEvent(std::string_view eventName);
    bool StateHasActiveEvents() const;
    void RunStartEvent();
    void OnEnterState();
    void OnExitState();
    void AttachEventHandlers(nyxState* state);
    void CopyTo(nyxCirq& target) const;
    const std::vector<DelayedExecuteEvent>& delayedExecuteEvents() const { return delayed_; }
    const std::vector<platform::Ref<nyxEventHandler>>& eventHandlers() const { return eventHandlers_; }
    bool stateChanged() const { return stateChanged_; }
    bool startDidRun() const { return startDidRun_; }

    static nyxCirq* GetCirqFrom(const platform::Variant& value);
    static platform::SceneObject* GetWorldObjectFrom(const platform::Variant& value);

    // Local variables.
    bool LocalVariableDefined(std::string_view varName);
    nyxVar* GetLocalVariable(std::string_view varName);
    nyxVarPtr GetLocalVariableShared(std::string_view varName);
    platform::Variant GetLocalVarValue(std::string_view varName);
    nyxVar* SetLocalVarValue(std::string_view varName, const platform::Variant& value, bool persist = false);
    const VarTable& LocalVars() const { return localVars_; }
    void InitLocalVars();
    // Changes whenever the local table is rebuilt, so a holder of one of its
    // variables can tell that it must look the name up again.
    uint32_t LocalVarsEpoch() const { return localVarsEpoch_; }
    std::string EncodeLocalVariables(bool includeNotPersistVariables);
    // False when a record was malformed (it is skipped; the others apply).
    bool DecodeLocalVariables(std::string_view text);

    // Global variables, through the store that CirqGlobal yields; without a
    // store they answer false or none, encode to "" and change nothing.
    nyxCirqGlobal* CirqGlobal();
    bool GlobalVariableDefined(std::string_view varName);
    nyxVar* GetGlobalVariable(std::string_view varName);
    platform::Variant GetGlobalVarValue(std::string_view varName);
    nyxVar* SetGlobalVarValue(std::string_view varName, const platform::Variant& value);
    std::string EncodeGlobalVariables(bool includeNotPersistVariables);
    bool DecodeGlobalVariables(std::string_view text);

    // The variable persistence text of a plain list (the one encoder and
    // decoder every scope uses).
    static std::string EncodeVariables(const std::vector<nyxVarPtr>& list, bool includeNotPersistVariables);
    // A new list; *wellFormed (when given) is false when a record was malformed.
    static std::vector<nyxVarPtr> DecodeVariables(std::string_view text, bool* wellFormed = nullptr);
    // The first variable of that name gets the value, else a new one is appended.
    static void SetVar(std::vector<nyxVarPtr>& list, std::string_view varName, const platform::Variant& value);

    // Named lists of values, not persisted.
    using ValueList = platform::VariantList;
    std::map<std::string, std::shared_ptr<ValueList>, std::less<>> list;
    std::shared_ptr<ValueList> CreateList(std::string_view name);
    std::shared_ptr<ValueList> GetList(std::string_view name);
    bool AddToList(std::string_view name, const platform::Variant& value);
    void RemoveFromList(std::string_view name, const platform::Variant& value);
    void RemoveFromListAt(std::string_view name, int32_t index);
    void CopyList(std::string_view srcName, std::string_view dstName, nyxCirq* dstCirq);
    void CopyFromList(const std::vector<platform::Variant>& items, std::string_view name);
    void ClearList(std::string_view name);
    bool GetFromList(std::string_view name, int32_t atIndex, platform::Variant& value);
    int32_t ListLength(std::string_view name);

    // Engine steps.
    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;
    void LateFrameStep() override;
    void PhysicsStep() override;
    void OnEnabledStep() override;
    void OnDisabledStep() override;
    void OnRemoved() override;

private:
    // The kinds of listener, in the order a run notifies them.
    enum class ListenerKind : uint8_t {
        OnEvent,       // code, given the event
        OnEventS,      // code, given the event's name
        OnCirqEvent,   // bound notification, given the event
        OnCirqEventS,  // bound notification, given the object's name
    };
    struct Listener {
        int id;
        ListenerKind kind;
        EventListener onEvent;
        TextListener onText;
    };

    // The list to change; a copy when a notification still walks it, so a
    // round needs no copy of its own.
    std::vector<Listener>& EditListeners();
    // Kept ordered by kind, then by addition, so a run notifies in one pass.
    int AddListener(ListenerKind kind, EventListener onEvent, TextListener onText);
    // The handler component of that class on the object, added and listed
    // when missing; none when it cannot be added.
    nyxEventHandler* HandlerFor(const platform::TypeInfo& type);

    platform::Routine StartRoutineBody();
    void RunList(std::vector<nyxEvent*>& list);
    std::vector<nyxEvent*>& Listed(CommonEventSlot slot) { return listed_[static_cast<std::size_t>(slot)]; }
    void SwitchOnWhenActive();
    void Notify(nyxEvent* evt);

    bool firstRun_ = true;
    bool startDidRun_ = false;
    bool enteredState_ = true;
    bool doNotRunEnDisableEvents_ = false;
    bool stateChanged_ = false;
    nyxState* currState_ = nullptr;

    // The current state's events of each common kind, filed by the kinds' table.
    std::array<std::vector<nyxEvent*>, kCommonEventSlots> listed_;
    std::vector<platform::Ref<nyxEventHandler>> eventHandlers_;
    std::vector<DelayedExecuteEvent> delayed_;
    std::shared_ptr<std::vector<Listener>> listeners_;
    int nextListener_ = 1;

    VarTable localVars_;
    bool localVarsInited_ = false;
    uint32_t localVarsEpoch_ = 0;
    platform::Ref<nyxCirqGlobal> global_;

    friend class nyxCirqLists;
};

}  // namespace nyxCirqKit
