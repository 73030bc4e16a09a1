/*
 * Runs the event lists of actors, attributes, factions and the player roster when something
 * happens to them. AddEvent files each event by its identifier, CheckEvents switches the handler
 * on or off by whether it has events, and a raise passes its gates in a fixed order: an empty list
 * returns silently, then HostFor refuses a removed or hostless handler, then a missing skill or
 * attribute is logged. The events live with the host component, so StateChanged empties the lists
 * once that host is gone. The registration at the end ties handler methods to message names and
 * event kinds to the identifiers used for filing.
 */
#include "rpg/actors/ActorEventHandlers.h"

#include <string>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/EventHandlerSupport.h"
#include "rpg/actors/ActorSkill.h"

namespace nyxGame {

using nyxCirqKit::FileEvent;
using nyxCirqKit::nyxArgEventList;
using nyxCirqKit::nyxCirq;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::nyxEventHandler;
using nyxCirqKit::ObjectValue;
using nyxCirqKit::TrimEventList;
using handlersupport::RegisterKind;
using platform::Variant;

namespace {

// The object is asked for its name only while there is an owner; otherwise the name is empty, so a
// log line can still be built for a handler whose object is gone.
std::string ObjectName(const nyxEventHandler& h) { return h.owner() ? h.gameObject().name() : std::string(); }

// A handler made without its scripted component beside it cannot run anything.
void WarnIfNoHost(const nyxEventHandler& h, const char* handler) {
    // This only warns. The handler stays in place, and each raise with events to run looks for the
    // host again through HostFor.
    if (h.cirqObject) return;
    platform::Log::Warning(std::string("[") + handler + "] No nyxCirq found on [" + ObjectName(h) +
                               "]; its events cannot run.",
                           &h);
}

// The host that runs a raise that has events to run, or none with a log line:
// a handler removed with its object, or one whose scripted component is gone,
// runs nothing. The events of a host that is gone went with it, so the
// handler drops its lists then.
nyxCirq* HostFor(nyxEventHandler& h, bool removed, const char* handler, const char* ident) {
    // Tested before the host, so a removed handler is refused even while its scripted component
    // still exists.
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
        // Reaches the handler's own StateChanged, which empties its lists. The next raise then
        // finds nothing to run and returns before logging again. The caller's list is one of those
        // emptied, so the caller has to return on a null host.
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
    // An object that no shared_ptr holds locks to null and gives an empty value. Otherwise the
    // value shares ownership, so the object outlives the raise if an event keeps the variable.
    std::shared_ptr<platform::Reflected> p = object.weak_from_this().lock();
    return p ? Variant(std::move(p)) : Variant();
}

// Names and values are paired by position, so each Raise must give its values in the order written
// here. The descriptions at registration tell event authors the same names; a change here has to
// be made there as well.
constexpr nyxArgEventList<2>::Names kSkillNames{"skillObject", "skillData"};
constexpr nyxArgEventList<6>::Names kAttributeNames{"attrib",  "attribValue", "attribConsumable",
                                                   "wentDown", "deltaVal",    "deltaCVal"};
constexpr nyxArgEventList<1>::Names kLevelNames{"level"};
constexpr nyxArgEventList<5>::Names kStatusNames{"newStatus", "faction", "otherFac", "factionIdx", "otherFacIdx"};
constexpr nyxArgEventList<6>::Names kVariableNames{"varName", "varValue",   "faction",
                                                  "otherFac", "factionIdx", "otherFacIdx"};
constexpr nyxArgEventList<0>::Names kNoNames{};

constexpr const char* kActorHandler = "EventHandler_Actor";
constexpr const char* kAttributesHandler = "EventHandler_Attributes";
constexpr const char* kFactionsHandler = "EventHandler_Factions";
constexpr const char* kPlayerManagerHandler = "EventHandler_PlayerManager";

}  // namespace

// ---- actor ----

void EventHandler_Actor::OnCreated() {
    // The base class goes first because the check after it reads cirqObject, which is the base's
    // field.
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kActorHandler);
}

