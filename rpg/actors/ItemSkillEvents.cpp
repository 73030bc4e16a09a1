/*
 * Files a program's item and skill events into one list per kind, then runs the matching list when
 * a bag, an equipment slot or a skill announces something. AddEvent sorts by ident, CheckEvents
 * enables the handler only if something was filed, and StateChanged empties the lists. An
 * announcement leaves early when its list is empty or the host is gone; otherwise its values are
 * paired by position with a table of variable names and raised. Validation differs: it runs its
 * events one by one and reads an answer from each. The registration at the end ties each kind to
 * the ident used for filing.
 */
#include "rpg/actors/ItemSkillEvents.h"

#include <string>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/EventHandlerSupport.h"
#include "rpg/actors/ActorItem.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/Targetable.h"

namespace nyxGame {

using nyxCirqKit::FileEvent;
using nyxCirqKit::nyxArgEventList;
using nyxCirqKit::nyxEvent;
using nyxCirqKit::ObjectValue;
using handlersupport::RegisterKind;
using platform::Variant;
using platform::Vector3;
namespace id = ItemSkillEventIdent;
namespace hs = handlersupport;

namespace {

// Names and values meet by position alone: the order here must match the value list in RaiseItem,
// or a program reads one value under another's name.
constexpr nyxArgEventList<3>::Names kBagNames{"bagSlot", "item", "owner"};
// Differs from the bag table in its first name only, which lets RaiseItem build one value list for
// both.
constexpr nyxArgEventList<3>::Names kEquipNames{"equipSlot", "item", "owner"};
constexpr nyxArgEventList<2>::Names kCurrencyNames{"amount", "owner"};

// Shared by the name tables and by OnValidateSkill, which sets its variables by hand, so a program
// finds the same four names in every skill event.
constexpr const char* kSkillOwner = "skillOwner";
constexpr const char* kSkillObject = "skillObject";
constexpr const char* kSkillOwnerData = "skillOwnerData";
constexpr const char* kSkillData = "skillData";

// The four shared names come first here, then the two positions, in the order OnActivate lists its
// values.
constexpr nyxArgEventList<6>::Names kActivateNames{kSkillOwner,     kSkillObject, kSkillOwnerData,
                                                   kSkillData,      "selectedPos", "mouseClickPos"};
constexpr nyxArgEventList<8>::Names kEffectNames{kSkillOwner,       kSkillObject,   kSkillOwnerData,
                                                 kSkillData,        "targetLocation", "targetObject",
                                                 "projectileForward", "projectileObject"};
// Unlike the activate and effect tables, the hit object and point stand between the two objects
// and the two data values: position 2 is hitObject here but skillOwnerData in kEffectNames.
// RaiseHit follows this order.
constexpr nyxArgEventList<8>::Names kHitNames{kSkillOwner,     kSkillObject, "hitObject",     "hitPoint",
                                              kSkillOwnerData, kSkillData,   "hitObjectData", "projectileObject"};
// Matches kHitNames except in the last place, which carries a number instead of the projectile.
// That is why RaiseHit takes its last value ready-made from the caller.
constexpr nyxArgEventList<8>::Names kProxyHitNames{kSkillOwner,     kSkillObject, "hitObject",     "hitPoint",
                                                   kSkillOwnerData, kSkillData,   "hitObjectData", "proxyNumber"};
// As in the hit tables, the event's own position and flag come before the data values, and the
// projectile comes last.
constexpr nyxArgEventList<7>::Names kFizzleNames{kSkillOwner,     kSkillObject, "fizzlePos",       "wasObstacle",
                                                 kSkillOwnerData, kSkillData,   "projectileObject"};

// The four values every skill entry passes, in the order of its names.
struct SkillValues {
    Variant owner, object, ownerData, data;
    // The skill must not be null, since it is dereferenced here; callers test it first. The owner
    // may be null, and then both owner values are made from a null object.
    SkillValues(Actor* skillOwner, ActorSkill* skill)
        : owner(ObjectValue(skillOwner ? skillOwner->owner() : nullptr)),
          // Skill::owner() is its actor; the object is the component's.
          object(ObjectValue(skill->platform::Component::owner())),
          ownerData(ObjectValue(skillOwner)),
          data(ObjectValue(skill)) {}
};

}  // namespace

// ---- items ----

void EventHandler_Item::StateChanged() {
    // Every list has to be emptied, or events filed earlier would still run beside those AddEvent
    // files next.
    pickupEvents.Reset();
    removeEvents.Reset();
    useEvents.Reset();
    equipEvents.Reset();
    unequipEvents.Reset();
    addCurrencyEvents.Reset();
    remCurrencyEvents.Reset();
}

// Puts an event in the list its ident belongs to. The chain stops at the first FileEvent that
// returns true, so later lists are not tried; an event whose ident matches none is left out
// without a message.
void EventHandler_Item::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    (void)(FileEvent(evt, id::AddItemToBag, pickupEvents) || FileEvent(evt, id::RemoveItemFromBag, removeEvents) ||
           FileEvent(evt, id::UseItemFromBag, useEvents) || FileEvent(evt, id::EquipItem, equipEvents) ||
           FileEvent(evt, id::UnEquipItem, unequipEvents) || FileEvent(evt, id::AddCurrency, addCurrencyEvents) ||
           FileEvent(evt, id::RemoveCurrency, remCurrencyEvents));
}

