#include "rpg/items/ItemInScene.h"

#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/items/Item.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void ItemInScene::OnCreated() { gameObject().SetLayer(GameGlobal::LayerMapping::nyxItem); }

platform::Variant ItemInScene::DataObject() const {
    return platform::Variant(static_cast<const platform::Object*>(owner.Get()));
}

// Only the player takes items into a bag: the pickup always fills the
// player's bag, so another character's interaction must not trigger it.
void ItemInScene::OnInteract(platform::Ref<ActorCharacter> chara) {
    if (!owner || !chara || !chara->IsPlayer()) return;
    owner->PerformPickup();
}

}  // namespace nyxGame