// Nothing here sets the flag back, so from now on HostFor refuses each raise that has events, even
// if something still holds the handler.
void EventHandler_Actor::OnRemoved() { removed_ = true; }

// Has to empty each list the handler owns: one that was forgotten would go on referring to events
// that went away with their host.
void EventHandler_Actor::StateChanged() {
    deathEvents = {};
    restoreEvents = {};
    readyEvents = {};
    skillEvents.Reset();
    skillLearnEvents.Reset();
    skillUnLearnEvents.Reset();
}

// Files the event in the first list whose identifier matches; the || chain stops as soon as
// FileEvent has taken it. A ready event, for example, is passed over by the death and restore
// tests and taken by the third, and the skill lists are not tried. A null event is ignored.
void EventHandler_Actor::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    handlersupport::AdoptHost(*this);
    namespace id = ActorEventIdent;
    (void)(FileEvent(evt, id::ActorDeath, deathEvents) || FileEvent(evt, id::ActorRestored, restoreEvents) ||
           FileEvent(evt, id::ActorReady, readyEvents) || FileEvent(evt, id::ActorUsesSkill, skillEvents) ||
           FileEvent(evt, id::ActorLearnSkill, skillLearnEvents) || FileEvent(evt, id::ActorUnLearnSkill, skillUnLearnEvents));
}

void EventHandler_Actor::CheckEvents() {
    // The handler is enabled while at least one list holds an event. A new list must join this
    // test as well as the trimming and StateChanged, or a handler holding only events of that kind
    // would be switched off.
    SetEnabled(!deathEvents.empty() || !restoreEvents.empty() || !readyEvents.empty() || !skillEvents.empty() ||
               !skillLearnEvents.empty() || !skillUnLearnEvents.empty());
    TrimEventList(deathEvents);
    TrimEventList(restoreEvents);
    TrimEventList(readyEvents);
    TrimEventList(skillEvents);
    TrimEventList(skillLearnEvents);
    TrimEventList(skillUnLearnEvents);
}

// Serves the three actor events that carry no arguments. The empty test comes before HostFor so
// that an object without such events logs nothing when it has no host.
void EventHandler_Actor::RunOwnLoop(std::vector<nyxEvent*>& list, const char* ident) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kActorHandler, ident)) return;
    nyxCirqKit::RunUntilSwitch(*this, stateChanged, list);
}

// Serves the three skill events. Both values are taken from the skill, so a null one is logged and
// nothing runs; that test comes last, since it matters only when there is a host to run the
// events.
void EventHandler_Actor::RaiseSkill(nyxArgEventList<2>& list, const char* ident, ActorSkill* skill) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kActorHandler, ident)) return;
    if (!skill) {
        WarnMissing(*this, kActorHandler, ident, "a skill");
        return;
    }
    // In the order of kSkillNames: the skill's scene object is skillObject, the skill component
    // itself is skillData.
    list.Raise(*this, kSkillNames, {ObjectValue(&skill->gameObject()), ObjectValue(skill)});
}

void EventHandler_Actor::OnActorDeath() { RunOwnLoop(deathEvents, ActorEventIdent::ActorDeath); }
void EventHandler_Actor::OnActorRestored() { RunOwnLoop(restoreEvents, ActorEventIdent::ActorRestored); }
void EventHandler_Actor::OnActorReady() { RunOwnLoop(readyEvents, ActorEventIdent::ActorReady); }

void EventHandler_Actor::OnUsesSkill(ActorSkill* skillObject) {
    RaiseSkill(skillEvents, ActorEventIdent::ActorUsesSkill, skillObject);
}
void EventHandler_Actor::OnLearnSkill(ActorSkill* skillObject) {
    RaiseSkill(skillLearnEvents, ActorEventIdent::ActorLearnSkill, skillObject);
}
// The skill's object is read during the call, so the caller must announce the loss before it
// destroys the skill.
void EventHandler_Actor::OnUnLearnSkill(ActorSkill* skillObject) {
    RaiseSkill(skillUnLearnEvents, ActorEventIdent::ActorUnLearnSkill, skillObject);
}

