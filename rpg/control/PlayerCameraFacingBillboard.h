#pragma once
// Turns its own object to face the player camera every frame, for name
// plates and other flat art. Without a player camera it does nothing.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class PlayerCameraFacingBillboard : public platform::Component {
    NYX_CLASS(PlayerCameraFacingBillboard, platform::Component)
public:
    // Turn about the vertical axis only.
    bool limitOnY = false;
    platform::Ref<platform::SceneObject> _tr;
    platform::Ref<platform::SceneObject> camTr;
    platform::Vector3 v{};

    void OnCreated() override;
    void FrameStep() override;
};

}  // namespace nyxGame