void EventHandler_Item::CheckEvents() {
    // One filed event of any kind is enough to keep the handler enabled. A new list must be added
    // to this test as well as to StateChanged and AddEvent, or a program using only that kind
    // would leave the handler disabled.
    SetEnabled(!pickupEvents.empty() || !removeEvents.empty() || !useEvents.empty() || !equipEvents.empty() ||
               !unequipEvents.empty() || !addCurrencyEvents.empty() || !remCurrencyEvents.empty());
    pickupEvents.Trim();
    removeEvents.Trim();
    useEvents.Trim();
    equipEvents.Trim();
    unequipEvents.Trim();
    addCurrencyEvents.Trim();
    remCurrencyEvents.Trim();
}

void EventHandler_Item::OnStarted() { hs::NoteMissingHost(*this); }

// Common path of the five item announcements. The flag only picks the name of the first variable:
// slot 3 becomes bagSlot = 3 when it is false and equipSlot = 3 when it is true. The ident serves
// the log message alone.
void EventHandler_Item::RaiseItem(nyxArgEventList<3>& list, const char* ident, bool inEquipment, const Message& msg) {
    // Tested first, so an announcement nobody listens to costs nothing and logs nothing, even when
    // its item is gone.
    if (list.empty()) return;
    if (!hs::LiveHost(*this)) return;
    // The message holds a handle, so the item may have gone since the message was made. The event
    // is then dropped and logged, because a program expects an item. The owner is not tested and
    // is passed on as it is.
    ActorItem* item = msg.item.Get();
    if (!item) {
        hs::LogGone(*this, ident, "an item");
        return;
    }
    list.Raise(*this, inEquipment ? kEquipNames : kBagNames,
               {Variant(msg.slot), ObjectValue(item), ObjectValue(msg.owner.Get())});
}

// The amount travels in the message's slot field: slot = 250 reaches the program as amount = 250.
// The item is not looked at, since currency has none.
void EventHandler_Item::RaiseCurrency(nyxArgEventList<2>& list, const Message& msg) {
    if (list.empty()) return;
    if (!hs::LiveHost(*this)) return;
    list.Raise(*this, kCurrencyNames, {Variant(msg.slot), ObjectValue(msg.owner.Get())});
}

