/*
 * Sets a deadline at switch-on and compares the clock with it in each late step.
 */
#include "services/AutoDisableTimeout.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

void AutoDisableTimeout::OnEnabledStep() { startTime = static_cast<float>(engine().time().time) + timeout; }

void AutoDisableTimeout::LateFrameStep() {
    // At exactly the deadline the object stays on.
    if (static_cast<float>(engine().time().time) <= startTime) return;
    gameObject().SetActive(false);
    engine().Destroy(this);
}

}  // namespace nyxGame
