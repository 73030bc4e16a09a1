/*
 * Declares the loot drop block, its menu place and its registration; its fields hold the blocks
 * that Run evaluates as inputs, and two plain settings.
 */
#pragma once
// The block that drops the rewards of a loot table.

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"

namespace nyxGame {

NYX_BLOCK_FAMILY(LootFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup LootMenu{"Character", "Loot (nyxRPG)"};

NYX_BLOCK(LootFamily, Loot_Drop_nyxBlock, nyxCirqKit::nyxBlock) {
public:
    // Must be set, which Created checks; the two below may stay null.
    nyxCirqKit::String_Value* name = nullptr;
    nyxCirqKit::Vector3_Value* pos = nullptr;
    nyxCirqKit::WorldObject_Value* npc = nullptr;
    float yMod = 0.5f;
    bool directToBag = false;

    static void Describe(nyxCirqKit::BlockDescription<Self>& d);
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override;
};

void registerLootBlocks(platform::Registry& registry);

}  // namespace nyxGame
