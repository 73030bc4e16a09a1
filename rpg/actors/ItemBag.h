#pragma once
// The bag of items and currency on a character's object, as the actor sees
// it: a component the actor finds on its object when it is created. What a
// bag holds, and how it persists, belongs to the items module.

#include "platform/core/Component.h"

namespace nyxGame {

class ItemBag : public platform::Component {
    NYX_CLASS(ItemBag, platform::Component)
};

}  // namespace nyxGame
