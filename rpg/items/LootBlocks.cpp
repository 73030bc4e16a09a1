/*
 * Lets a block program pay out a loot table. Created checks that a table name block is plugged in;
 * Run evaluates the plugged blocks, asks the loot asset to drop into the scene or the bag, and
 * turns the answer into a block result.
 */
#include "rpg/items/LootBlocks.h"

#include "platform/core/Registry.h"
#include "rpg/items/LootAsset.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

void Loot_Drop_nyxBlock::Describe(nyxCirqKit::BlockDescription<Self>& d) {
    d.Menu(LootMenu("Drop Loot", BlockType::Action, 0, "Create the rewards defined in a Loot Table."))
        .Field("name", &Self::name, FieldLabel("Drop Loot", "", "Name of Loot Table."))
        .Field("pos", &Self::pos, FieldLabel("at", "", "Position from which to drop loot."))
        .Field("npc", &Self::npc,
               FieldLabel("with Subject", "",
                          "The NPC or other Object involved in the Drop, if any. Needed when you specified the use "
                          "of NPC Levels or Subject in the Loot Table.",
                          "none"))
        .Field("yMod", &Self::yMod,
               FieldLabel("Y mod", "",
                          "Y offset to create the loot drops at. Normally you pass in the position of and object for "
                          "'position' but you might not want the items to drop from the feet so add a height offset "
                          "here."))
        .Field("directToBag", &Self::directToBag,
               FieldLabel("Direct to Bag", "",
                          "If this is set then the loot will be added to the Player bag directly. The Position and "
                          "Y-Mod options are ignored in this case."));
}

// Only the name is required: Run reads it without a null test, while the subject and position
// blocks may be absent.
void Loot_Drop_nyxBlock::Created() { SetupGameBlock(*this, name != nullptr, "The name field should be set."); }

BlockReturn Loot_Drop_nyxBlock::Run(BlockReturn) {
    platform::SceneObject* subject = npc ? npc->RunAndGetWorldObject() : nullptr;
    const std::string& table = name->RunAndReadString();
    LootAsset* loot = LootAsset::Instance();
    bool dropped = false;
    // The bag path never runs the position block, so whatever that block would do is skipped along
    // with yMod.
    if (directToBag) {
        dropped = loot && loot->DropLootToPlayerBag(table, subject);
    } else {
        // Without a position block the drop point starts at the origin, so the default yMod of 0.5
        // gives (0, 0.5, 0); a position with y 2 becomes 2.5.
        platform::Vector3 at = pos ? pos->RunAndGetVector3() : platform::Vector3{};
        at.y += yMod;
        // A missing asset counts as a failed drop, just like a false answer from it.
        dropped = loot && loot->DropLoot(table, at, subject);
    }
    if (dropped) return BlockReturn::OK;
    // The loot asset has said why; the block stays usable for the next drop.
    Log(platform::LogType::Error, "Error while trying to create loot drops.");
    blockIsValid = true;
    return BlockReturn::Error;
}

void registerLootBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(LootFamily, r); }

}  // namespace nyxGame
