/*
 * Lets authored block chains read and change actors: attributes, level, essential flag, death,
 * experience and status towards the player. Describe gives a block's menu entry and its fields in
 * stored order; Run does the work. Apart from the two questions about any object, Run passes a
 * lambda to OnAttribute, OnActor or OnClass, and the shape finds the target, logs a failed lookup
 * and handles keeping. The lambda runs only after a successful lookup. Value blocks leave their
 * answer in the inherited value, which Run does not touch when the lookup fails.
 */
#pragma once
// The actor, attribute and level blocks (menu "Character" / "Actor (nyxRPG)",
// and "Common (nyxRPG)" for the two questions about any object). Twelve of
// them work on the actor named by their target field, or on their own
// object's actor, and may keep what they found for the next runs.

#include <cstdint>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Player.h"
#include "services/GameBlockSetup.h"

namespace platform {
// A declaration is enough for the reference parameter of registerActorBlocks; the full header is
// included where that function is defined.
class Registry;
}

namespace nyxGame {

// The blocks below name this family, and registerActorBlocks registers them through it.
NYX_BLOCK_FAMILY(ActorFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup ActorMenu{"Character", "Actor (nyxRPG)"};
// Numbering starts again at 0 in this group, separately from the entries of ActorMenu.
inline constexpr nyxCirqKit::BlockMenuGroup ActorCommonMenu{"Character", "Common (nyxRPG)"};

// ---- attributes ----

NYX_BLOCK(ActorFamily, ActorAttribute_Change_nyxBlock, AttributeWriter<ActorAttribute::ValueType::ConsumableValue>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Change Attribute", BlockType::Action, 0,
                         "Change a value of an actor's attribute by an amount (damage, healing, experience)."));
        WriterFields(d, "by", "Amount - Float");
    }
    BlockReturn Run(BlockReturn) override {
        // The false makes a failed lookup name the actor by its definition's screen name; the Get
        // block passes true and reports the object's pretty name instead.
        return OnAttribute(false, [this](ActorAttribute& a) {
            // Read only once the attribute is found, so a failed lookup does not run the amount
            // block.
            const float by = val->RunAndGetFloat();
            switch (valueType) {
                // The base value and the bonus change by whole numbers, so the amount is converted
                // first; only the consumable value receives the fraction.
                case ActorAttribute::ValueType::Value: a.ChangeBaseValueBy(platform::FloatToInt(by)); break;
                case ActorAttribute::ValueType::ConsumableValue:
                    // The setter takes a total, not a difference: a consumable value of 40 changed
                    // by -12.5 is passed on as 27.5. The influence block runs in this case alone,
                    // so for the other value types its side effects do not happen.
                    a.SetConsumableValue(a.ConsumableValue() + by, Influence());
                    break;
                case ActorAttribute::ValueType::Bonus: a.ChangeSimpleBonus(platform::FloatToInt(by)); break;
            }
        });
    }
};

NYX_BLOCK(ActorFamily, ActorAttribute_Get_nyxBlock, AttributeBlock<nyxCirqKit::Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Get Attribute", BlockType::Variable, 1, "A value of an actor's attribute.",
                         &platform::TypeOf<float>(), "Return - Float"));
        AttributeFields(d, "Ident Type", "from");
        CacheField(d);
    }
    BlockReturn Run(BlockReturn) override {
        return OnAttribute(true, [this](ActorAttribute& a) {
            // These cases only read; whole numbers are widened to the float that the block
            // returns.
            switch (valueType) {
                case ActorAttribute::ValueType::Value: value = a.Value(); break;
                case ActorAttribute::ValueType::ConsumableValue: value = a.ConsumableValue(); break;
                case ActorAttribute::ValueType::Bonus: value = a.BonusValue(); break;
            }
        });
    }
};

NYX_BLOCK(ActorFamily, ActorAttribute_Set_nyxBlock, AttributeWriter<ActorAttribute::ValueType::Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Set Attribute", BlockType::Action, 2, "Set a value of an actor's attribute."));
        WriterFields(d, "to", "Value - Float");
    }
    BlockReturn Run(BlockReturn) override {
        return OnAttribute(false, [this](ActorAttribute& a) {
            const float to = val->RunAndGetFloat();
            switch (valueType) {
                // This writes the base value, while the Get block reads Value(), so do not rely on
                // a set followed by a get giving the same number.
                case ActorAttribute::ValueType::Value: a.SetBaseValue(platform::FloatToInt(to)); break;
                // The amount replaces the present consumable value instead of being added to it,
                // and the influence is again evaluated for this case only.
                case ActorAttribute::ValueType::ConsumableValue: a.SetConsumableValue(to, Influence()); break;
                case ActorAttribute::ValueType::Bonus: a.SetSimpleBonus(platform::FloatToInt(to)); break;
            }
        });
    }
};

