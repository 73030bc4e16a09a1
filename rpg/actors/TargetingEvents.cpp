/*
 * Turns notices from the game into runs of event programs, passing the details as temporary
 * variables. AddEvent files each event into the handler's list for its identifier, and CheckEvents
 * enables the handler only while one of its lists holds something. Before a list is raised, its
 * notice must get past a test for an empty list, a test of the host and, where it concerns an
 * object, a check that this object is still there. registerTargetingEvents makes the handlers,
 * their named receivers and the event kinds known to the registry; its texts tell the program's
 * author which variables to expect.
 */
#include "rpg/actors/TargetingEvents.h"

#include <string>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAreaTrigger.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/EventHandlerSupport.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/actors/ActorNPC.h"
#include "rpg/actors/Targetable.h"

namespace nyxGame {

using nyxCirqKit::FileEvent;
using nyxCirqKit::nyxArgEventList;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::ObjectValue;
using handlersupport::RegisterKind;
using platform::Variant;
namespace id = TargetingEventIdent;
namespace hs = handlersupport;

namespace {

// Each name labels the value at the same position in the braces given to list.Raise, so names and
// values must be reordered together. The names are also written out in the texts of
// registerTargetingEvents and have to be changed there too.
constexpr nyxArgEventList<3>::Names kTargetNames{"target", "targetData", "targetType"};
constexpr nyxArgEventList<2>::Names kCharacterNames{"character", "characterData"};
constexpr nyxArgEventList<0>::Names kNoNames{};
constexpr nyxArgEventList<2>::Names kDetectNames{"closest", "total"};
constexpr nyxArgEventList<2>::Names kNpcNames{"npc", "npcData"};
constexpr nyxArgEventList<2>::Names kAreaNames{"type", "obj"};

// The codes stored programs compare "targetType" with.
int32_t TargetTypeCode(Targetable::Type type) {
    // The enum uses single bits, while programs see consecutive codes: Item is 4 in the enum but 3
    // here. Unknown (1024) falls to the default and becomes 0, as would a combination of bits.
    switch (type) {
        case Targetable::Type::Character: return 1;
        case Targetable::Type::Object: return 2;
        case Targetable::Type::Item: return 3;
        default: return 0;
    }
}

}  // namespace

// ---- targeting ----

void EventHandler_Targeting::StateChanged() {
    // A list added to this handler needs a place in all three methods: reset here, filed in
    // AddEvent, and tested and trimmed in CheckEvents.
    selectionEvents.Reset();
    clearEvents.Reset();
    interactWithEvents.Reset();
    interactStopEvents.Reset();
}

void EventHandler_Targeting::AddEvent(nyxEvent* evt) {
    // Null is turned away before the host is adopted, so it changes nothing.
    if (!evt) return;
    // The chain of || below stops at the first FileEvent that returns true, so an event lands in
    // at most one list. The cast to void marks the result as unused: an event that fits no list is
    // not reported here.
    hs::AdoptHost(*this);
    (void)(FileEvent(evt, id::MakesSelection, selectionEvents) || FileEvent(evt, id::ClearsSelection, clearEvents) ||
           FileEvent(evt, id::StartsInteraction, interactWithEvents) ||
           FileEvent(evt, id::StoppedInteraction, interactStopEvents));
}

void EventHandler_Targeting::CheckEvents() {
    // One filed event is enough to keep the handler enabled. The test has to name every list, or a
    // handler whose only events sit in the list left out would be switched off.
    SetEnabled(!selectionEvents.empty() || !clearEvents.empty() || !interactWithEvents.empty() ||
               !interactStopEvents.empty());
    selectionEvents.Trim();
    clearEvents.Trim();
    interactWithEvents.Trim();
    interactStopEvents.Trim();
}

void EventHandler_Targeting::OnStarted() { hs::NoteMissingHost(*this); }

// The four notices differ only in list and identifier, so they share this path. The identifier is
// used just for the log message; the list alone decides which events run.
void EventHandler_Targeting::Raise(nyxArgEventList<3>& list, const char* ident, Targetable* target) {
    // Tested first, so that a notice without any event to run logs nothing, even when its target
    // is gone.
    if (list.empty()) return;
    if (!hs::LiveHost(*this)) return;
    // A component without a scene object counts as gone too, because that object is what the
    // program receives as "target".
    if (!target || !target->owner()) {
        hs::LogGone(*this, ident, "a target");
        return;
    }
    // The three values follow kTargetNames. A selected item passes its scene object, whatever its
    // DataObject returns, and the code 3.
    list.Raise(*this, kTargetNames,
               {ObjectValue(target->owner()), target->DataObject(), Variant(TargetTypeCode(target->TargetableType()))});
}

void EventHandler_Targeting::OnTargetSelected(Targetable* target) {
    Raise(selectionEvents, id::MakesSelection, target);
}
void EventHandler_Targeting::OnTargetCleared(Targetable* target) { Raise(clearEvents, id::ClearsSelection, target); }
void EventHandler_Targeting::OnInteractStarted(Targetable* target) {
    Raise(interactWithEvents, id::StartsInteraction, target);
}
void EventHandler_Targeting::OnInteractStopped(Targetable* target) {
    Raise(interactStopEvents, id::StoppedInteraction, target);
}

// ---- the object interacted with ----

void EventHandler_ObjectInteract::StateChanged() {
    interactEvents.Reset();
    interactStopEvents.Reset();
}

void EventHandler_ObjectInteract::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    (void)(FileEvent(evt, id::Interact, interactEvents) || FileEvent(evt, id::InteractStopped, interactStopEvents));
}

