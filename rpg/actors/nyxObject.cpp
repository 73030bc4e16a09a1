#include "rpg/actors/nyxObject.h"

#include "platform/SceneObject.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void nyxObject::OnCreated() {
    Targetable::OnCreated();
    GameGlobal::Create();
    Setup();
}

void nyxObject::Setup() { gameObject().SetLayer(GameGlobal::LayerMapping::nyxObject); }

}  // namespace nyxGame
