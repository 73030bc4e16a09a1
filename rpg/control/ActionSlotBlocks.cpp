/*
 * Describes and runs the block that puts a skill on a player's action bar. A run goes from the
 * target's object to its player controller, then to that controller's actor, which learns the
 * skill if needed, and last to the bar. A missing link on the way logs an error and ends the run
 * with Error.
 */
#include "rpg/control/ActionSlotBlocks.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "rpg/skills/Skill.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

void Ac_EquipSkill_nyxBlock::Describe(nyxCirqKit::BlockDescription<Self>& d) {
    d.Menu(ActionSlotMenu("Equip Skill", BlockType::Action, 0,
                          "Equip a Skill to specified slot. Will force the player to learn the skill if not known."))
        .Field("val", &Self::val, FieldLabel("Equip", "Skill - SystemObject", "The Skill to equip."))
        .Field("slotVal", &Self::slotVal,
               FieldLabel("on ActionSlot", "Slot Number - Integer", "Slot number to equip to. Slots starts at number 0."))
        .Field("target", &Self::target, nyxCirqKit::SelfTargetLabel("of", "Target - WorldObject"))
        .Field("cacheTarget", &Self::cacheTarget,
               FieldLabel("Cache target", "",
                          "Tell nyxCirq if it can cache a reference to the Target Object, if you know it will not "
                          "change, improving performance a little. This is done either way when the target is -self-"));
}

void Ac_EquipSkill_nyxBlock::Created() {
    // Run reads val and slotVal without testing them, so both are required here; target may stay
    // unset.
    SetupGameBlock(*this, val && slotVal, "The skill and slot number fields must be set.");
    // With no target set the block's own object is used, which stays the same between runs, so the
    // controller is kept.
    if (!target) cacheTarget = true;
}

BlockReturn Ac_EquipSkill_nyxBlock::Run(BlockReturn) {
    if (!player) {
        platform::SceneObject* o = detail::TargetObject(*this, target);
        player = o ? o->GetComponent<PlayerBaseController>() : nullptr;
        if (!player) {
            blockIsValid = false;
            Log(platform::LogType::Error,
                "The Target is invalid. Could not find any nyxGame related Player Controller on it.");
            return BlockReturn::Error;
        }
    }
    PlayerBaseController* p = player.Get();
    // p serves the rest of this run; dropping the reference makes the next run look the target up
    // again.
    if (!cacheTarget) player = nullptr;

    Skill* skill = val->RunAndGetSystemObject().AsObject<Skill>();
    if (!skill) {
        Log(platform::LogType::Error, "The Skill value is invalid.");
        return BlockReturn::Error;
    }
    Actor* a = p->actor();
    // Learning comes before equipping because the bar takes the id of the actor's own entry. A
    // controller without an actor ends in the same error as a bad skill.
    ActorSkill* known = a ? a->LearnSkill(skill, true, true) : nullptr;
    if (!known) {
        Log(platform::LogType::Error, "Skill not valid.");
        return BlockReturn::Error;
    }
    // The slot number is evaluated only when the controller has a bar.
    if (!p->actionSlots() || !p->actionSlots()->EquipSkill(slotVal->RunAndGetInt(), known->id)) {
        Log(platform::LogType::Error, "Error while trying to equip.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

void registerActionSlotBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(ActionSlotFamily, r); }

}  // namespace nyxGame