void EventHandler_ObjectInteract::CheckEvents() {
    SetEnabled(!interactEvents.empty() || !interactStopEvents.empty());
    interactEvents.Trim();
    interactStopEvents.Trim();
}

void EventHandler_ObjectInteract::OnStarted() { hs::NoteMissingHost(*this); }

// Here the host is the object being interacted with, so only the other party, the character, is
// passed. The targeting handler reports from the character's side and passes the target instead.
void EventHandler_ObjectInteract::Raise(nyxArgEventList<2>& list, const char* ident, ActorCharacter* chara) {
    if (list.empty()) return;
    if (!hs::LiveHost(*this)) return;
    if (!chara || !chara->owner()) {
        hs::LogGone(*this, ident, "a character");
        return;
    }
    list.Raise(*this, kCharacterNames, {ObjectValue(chara->owner()), chara->DataObject()});
}

void EventHandler_ObjectInteract::OnInteract(ActorCharacter* chara) {
    Raise(interactEvents, id::Interact, chara);
}
void EventHandler_ObjectInteract::OnInteractStop(ActorCharacter* chara) {
    Raise(interactStopEvents, id::InteractStopped, chara);
}

// ---- non-player characters ----

void EventHandler_NPC::StateChanged() {
    thinkEvents.Reset();
    detectionEvents.Reset();
}

void EventHandler_NPC::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    (void)(FileEvent(evt, id::AIThink, thinkEvents) || FileEvent(evt, id::DetectCharacters, detectionEvents));
}

void EventHandler_NPC::CheckEvents() {
    SetEnabled(!thinkEvents.empty() || !detectionEvents.empty());
    thinkEvents.Trim();
    detectionEvents.Trim();
}

void EventHandler_NPC::OnStarted() { hs::NoteMissingHost(*this); }

