/*
 * Implements the condition block that tells whether a non-player character has a target selected.
 * Describe supplies the editor's menu entry and fields, Created settles the caching choice, and
 * Run finds the controller, reads its selection into value and reports success or error. The npc
 * reference carries the controller from one run to the next when caching is on.
 */
#include "rpg/control/NPCBlocks.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

void NPC_IsEngaged_nyxBlock::Describe(BlockDescription<Self>& d) {
    d.Menu(NPCMenu("Is Engaged", BlockType::Condition, 5, "True when the non-player character has a target selected.",
                   &platform::TypeOf<bool>(), "Return - Boolean"));
    nyxCirqKit::nyxBlockFieldAttribute target = nyxCirqKit::SelfTargetLabel(
        "target", "Target - WorldObject", "Should be a Non-Player Character (Have NPC controller on it).");
    target.ShowAfterField = "is Engaged";
    d.Field("target", &Self::target, target)
        .Field("cacheTarget", &Self::cacheTarget,
               FieldLabel("Cache target", "",
                          "Tell nyxCirq if it can cache a reference to the Target Object, if you know it will not "
                          "change, improving performance a little. This is done either way when the target is "
                          "-self-"));
}

void NPC_IsEngaged_nyxBlock::Created() {
    SetupGameBlock(*this);
    // No target means the block's own object, which does not change, so caching is switched on.
    if (!target) cacheTarget = true;
}

BlockReturn NPC_IsEngaged_nyxBlock::Run(BlockReturn) {
    NPCController* c = npc.Get();
    if (!c) {
        platform::SceneObject* o = TargetObject();
        c = o ? o->GetComponent<NPCController>() : nullptr;
    }
    if (!c) {
        Log(platform::LogType::Error, "The Target is invalid. Could not find any NPC Controller component on it.");
        // value keeps its earlier result on this path.
        return BlockReturn::Error;
    }
    value = c->selectedTarget.Get() != nullptr;
    // Clearing the reference when caching is off forces a fresh lookup on the next run, so a
    // changed target is noticed.
    npc = cacheTarget ? c : nullptr;
    return BlockReturn::OK;
}

void registerNPCBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(NPCFamily, r); }

}  // namespace nyxGame
