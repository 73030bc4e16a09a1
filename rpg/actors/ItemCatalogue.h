#pragma once
// The item database as the modules below the items module need it: an item
// definition by id. The items module's database, listed in the global
// settings, implements it; nothing below that module ever makes one.

#include "foundation/UniqueID.h"
#include "platform/core/Asset.h"
#include "rpg/actors/ActorItem.h"

namespace nyxGame {

class ItemCatalogue : public platform::Asset {
    NYX_CLASS(ItemCatalogue, platform::Asset)
public:
    // None for a missing, empty or unknown id, quietly.
    virtual ActorItem* FindItem(const nyxCommon::UniqueIDPtr& id) = 0;

    // The first catalogue listed in the global settings; none when there is none.
    static ItemCatalogue* Listed();
};

}  // namespace nyxGame
