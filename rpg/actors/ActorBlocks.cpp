/*
 * Decides how long a block may go on using the actor or attribute it found, and does the lookups
 * and error logging that the block templates share. What a block keeps is stamped with the slot
 * load count; the next Get compares that stamp with the current count and drops the result when
 * they differ. The helpers in detail take the block as a plain nyxBlock, so one body serves every
 * template instance.
 */
#include "rpg/actors/ActorBlocks.h"

#include <algorithm>

#include "cirq/nyxCirq.h"
#include "foundation/Callbacks.h"
#include "platform/core/Registry.h"
#include "rpg/actors/ActorFactionManager.h"
#include "rpg/actors/FactionBlocks.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using nyxCirqKit::nyxBlock;
using platform::LogType;

// ---- what the blocks keep ----

namespace {

// Shared by all blocks. It only goes up and is not reset when another global object is heard, so a
// stamp from before a load cannot match again afterwards.
uint64_t slotLoads = 0;

// The global object whose load announcements are counted; a new one (the
// start-up scene loaded again) is listened to as well.
platform::Ref<GameGlobal>& HeardGlobal() {
    static platform::Ref<GameGlobal> heard;
    return heard;
}

}  // namespace

uint64_t SlotLoadCount() {
    GameGlobal* g = GameGlobal::Instance.Get();
    platform::Ref<GameGlobal>& heard = HeardGlobal();
    // Without a global object nothing is remembered, so a later call tries again; loads announced
    // before the listener is registered are not counted.
    if (g && heard.Get() != g) {
        heard = g;
        // One listener for every block: a per-block one would have to be
        // taken back whenever a program is rebuilt.
        GameGlobal::RegisterLoadSaveListener(
            nullptr,
            nyxCommon::GeneralCallback(&slotLoads, "ActorBlocksSlotLoad",
                                       [](const platform::Variant&, const nyxCommon::CallbackArgs&) { ++slotLoads; }),
            nullptr, nullptr);
    }
    return slotLoads;
}

Actor* KeptActor::Get() {
    Actor* a = actor_.Get();
    // For example, an actor kept at count 2 is returned while the count is 2; after one more load
    // the count is 3, and the block has to search again.
    if (a && loads_ == SlotLoadCount()) return a;
    actor_ = nullptr;
    return nullptr;
}

void KeptActor::Keep(Actor* actor) {
    actor_ = actor;
    loads_ = SlotLoadCount();
}

ActorAttribute* KeptAttribute::Get() {
    Actor* a = actor_.Get();
    ActorClass* c = class_.Get();
    // The null checks must stay in front, because the later terms dereference a and c. The search
    // compares the kept pointer, not a name, so a rebuilt attribute of the same name does not pass
    // for the old one.
    const bool current = a && c && attrib_ && a->actorClass() == c && loads_ == SlotLoadCount() &&
                         std::find(c->attributes().begin(), c->attributes().end(), attrib_) != c->attributes().end();
    if (current) return attrib_.get();
    Forget();
    return nullptr;
}

void KeptAttribute::Keep(Actor* actor, const ActorAttributePtr& attrib) {
    actor_ = actor;
    class_ = actor ? actor->actorClass() : nullptr;
    attrib_ = attrib;
    loads_ = SlotLoadCount();
}

void KeptAttribute::Forget() {
    actor_ = nullptr;
    class_ = nullptr;
    attrib_ = nullptr;
}

// ---- the shapes' shared steps ----

