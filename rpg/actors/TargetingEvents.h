#pragma once
// The handlers that turn what characters do to one another and to the world
// into events of the scripted component beside them: selection and
// interaction (messages from the character controllers), a non-player
// character's thinking and detection, a spawn point's new character, and
// the volumes that enter, leave or stay in an area trigger.

#include "cirq/nyxArgEventList.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace platform {
class Collider;
class Registry;
}  // namespace platform

namespace nyxGame {

class ActorAreaTrigger;
class ActorCharacter;
class Targetable;

namespace TargetingEventIdent {
inline constexpr const char* MakesSelection = "On Actor makes Selection";
inline constexpr const char* ClearsSelection = "On Actor clears Selection";
inline constexpr const char* StartsInteraction = "On Actor Starts Interaction";
inline constexpr const char* StoppedInteraction = "On Actor Stopped Interaction";
inline constexpr const char* Interact = "On Interact";
inline constexpr const char* InteractStopped = "On Interact Stopped";
inline constexpr const char* AIThink = "On AI Think";
inline constexpr const char* DetectCharacters = "On Detect Characters";
inline constexpr const char* CreatedNPC = "On Created NPC";
inline constexpr const char* AreaTriggerEnter = "On AreaTrigger Enter";
inline constexpr const char* AreaTriggerExit = "On AreaTrigger Exit";
inline constexpr const char* AreaTriggerStay = "On AreaTrigger Stay";
}  // namespace TargetingEventIdent

// On a character: its controller selected or cleared a target, or started or
// stopped interacting with one.
class EventHandler_Targeting : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Targeting, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<3> selectionEvents;
    nyxCirqKit::nyxArgEventList<3> clearEvents;
    nyxCirqKit::nyxArgEventList<3> interactWithEvents;
    nyxCirqKit::nyxArgEventList<3> interactStopEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    // Messages "OnTargetSelected", "OnTargetCleared", "OnInteractStarted", "OnInteractStopped".
    void OnTargetSelected(Targetable* target);
    void OnTargetCleared(Targetable* target);
    void OnInteractStarted(Targetable* target);
    void OnInteractStopped(Targetable* target);

private:
    void Raise(nyxCirqKit::nyxArgEventList<3>& list, const char* ident, Targetable* target);
};

// On the object interacted with.
class EventHandler_ObjectInteract : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_ObjectInteract, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<2> interactEvents;
    nyxCirqKit::nyxArgEventList<2> interactStopEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    // Messages "OnInteract" and "OnInteractStop".
    void OnInteract(ActorCharacter* chara);
    void OnInteractStop(ActorCharacter* chara);

private:
    void Raise(nyxCirqKit::nyxArgEventList<2>& list, const char* ident, ActorCharacter* chara);
};

// On a non-player character.
class EventHandler_NPC : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_NPC, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<0> thinkEvents;
    nyxCirqKit::nyxArgEventList<2> detectionEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    // Called by the controller once per thinking interval.
    void OnAIThink();
    // Message "OnDetectCharacters": a list (VariantArray or VariantList) of
    // NPCDetectedTarget records, nearest first. An empty list
    // runs nothing.
    void OnDetectCharacters(const platform::Variant& detectedCharas);
};

// On a spawn point.
class EventHandler_SpawnPoint : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_SpawnPoint, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<2> npcCreatedEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    // The created character's controller.
    void OnCreatedNPC(ActorCharacter* npc);
};

// On an area trigger: the engine's trigger-volume notifications of its object,
// filtered by the area's triggerOnlyOn.
class EventHandler_TATrigger : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_TATrigger, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<2> enterEvents;
    nyxCirqKit::nyxArgEventList<2> exitEvents;
    nyxCirqKit::nyxArgEventList<2> stayEvents;
    // Found once, at start.
    platform::Ref<ActorAreaTrigger> at;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    void OverlapBeganStep(platform::Collider& other) override;
    void OverlapEndedStep(platform::Collider& other) override;
    void OverlapStayStep(platform::Collider& other) override;

private:
    void Raise(nyxCirqKit::nyxArgEventList<2>& list, platform::Collider& other);
};

#define NYX_RPG_EVENT(Class, Handler)                                                                     \
    class Class : public nyxCirqKit::nyxEvent {                                                           \
        NYX_CLASS(Class, nyxCirqKit::nyxEvent)                                                            \
    public:                                                                                               \
        const platform::TypeInfo* HandlerType() const override { return &platform::TypeOf<Handler>(); } \
    };

NYX_RPG_EVENT(ActorMakesSelectionEvent, EventHandler_Targeting)
NYX_RPG_EVENT(ActorClearsSelectionEvent, EventHandler_Targeting)
NYX_RPG_EVENT(ActorInteractsWithEvent, EventHandler_Targeting)
NYX_RPG_EVENT(ActorInteractStoppedWithEvent, EventHandler_Targeting)
NYX_RPG_EVENT(ObjectOnInteractEvent, EventHandler_ObjectInteract)
NYX_RPG_EVENT(ActorOnInteractEvent, EventHandler_ObjectInteract)
NYX_RPG_EVENT(ObjectOnInteractStoppedEvent, EventHandler_ObjectInteract)
NYX_RPG_EVENT(ActorOnInteractStoppedEvent, EventHandler_ObjectInteract)
NYX_RPG_EVENT(NPCAIThinkEvent, EventHandler_NPC)
NYX_RPG_EVENT(NPCDetectEvent, EventHandler_NPC)
NYX_RPG_EVENT(SpawnCreatedNPCEvent, EventHandler_SpawnPoint)
NYX_RPG_EVENT(TA_TriggerEnterEvent, EventHandler_TATrigger)
NYX_RPG_EVENT(TA_TriggerExitEvent, EventHandler_TATrigger)
NYX_RPG_EVENT(TA_TriggerStayEvent, EventHandler_TATrigger)

#undef NYX_RPG_EVENT

// Registers the five handlers, the stand-in controller and area trigger, and
// the fourteen kinds.
void registerTargetingEvents(platform::Registry& registry);

// Both families of this folder's item, skill, targeting and world events.
void registerItemSkillAndTargetingEvents(platform::Registry& registry);

}  // namespace nyxGame
