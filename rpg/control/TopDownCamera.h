#pragma once
// The player's follow camera for the top-down controllers. It keeps a camera
// at a yaw, tilt and distance behind and above the followed character,
// smooths its motion, lets the player turn, tilt and zoom it by mouse or
// gamepad, pulls in when an obstacle stands between character and camera,
// and registers its camera as Player::Camera, through which the player's
// controllers read the pointer.
//
// The obstacle distance is found in the physics step and used in the late
// frame step, after every controller has moved.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

namespace platform {
class Camera;
class Collider;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class CharacterControllerBase;

class TopDownCamera : public platform::Component {
    NYX_CLASS(TopDownCamera, platform::Component)
public:
    static constexpr const char* kNoCharacter = "[Top-Down Camera] No target character assigned.";
    static constexpr const char* kNoCamera = "[Top-Down Camera] No target camera assigned.";
    static constexpr const char* kNoCollider =
        "[Top-Down Camera] Target object has no collider. Camera will ignore obstacle collision.";

    // The own object's character controller and the main camera when unset.
    platform::Ref<CharacterControllerBase> targetCharacter;
    platform::Ref<platform::Camera> targetCamera;
    // The look-at point: x along the camera's right, y along the target's
    // up, z along the yaw direction.
    platform::Vector3 targetOffset{0, 1.7f, 0};
    // Layers that push the camera closer; empty switches the test off.
    int32_t obstacleLayers = platform::LayerBit(8);
    float followDamping = 0.1f;
    bool allowRotation = true;
    float initRotation = 45;
    // When not 0, the yaw stays within this many degrees either side of initRotation.
    float limitedRotAngle = 0;
    // Degrees per unit of the axis, per frame.
    float rotationSpeed = 0.3f;
    float rotationDamping = 0.1f;
    bool allowTilting = true;
    float initTilt = 45;
    float minTiltAngle = 0;
    float maxTiltAngle = 60;
    float tiltSpeed = 0.3f;
    float tiltDamping = 0.1f;
    bool allowZooming = true;
    float minZoomDistance = 2;
    float maxZoomDistance = 10;
    float zoomSpeed = 1;
    // Rate of the distance interpolation, per second.
    float zoomSmoothing = 10;
    // Mouse control only while the pointer is locked.
    bool requireCursorLock = false;
    // The camera locks the pointer while mouse control is held and unlocks it otherwise.
    bool controlCursorLock = false;
    float gamepadRotateMulti = 1;
    float gamepadZoomMulti = 0.1f;
    platform::Ref<platform::SceneObject> camTr;
    platform::Ref<platform::Collider> targetCollider;
    platform::Ref<platform::SceneObject> targetObject;
    // Dead zone of the gamepad axes.
    static constexpr float movementThreshold = 0.1f;
    static constexpr float rotationThreshold = 0.1f;
    platform::Vector3 targetPosition{};
    // The distance asked for, the one obstacles allow, and the one used this frame.
    float optimalDistance = 0;
    float targetDistance = 0;
    float distanceSmooth = 0;
    float zAxis = 0;
    platform::Vector3 inverseLineOfSight{};
    float fieldOfViewRadius = 0;
    float characterRadius = 0;
    int32_t Key_HoldToControl = -1;
    int32_t Key_RotateAxis = -1;
    int32_t Key_TiltAxis = -1;
    int32_t Key_Zoom = -1;
    int32_t Key_GamepadRotate = -1;
    int32_t Key_GamepadTilt = -1;
    int32_t Key_GamepadZoom = -1;
    // Wanted and smoothed yaw and tilt, and the smoothing velocities.
    float yRot = 0;
    float xRot = 0;
    float yRotSmooth = 0;
    float xRotSmooth = 0;
    float xVelocity = 0;
    float yVelocity = 0;
    platform::Vector3 posSmooth{};
    platform::Vector3 posVelocity{};
    float minRotAngle = 0;
    float maxRotAngle = 0;

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabledStep() override;
    void OnRemoved() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void LateFrameStep() override;

private:
    // Puts the camera at its resting yaw, tilt and middle distance.
    void PlaceAtRest();
    // The gamepad's turn and tilt; true when it changed anything.
    bool GamepadStep();
    void SetPointerLocked(bool locked);
    bool PointerLocked() const;
    // The camera at posSmooth, turned by the smoothed angles and pulled back by the smoothed distance.
    void ApplyPose();
    float ObstacleProbeRadius();
};

}  // namespace nyxGame