// ---- level ----

NYX_BLOCK(ActorFamily, ActorLevel_Get_nyxBlock, ActorBlock<nyxCirqKit::Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Get Level", BlockType::Variable, 3, "The level of an actor.", &platform::TypeOf<int32_t>(),
                         "Return - Integer"));
        TargetFields(d, "from");
    }
    BlockReturn Run(BlockReturn) override {
        // Only the actor is kept between runs. The class is asked for again each time, so a class
        // the actor receives later is picked up without any reset.
        return OnClass([this](ActorClass& c) { value = c.currLevel(); });
    }
};

NYX_BLOCK(ActorFamily, ActorLevel_Set_nyxBlock, ActorSetter) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Set Level", BlockType::Action, 4,
                         "Set the level of an actor; its experience is set to the start of that level."));
        SetterFields(d, "of", "", "Level - Integer");
    }
    BlockReturn Run(BlockReturn) override {
        // The level block runs after the class is found, so an actor without a class leaves it
        // unrun.
        return OnClass([this](ActorClass& c) { c.SetCurrLevel(val->RunAndGetInt()); });
    }
};

// ---- essential, death and restoration ----

NYX_BLOCK(ActorFamily, Actor_GetEssential_nyxBlock, ActorBlock<nyxCirqKit::Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Is Essential", BlockType::Condition, 5, "True when the actor is essential.",
                         &platform::TypeOf<bool>(), "Return - Boolean"));
        TargetFields(d, "Target", "is essential");
    }
    BlockReturn Run(BlockReturn) override {
        return OnActor([this](Actor& a) { value = a.essential; });
    }
};

NYX_BLOCK(ActorFamily, Actor_SetEssential_nyxBlock, ActorBlock<nyxCirqKit::nyxBlock>) {
public:
    // The explicit numbers are repeated in the enum registration in registerActorBlocks; change
    // both together.
    enum class SetTo : int32_t { Essential = 0, NonEssential = 1 };
    SetTo setto = SetTo::Essential;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Set Essential", BlockType::Action, 6, "Make an actor essential or not."));
        // The fields are listed one by one because setto stands between target and cacheTarget, an
        // order that TargetFields cannot give.
        TargetField(d, "Set");
        d.Field("setto", &Self::setto, FieldLabel("to"));
        CacheField(d);
    }
    BlockReturn Run(BlockReturn) override {
        return OnActor([this](Actor& a) { a.essential = setto == SetTo::Essential; });
    }
};

// A failed kill or restoration never stops the chain it stands in.
NYX_BLOCK(ActorFamily, Actor_Kill_nyxBlock, ActorBlock<nyxCirqKit::nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Kill Actor", BlockType::Action, 7, "Kill an actor."));
        TargetFields(d, "Kill");
    }
    void Created() override {
        Super::Created();
        // Set after the shared creation step, so that this value is the one that stands.
        stopAllOnError = false;
    }
    BlockReturn Run(BlockReturn) override {
        // The lambda returns nothing, which Outcome turns into OK. The block therefore reports an
        // error only when no actor is found, not when Kill() has no effect.
        return OnActor([](Actor& a) { a.Kill(); }, detail::kNoActorKillRestore);
    }
};

NYX_BLOCK(ActorFamily, Actor_Respawned_nyxBlock, ActorBlock<nyxCirqKit::nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Restore Actor", BlockType::Action, 8, "Bring a dead actor back with full health."));
        TargetFields(d, "Restore");
    }
    void Created() override {
        Super::Created();
        stopAllOnError = false;
    }
    BlockReturn Run(BlockReturn) override {
        // As with killing, success means that Restore() was called; its effect on the actor is not
        // checked here.
        return OnActor([](Actor& a) { a.Restore(); }, detail::kNoActorKillRestore);
    }
};

// ---- experience ----

NYX_BLOCK(ActorFamily, Get_XPNeeded_nyxBlock, ActorBlock<nyxCirqKit::Float_Value>) {
public:
    nyxCirqKit::Int_Value* lv = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Level to XP", BlockType::Variable, 9,
                         "The total experience at which a level begins for an actor's class.",
                         &platform::TypeOf<float>(), "Return - Float"));
        // Comes before the target and cache fields in the stored order, unlike the value of the
        // setter blocks, which sits between them.
        d.Field("lv", &Self::lv, FieldLabel("Level", "Level - Integer"));
        TargetFields(d, "on", "to XP Value");
    }
    void Created() override {
        Super::Created();
        if (!lv) Log(platform::LogType::Error, "Level should be set.");
    }
    BlockReturn Run(BlockReturn) override {
        // A float holds whole numbers exactly only up to 16,777,216, so larger totals may come
        // back rounded.
        return OnClass([this](ActorClass& c) { value = static_cast<float>(c.LevelToXP(lv->RunAndGetInt())); });
    }
};

