#pragma once
// Handler components that turn what happens to a character into events of
// the scripted component beside them: the actor's death, restoration,
// readiness and skills, its attributes, experience, health and level, the
// factions' statuses and variables, and the player roster's new player.
// The actor, its attributes and its class reach the first two by named
// messages sent to the actor's object and everything below it; the factions
// and the roster call the other two directly.
//
// Handlers that pass temporary variables resolve each event's variables on
// its first raise and keep them, so a raise sets them without a look-up by
// name and allocates no list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/IFactionEvents.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class Skill;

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

// The events of one entry point that passes N temporary variables. A raise
// runs the list as it was when the raise began, to its end, even when a run
// switches the host's state (which gives the handler new lists).
template <std::size_t N> class ActorEventList {
public:
    using Names = std::array<std::string_view, N>;
    using Values = std::array<platform::Variant, N>;

    bool empty() const { return !entries_ || entries_->empty(); }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    nyxCirqKit::nyxEvent* operator[](std::size_t i) const { return (*entries_)[i].evt; }

    void Add(nyxCirqKit::nyxEvent* evt) {
        if (!entries_) entries_ = std::make_shared<Entries>();
        Entry e;
        e.evt = evt;
        entries_->push_back(e);
    }
    // A new empty list; a raise still walking the old one keeps it alive.
    void Reset() { entries_.reset(); }
    void Trim() {
        if (entries_) entries_->shrink_to_fit();
    }
    // Sets the values as each event's temporary variables of those names and
    // runs it on the owner's host. Stops only when the owner or its host goes.
    void Raise(nyxCirqKit::nyxEventHandler& owner, const Names& names, const Values& values);

private:
    struct Entry {
        nyxCirqKit::nyxEvent* evt = nullptr;
        // The event's temporary variables and their places in its table, so a
        // variable replaced in the table is noticed and looked up again.
        std::array<nyxCirqKit::nyxVar*, N> vars{};
        std::array<std::size_t, N> at{};
    };
    using Entries = std::vector<Entry>;

    std::shared_ptr<Entries> entries_;
};

class EventHandler_Actor : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Actor, nyxCirqKit::nyxEventHandler)
public:
    std::vector<nyxCirqKit::nyxEvent*> deathEvents;
    std::vector<nyxCirqKit::nyxEvent*> restoreEvents;
    std::vector<nyxCirqKit::nyxEvent*> readyEvents;
    ActorEventList<2> skillEvents;
    ActorEventList<2> skillLearnEvents;
    ActorEventList<2> skillUnLearnEvents;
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
    void OnUsesSkill(Skill* skillObject);
    void OnLearnSkill(Skill* skillObject);
    void OnUnLearnSkill(Skill* skillObject);

private:
    void RunOwnLoop(std::vector<nyxCirqKit::nyxEvent*>& list, const char* ident);
    void RaiseSkill(ActorEventList<2>& list, const char* ident, Skill* skill);
    bool removed_ = false;
};

class EventHandler_Attributes : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Attributes, nyxCirqKit::nyxEventHandler)
public:
    // How deep attribute announcements may nest inside this handler's own
    // runs (an event that changes the attribute it reacts to).
    static constexpr int kMaxNesting = 16;

    ActorEventList<6> attribEvents;
    ActorEventList<1> levelEvents;
    ActorEventList<6> xpEvents;
    ActorEventList<6> hpEvents;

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
    void Raise(ActorEventList<N>& list, const char* ident, const typename ActorEventList<N>::Names& names,
               const typename ActorEventList<N>::Values& values);
    void RaiseAttribute(ActorEventList<6>& list, const char* ident, const ActorAttributePtr& att);
    bool removed_ = false;
    int depth_ = 0;
};

class EventHandler_Factions : public nyxCirqKit::nyxEventHandler, public IFactionEvents {
    NYX_CLASS(EventHandler_Factions, nyxCirqKit::nyxEventHandler)
public:
    ActorEventList<6> varChangeEvents;
    ActorEventList<5> statusChangeEvents;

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
    ActorEventList<0> playerCreatedEvents;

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
