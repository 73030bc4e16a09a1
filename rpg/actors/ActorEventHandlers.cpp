#include "rpg/actors/ActorEventHandlers.h"

#include <string>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/Skill.h"

namespace nyxGame {

using nyxCirqKit::nyxCirq;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::nyxEventHandler;
using platform::Variant;

// ---- event lists ----

template <std::size_t N>
void ActorEventList<N>::Raise(nyxEventHandler& owner, const Names& names, const Values& values) {
    if (empty()) return;
    // Held here: a state switch during a run gives the handler a new list,
    // and the rest of this one still runs.
    const std::shared_ptr<Entries> list = entries_;
    const std::size_t count = list->size();
    const platform::Ref<nyxEventHandler> alive(&owner);
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed every time: a quiet state switch appends to this list, which
        // may move its entries.
        // The events belong to the host's state: once the host is gone they are too.
        nyxCirq* host = owner.cirqObject.Get();
        if (!host) return;
        nyxEvent* evt = (*list)[i].evt;
        if (!evt) continue;
        for (std::size_t k = 0; k < N; ++k) {
            Entry& entry = (*list)[i];
            const auto& table = evt->tempVars.ordered();
            nyxCirqKit::nyxVar* var = entry.vars[k];
            if (var && entry.at[k] < table.size() && table[entry.at[k]].get() == var) {
                var->SetValue(values[k]);
                continue;
            }
            var = evt->SetTempVarValue(names[k], values[k]);
            entry.vars[k] = var;
            for (std::size_t t = 0; t < table.size(); ++t) {
                if (table[t].get() == var) {
                    entry.at[k] = t;
                    break;
                }
            }
        }
        host->RunEvent(evt);
        if (!alive) return;  // the run removed this handler
    }
}

template class ActorEventList<0>;
template class ActorEventList<1>;
template class ActorEventList<2>;
template class ActorEventList<5>;
template class ActorEventList<6>;

namespace {

template <class List> bool File(nyxEvent* evt, const char* ident, List& list) {
    if (evt->uniqueIdent != ident) return false;
    if constexpr (requires { list.push_back(evt); }) list.push_back(evt);
    else list.Add(evt);
    return true;
}

template <class List> void Trim(List& list) {
    if constexpr (requires { list.shrink_to_fit(); }) list.shrink_to_fit();
    else list.Trim();
}

std::string ObjectName(const nyxEventHandler& h) { return h.owner() ? h.gameObject().name() : std::string(); }

// A handler made without its scripted component beside it cannot run anything.
void WarnIfNoHost(const nyxEventHandler& h, const char* handler) {
    if (h.cirqObject) return;
    platform::Log::Warning(std::string("[") + handler + "] No nyxCirq found on [" + ObjectName(h) +
                               "]; its events cannot run.",
                           &h);
}

// A scripted component that files events with a handler that lost its
// host (or never found one) becomes its host.
void AdoptHost(nyxEventHandler& h) {
    if (!h.cirqObject && h.owner()) h.cirqObject = h.GetComponent<nyxCirq>();
}

// The host that runs a raise that has events to run, or none with a log line:
// a handler removed with its object, or one whose scripted component is gone,
// runs nothing. The events of a host that is gone went with it, so the
// handler drops its lists then.
nyxCirq* HostFor(nyxEventHandler& h, bool removed, const char* handler, const char* ident) {
    if (removed) {
        platform::Log::Warning(std::string("[") + handler + "] The \"" + ident +
                                   "\" events were raised on the destroyed object [" + ObjectName(h) +
                                   "]; they were not run.",
                               &h);
        return nullptr;
    }
    nyxCirq* host = h.cirqObject.Get();
    if (!host) {
        platform::Log::Warning(std::string("[") + handler + "] No nyxCirq found on [" + ObjectName(h) + "]; the \"" +
                                   ident + "\" events were not run.",
                               &h);
        h.StateChanged();
    }
    return host;
}

void WarnMissing(const nyxEventHandler& h, const char* handler, const char* ident, const char* what) {
    platform::Log::Warning(std::string("[") + handler + "] The \"" + ident + "\" events on [" + ObjectName(h) +
                               "] were raised without " + what + "; they were not run.",
                           &h);
}

// A plain object as the value of a temporary variable; none when it is not
// shared (a variable keeps no reference to something it cannot hold).
Variant PlainValue(platform::Reflected& object) {
    std::shared_ptr<platform::Reflected> p = object.weak_from_this().lock();
    return p ? Variant(std::move(p)) : Variant();
}

Variant ObjectValue(platform::Object* object) { return Variant(object); }

constexpr ActorEventList<2>::Names kSkillNames{"skillObject", "skillData"};
constexpr ActorEventList<6>::Names kAttributeNames{"attrib",  "attribValue", "attribConsumable",
                                                   "wentDown", "deltaVal",    "deltaCVal"};
constexpr ActorEventList<1>::Names kLevelNames{"level"};
constexpr ActorEventList<5>::Names kStatusNames{"newStatus", "faction", "otherFac", "factionIdx", "otherFacIdx"};
constexpr ActorEventList<6>::Names kVariableNames{"varName", "varValue",   "faction",
                                                  "otherFac", "factionIdx", "otherFacIdx"};
constexpr ActorEventList<0>::Names kNoNames{};

constexpr const char* kActorHandler = "EventHandler_Actor";
constexpr const char* kAttributesHandler = "EventHandler_Attributes";
constexpr const char* kFactionsHandler = "EventHandler_Factions";
constexpr const char* kPlayerManagerHandler = "EventHandler_PlayerManager";

}  // namespace

