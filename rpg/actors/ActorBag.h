#pragma once
// The bag of items and currency on a character's object, as the actors see
// it: a component the actor finds on its object when it is created, and the
// few questions the modules below the items module ask of it. What a bag
// holds, and how it persists, belongs to the items module, which completes
// this class; the bodies here are those of a bag that holds nothing.

#include <cstdint>

#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "platform/core/Variant.h"

namespace nyxGame {

class ActorBag : public platform::Component {
    NYX_CLASS(ActorBag, platform::Component)
public:
    // Uses the first entry of that definition; false when there is none.
    virtual bool UseItem(const nyxCommon::UniqueIDPtr& /*itemFabId*/) { return false; }
    // The first entry of that definition, none when there is none.
    virtual platform::Variant FindItemEntry(const nyxCommon::UniqueIDPtr& /*itemFabId*/) const { return {}; }
};

}  // namespace nyxGame