void EventHandler_Item::OnItemAddedToBag(const Message& msg) { RaiseItem(pickupEvents, id::AddItemToBag, false, msg); }
void EventHandler_Item::OnItemRemovedFromBag(const Message& msg) {
    RaiseItem(removeEvents, id::RemoveItemFromBag, false, msg);
}
void EventHandler_Item::OnItemUse(const Message& msg) { RaiseItem(useEvents, id::UseItemFromBag, false, msg); }
// Equipment passes true, so the program sees the slot as equipSlot; the bag entries pass false.
void EventHandler_Item::OnItemEquipped(const Message& msg) { RaiseItem(equipEvents, id::EquipItem, true, msg); }
void EventHandler_Item::OnItemUnEquipped(const Message& msg) { RaiseItem(unequipEvents, id::UnEquipItem, true, msg); }
void EventHandler_Item::OnCurrencyAddedToBag(const Message& msg) { RaiseCurrency(addCurrencyEvents, msg); }
void EventHandler_Item::OnCurrencyRemovedFromBag(const Message& msg) { RaiseCurrency(remCurrencyEvents, msg); }

// ---- skills ----

void EventHandler_Skills::StateChanged() {
    // All seven lists are emptied together. The validate list is a plain vector of pointers, so
    // clearing it drops the pointers without deleting the events.
    activateEvents.Reset();
    effectEvents.Reset();
    hitEvents.Reset();
    hit2Events.Reset();
    hit3Events.Reset();
    fizzleEvents.Reset();
    validateEvents = {};
}

// Works as the item handler's AddEvent does, over the skill idents. The validate events go to a
// plain vector through the same FileEvent call.
void EventHandler_Skills::AddEvent(nyxEvent* evt) {
    if (!evt) return;
    hs::AdoptHost(*this);
    (void)(FileEvent(evt, id::SkillActivate, activateEvents) || FileEvent(evt, id::SkillEffect, effectEvents) ||
           FileEvent(evt, id::SkillHit, hitEvents) || FileEvent(evt, id::SkillSecondaryHit, hit2Events) ||
           FileEvent(evt, id::SkillProxyHit, hit3Events) || FileEvent(evt, id::SkillFizzle, fizzleEvents) ||
           FileEvent(evt, id::Validate, validateEvents));
}

void EventHandler_Skills::CheckEvents() {
    // Validate events count too: a program with nothing but an "On Validate" event still needs its
    // handler enabled.
    SetEnabled(!activateEvents.empty() || !effectEvents.empty() || !hitEvents.empty() || !hit2Events.empty() ||
               !hit3Events.empty() || !fizzleEvents.empty() || !validateEvents.empty());
    activateEvents.Trim();
    effectEvents.Trim();
    hitEvents.Trim();
    hit2Events.Trim();
    hit3Events.Trim();
    fizzleEvents.Trim();
    validateEvents.shrink_to_fit();
}

void EventHandler_Skills::OnStarted() { hs::NoteMissingHost(*this); }