namespace detail {

platform::SceneObject* TargetObject(nyxBlock& b, nyxCirqKit::WorldObject_Value* target) {
    if (target) return target->RunAndGetWorldObject();
    return b.owningCirq ? b.owningCirq->owner() : nullptr;
}

Actor* FindActor(nyxBlock& b, nyxCirqKit::WorldObject_Value* target, const char* message) {
    platform::SceneObject* o = TargetObject(b, target);
    Actor* a = o ? o->GetComponent<Actor>() : nullptr;
    // One message covers both a missing object and an object without an Actor.
    if (!a) b.Log(LogType::Error, message);
    return a;
}

ActorClass* ClassOf(nyxBlock& b, Actor& a) {
    ActorClass* c = a.actorClass();
    if (!c) b.Log(LogType::Warning, "The Actor [" + a.ObjectPrettyName() + "] has no Actor Class.");
    return c;
}

void PrepareActorBlock(nyxBlock& b, nyxCirqKit::WorldObject_Value* target, bool& cacheTarget) {
    SetupGameBlock(b);
    // This writes to the block's own field through the reference, overriding an authored false.
    if (!target) cacheTarget = true;
    // Called for its side effect: it starts the listening at creation, if a global object exists,
    // rather than at the first Keep.
    SlotLoadCount();
}

void LogNoAttribute(nyxBlock& b, const std::string& attribName, const Actor& a, bool prettyActorName) {
    const std::string actorName = prettyActorName ? a.ObjectPrettyName() : (a.def ? a.def->screenName : "");
    b.Log(LogType::Error, "The Attribute [" + attribName + "] could not be found on the Actor [" + actorName + "]");
}

nyxCirqKit::nyxBlockFieldAttribute TargetLabel(const char* name, const char* after) {
    nyxCirqKit::nyxBlockFieldAttribute f = nyxCirqKit::SelfTargetLabel(name, "Target - GameObject");
    f.ShowAfterField = after;
    return f;
}

nyxCirqKit::nyxBlockFieldAttribute CacheLabel() {
    return FieldLabel("Cache target", "",
                      "Keep the actor found for the next runs. Always on when the target is not set.");
}

nyxCirqKit::nyxBlockFieldAttribute InfluenceLabel() {
    return FieldLabel("with influence", "Influence - GameObject", "", "-none-");
}

bool CheckFaction(nyxBlock& b, nyxCirqKit::String_Value*& ident, const FactionFieldDataPtr& picked,
                  nyxCommon::UniqueIDPtr& id, const char* notSet) {
    if (picked && picked->IsValid()) {
        id = std::make_shared<nyxCommon::UniqueID>(picked->id);
        // Clearing the caller's pointer is what makes ResolveFaction take the identifier branch
        // later, since it tests the text first.
        ident = nullptr;
        return true;
    }
    if (ident) return true;
    b.Log(LogType::Error, notSet);
    return false;
}

ActorFaction* ResolveFaction(nyxCirqKit::String_Value* ident, nyxGameObjectIdentifyingType identType,
                             const nyxCommon::UniqueIDPtr& id) {
    ActorFactionManager* manager = ActorFactionManager::Instance();
    if (!manager) return nullptr;
    // The text block runs on each call, and an identifier is used only when there is no text.
    if (ident) return manager->GetRuntimeByIdent(ident->RunAndReadString(), identType);
    return manager->GetRuntimeById(id);
}

nyxCirqKit::nyxBlockFieldAttribute FactionTextLabel(const char* label, const char* pickedField) {
    nyxCirqKit::nyxBlockFieldAttribute text = FieldLabel(label, "Faction Ident - String", "", "-picked-");
    text.ShowIfTargetFieldInvalid = pickedField;
    return text;
}

nyxCirqKit::nyxBlockFieldAttribute PickedFactionLabel(const char* label) {
    return FieldLabel(label, "Faction", "", "-invalid-");
}

}  // namespace detail

// ---- registration ----

void registerActorBlocks(platform::Registry& r) {
    // The numbers must equal the enumerators of SetTo.
    r.Enum<Actor_SetEssential_nyxBlock::SetTo>("nyxGame.Actor_SetEssential_nyxBlock.SetTo", nyxCommon::kRpgModule,
                                               {{"Essential", 0}, {"NonEssential", 1}});
    NYX_REGISTER_BLOCKS(ActorFamily, r);
    registerFactionBlocks(r);
}

}  // namespace nyxGame
