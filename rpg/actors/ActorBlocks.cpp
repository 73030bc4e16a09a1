#include "rpg/actors/ActorBlocks.h"

#include <algorithm>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "foundation/Callbacks.h"
#include "foundation/Modules.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "rpg/actors/CharacterControllerBase.h"
#include "rpg/actors/FactionBlocks.h"
#include "rpg/actors/Player.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;
using platform::LogType;

// ---- what the blocks keep ----

namespace {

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

// ---- finding the actor ----

namespace {

constexpr const char* kNoActor = "The Target is invalid. Could not find any nyxGame related Actor component on it.";
constexpr const char* kNoActorKillRestore =
    "The Target is invalid. Could not find the nyxGame related Actor component on it.";
constexpr const char* kFieldsNotSet = "All fields should be set.";

// The target's object, or the block's own object when the target is not set.
platform::SceneObject* TargetObject(nyxBlock& b, nyxCirqKit::WorldObject_Value* target) {
    if (target) return target->RunAndGetWorldObject();
    return b.owningCirq ? b.owningCirq->owner() : nullptr;
}

platform::SceneObject* InfluenceOf(nyxCirqKit::WorldObject_Value* influence) {
    return influence ? influence->RunAndGetWorldObject() : nullptr;
}

// Creation step of the twelve actor blocks. A block on its own object always
// keeps what it finds: that object does not change.
template <class B> void PrepareActorBlock(B& b) {
    SetupGameBlock(b);
    if (!b.target) b.cacheTarget = true;
    SlotLoadCount();
}

Actor* FindActor(nyxBlock& b, nyxCirqKit::WorldObject_Value* target, const char* message) {
    platform::SceneObject* o = TargetObject(b, target);
    Actor* a = o ? o->GetComponent<Actor>() : nullptr;
    if (!a) b.Log(LogType::Error, message);
    return a;
}

// The class the level and attribute blocks need. An actor whose class is
// not made yet (a persisted class comes with the actor's load) may have one
// later, so the block stays valid.
ActorClass* ClassOf(nyxBlock& b, Actor& a) {
    ActorClass* c = a.actorClass();
    if (!c) b.Log(LogType::Warning, "The Actor [" + a.ObjectPrettyName() + "] has no Actor Class.");
    return c;
}

// Finds the actor (or takes the kept one), acts on it and keeps it for the
// next run when the block caches its target.
template <class B, class Act> BlockReturn WithActor(B& b, const char* message, Act&& act) {
    Actor* a = b.actor.Get();
    if (!a) a = FindActor(b, b.target, message);
    if (!a) return BlockReturn::Error;
    const BlockReturn r = act(*a);
    if (r != BlockReturn::OK) return r;
    if (b.cacheTarget) b.actor.Keep(a);
    else b.actor.Forget();
    return BlockReturn::OK;
}

template <class B, class Act> BlockReturn WithClass(B& b, Act&& act) {
    return WithActor(b, kNoActor, [&](Actor& a) {
        ActorClass* c = ClassOf(b, a);
        if (!c) return BlockReturn::Error;
        act(*c);
        return BlockReturn::OK;
    });
}

// The same for the attribute named by the block's name and ident type.
template <class B, class Act> BlockReturn WithAttribute(B& b, bool prettyActorName, Act&& act) {
    if (ActorAttribute* kept = b.attrib.Get()) {
        act(*kept);
        if (!b.cacheTarget) b.attrib.Forget();
        return BlockReturn::OK;
    }
    Actor* a = FindActor(b, b.target, kNoActor);
    if (!a) return BlockReturn::Error;
    ActorClass* c = ClassOf(b, *a);
    if (!c) return BlockReturn::Error;
    ActorAttributePtr attr = c->GetAttribute(b.attribName, b.identType);
    if (!attr) {
        const std::string actorName = prettyActorName ? a->ObjectPrettyName() : (a->def ? a->def->screenName : "");
        b.Log(LogType::Error,
              "The Attribute [" + b.attribName + "] could not be found on the Actor [" + actorName + "]");
        return BlockReturn::Error;
    }
    act(*attr);
    if (b.cacheTarget) b.attrib.Keep(a, attr);
    return BlockReturn::OK;
}

// The status of an actor towards the player's actor. Without a player only
// an override can say anything; otherwise there is no one to be hostile to.
StatusTowardsOther StatusTowardsPlayer(Actor& a) {
    CharacterControllerBase* player = Player::Instance.Get();
    if (Actor* playerActor = player ? player->GetComponent<Actor>() : nullptr) {
        return a.HighestStatusToTarget(playerActor);
    }
    return a.overwriteStatus ? a.statusTowardsPlayer : StatusTowardsOther::Friendly;
}

}  // namespace

// ---- attributes ----

void ActorAttribute_Change_nyxBlock::Created() {
    PrepareActorBlock(*this);
    if (!val) Log(LogType::Error, kFieldsNotSet);
}

BlockReturn ActorAttribute_Change_nyxBlock::Run(BlockReturn) {
    return WithAttribute(*this, false, [&](ActorAttribute& a) {
        const float by = val->RunAndGetFloat();
        switch (valueType) {
            case ActorAttribute::ValueType::Value: a.ChangeBaseValueBy(platform::FloatToInt(by)); break;
            case ActorAttribute::ValueType::ConsumableValue:
                a.SetConsumableValue(a.ConsumableValue() + by, InfluenceOf(influence));
                break;
            case ActorAttribute::ValueType::Bonus: a.ChangeSimpleBonus(platform::FloatToInt(by)); break;
        }
    });
}

void ActorAttribute_Get_nyxBlock::Created() { PrepareActorBlock(*this); }

BlockReturn ActorAttribute_Get_nyxBlock::Run(BlockReturn) {
    return WithAttribute(*this, true, [&](ActorAttribute& a) {
        switch (valueType) {
            case ActorAttribute::ValueType::Value: value = a.Value(); break;
            case ActorAttribute::ValueType::ConsumableValue: value = a.ConsumableValue(); break;
            case ActorAttribute::ValueType::Bonus: value = a.BonusValue(); break;
        }
    });
}

void ActorAttribute_Set_nyxBlock::Created() {
    PrepareActorBlock(*this);
    if (!val) Log(LogType::Error, kFieldsNotSet);
}

BlockReturn ActorAttribute_Set_nyxBlock::Run(BlockReturn) {
    return WithAttribute(*this, false, [&](ActorAttribute& a) {
        const float to = val->RunAndGetFloat();
        switch (valueType) {
            case ActorAttribute::ValueType::Value: a.SetBaseValue(platform::FloatToInt(to)); break;
            case ActorAttribute::ValueType::ConsumableValue: a.SetConsumableValue(to, InfluenceOf(influence)); break;
            case ActorAttribute::ValueType::Bonus: a.SetSimpleBonus(platform::FloatToInt(to)); break;
        }
    });
}

// ---- level and experience ----

void ActorLevel_Get_nyxBlock::Created() { PrepareActorBlock(*this); }

BlockReturn ActorLevel_Get_nyxBlock::Run(BlockReturn) {
    return WithClass(*this, [&](ActorClass& c) { value = c.currLevel(); });
}

void ActorLevel_Set_nyxBlock::Created() {
    PrepareActorBlock(*this);
    if (!val) Log(LogType::Error, kFieldsNotSet);
}

BlockReturn ActorLevel_Set_nyxBlock::Run(BlockReturn) {
    return WithClass(*this, [&](ActorClass& c) { c.SetCurrLevel(val->RunAndGetInt()); });
}

void Get_XPNeeded_nyxBlock::Created() {
    PrepareActorBlock(*this);
    if (!lv) Log(LogType::Error, "Level should be set.");
}

BlockReturn Get_XPNeeded_nyxBlock::Run(BlockReturn) {
    return WithClass(*this, [&](ActorClass& c) { value = static_cast<float>(c.LevelToXP(lv->RunAndGetInt())); });
}

// ---- essential, death and restoration ----

void Actor_GetEssential_nyxBlock::Created() { PrepareActorBlock(*this); }

BlockReturn Actor_GetEssential_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActor, [&](Actor& a) {
        value = a.essential;
        return BlockReturn::OK;
    });
}

