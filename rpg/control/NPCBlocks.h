/*
 * Declares the family that groups these blocks for registration, their shared menu place and the
 * engaged-check block.
 */
#pragma once
// The blocks that read what a non-player character is doing.

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "rpg/control/NPCController.h"

namespace nyxGame {

NYX_BLOCK_FAMILY(NPCFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup NPCMenu{"Character", "NPC (nyxRPG)"};

NYX_BLOCK(NPCFamily, NPC_IsEngaged_nyxBlock, TargetObjectBlock<nyxCirqKit::Bool_Value>) {
public:
    // Created turns this on when no target is set.
    bool cacheTarget = false;
    // The controller found by the last successful run, kept only while cacheTarget is on.
    platform::Ref<NPCController> npc;

    static void Describe(BlockDescription<Self>& d);
    void Created() override;
    BlockReturn Run(BlockReturn) override;
};

void registerNPCBlocks(platform::Registry& registry);

}  // namespace nyxGame