// ---- attributes ----

void EventHandler_Attributes::OnCreated() {
    nyxEventHandler::OnCreated();
    WarnIfNoHost(*this, kAttributesHandler);
}

// Blocks later raises in the same way as in the actor handler; the flag is handed to HostFor each
// time.
void EventHandler_Attributes::OnRemoved() { removed_ = true; }

void EventHandler_Attributes::StateChanged() {
    attribEvents.Reset();
    levelEvents.Reset();
    xpEvents.Reset();
    hpEvents.Reset();
}

// An event goes into one list only. A general attribute event is therefore not run by OnXPChanged
// or OnHPChanged, which raise the experience and health lists alone; a sender that wants both must
// send both messages.
void EventHandler_Attributes::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    handlersupport::AdoptHost(*this);
    namespace id = ActorEventIdent;
    (void)(FileEvent(evt, id::AttributeChange, attribEvents) || FileEvent(evt, id::LevelChange, levelEvents) ||
           FileEvent(evt, id::XPChange, xpEvents) || FileEvent(evt, id::HPChange, hpEvents));
}

void EventHandler_Attributes::CheckEvents() {
    // Each of the four lists has to be named here, since one event of any kind is enough to keep
    // the handler enabled.
    SetEnabled(!attribEvents.empty() || !levelEvents.empty() || !xpEvents.empty() || !hpEvents.empty());
    attribEvents.Trim();
    levelEvents.Trim();
    xpEvents.Trim();
    hpEvents.Trim();
}

// Runs an attribute or level list under a limit on nesting. The count belongs to the handler and
// not to the list, so an attribute event that moves the level, whose event changes an attribute
// again, uses up three steps of the same bound. At most kMaxNesting runs can be inside one
// another; the next is logged and dropped while the outer ones carry on.
template <std::size_t N>
void EventHandler_Attributes::Raise(nyxArgEventList<N>& list, const char* ident,
                                    const typename nyxArgEventList<N>::Names& names,
                                    const typename nyxArgEventList<N>::Values& values) {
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
    // Lowers the count on each way out of the function, an exception included. The handler is held
    // through a Ref because an event may destroy it during the run, and then there is no count
    // left to lower.
    struct Depth {
        platform::Ref<EventHandler_Attributes> self;
        explicit Depth(EventHandler_Attributes* h) : self(h) { ++h->depth_; }
        ~Depth() {
            if (EventHandler_Attributes* h = self.Get()) --h->depth_;
        }
    } depth(this);
    list.Raise(*this, names, values);
}

// Serves the general, experience and health messages, which differ only in their list and
// identifier. The attribute test must come before the values are read, since they are read through
// the pointer.
void EventHandler_Attributes::RaiseAttribute(nyxArgEventList<6>& list, const char* ident, const ActorAttributePtr& att) {
    if (list.empty()) return;
    if (!HostFor(*this, removed_, kAttributesHandler, ident)) return;
    if (!att) {
        WarnMissing(*this, kAttributesHandler, ident, "an attribute");
        return;
    }
    // Both values are read once, before any event runs, so the arguments agree with each other and
    // a change made by an event does not alter them.
    const float value = att->Value();
    const float consumable = att->ConsumableValue();
    // Differences are new minus last, so a loss is negative. If the value stays at 100 while the
    // consumable falls from 80 to 65, wentDown is true, deltaVal is 0 and deltaCVal is -15. The
    // consumable alone decides wentDown: a drop of the value with an unchanged consumable leaves
    // it false.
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

// Registered under the same text as ActorClass::MessageLevelChanged, which ActorClass broadcasts
// from ExperienceChanged; SetCurrLevel itself sends no such message. The level is passed on as it
// comes, without a comparison with an earlier one.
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

// Both lists are emptied together, since their events belong to the same host.
void EventHandler_Factions::StateChanged() {
    varChangeEvents.Reset();
    statusChangeEvents.Reset();
}

// A variable event is tried first and a status event second; an event with another identifier is
// taken by neither list.
void EventHandler_Factions::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    handlersupport::AdoptHost(*this);
    (void)(FileEvent(evt, ActorEventIdent::VariableChange, varChangeEvents) ||
           FileEvent(evt, ActorEventIdent::StatusChange, statusChangeEvents));
}