void Actor_SetEssential_nyxBlock::Created() { PrepareActorBlock(*this); }

BlockReturn Actor_SetEssential_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActor, [&](Actor& a) {
        a.essential = setto == SetTo::Essential;
        return BlockReturn::OK;
    });
}

// A failed kill or restoration never stops the chain it stands in.
void Actor_Kill_nyxBlock::Created() {
    PrepareActorBlock(*this);
    stopAllOnError = false;
}

BlockReturn Actor_Kill_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActorKillRestore, [](Actor& a) {
        a.Kill();
        return BlockReturn::OK;
    });
}

void Actor_Respawned_nyxBlock::Created() {
    PrepareActorBlock(*this);
    stopAllOnError = false;
}

BlockReturn Actor_Respawned_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActorKillRestore, [](Actor& a) {
        a.Restore();
        return BlockReturn::OK;
    });
}

// ---- status towards the player (0 Friendly, 1 Neutral, 2 Hostile) ----

void StatusToPlayer_Get_nyxBlock::Created() { PrepareActorBlock(*this); }

BlockReturn StatusToPlayer_Get_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActor, [&](Actor& a) {
        value = static_cast<int32_t>(StatusTowardsPlayer(a));
        return BlockReturn::OK;
    });
}

void StatusToPlayer_Set_nyxBlock::Created() {
    PrepareActorBlock(*this);
    if (!val) Log(LogType::Error, kFieldsNotSet);
}