// Runs the validate events in list order and stops at the first one that does not answer true.
// With answers true, false, true the third event never runs and the result is false. No events, or
// no live host at the start, allows the skill; a missing skill, or a host or handler lost during
// the walk, refuses it.
bool EventHandler_Skills::OnValidateSkill(Actor* skillOwner, ActorSkill* skillObject) {
    if (validateEvents.empty()) return true;
    // Without its host the program that would judge is gone, as for a skill
    // that has no handler at all.
    if (!hs::LiveHost(*this)) return true;
    // Has to come before SkillValues is built, which dereferences the skill.
    if (!skillObject) {
        hs::LogGone(*this, id::Validate, "a skill");
        return false;
    }
    // Built once before the loop, so every event is given the same four values even if an earlier
    // one changed its temporary variables.
    const SkillValues values(skillOwner, skillObject);
    // A program run below may remove this handler. The handle shows that after each run, before
    // any member is touched again.
    const platform::Ref<nyxEventHandler> alive(this);
    // By position over the field as it is now: after a state switch the walk
    // goes on over the new state's events.
    for (std::size_t i = 0; i < validateEvents.size(); ++i) {
        nyxEvent* evt = validateEvents[i];
        // Fetched again on each turn, because the previous event may have removed the host. Losing
        // it midway refuses the skill, since the remaining events can no longer be asked.
        nyxCirqKit::nyxCirq* host = cirqObject.Get();
        if (!host || !evt) return false;
        // These are set before the run so the program can read them, under the same names as in
        // the other skill events.
        evt->SetTempVarValue(kSkillOwner, values.owner);
        evt->SetTempVarValue(kSkillObject, values.object);
        evt->SetTempVarValue(kSkillOwnerData, values.ownerData);
        evt->SetTempVarValue(kSkillData, values.data);
        // An answer left by an earlier run must not decide this one.
        evt->returnValue = Variant();
        host->RunEvent(evt);
        // Must directly follow the run: the loop condition and the log call both use this object.
        if (!alive) return false;
        bool answer = false;
        // An event that leaves its return value unset, or sets one that does not convert to a
        // boolean, refuses the skill and logs an error, so a forgotten answer is not taken as
        // consent.
        if (!nyxCommon::nyxReflectionUtil::TryGetBool(evt->returnValue, answer)) {
            platform::Log::Error("[On Validate] for Skill [" + skillObject->ToString() +
                                     "] could not perform as the Event did not set its Return Value or it could not "
                                     "be converted to a Boolean (True/ False) value.",
                                 this);
            return false;
        }
        if (!answer) return false;
    }
    return true;
}

// The checks run in a fixed order: an empty list and a dead host end quietly, while a missing
// skill is logged. The skill test must stay ahead of SkillValues.
void EventHandler_Skills::OnActivate(Actor* skillOwner, ActorSkill* skillObject, Vector3 selectedPos,
                                     Vector3 mouseClickPos) {
    if (activateEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    if (!skillObject) {
        hs::LogGone(*this, id::SkillActivate, "a skill");
        return;
    }
    const SkillValues s(skillOwner, skillObject);
    activateEvents.Raise(*this, kActivateNames,
                         {s.owner, s.object, s.ownerData, s.data, Variant(selectedPos), Variant(mouseClickPos)});
}

// Only the skill is required. The target object and projectile go through ObjectValue untested, so
// a program may receive no object for either.
void EventHandler_Skills::OnEffect(Actor* skillOwner, ActorSkill* skillObject, Vector3 targetLocation,
                                   platform::SceneObject* targetObject, Vector3 projectileForward,
                                   platform::SceneObject* projectile) {
    if (effectEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    if (!skillObject) {
        hs::LogGone(*this, id::SkillEffect, "a skill");
        return;
    }
    const SkillValues s(skillOwner, skillObject);
    effectEvents.Raise(*this, kEffectNames,
                       {s.owner, s.object, s.ownerData, s.data, Variant(targetLocation), ObjectValue(targetObject),
                        Variant(projectileForward), ObjectValue(projectile)});
}

// Common path of the three hit kinds. It leaves the empty-list test to its callers, which make it
// before they build the last value. Both the skill and the target must exist, because both are
// dereferenced while the values are built.
void EventHandler_Skills::RaiseHit(nyxArgEventList<8>& list, const nyxArgEventList<8>::Names& names,
                                   const char* ident, Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject,
                                   Vector3 hitPoint, const Variant& last) {
    if (!hs::LiveHost(*this)) return;
    if (!skillObject) {
        hs::LogGone(*this, ident, "a skill");
        return;
    }
    if (!hitObject) {
        hs::LogGone(*this, ident, "a hit target");
        return;
    }
    const SkillValues s(skillOwner, skillObject);
    list.Raise(*this, names,
               {s.owner, s.object, ObjectValue(hitObject->owner()), Variant(hitPoint), s.ownerData, s.data,
                hitObject->DataObject(), last});
}

void EventHandler_Skills::OnHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject, Vector3 hitPoint,
                                platform::SceneObject* projectile) {
    if (hitEvents.empty()) return;
    RaiseHit(hitEvents, kHitNames, id::SkillHit, skillOwner, skillObject, hitObject, hitPoint, ObjectValue(projectile));
}

// Uses the same names as a direct hit; only the list and the logged ident differ, so one program
// body can serve both kinds.
void EventHandler_Skills::OnSecondaryHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject,
                                         Vector3 hitPoint, platform::SceneObject* projectile) {
    if (hit2Events.empty()) return;
    RaiseHit(hit2Events, kHitNames, id::SkillSecondaryHit, skillOwner, skillObject, hitObject, hitPoint,
             ObjectValue(projectile));
}

