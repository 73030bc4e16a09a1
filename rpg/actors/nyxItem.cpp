/*
 * Puts an item on the item layer at creation, once the base class and GameGlobal are set up.
 */
#include "rpg/actors/nyxItem.h"

#include "platform/core/SceneObject.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void nyxItem::OnCreated() {
    Targetable::OnCreated();
    GameGlobal::Create();
    Setup();
}

void nyxItem::Setup() { gameObject().SetLayer(GameGlobal::LayerMapping::nyxItem); }

}  // namespace nyxGame