BlockReturn StatusToPlayer_Set_nyxBlock::Run(BlockReturn) {
    return WithActor(*this, kNoActor, [&](Actor& a) {
        const int32_t v = val->RunAndGetInt();
        if (v < 0 || v > 2) {
            Log(LogType::Error, "The status value is invalid: " + platform::FormatInt(v));
            return BlockReturn::Error;
        }
        a.overwriteStatus = true;
        a.statusTowardsPlayer = static_cast<StatusTowardsOther>(v);
        return BlockReturn::OK;
    });
}

// ---- questions about any object ----

void Is_Actor_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn Is_Actor_nyxBlock::Run(BlockReturn) {
    platform::SceneObject* o = TargetObject(*this, target);
    value = o && o->GetComponent<Actor>();
    return BlockReturn::OK;
}

void Is_NPC_nyxBlock::Created() { SetupGameBlock(*this); }

BlockReturn Is_NPC_nyxBlock::Run(BlockReturn) {
    platform::SceneObject* o = TargetObject(*this, target);
    CharacterControllerBase* c = o ? o->GetComponent<CharacterControllerBase>() : nullptr;
    value = c && !c->IsPlayer() && c != Player::Instance.Get();
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;
using nyxCirqKit::nyxBlockFieldAttribute;
using nyxCirqKit::SelfTargetLabel;

constexpr nyxCirqKit::BlockMenuGroup ActorMenu{"Character", "Actor (nyxRPG)"};
constexpr nyxCirqKit::BlockMenuGroup CommonMenu{"Character", "Common (nyxRPG)"};

nyxBlockFieldAttribute TargetLabel(const char* name, const char* after = "") {
    nyxBlockFieldAttribute f = SelfTargetLabel(name, "Target - GameObject");
    f.ShowAfterField = after;
    return f;
}

nyxBlockFieldAttribute InfluenceLabel() { return FieldLabel("with influence", "Influence - GameObject", "", "-none-"); }

nyxBlockFieldAttribute CacheLabel() {
    return FieldLabel("Cache target", "",
                      "Keep the actor found for the next runs. Always on when the target is not set.");
}

template <class B> void AttributeFields(platform::ClassBuilder<B>& c, const char* identLabel, const char* targetLabel) {
    c.Field("valueType", &B::valueType)
        .FieldAttribute(FieldLabel("Value Type"))
        .Field("attribName", &B::attribName)
        .FieldAttribute(FieldLabel("Attribute", "Attribute Name - String"))
        .Field("identType", &B::identType)
        .FieldAttribute(FieldLabel(identLabel))
        .Field("target", &B::target)
        .FieldAttribute(TargetLabel(targetLabel));
}

}  // namespace

