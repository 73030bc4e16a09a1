/*
 * Copies a faction choice into a new, separately owned record, empty choice included.
 */
#include "rpg/actors/FactionFieldData.h"

namespace nyxGame {

std::shared_ptr<FactionFieldData> FactionFieldData::Copy() const {
    auto c = std::make_shared<FactionFieldData>();
    c->id = id;
    c->cachedName = cachedName;
    return c;
}

}  // namespace nyxGame
