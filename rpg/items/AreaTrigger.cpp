/*
 * Sets up the trigger object in two steps: creation picks its layer and switches off an object
 * whose block program is absent or has no states, and start adds the matching collider.
 */
#include "rpg/items/AreaTrigger.h"

#include "cirq/nyxCirq.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void AreaTrigger::OnCreated() {
    gameObject().SetLayer(GameGlobal::LayerMapping::nyxTrigger);
    cirq = GetComponent<nyxCirqKit::nyxCirq>();
    if (!cirq || cirq->states.empty()) {
        isActive = false;
        gameObject().SetActive(false);
    }
}

void AreaTrigger::OnStarted() {
    // An area kind of None gets no collider here.
    if (areaKind == AreaKind::Rectangular) {
        auto* box = gameObject().AddComponent<platform::BoxCollider>();
        box->size = {1, 1, 1};
        box->isTrigger = true;
    } else if (areaKind == AreaKind::Circular) {
        auto* sphere = gameObject().AddComponent<platform::SphereCollider>();
        sphere->radius = 1;
        sphere->isTrigger = true;
    }
    if (!isActive) gameObject().SetActive(false);
}

}  // namespace nyxGame
