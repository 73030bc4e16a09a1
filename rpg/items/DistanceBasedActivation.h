#pragma once
// Switches its object off while the player is far away and on again when
// the player comes near. While off, a delayed check ("CheckIfShouldEnable")
// keeps looking; only one such check is ever pending.

#include "platform/core/Component.h"

namespace nyxGame {

class DistanceBasedActivation : public platform::Component {
    NYX_CLASS(DistanceBasedActivation, platform::Component)
public:
    static constexpr const char* CheckStep = "CheckIfShouldEnable";

    float inactivePlayerDistance = 100;
    float distanceCheckTimout = 10;
    platform::Ref<platform::SceneObject> _tr;
    // Squared, as last measured.
    float playerDistance = 0;
    float checkTime = 0;
    float inactivePlayerDistanceSqr = 0;
    bool skipFrame = true;

    void OnStarted() override;
    void LateFrameStep() override;
    void CheckIfShouldEnable();

private:
    void CheckLater(float delay);
};

}  // namespace nyxGame