// ---- actor ----

void EventHandler_Actor::OnCreated() {
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kActorHandler);
}

void EventHandler_Actor::OnRemoved() { removed_ = true; }

void EventHandler_Actor::StateChanged() {
    deathEvents = {};
    restoreEvents = {};
    readyEvents = {};
    skillEvents.Reset();
    skillLearnEvents.Reset();
    skillUnLearnEvents.Reset();
}

void EventHandler_Actor::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    AdoptHost(*this);
    namespace id = ActorEventIdent;
    (void)(File(evt, id::ActorDeath, deathEvents) || File(evt, id::ActorRestored, restoreEvents) ||
           File(evt, id::ActorReady, readyEvents) || File(evt, id::ActorUsesSkill, skillEvents) ||
           File(evt, id::ActorLearnSkill, skillLearnEvents) || File(evt, id::ActorUnLearnSkill, skillUnLearnEvents));
}

void EventHandler_Actor::CheckEvents() {
    SetEnabled(!deathEvents.empty() || !restoreEvents.empty() || !readyEvents.empty() || !skillEvents.empty() ||
               !skillLearnEvents.empty() || !skillUnLearnEvents.empty());
    Trim(deathEvents);
    Trim(restoreEvents);
    Trim(readyEvents);
    Trim(skillEvents);
    Trim(skillLearnEvents);
    Trim(skillUnLearnEvents);
}

// Runs the events in order until one switches the host's state; the events
// of the state that was left are not run after that.
void EventHandler_Actor::RunOwnLoop(std::vector<nyxEvent*>& list, const char* ident) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kActorHandler, ident)) return;
    stateChanged = false;
    const platform::Ref<EventHandler_Actor> alive(this);
    // Indexed and re-measured: a run may rebuild the list (a switch away and back).
    for (std::size_t i = 0; i < list.size(); ++i) {
        nyxCirq* host = cirqObject.Get();
        if (!host) return;
        const bool switched = host->RunEvent(list[i]);
        if (!alive) return;
        if (switched) {
            stateChanged = true;
            return;
        }
    }
}

void EventHandler_Actor::RaiseSkill(ActorEventList<2>& list, const char* ident, Skill* skill) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kActorHandler, ident)) return;
    if (!skill) {
        WarnMissing(*this, kActorHandler, ident, "a skill");
        return;
    }
    list.Raise(*this, kSkillNames, {ObjectValue(&skill->gameObject()), ObjectValue(skill)});
}

void EventHandler_Actor::OnActorDeath() { RunOwnLoop(deathEvents, ActorEventIdent::ActorDeath); }
void EventHandler_Actor::OnActorRestored() { RunOwnLoop(restoreEvents, ActorEventIdent::ActorRestored); }
void EventHandler_Actor::OnActorReady() { RunOwnLoop(readyEvents, ActorEventIdent::ActorReady); }

