/*
 * Registers the load-save blocks by handing their family to the registry.
 */
#include "services/LoadSaveBlocks.h"

namespace nyxGame {

void registerLoadSaveBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(LoadSaveFamily, r); }

}  // namespace nyxGame
