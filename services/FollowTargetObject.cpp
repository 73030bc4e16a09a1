/*
 * Copies the target's placement in the late step; assigning a target later does not switch the
 * component on again.
 */
#include "services/FollowTargetObject.h"

namespace nyxGame {

void FollowTargetObject::LateFrameStep() {
    platform::SceneObject* t = target.Get();
    if (!t) {
        SetEnabled(false);
        return;
    }
    if (updatePosition) transform().SetPosition(t->transform().position());
    if (updateRotation) transform().SetRotation(t->transform().rotation());
}

}  // namespace nyxGame