void EventHandler_Actor::OnUsesSkill(Skill* skillObject) {
    RaiseSkill(skillEvents, ActorEventIdent::ActorUsesSkill, skillObject);
}
void EventHandler_Actor::OnLearnSkill(Skill* skillObject) {
    RaiseSkill(skillLearnEvents, ActorEventIdent::ActorLearnSkill, skillObject);
}
void EventHandler_Actor::OnUnLearnSkill(Skill* skillObject) {
    RaiseSkill(skillUnLearnEvents, ActorEventIdent::ActorUnLearnSkill, skillObject);
}

// ---- attributes ----

void EventHandler_Attributes::OnCreated() {
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kAttributesHandler);
}

void EventHandler_Attributes::OnRemoved() { removed_ = true; }

void EventHandler_Attributes::StateChanged() {
    attribEvents.Reset();
    levelEvents.Reset();
    xpEvents.Reset();
    hpEvents.Reset();
}

void EventHandler_Attributes::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    AdoptHost(*this);
    namespace id = ActorEventIdent;
    (void)(File(evt, id::AttributeChange, attribEvents) || File(evt, id::LevelChange, levelEvents) ||
           File(evt, id::XPChange, xpEvents) || File(evt, id::HPChange, hpEvents));
}

void EventHandler_Attributes::CheckEvents() {
    SetEnabled(!attribEvents.empty() || !levelEvents.empty() || !xpEvents.empty() || !hpEvents.empty());
    attribEvents.Trim();
    levelEvents.Trim();
    xpEvents.Trim();
    hpEvents.Trim();
}

template <std::size_t N>
void EventHandler_Attributes::Raise(ActorEventList<N>& list, const char* ident,
                                    const typename ActorEventList<N>::Names& names,
                                    const typename ActorEventList<N>::Values& values) {
    // An event that changes the attribute it reacts to announces again from
    // inside its own run; past the bound the announcement is dropped.
    if (depth_ >= kMaxNesting) {
        platform::Log::Error(std::string("[") + kAttributesHandler + "] The \"" + ident + "\" events on [" +
                                 ObjectName(*this) +
                                 "] were raised from inside their own run too many times; the change was not "
                                 "announced to them.",
                             this);
        return;
    }
    struct Depth {
        platform::Ref<EventHandler_Attributes> self;
        explicit Depth(EventHandler_Attributes* h) : self(h) { ++h->depth_; }
        ~Depth() {
            if (EventHandler_Attributes* h = self.Get()) --h->depth_;
        }
    } depth(this);
    list.Raise(*this, names, values);
}

void EventHandler_Attributes::RaiseAttribute(ActorEventList<6>& list, const char* ident, const ActorAttributePtr& att) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kAttributesHandler, ident)) return;
    if (!att) {
        WarnMissing(*this, kAttributesHandler, ident, "an attribute");
        return;
    }
    const float value = att->Value();
    const float consumable = att->ConsumableValue();
    Raise(list, ident, kAttributeNames,
          {Variant(std::static_pointer_cast<platform::Reflected>(att)), Variant(value), Variant(consumable),
           Variant(consumable < att->lastConsumableValue()), Variant(value - att->lastValue()),
           Variant(consumable - att->lastConsumableValue())});
}

void EventHandler_Attributes::OnAttributeChange(ActorAttributePtr att) {
    RaiseAttribute(attribEvents, ActorEventIdent::AttributeChange, att);
}
void EventHandler_Attributes::OnXPChanged(ActorAttributePtr att) {
    RaiseAttribute(xpEvents, ActorEventIdent::XPChange, att);
}
void EventHandler_Attributes::OnHPChanged(ActorAttributePtr att) {
    RaiseAttribute(hpEvents, ActorEventIdent::HPChange, att);
}

void EventHandler_Attributes::OnLevelChanged(int32_t level) {
    if (levelEvents.empty()) return;
    if (!HostFor(*this, removed_, kAttributesHandler, ActorEventIdent::LevelChange)) return;
    Raise(levelEvents, ActorEventIdent::LevelChange, kLevelNames, {Variant(level)});
}

// ---- factions ----

void EventHandler_Factions::OnCreated() {
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kFactionsHandler);
}

void EventHandler_Factions::OnRemoved() { removed_ = true; }

void EventHandler_Factions::StateChanged() {
    varChangeEvents.Reset();
    statusChangeEvents.Reset();
}

