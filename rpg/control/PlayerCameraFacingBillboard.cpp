/*
 * Turns an object by the player camera each frame, through references filled by OnCreated and by
 * the first step that finds a camera.
 */
#include "rpg/control/PlayerCameraFacingBillboard.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Player.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void PlayerCameraFacingBillboard::OnCreated() {
    GameGlobal::Create();
    _tr = &gameObject();
}

void PlayerCameraFacingBillboard::FrameStep() {
    // Taken once; looked for again only when that camera is gone.
    if (!camTr) {
        platform::Camera* cam = Player::Camera.Get();
        if (!cam) return;
        camTr = &cam->gameObject();
    }
    platform::SceneObject* self = _tr.Get();
    if (!self) return;
    const platform::Transform& cam = camTr->transform();
    platform::Transform& own = self->transform();
    if (limitOnY) {
        v = cam.position();
        v.y = own.position().y;
        const platform::Vector3 d = v - own.position();
        // Directly above or below the camera the levelled offset has no direction, so the rotation
        // is kept.
        if (d.SqrMagnitude() > 1e-8f) own.SetRotation(platform::Quaternion::LookRotation(d));
        return;
    }
    // Uses the camera's orientation, not its position.
    own.SetRotation(platform::Quaternion::LookRotation(-cam.forward(), cam.up()));
}

}  // namespace nyxGame
