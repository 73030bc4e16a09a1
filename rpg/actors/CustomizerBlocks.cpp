/*
 * Registers the blocks declared under CustomizerFamily with the given registry.
 */
#include "rpg/actors/CustomizerBlocks.h"

#include "platform/core/Registry.h"

namespace nyxGame {

void registerCustomizerBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(CustomizerFamily, r); }

}  // namespace nyxGame