void EventHandler_Factions::CheckEvents() {
    // A handler with events of just one of the two kinds stays enabled.
    SetEnabled(!varChangeEvents.empty() || !statusChangeEvents.empty());
    varChangeEvents.Trim();
    statusChangeEvents.Trim();
}

// The factions come by reference, so there is no test for a missing one. An event can still find
// an empty faction variable, when PlainValue is given an object that is not shared.
void EventHandler_Factions::OnStatusChange(ActorFaction& faction, ActorFaction& otherFac,
                                           StatusTowardsOther newStatus, int32_t factionIdx, int32_t otherFacIdx) {
    if (statusChangeEvents.empty()) return;
    if (!HostFor(*this, removed_, kFactionsHandler, ActorEventIdent::StatusChange)) return;
    // Starting from 3 makes each status other than Friendly and Neutral count as Hostile. The
    // numbers are chosen here and not cast from the enumeration, so scripts keep the same ones if
    // its enumerators are reordered.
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
    // Leaving first on an empty list also spares the host lookup and the building of the
    // arguments, as faction variables may be set when nobody listens.
    if (varChangeEvents.empty()) return;
    if (!HostFor(*this, removed_, kFactionsHandler, ActorEventIdent::VariableChange)) return;
    // The name and the value are read from the variable once, before the events run. The order
    // must follow kVariableNames, where the variable comes before the factions; in kStatusNames
    // the status takes that first place.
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

// There is a single list, so the result of FileEvent is not needed; an event of another kind is
// not kept.
void EventHandler_PlayerManager::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    handlersupport::AdoptHost(*this);
    FileEvent(evt, ActorEventIdent::PlayerCreated, playerCreatedEvents);
}

void EventHandler_PlayerManager::CheckEvents() {
    SetEnabled(!playerCreatedEvents.empty());
    playerCreatedEvents.Trim();
}

// Goes through an argument list with no entries, so the names and the values are both empty, and
// the gates are the same as for the other handlers.
void EventHandler_PlayerManager::OnPlayerCreated() {
    if (playerCreatedEvents.empty()) return;
    if (!HostFor(*this, removed_, kPlayerManagerHandler, ActorEventIdent::PlayerCreated)) return;
    playerCreatedEvents.Raise(*this, kNoNames, {});
}

// ---- registration ----

namespace {

// Shared by the attribute, experience and health descriptions. It begins with a space because it
// follows a complete sentence, and it has to list the names of kAttributeNames.
constexpr const char* kAttributeVars =
    " Temporary variables: attrib (SystemObject: the attribute), attribValue (Float), attribConsumable (Float), "
    "wentDown (Bool: the consumable value dropped), deltaVal (Float: value - last value), deltaCVal (Float: "
    "consumable value - last consumable value).";

// Continues a list that the description before it leaves open after a comma, hence the leading
// space and the lower-case start. The two factions and their indices are the last four names of
// both faction lists.
constexpr const char* kFactionVars =
    " faction (SystemObject), otherFac (SystemObject), factionIdx (Int), otherFacIdx (Int): the two factions and "
    "their indices in the order of the defined factions, from 0.";

}  // namespace