// ---- status towards the player (0 Friendly, 1 Neutral, 2 Hostile) ----

NYX_BLOCK(ActorFamily, StatusToPlayer_Get_nyxBlock, ActorBlock<nyxCirqKit::Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Get Status Towards Player", BlockType::Variable, 10,
                         "The status of an actor towards the player: 0 Friendly, 1 Neutral, 2 Hostile.",
                         &platform::TypeOf<int32_t>(), "Return - Integer"));
        TargetFields(d, "Status of", "towards Player");
    }
    BlockReturn Run(BlockReturn) override {
        // The cast relies on the enumerators of StatusTowardsOther keeping the numbers 0, 1 and 2
        // promised in the menu text.
        return OnActor([this](Actor& a) { value = static_cast<int32_t>(TowardsPlayer(a)); });
    }
    // Without a player only an override can say anything; otherwise there is
    // no one to be hostile to.
    static StatusTowardsOther TowardsPlayer(Actor& a) {
        ActorCharacter* player = Player::Instance.Get();
        // The player is looked up on every run and never kept, unlike the actor. A missing player
        // and a player object without an Actor both fall through to the answer below.
        if (Actor* playerActor = player ? player->GetComponent<Actor>() : nullptr) {
            return a.HighestStatusToTarget(playerActor);
        }
        // With no player, an actor overridden to Hostile gives 2, while one without an override
        // gives 0 whatever statusTowardsPlayer holds.
        return a.overwriteStatus ? a.statusTowardsPlayer : StatusTowardsOther::Friendly;
    }
};

NYX_BLOCK(ActorFamily, StatusToPlayer_Set_nyxBlock, ActorSetter) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorMenu("Set Status Towards Player", BlockType::Action, 11,
                         "Set the status of an actor towards the player, whatever its factions say: 0 Friendly, "
                         "1 Neutral, 2 Hostile."));
        SetterFields(d, "of", "towards Player", "Status - Integer");
    }
    BlockReturn Run(BlockReturn) override {
        return OnActor([this](Actor& a) {
            const int32_t v = val->RunAndGetInt();
            // Checked before either field is written, so a bad number such as 3 leaves the actor's
            // status as it was.
            if (v < 0 || v > 2) {
                Log(platform::LogType::Error, "The status value is invalid: " + platform::FormatInt(v));
                // OnActor returns this at once, before its keeping step: a newly found actor is
                // not kept, and one kept earlier stays kept.
                return BlockReturn::Error;
            }
            // Both fields are needed, since the status is read as an override only while this flag
            // is set. Writing 1 still overrides with Neutral; it does not remove the override.
            a.overwriteStatus = true;
            a.statusTowardsPlayer = static_cast<StatusTowardsOther>(v);
            return BlockReturn::OK;
        });
    }
};

// ---- questions about any object ----

NYX_BLOCK(ActorFamily, Is_Actor_nyxBlock, TargetObjectBlock<nyxCirqKit::Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorCommonMenu("Is Actor", BlockType::Condition, 0, "True when the object has an Actor.",
                               &platform::TypeOf<bool>(), "Return - Boolean"));
        TargetField(d, "target", "is Actor");
    }
    // Skips the actor shapes' preparation, because this block keeps nothing and has no cache
    // field.
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        platform::SceneObject* o = TargetObject();
        // A missing object or Actor is an ordinary false here, so the block answers OK and logs
        // nothing.
        value = o && o->GetComponent<Actor>();
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ActorFamily, Is_NPC_nyxBlock, TargetObjectBlock<nyxCirqKit::Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(ActorCommonMenu("Is NPC", BlockType::Condition, 1,
                               "True when the object is a character that is not the player.",
                               &platform::TypeOf<bool>(), "Return - Boolean"));
        TargetField(d, "target", "is NPC");
    }
    void Created() override { SetupGameBlock(*this); }
    BlockReturn Run(BlockReturn) override {
        platform::SceneObject* o = TargetObject();
        ActorCharacter* c = o ? o->GetComponent<ActorCharacter>() : nullptr;
        // Tests for an ActorCharacter, not an Actor, so an object with only an Actor passes Is
        // Actor but not this. Either sign of being the player, IsPlayer() or being the current
        // instance, is enough to give false.
        value = c && !c->IsPlayer() && c != Player::Instance.Get();
        return BlockReturn::OK;
    }
};

// Registers these blocks and the faction blocks (module nyxRPG).
void registerActorBlocks(platform::Registry& registry);

}  // namespace nyxGame