void EventHandler_Factions::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    AdoptHost(*this);
    (void)(File(evt, ActorEventIdent::VariableChange, varChangeEvents) ||
           File(evt, ActorEventIdent::StatusChange, statusChangeEvents));
}

void EventHandler_Factions::CheckEvents() {
    SetEnabled(!varChangeEvents.empty() || !statusChangeEvents.empty());
    varChangeEvents.Trim();
    statusChangeEvents.Trim();
}

void EventHandler_Factions::OnStatusChange(ActorFaction& faction, ActorFaction& otherFac,
                                           StatusTowardsOther newStatus, int32_t factionIdx, int32_t otherFacIdx) {
    if (statusChangeEvents.empty()) return;
    if (!HostFor(*this, removed_, kFactionsHandler, ActorEventIdent::StatusChange)) return;
    int32_t status = 3;
    if (newStatus == StatusTowardsOther::Friendly) status = 1;
    else if (newStatus == StatusTowardsOther::Neutral) status = 2;
    statusChangeEvents.Raise(*this, kStatusNames,
                             {Variant(status), PlainValue(faction), PlainValue(otherFac), Variant(factionIdx),
                              Variant(otherFacIdx)});
}

void EventHandler_Factions::OnVariableChange(ActorFaction& faction, ActorFaction& otherFac,
                                             nyxCirqKit::nyxVar& changedVar, int32_t factionIdx,
                                             int32_t otherFacIdx) {
    if (varChangeEvents.empty()) return;
    if (!HostFor(*this, removed_, kFactionsHandler, ActorEventIdent::VariableChange)) return;
    varChangeEvents.Raise(*this, kVariableNames,
                          {Variant(changedVar.name), changedVar.GetValue(), PlainValue(faction), PlainValue(otherFac),
                           Variant(factionIdx), Variant(otherFacIdx)});
}

// ---- player roster ----

void EventHandler_PlayerManager::OnCreated() {
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kPlayerManagerHandler);
}

void EventHandler_PlayerManager::OnRemoved() { removed_ = true; }

void EventHandler_PlayerManager::StateChanged() { playerCreatedEvents.Reset(); }

void EventHandler_PlayerManager::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    AdoptHost(*this);
    File(evt, ActorEventIdent::PlayerCreated, playerCreatedEvents);
}

void EventHandler_PlayerManager::CheckEvents() {
    SetEnabled(!playerCreatedEvents.empty());
    playerCreatedEvents.Trim();
}

void EventHandler_PlayerManager::OnPlayerCreated() {
    if (playerCreatedEvents.empty()) return;
    if (!HostFor(*this, removed_, kPlayerManagerHandler, ActorEventIdent::PlayerCreated)) return;
    playerCreatedEvents.Raise(*this, kNoNames, {});
}

// ---- registration ----

namespace {

template <class E>
void Kind(platform::Registry& r, const char* cls, const char* group, const char* ident, const char* description) {
    r.Class<E>(std::string("nyxGame.") + cls, nyxCommon::kRpgModule)
        .Attribute(nyxCirqKit::nyxEventAttribute(group, ident, description));
}

constexpr const char* kAttributeVars =
    " Temporary variables: attrib (SystemObject: the attribute), attribValue (Float), attribConsumable (Float), "
    "wentDown (Bool: the consumable value dropped), deltaVal (Float: value - last value), deltaCVal (Float: "
    "consumable value - last consumable value).";

constexpr const char* kFactionVars =
    " faction (SystemObject), otherFac (SystemObject), factionIdx (Int), otherFacIdx (Int): the two factions and "
    "their indices in the order of the defined factions, from 0.";

}  // namespace

