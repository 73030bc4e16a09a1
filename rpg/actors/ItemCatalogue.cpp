/*
 * Finds the listed item catalogue by asking the global settings for that asset type.
 */
#include "rpg/actors/ItemCatalogue.h"

#include "services/GameGlobal.h"

namespace nyxGame {

ItemCatalogue* ItemCatalogue::Listed() { return GameGlobal::Asset<ItemCatalogue>(); }

}  // namespace nyxGame
