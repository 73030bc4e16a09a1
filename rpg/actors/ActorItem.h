#pragma once
// An item as the actors see it: the component of an item object (a
// definition blueprint, or a copy in a bag, on a character or in the scene)
// that the item announcements hand to block programs. What an item is and
// does belongs to the items module, which completes this class.

#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class ActorItem : public platform::Component {
    NYX_CLASS(ActorItem, platform::Component)
public:
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
    // The definition this copy was made from; a definition carries its own.
    nyxCommon::UniqueIDPtr blueprintId = nyxCommon::UniqueID::Empty();
};

}  // namespace nyxGame
