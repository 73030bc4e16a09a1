/*
 * Moves a scripted object to its layer at creation, after the base class and GameGlobal setup.
 */
#include "rpg/actors/nyxObject.h"

#include "platform/core/SceneObject.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void nyxObject::OnCreated() {
    Targetable::OnCreated();
    GameGlobal::Create();
    Setup();
}

void nyxObject::Setup() { gameObject().SetLayer(GameGlobal::LayerMapping::nyxObject); }

}  // namespace nyxGame