// Thinking concerns no other object, so there is nothing to check beyond the host, and kNoNames
// goes with an empty list of values.
void EventHandler_NPC::OnAIThink() {
    if (thinkEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    thinkEvents.Raise(*this, kNoNames, {});
}

// Expects a list of NPCDetectedTarget records with the nearest character first; the order is taken
// as given, and the distances are not compared here.
void EventHandler_NPC::OnDetectCharacters(const Variant& detectedCharas) {
    if (detectionEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    // The records may come in either of two containers, so both are tried. A variant that holds
    // neither, or nothing, leaves entries null and ends in the warning below.
    const std::vector<Variant>* entries = nullptr;
    platform::Reflected* held = detectedCharas.AsPlainRaw();
    if (auto* array = dynamic_cast<platform::VariantArray*>(held)) entries = &array->items;
    else if (auto* list = dynamic_cast<platform::VariantList*>(held)) entries = &list->items;
    if (!entries) {
        platform::Log::Warning("[EventHandler_NPC] \"On Detect Characters\" needs the list of detected characters; no "
                               "event ran.",
                               this);
        return;
    }
    // Detecting nobody is an ordinary result, unlike a value of the wrong type, so it ends without
    // a message. A program therefore never sees a total of 0.
    if (entries->empty()) return;
    const auto* closest = dynamic_cast<const NPCDetectedTarget*>(entries->front().AsPlainRaw());
    ActorCharacter* chara = closest ? closest->chara.Get() : nullptr;
    // Covers a first entry of another type, a character that is gone and one without a scene
    // object. Later entries are not tried in its place.
    if (!chara || !chara->owner()) {
        hs::LogGone(*this, id::DetectCharacters, "a character");
        return;
    }
    // The total counts the entries as they came, without looking into the rest: for three entries,
    // "closest" is the object of entry 0 and "total" is 3.
    detectionEvents.Raise(*this, kDetectNames,
                          {ObjectValue(chara->owner()), Variant(static_cast<int32_t>(entries->size()))});
}

// ---- spawn points ----

void EventHandler_SpawnPoint::StateChanged() { npcCreatedEvents.Reset(); }

void EventHandler_SpawnPoint::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    FileEvent(evt, id::CreatedNPC, npcCreatedEvents);
}

void EventHandler_SpawnPoint::CheckEvents() {
    SetEnabled(!npcCreatedEvents.empty());
    npcCreatedEvents.Trim();
}

void EventHandler_SpawnPoint::OnStarted() { hs::NoteMissingHost(*this); }

// The host is the spawn point, so the new character has to be passed along: its scene object as
// "npc" and its DataObject as "npcData".
void EventHandler_SpawnPoint::OnCreatedNPC(ActorCharacter* npc) {
    if (npcCreatedEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    if (!npc || !npc->owner()) {
        hs::LogGone(*this, id::CreatedNPC, "a character");
        return;
    }
    npcCreatedEvents.Raise(*this, kNpcNames, {ObjectValue(npc->owner()), npc->DataObject()});
}

// ---- area triggers ----

void EventHandler_TATrigger::StateChanged() {
    enterEvents.Reset();
    exitEvents.Reset();
    stayEvents.Reset();
}

void EventHandler_TATrigger::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    // The result is kept here, unlike in the other handlers, because only an event that was really
    // filed may make the host object stay active.
    const bool filed = FileEvent(evt, id::AreaTriggerEnter, enterEvents) ||
                       FileEvent(evt, id::AreaTriggerExit, exitEvents) || FileEvent(evt, id::AreaTriggerStay, stayEvents);
    // The trigger notifications reach only an active object.
    if (filed) nyxCirqKit::KeepHostObjectActive(*this);
}

void EventHandler_TATrigger::CheckEvents() {
    SetEnabled(!enterEvents.empty() || !exitEvents.empty() || !stayEvents.empty());
    enterEvents.Trim();
    exitEvents.Trim();
    stayEvents.Trim();
}

void EventHandler_TATrigger::OnStarted() {
    hs::NoteMissingHost(*this);
    // The area is looked up from this component at each start, and the field is registered as not
    // serialized, so it is not restored from stored data. When there is none, the error is logged
    // once here, and Raise then returns quietly instead of repeating it for every collider.
    at = GetComponent<ActorAreaTrigger>();
    if (!at) {
        platform::Log::Error(
            "The Area Trigger Events can only function if they are in a Cirq object placed on an Area Trigger.", this);
    }
}

// Applies the area's filter to the collider's object and, if it passes, runs the list with the
// kind of object and the object itself. The same filter serves entering, staying and leaving.
void EventHandler_TATrigger::Raise(nyxArgEventList<2>& list, platform::Collider& other) {
    if (list.empty()) return;
    ActorAreaTrigger* area = at.Get();
    if (!area) return;
    if (!hs::LiveHost(*this)) return;
    // A collider without an object leaves nothing to pass as "obj", so the notice is dropped
    // without a log entry.
    platform::SceneObject* object = other.owner();
    if (!object) return;
    using Only = ActorAreaTrigger::TriggerOnlyOn;
    // Read anew for each notice, so a change takes effect at once, also for things already inside.
    // A player passes under Any, Player and AnyExcludeNonCharacter as type 1; another character
    // passes under Any, NPC and AnyExcludeNonCharacter as type 2. An object without an
    // ActorCharacter, such as a crate, passes only under Any, as type 0. AnyExcludeNonCharacter
    // needs no test of its own: neither character test stops it, and the else branch turns
    // everything else away.
    const Only only = area->triggerOnlyOn;
    int32_t type = 0;  // 0 no character, 1 the player, 2 another character
    if (const auto* chara = object->GetComponent<ActorCharacter>()) {
        const bool player = chara->IsPlayer();
        if (only == Only::Player && !player) return;
        if (only == Only::NPC && player) return;
        type = player ? 1 : 2;
    } else if (only != Only::Any) {
        return;
    }
    list.Raise(*this, kAreaNames, {Variant(type), ObjectValue(object)});
}

void EventHandler_TATrigger::OverlapBeganStep(platform::Collider& other) { Raise(enterEvents, other); }
void EventHandler_TATrigger::OverlapEndedStep(platform::Collider& other) { Raise(exitEvents, other); }
void EventHandler_TATrigger::OverlapStayStep(platform::Collider& other) { Raise(stayEvents, other); }

// ---- registration ----

void registerTargetingEvents(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;

    // Stored under the controller's nested name; the controller module owns the controller.
    r.Class<NPCDetectedTarget>("nyxGame.NPCController.DetectedTarget", M)
        .Field("chara", &NPCDetectedTarget::chara)
        .Field("distance", &NPCDetectedTarget::distance);
    r.Enum<ActorAreaTrigger::TriggerOnlyOn>("nyxGame.AreaTrigger.TriggerOnlyOn", M,
                                       {{"Any", 0}, {"Player", 1}, {"NPC", 2}, {"AnyExcludeNonCharacter", 3}});
    r.Class<ActorAreaTrigger>("nyxGame.ActorAreaTrigger", M)
        .Field("triggerOnlyOn", &ActorAreaTrigger::triggerOnlyOn);

    // The quoted names are what a notice is addressed to, so they must match what the senders use.
    // A method can be renamed in C++ as long as its quoted name stays.
    r.Class<EventHandler_Targeting>("nyxGame.EventHandler_Targeting", M)
        .Receiver("OnTargetSelected", &EventHandler_Targeting::OnTargetSelected)
        .Receiver("OnTargetCleared", &EventHandler_Targeting::OnTargetCleared)
        .Receiver("OnInteractStarted", &EventHandler_Targeting::OnInteractStarted)
        .Receiver("OnInteractStopped", &EventHandler_Targeting::OnInteractStopped);
    r.Class<EventHandler_ObjectInteract>("nyxGame.EventHandler_ObjectInteract", M)
        .Receiver("OnInteract", &EventHandler_ObjectInteract::OnInteract)
        .Receiver("OnInteractStop", &EventHandler_ObjectInteract::OnInteractStop);
    r.Class<EventHandler_NPC>("nyxGame.EventHandler_NPC", M)
        .Receiver("OnDetectCharacters", &EventHandler_NPC::OnDetectCharacters);
    r.Class<EventHandler_SpawnPoint>("nyxGame.EventHandler_SpawnPoint", M);
    r.Class<EventHandler_TATrigger>("nyxGame.EventHandler_TATrigger", M)
        .Field("at", &EventHandler_TATrigger::at)
        .NotSerialized();

    constexpr const char* actor = "nyxRPG/Actor";
    constexpr const char* object = "nyxRPG/Object";
    // Begins with a space because it is appended to a full sentence in each of the four texts
    // below. They can share it since all four events go through the same Raise; its names must
    // agree with kTargetNames and its codes with TargetTypeCode.
    constexpr const char* targetVars =
        " Temporary variables: target (WorldObject), targetData (AssetObject), targetType (Int: 1 character, 2 "
        "object, 3 item, 0 other).";
    const std::string sel = std::string("Called when this character selects a target.") + targetVars;
    const std::string clr = std::string("Called when this character clears its selection.") + targetVars;
    const std::string start =
        std::string("Called when this character starts interacting with its target.") + targetVars;
    const std::string stop = std::string("Called when this character's interaction stops.") + targetVars;
    // The identifier given to each kind is the one AddEvent files by, so the two places have to
    // use the same constant.
    RegisterKind<ActorMakesSelectionEvent>(r, "ActorMakesSelectionEvent", actor, id::MakesSelection, sel.c_str());
    RegisterKind<ActorClearsSelectionEvent>(r, "ActorClearsSelectionEvent", actor, id::ClearsSelection, clr.c_str());
    RegisterKind<ActorInteractsWithEvent>(r, "ActorInteractsWithEvent", actor, id::StartsInteraction, start.c_str());
    RegisterKind<ActorInteractStoppedWithEvent>(r, "ActorInteractStoppedWithEvent", actor, id::StoppedInteraction,
                                                stop.c_str());

    constexpr const char* interact =
        "Called when a character starts interacting with this object. Temporary variables: character (WorldObject), "
        "characterData (AssetObject).";
    constexpr const char* interactStop =
        "Called when a character stops interacting with this object. Temporary variables: character (WorldObject), "
        "characterData (AssetObject).";
    // The object and actor kinds share identifier and text and differ in the path they are listed
    // under. EventHandler_ObjectInteract files by identifier, so both kinds end up in the same
    // list and run on the same notice.
    RegisterKind<ObjectOnInteractEvent>(r, "ObjectOnInteractEvent", object, id::Interact, interact);
    RegisterKind<ActorOnInteractEvent>(r, "ActorOnInteractEvent", actor, id::Interact, interact);
    RegisterKind<ObjectOnInteractStoppedEvent>(r, "ObjectOnInteractStoppedEvent", object, id::InteractStopped,
                                               interactStop);
    RegisterKind<ActorOnInteractStoppedEvent>(r, "ActorOnInteractStoppedEvent", actor, id::InteractStopped,
                                              interactStop);

    // No variables are mentioned, in keeping with the empty names and values in OnAIThink.
    RegisterKind<NPCAIThinkEvent>(r, "NPCAIThinkEvent", "nyxRPG/NPC", id::AIThink,
                                  "Called once per thinking interval of this non-player character.");
    RegisterKind<NPCDetectEvent>(
        r, "NPCDetectEvent", "nyxRPG/NPC", id::DetectCharacters,
        "Called when this non-player character detected other characters. Temporary variables: "
        "closest (WorldObject), total (Int).");
    RegisterKind<SpawnCreatedNPCEvent>(r, "SpawnCreatedNPCEvent", "nyxRPG/SpawnPoint", id::CreatedNPC,
                                       "Called when this spawn point created a character. Temporary variables: npc "
                                       "(WorldObject), npcData (AssetObject).");

    constexpr const char* area = "Trigger/Area Trigger";
    // The codes for "type" are worked out in EventHandler_TATrigger::Raise and must be kept equal
    // in all three texts. Which of them a program can meet depends on the area's filter: with
    // Player only 1 arrives, with AnyExcludeNonCharacter 1 or 2.
    RegisterKind<TA_TriggerEnterEvent>(
        r, "TA_TriggerEnterEvent", area, id::AreaTriggerEnter,
        "Called when something enters the area. Temporary variables: type (Int: 0 object, 1 "
        "player, 2 non-player character), obj (WorldObject).");
    RegisterKind<TA_TriggerExitEvent>(
        r, "TA_TriggerExitEvent", area, id::AreaTriggerExit,
        "Called when something leaves the area. Temporary variables: type (Int: 0 object, 1 "
        "player, 2 non-player character), obj (WorldObject).");
    RegisterKind<TA_TriggerStayEvent>(
        r, "TA_TriggerStayEvent", area, id::AreaTriggerStay,
        "Called every physics step for each thing inside the area. Temporary variables: type "
        "(Int: 0 object, 1 player, 2 non-player character), obj (WorldObject).");
}

// Brings in both groups of event types with one call.
void registerItemSkillAndTargetingEvents(platform::Registry& r) {
    registerItemSkillEvents(r);
    registerTargetingEvents(r);
}

}  // namespace nyxGame