void registerActorEventHandlers(platform::Registry& r) {
    namespace id = ActorEventIdent;
    const char* M = nyxCommon::kRpgModule;

    r.Class<EventHandler_Actor>("nyxGame.EventHandler_Actor", M)
        .Receiver("OnActorDeath", &EventHandler_Actor::OnActorDeath)
        .Receiver("OnActorRestored", &EventHandler_Actor::OnActorRestored)
        .Receiver("OnActorReady", &EventHandler_Actor::OnActorReady)
        .Receiver("OnUsesSkill", &EventHandler_Actor::OnUsesSkill)
        .Receiver("OnLearnSkill", &EventHandler_Actor::OnLearnSkill)
        .Receiver("OnUnLearnSkill", &EventHandler_Actor::OnUnLearnSkill);
    r.Class<EventHandler_Attributes>("nyxGame.EventHandler_Attributes", M)
        .Receiver("OnAttributeChange", &EventHandler_Attributes::OnAttributeChange)
        .Receiver("OnXPChanged", &EventHandler_Attributes::OnXPChanged)
        .Receiver("OnHPChanged", &EventHandler_Attributes::OnHPChanged)
        .Receiver("OnLevelChanged", &EventHandler_Attributes::OnLevelChanged);
    r.Class<EventHandler_Factions>("nyxGame.EventHandler_Factions", M).Implements<IFactionEvents>();
    r.Class<EventHandler_PlayerManager>("nyxGame.EventHandler_PlayerManager", M);

    Kind<OnActorDeathEvent>(r, "OnActorDeathEvent", "nyxRPG/Actor", id::ActorDeath,
                            "Called when the actor dies. No temporary variables.");
    Kind<OnActorRestoreEvent>(r, "OnActorRestoreEvent", "nyxRPG/Actor", id::ActorRestored,
                              "Called when the actor is brought back to life. No temporary variables.");
    Kind<OnActorReadyEvent>(r, "OnActorReadyEvent", "nyxRPG/Actor", id::ActorReady,
                            "Called once, when the actor has finished starting up. No temporary variables.");
    Kind<OnActorUseSkillEvent>(r, "OnActorUseSkillEvent", "nyxRPG/Actor", id::ActorUsesSkill,
                               "Called when a skill of the actor is executed. Temporary variables: skillObject "
                               "(WorldObject: the skill's object), skillData (AssetObject: the skill).");
    Kind<OnActorLearnSkillEvent>(r, "OnActorLearnSkillEvent", "nyxRPG/Actor", id::ActorLearnSkill,
                                 "Called when the actor learned a skill. Temporary variables: skillObject "
                                 "(WorldObject: the skill's object), skillData (AssetObject: the skill).");
    Kind<OnActorUnLearnSkillEvent>(r, "OnActorUnLearnSkillEvent", "nyxRPG/Actor", id::ActorUnLearnSkill,
                                   "Called when the actor forgets a skill, while the skill still exists. Temporary "
                                   "variables: skillObject (WorldObject: the skill's object), skillData "
                                   "(AssetObject: the skill).");
    Kind<AttribChangeEvent>(r, "AttribChangeEvent", "nyxRPG/Attribute", id::AttributeChange,
                            (std::string("Called when an attribute of the actor changes.") + kAttributeVars).c_str());
    Kind<LevelChangeEvent>(r, "LevelChangeEvent", "nyxRPG/Attribute", id::LevelChange,
                           "Called when experience moved the actor's level. Temporary variables: level (Int: the new "
                           "level).");
    Kind<XPChangeEvent>(r, "XPChangeEvent", "nyxRPG/Attribute", id::XPChange,
                        (std::string("Called when the actor's experience changes.") + kAttributeVars).c_str());
    Kind<HPChangeEvent>(r, "HPChangeEvent", "nyxRPG/Attribute", id::HPChange,
                        (std::string("Called when the actor's health changes.") + kAttributeVars).c_str());
    Kind<FactionVarChangedEvent>(r, "FactionVarChangedEvent", "nyxRPG/Factions", id::VariableChange,
                                 (std::string("Called when a faction variable towards another faction is set. "
                                              "Temporary variables: varName (String), varValue (the variable's "
                                              "value; its type follows the value),") +
                                  kFactionVars)
                                     .c_str());
    Kind<FactionStatusChangedEvent>(r, "FactionStatusChangedEvent", "nyxRPG/Factions", id::StatusChange,
                                    (std::string("Called when the status of a faction towards another faction is "
                                                 "set. Temporary variables: newStatus (Int: Friendly 1, Neutral 2, "
                                                 "Hostile 3),") +
                                     kFactionVars)
                                        .c_str());
    Kind<PM_PlayerCreatedEvent>(r, "PM_PlayerCreatedEvent", "nyxRPG/PlayerManager", id::PlayerCreated,
                                "Called when the player roster has made the player character. No temporary "
                                "variables.");
}

}  // namespace nyxGame
