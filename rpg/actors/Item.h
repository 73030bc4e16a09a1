#pragma once
// An item as the item and skill events see it: the component of an item
// object (a definition blueprint, or a copy in a bag, on a character or in
// the scene) that the item announcements hand to block programs. What an
// item is and does belongs to the items module.

#include "platform/core/Component.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class Item : public platform::Component {
    NYX_CLASS(Item, platform::Component)
public:
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
};

}  // namespace nyxGame
