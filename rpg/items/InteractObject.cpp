/*
 * Runs the Targetable setup first, then moves the object onto the nyxObject layer.
 */
#include "rpg/items/InteractObject.h"

#include "platform/core/SceneObject.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void InteractObject::OnCreated() {
    Targetable::OnCreated();
    gameObject().SetLayer(GameGlobal::LayerMapping::nyxObject);
}

}  // namespace nyxGame
