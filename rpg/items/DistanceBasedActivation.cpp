/*
 * Compares squared distances to the player, which spares the square root. The late frame step
 * switches the object off after queuing a delayed check, and that check either switches the object
 * on again or queues itself once more.
 */
#include "rpg/items/DistanceBasedActivation.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Player.h"

namespace nyxGame {

namespace {

float SquaredDistance(platform::Vector3 a, platform::Vector3 b) {
    const platform::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

void DistanceBasedActivation::OnStarted() {
    // Computed once at start, so a later change to inactivePlayerDistance has no effect; 100 gives
    // 10000.
    inactivePlayerDistanceSqr = inactivePlayerDistance * inactivePlayerDistance;
    _tr = &gameObject();
}

// A check already waiting covers this one: re-asking every frame would
// pile up one delayed call per frame while the player is not ready.
void DistanceBasedActivation::CheckLater(float delay) {
    if (!IsInvoking(CheckStep)) Invoke(CheckStep, delay);
}

void DistanceBasedActivation::LateFrameStep() {
    if (skipFrame) {
        skipFrame = false;
        return;
    }
    if (!Player::IsReady || !Player::Instance) {
        CheckLater(0.3f);
        return;
    }
    const float now = static_cast<float>(engine().time().time);
    if (now <= checkTime) return;
    checkTime = now + distanceCheckTimout;
    playerDistance = SquaredDistance(Player::Instance->transform().position(), transform().position());
    // The limit itself counts as far: at exactly 100 units, 10000 >= 10000 switches off, while
    // switching on needs less.
    if (playerDistance >= inactivePlayerDistanceSqr) {
        CheckLater(distanceCheckTimout);
        gameObject().SetActive(false);
    }
}

void DistanceBasedActivation::CheckIfShouldEnable() {
    if (Player::Instance &&
        SquaredDistance(Player::Instance->transform().position(), transform().position()) < inactivePlayerDistanceSqr) {
        // Holds off the next far test for a full interval after switching on.
        checkTime = static_cast<float>(engine().time().time) + distanceCheckTimout;
        gameObject().SetActive(true);
        return;
    }
    CheckLater(distanceCheckTimout);
}

}  // namespace nyxGame