void registerActorBlocks(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    using platform::TypeOf;
    const platform::TypeInfo* kFloat = &TypeOf<float>();
    const platform::TypeInfo* kInt = &TypeOf<int32_t>();
    const platform::TypeInfo* kBool = &TypeOf<bool>();

    {
        auto c = r.Class<ActorAttribute_Change_nyxBlock>("nyxGame.ActorAttribute_Change_nyxBlock", M);
        c.Attribute(ActorMenu("Change Attribute", BlockType::Action, 0,
                              "Change a value of an actor's attribute by an amount (damage, healing, experience)."));
        AttributeFields(c, "Ident type", "of");
        c.Field("val", &ActorAttribute_Change_nyxBlock::val)
            .FieldAttribute(FieldLabel("by", "Amount - Float"))
            .Field("influence", &ActorAttribute_Change_nyxBlock::influence)
            .FieldAttribute(InfluenceLabel())
            .Field("cacheTarget", &ActorAttribute_Change_nyxBlock::cacheTarget)
            .FieldAttribute(CacheLabel());
    }
    {
        auto c = r.Class<ActorAttribute_Get_nyxBlock>("nyxGame.ActorAttribute_Get_nyxBlock", M);
        c.Attribute(ActorMenu("Get Attribute", BlockType::Variable, 1, "A value of an actor's attribute.", kFloat,
                              "Return - Float"));
        AttributeFields(c, "Ident Type", "from");
        c.Field("cacheTarget", &ActorAttribute_Get_nyxBlock::cacheTarget).FieldAttribute(CacheLabel());
    }
    {
        auto c = r.Class<ActorAttribute_Set_nyxBlock>("nyxGame.ActorAttribute_Set_nyxBlock", M);
        c.Attribute(ActorMenu("Set Attribute", BlockType::Action, 2, "Set a value of an actor's attribute."));
        AttributeFields(c, "Ident type", "of");
        c.Field("val", &ActorAttribute_Set_nyxBlock::val)
            .FieldAttribute(FieldLabel("to", "Value - Float"))
            .Field("influence", &ActorAttribute_Set_nyxBlock::influence)
            .FieldAttribute(InfluenceLabel())
            .Field("cacheTarget", &ActorAttribute_Set_nyxBlock::cacheTarget)
            .FieldAttribute(CacheLabel());
    }
    r.Class<ActorLevel_Get_nyxBlock>("nyxGame.ActorLevel_Get_nyxBlock", M)
        .Attribute(ActorMenu("Get Level", BlockType::Variable, 3, "The level of an actor.", kInt, "Return - Integer"))
        .Field("target", &ActorLevel_Get_nyxBlock::target)
        .FieldAttribute(TargetLabel("from"))
        .Field("cacheTarget", &ActorLevel_Get_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<ActorLevel_Set_nyxBlock>("nyxGame.ActorLevel_Set_nyxBlock", M)
        .Attribute(ActorMenu("Set Level", BlockType::Action, 4,
                             "Set the level of an actor; its experience is set to the start of that level."))
        .Field("target", &ActorLevel_Set_nyxBlock::target)
        .FieldAttribute(TargetLabel("of"))
        .Field("val", &ActorLevel_Set_nyxBlock::val)
        .FieldAttribute(FieldLabel("to", "Level - Integer"))
        .Field("cacheTarget", &ActorLevel_Set_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<Actor_GetEssential_nyxBlock>("nyxGame.Actor_GetEssential_nyxBlock", M)
        .Attribute(ActorMenu("Is Essential", BlockType::Condition, 5, "True when the actor is essential.", kBool,
                             "Return - Boolean"))
        .Field("target", &Actor_GetEssential_nyxBlock::target)
        .FieldAttribute(TargetLabel("Target", "is essential"))
        .Field("cacheTarget", &Actor_GetEssential_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Enum<Actor_SetEssential_nyxBlock::SetTo>("nyxGame.Actor_SetEssential_nyxBlock.SetTo", M,
                                               {{"Essential", 0}, {"NonEssential", 1}});
    r.Class<Actor_SetEssential_nyxBlock>("nyxGame.Actor_SetEssential_nyxBlock", M)
        .Attribute(ActorMenu("Set Essential", BlockType::Action, 6, "Make an actor essential or not."))
        .Field("target", &Actor_SetEssential_nyxBlock::target)
        .FieldAttribute(TargetLabel("Set"))
        .Field("setto", &Actor_SetEssential_nyxBlock::setto)
        .FieldAttribute(FieldLabel("to"))
        .Field("cacheTarget", &Actor_SetEssential_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<Actor_Kill_nyxBlock>("nyxGame.Actor_Kill_nyxBlock", M)
        .Attribute(ActorMenu("Kill Actor", BlockType::Action, 7, "Kill an actor."))
        .Field("target", &Actor_Kill_nyxBlock::target)
        .FieldAttribute(TargetLabel("Kill"))
        .Field("cacheTarget", &Actor_Kill_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<Actor_Respawned_nyxBlock>("nyxGame.Actor_Respawned_nyxBlock", M)
        .Attribute(ActorMenu("Restore Actor", BlockType::Action, 8,
                             "Bring a dead actor back with full health."))
        .Field("target", &Actor_Respawned_nyxBlock::target)
        .FieldAttribute(TargetLabel("Restore"))
        .Field("cacheTarget", &Actor_Respawned_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<Get_XPNeeded_nyxBlock>("nyxGame.Get_XPNeeded_nyxBlock", M)
        .Attribute(ActorMenu("Level to XP", BlockType::Variable, 9,
                             "The total experience at which a level begins for an actor's class.", kFloat,
                             "Return - Float"))
        .Field("lv", &Get_XPNeeded_nyxBlock::lv)
        .FieldAttribute(FieldLabel("Level", "Level - Integer"))
        .Field("target", &Get_XPNeeded_nyxBlock::target)
        .FieldAttribute(TargetLabel("on", "to XP Value"))
        .Field("cacheTarget", &Get_XPNeeded_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<StatusToPlayer_Get_nyxBlock>("nyxGame.StatusToPlayer_Get_nyxBlock", M)
        .Attribute(ActorMenu("Get Status Towards Player", BlockType::Variable, 10,
                             "The status of an actor towards the player: 0 Friendly, 1 Neutral, 2 Hostile.", kInt,
                             "Return - Integer"))
        .Field("target", &StatusToPlayer_Get_nyxBlock::target)
        .FieldAttribute(TargetLabel("Status of", "towards Player"))
        .Field("cacheTarget", &StatusToPlayer_Get_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<StatusToPlayer_Set_nyxBlock>("nyxGame.StatusToPlayer_Set_nyxBlock", M)
        .Attribute(ActorMenu("Set Status Towards Player", BlockType::Action, 11,
                             "Set the status of an actor towards the player, whatever its factions say: 0 Friendly, "
                             "1 Neutral, 2 Hostile."))
        .Field("target", &StatusToPlayer_Set_nyxBlock::target)
        .FieldAttribute(TargetLabel("of", "towards Player"))
        .Field("val", &StatusToPlayer_Set_nyxBlock::val)
        .FieldAttribute(FieldLabel("to", "Status - Integer"))
        .Field("cacheTarget", &StatusToPlayer_Set_nyxBlock::cacheTarget)
        .FieldAttribute(CacheLabel());
    r.Class<Is_Actor_nyxBlock>("nyxGame.Is_Actor_nyxBlock", M)
        .Attribute(CommonMenu("Is Actor", BlockType::Condition, 0, "True when the object has an Actor.", kBool,
                              "Return - Boolean"))
        .Field("target", &Is_Actor_nyxBlock::target)
        .FieldAttribute(TargetLabel("target", "is Actor"));
    r.Class<Is_NPC_nyxBlock>("nyxGame.Is_NPC_nyxBlock", M)
        .Attribute(CommonMenu("Is NPC", BlockType::Condition, 1,
                              "True when the object is a character that is not the player.", kBool,
                              "Return - Boolean"))
        .Field("target", &Is_NPC_nyxBlock::target)
        .FieldAttribute(TargetLabel("target", "is NPC"));

    registerFactionBlocks(r);
}

}  // namespace nyxGame
