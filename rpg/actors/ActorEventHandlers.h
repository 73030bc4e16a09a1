#pragma once
// Handler components that turn what happens to a character into events of
// the scripted component beside them: the actor's death, restoration,
// readiness and skills, its attributes, experience, health and level, the
// factions' statuses and variables, and the player roster's new player.
// The actor, its attributes and its class reach the first two by named
// messages sent to the actor's object and everything below it; the factions
// and the roster call the other two directly.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cirq/nyxArgEventList.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/IFactionEvents.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class ActorSkill;

// Idents of the event kinds, as stored programs carry them.
namespace ActorEventIdent {
inline constexpr const char* ActorDeath = "On Actor Death";
inline constexpr const char* ActorRestored = "On Actor Restored";
inline constexpr const char* ActorReady = "On Actor Ready";
inline constexpr const char* ActorUsesSkill = "On Actor Uses Skill";
inline constexpr const char* ActorLearnSkill = "On Actor Learn Skill";
inline constexpr const char* ActorUnLearnSkill = "On Actor UnLearn Skill";
inline constexpr const char* AttributeChange = "On Attribute Change";
inline constexpr const char* LevelChange = "On Level Change";
inline constexpr const char* XPChange = "On XP Change";
inline constexpr const char* HPChange = "On HP Change";
inline constexpr const char* VariableChange = "On Variable Change";
inline constexpr const char* StatusChange = "On Status Change";
inline constexpr const char* PlayerCreated = "On Player Created";
}  // namespace ActorEventIdent

class EventHandler_Actor : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Actor, nyxCirqKit::nyxEventHandler)
public:
    std::vector<nyxCirqKit::nyxEvent*> deathEvents;
    std::vector<nyxCirqKit::nyxEvent*> restoreEvents;
    std::vector<nyxCirqKit::nyxEvent*> readyEvents;
    nyxCirqKit::nyxArgEventList<2> skillEvents;
    nyxCirqKit::nyxArgEventList<2> skillLearnEvents;
    nyxCirqKit::nyxArgEventList<2> skillUnLearnEvents;
    // Set when a run started by this handler's own loop switched the host's state.
    bool stateChanged = false;

    void OnCreated() override;
    void OnRemoved() override;
    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;

    void OnActorDeath();
    void OnActorRestored();
    void OnActorReady();
    void OnUsesSkill(ActorSkill* skillObject);
    void OnLearnSkill(ActorSkill* skillObject);
    void OnUnLearnSkill(ActorSkill* skillObject);

private:
    void RunOwnLoop(std::vector<nyxCirqKit::nyxEvent*>& list, const char* ident);
    void RaiseSkill(nyxCirqKit::nyxArgEventList<2>& list, const char* ident, ActorSkill* skill);
    bool removed_ = false;
};

class EventHandler_Attributes : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Attributes, nyxCirqKit::nyxEventHandler)
public:
    // How deep attribute announcements may nest inside this handler's own
    // runs (an event that changes the attribute it reacts to).
    static constexpr int kMaxNesting = 16;

    nyxCirqKit::nyxArgEventList<6> attribEvents;
    nyxCirqKit::nyxArgEventList<1> levelEvents;
    nyxCirqKit::nyxArgEventList<6> xpEvents;
    nyxCirqKit::nyxArgEventList<6> hpEvents;

    void OnCreated() override;
    void OnRemoved() override;
    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;

    void OnAttributeChange(ActorAttributePtr att);
    void OnXPChanged(ActorAttributePtr att);
    void OnHPChanged(ActorAttributePtr att);
    void OnLevelChanged(int32_t level);

private:
    template <std::size_t N>
    void Raise(nyxCirqKit::nyxArgEventList<N>& list, const char* ident, const typename nyxCirqKit::nyxArgEventList<N>::Names& names,
               const typename nyxCirqKit::nyxArgEventList<N>::Values& values);
    void RaiseAttribute(nyxCirqKit::nyxArgEventList<6>& list, const char* ident, const ActorAttributePtr& att);
    bool removed_ = false;
    int depth_ = 0;
};

class EventHandler_Factions : public nyxCirqKit::nyxEventHandler, public IFactionEvents {
    NYX_CLASS(EventHandler_Factions, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<6> varChangeEvents;
    nyxCirqKit::nyxArgEventList<5> statusChangeEvents;

    void OnCreated() override;
    void OnRemoved() override;
    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;

    // "newStatus" shifts the status by one: Friendly 1, Neutral 2, Hostile
    // (and anything else) 3, as stored programs compare it.
    void OnStatusChange(ActorFaction& faction, ActorFaction& otherFac, StatusTowardsOther newStatus,
                        int32_t factionIdx, int32_t otherFacIdx) override;
    void OnVariableChange(ActorFaction& faction, ActorFaction& otherFac, nyxCirqKit::nyxVar& changedVar,
                          int32_t factionIdx, int32_t otherFacIdx) override;

private:
    bool removed_ = false;
};

class EventHandler_PlayerManager : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_PlayerManager, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<0> playerCreatedEvents;

    void OnCreated() override;
    void OnRemoved() override;
    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;

    void OnPlayerCreated();

private:
    bool removed_ = false;
};

// The event kinds: each names the handler that raises it and nothing more.
#define NYX_ACTOR_EVENT(Class, Handler)                                                           \
    class Class : public nyxCirqKit::nyxEvent {                                                   \
        NYX_CLASS(Class, nyxCirqKit::nyxEvent)                                                    \
    public:                                                                                       \
        const platform::TypeInfo* HandlerType() const override { return &platform::TypeOf<Handler>(); } \
    };

NYX_ACTOR_EVENT(OnActorDeathEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(OnActorRestoreEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(OnActorReadyEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(OnActorUseSkillEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(OnActorLearnSkillEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(OnActorUnLearnSkillEvent, EventHandler_Actor)
NYX_ACTOR_EVENT(AttribChangeEvent, EventHandler_Attributes)
NYX_ACTOR_EVENT(LevelChangeEvent, EventHandler_Attributes)
NYX_ACTOR_EVENT(XPChangeEvent, EventHandler_Attributes)
NYX_ACTOR_EVENT(HPChangeEvent, EventHandler_Attributes)
NYX_ACTOR_EVENT(FactionVarChangedEvent, EventHandler_Factions)
NYX_ACTOR_EVENT(FactionStatusChangedEvent, EventHandler_Factions)
NYX_ACTOR_EVENT(PM_PlayerCreatedEvent, EventHandler_PlayerManager)

#undef NYX_ACTOR_EVENT

// Registers the four handlers (with their message receivers) and the
// thirteen event kinds.
void registerActorEventHandlers(platform::Registry& registry);

}  // namespace nyxGame