// Registers the handler classes first and then the event kinds. Each kind is given the identifier
// that an AddEvent above files by; a kind whose identifier no handler tests would end up in no
// list.
void registerActorEventHandlers(platform::Registry& r) {
    namespace id = ActorEventIdent;
    const char* M = nyxCommon::kRpgModule;

    // Receivers are found by the text of their names, so these must match what the senders use.
    // Renaming a method does not require a new text, but changing a text cuts off its senders
    // without a compile error.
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
    // Faction changes arrive through the IFactionEvents interface and not by message name, so no
    // receivers are listed.
    r.Class<EventHandler_Factions>("nyxGame.EventHandler_Factions", M).Implements<IFactionEvents>();
    // No receiver or interface is published for this class, so OnPlayerCreated cannot be reached
    // by name through this registration.
    r.Class<EventHandler_PlayerManager>("nyxGame.EventHandler_PlayerManager", M);

    RegisterKind<OnActorDeathEvent>(r, "OnActorDeathEvent", "nyxRPG/Actor", id::ActorDeath,
                                    "Called when the actor dies. No temporary variables.");
    RegisterKind<OnActorRestoreEvent>(r, "OnActorRestoreEvent", "nyxRPG/Actor", id::ActorRestored,
                                      "Called when the actor is brought back to life. No temporary variables.");
    RegisterKind<OnActorReadyEvent>(r, "OnActorReadyEvent", "nyxRPG/Actor", id::ActorReady,
                                    "Called once, when the actor has finished starting up. No temporary variables.");
    RegisterKind<OnActorUseSkillEvent>(r, "OnActorUseSkillEvent", "nyxRPG/Actor", id::ActorUsesSkill,
                                       "Called when a skill of the actor is executed. Temporary variables: skillObject "
                                       "(WorldObject: the skill's object), skillData (AssetObject: the skill).");
    RegisterKind<OnActorLearnSkillEvent>(r, "OnActorLearnSkillEvent", "nyxRPG/Actor", id::ActorLearnSkill,
                                         "Called when the actor learned a skill. Temporary variables: skillObject "
                                         "(WorldObject: the skill's object), skillData (AssetObject: the skill).");
    RegisterKind<OnActorUnLearnSkillEvent>(
        r, "OnActorUnLearnSkillEvent", "nyxRPG/Actor", id::ActorUnLearnSkill,
        "Called when the actor forgets a skill, while the skill still exists. Temporary "
        "variables: skillObject (WorldObject: the skill's object), skillData "
        "(AssetObject: the skill).");
    // The joined text is a temporary that lives until the end of this statement, so the pointer
    // from c_str() is valid during the call only. The other descriptions joined from two parts
    // work the same way.
    RegisterKind<AttribChangeEvent>(
        r, "AttribChangeEvent", "nyxRPG/Attribute", id::AttributeChange,
        (std::string("Called when an attribute of the actor changes.") + kAttributeVars).c_str());
    RegisterKind<LevelChangeEvent>(
        r, "LevelChangeEvent", "nyxRPG/Attribute", id::LevelChange,
        "Called when experience moved the actor's level. Temporary variables: level (Int: the new "
        "level).");
    RegisterKind<XPChangeEvent>(r, "XPChangeEvent", "nyxRPG/Attribute", id::XPChange,
                                (std::string("Called when the actor's experience changes.") + kAttributeVars).c_str());
    RegisterKind<HPChangeEvent>(r, "HPChangeEvent", "nyxRPG/Attribute", id::HPChange,
                                (std::string("Called when the actor's health changes.") + kAttributeVars).c_str());
    RegisterKind<FactionVarChangedEvent>(r, "FactionVarChangedEvent", "nyxRPG/Factions", id::VariableChange,
                                         (std::string("Called when a faction variable towards another faction is set. "
                                                      "Temporary variables: varName (String), varValue (the variable's "
                                                      "value; its type follows the value),") +
                                          kFactionVars)
                                             .c_str());
    // The three numbers in this text repeat the ones chosen in OnStatusChange, and the two must be
    // changed together.
    RegisterKind<FactionStatusChangedEvent>(
        r, "FactionStatusChangedEvent", "nyxRPG/Factions", id::StatusChange,
        (std::string("Called when the status of a faction towards another faction is "
                     "set. Temporary variables: newStatus (Int: Friendly 1, Neutral 2, "
                     "Hostile 3),") +
         kFactionVars)
            .c_str());
    RegisterKind<PM_PlayerCreatedEvent>(r, "PM_PlayerCreatedEvent", "nyxRPG/PlayerManager", id::PlayerCreated,
                                        "Called when the player roster has made the player character. No temporary "
                                        "variables.");
}

}  // namespace nyxGame