// Passes the proxy number as the last value, which is why it needs kProxyHitNames: with kHitNames
// the number would arrive as projectileObject.
void EventHandler_Skills::OnProxyHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject, Vector3 hitPoint,
                                     float proxyNumber) {
    if (hit3Events.empty()) return;
    RaiseHit(hit3Events, kProxyHitNames, id::SkillProxyHit, skillOwner, skillObject, hitObject, hitPoint,
             Variant(proxyNumber));
}

// A fizzle has no target to test, only a point and a flag, so it raises its list directly instead
// of going through RaiseHit.
void EventHandler_Skills::OnFizzle(Actor* skillOwner, ActorSkill* skillObject, Vector3 fizzlePos, bool wasObstacle,
                                   platform::SceneObject* projectile) {
    if (fizzleEvents.empty()) return;
    if (!hs::LiveHost(*this)) return;
    if (!skillObject) {
        hs::LogGone(*this, id::SkillFizzle, "a skill");
        return;
    }
    const SkillValues s(skillOwner, skillObject);
    fizzleEvents.Raise(*this, kFizzleNames,
                       {s.owner, s.object, Variant(fizzlePos), Variant(wasObstacle), s.ownerData, s.data,
                        ObjectValue(projectile)});
}

// ---- registration ----

void registerItemSkillEvents(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;

    // The field names given here are the ones the registry knows these members by; the string need
    // not follow a renamed member by itself.
    r.Class<ActorItem>("nyxGame.ActorItem", M)
        .Field("def", &ActorItem::def)
        .Field("blueprintId", &ActorItem::blueprintId);
    r.Class<EventHandler_Item>("nyxGame.EventHandler_Item", M);
    r.Class<EventHandler_Skills>("nyxGame.EventHandler_Skills", M);

    constexpr const char* items = "nyxRPG/Items";
    // Each kind is registered with the same ident constant AddEvent files by, so the two cannot
    // drift apart. The variables in the description are plain text: a change to a name table must
    // be repeated here by hand.
    RegisterKind<OnAddItemToBagEvent>(
        r, "OnAddItemToBagEvent", items, id::AddItemToBag,
        "Called when an item was added to the bag. Temporary variables: bagSlot (Int), item "
        "(AssetObject), owner (WorldObject).");
    RegisterKind<OnRemoveItemFromBagEvent>(
        r, "OnRemoveItemFromBagEvent", items, id::RemoveItemFromBag,
        "Called when an item was removed from the bag. Temporary variables: bagSlot (Int), "
        "item (AssetObject), owner (WorldObject).");
    // The class and its registered name share this spelling, while filing goes by the ident, so
    // the spelling plays no part in which list the event reaches.
    RegisterKind<OntemUseEvent>(r, "OntemUseEvent", items, id::UseItemFromBag,
                                "Called when an item of the bag is used. Temporary variables: bagSlot (Int), item "
                                "(AssetObject), owner (WorldObject).");
    // The first variable is equipSlot here, in line with kEquipNames; the bag kinds above say
    // bagSlot.
    RegisterKind<OnEquipItemEvent>(r, "OnEquipItemEvent", items, id::EquipItem,
                                   "Called when an item was equipped. Temporary variables: equipSlot (Int), item "
                                   "(AssetObject), owner (WorldObject).");
    RegisterKind<OnUnEquipItemEvent>(r, "OnUnEquipItemEvent", items, id::UnEquipItem,
                                     "Called when an item was unequipped. Temporary variables: equipSlot (Int), item "
                                     "(AssetObject), owner (WorldObject).");
    RegisterKind<OnAddCurrencyToBagEvent>(
        r, "OnAddCurrencyToBagEvent", items, id::AddCurrency,
        "Called when currency was added to the bag. Temporary variables: amount (Int), "
        "owner (WorldObject).");
    RegisterKind<OnRemCurrencyFromBagEvent>(
        r, "OnRemCurrencyFromBagEvent", items, id::RemoveCurrency,
        "Called when currency was taken from the bag. Temporary variables: amount (Int), "
        "owner (WorldObject).");

    constexpr const char* skills = "nyxRPG/Skill";
    RegisterKind<SkillActivateEvent>(
        r, "SkillActivateEvent", skills, id::SkillActivate,
        "Called when the skill starts executing. Temporary variables: skillOwner (WorldObject), "
        "skillObject (WorldObject), skillOwnerData (AssetObject), skillData (AssetObject), "
        "selectedPos (Vector3), mouseClickPos (Vector3).");
    RegisterKind<SkillEffectEvent>(
        r, "SkillEffectEvent", skills, id::SkillEffect,
        "Called when the skill's effect is made. Temporary variables: skillOwner (WorldObject), "
        "skillObject (WorldObject), skillOwnerData (AssetObject), skillData (AssetObject), "
        "targetLocation (Vector3), targetObject (WorldObject), projectileForward (Vector3), "
        "projectileObject (WorldObject).");
    RegisterKind<SkillHitEvent>(
        r, "SkillHitEvent", skills, id::SkillHit,
        "Called when the skill hits a valid target. Temporary variables: skillOwner (WorldObject), "
        "skillObject (WorldObject), hitObject (WorldObject), hitPoint (Vector3), skillOwnerData "
        "(AssetObject), skillData (AssetObject), hitObjectData (AssetObject), projectileObject "
        "(WorldObject).");
    // The class name says Second while the ident says Secondary; the ident decides, and leads to
    // hit2Events.
    RegisterKind<SkillSecondHitEvent>(
        r, "SkillSecondHitEvent", skills, id::SkillSecondaryHit,
        "Called for each secondary target of a hit. Temporary variables: skillOwner "
        "(WorldObject), skillObject (WorldObject), hitObject (WorldObject), hitPoint (Vector3), "
        "skillOwnerData (AssetObject), skillData (AssetObject), hitObjectData (AssetObject), "
        "projectileObject (WorldObject).");
    RegisterKind<SkillProxyHitEvent>(
        r, "SkillProxyHitEvent", skills, id::SkillProxyHit,
        "Called for a proxy hit. Temporary variables: skillOwner (WorldObject), skillObject "
        "(WorldObject), hitObject (WorldObject), hitPoint (Vector3), skillOwnerData "
        "(AssetObject), skillData (AssetObject), hitObjectData (AssetObject), proxyNumber "
        "(Float).");
    RegisterKind<SkillFizzleEvent>(
        r, "SkillFizzleEvent", skills, id::SkillFizzle,
        "Called when a projectile ends without a valid hit. Temporary variables: skillOwner "
        "(WorldObject), skillObject (WorldObject), fizzlePos (Vector3), wasObstacle (Bool), "
        "skillOwnerData (AssetObject), skillData (AssetObject), projectileObject (WorldObject).");
    // The only kind here whose return value is read back. OnValidateSkill clears it before each
    // run, so the program has to set it every time.
    RegisterKind<SkillValidateEvent>(
        r, "SkillValidateEvent", skills, id::Validate,
        "Called before the skill executes; set the return value to True to let it execute. "
        "Temporary variables: skillOwner (WorldObject), skillObject (WorldObject), "
        "skillOwnerData (AssetObject), skillData (AssetObject).");
}

}  // namespace nyxGame
