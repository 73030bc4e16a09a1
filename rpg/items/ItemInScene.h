#pragma once
// What makes an item lying in the scene selectable and interactive: added at
// run time to the floor art of a scene copy. The player's interaction picks
// the item up; characters need not face it first.

#include "rpg/items/InteractObject.h"

namespace nyxGame {

class ActorCharacter;
class Item;

class ItemInScene : public InteractObject {
    NYX_CLASS(ItemInScene, InteractObject)
public:
    platform::Ref<Item> owner;

    // Only the layer: an item's floor art is not measured.
    void OnCreated() override;
    Type TargetableType() const override { return Type::Item; }
    bool MustFaceToInteract() const override { return false; }
    platform::Variant DataObject() const override;

    // Receiver of "OnInteract".
    void OnInteract(platform::Ref<ActorCharacter> chara);
};

}  // namespace nyxGame
