/*
 * Keeps a camera at a tilted, turned and zoomed offset from a character. FrameStep turns input
 * into wanted angles and a wanted distance, PhysicsStep shortens that distance when something
 * blocks the view, and LateFrameStep eases the smoothed values towards the wanted ones. ApplyPose
 * then places the camera from the smoothed values alone, so a new effect has to go through them.
 * PlaceAtRest sets both sets of values equal, which makes the camera jump to its start pose
 * instead of gliding there.
 */
#include "rpg/control/TopDownCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/control/CharacterControllerBase.h"
#include "services/GameGlobal.h"
#include "services/nyxInput.h"

namespace nyxGame {

namespace {

using platform::Vector3;

// Critically damped spring towards the target; never steps past it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    // True when the output lies beyond the target as seen from the start, whether rising or
    // falling. Clearing the velocity as well keeps the next step from carrying on past it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// The same spring for a whole vector. The caller must keep one velocity per followed value between
// frames, since the motion's momentum lives there.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    Vector3 output = target + (change + temp) * k;
    // A vector has no single above or below, so passing the target is judged along the line from
    // current to target.
    if (Vector3::Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3();
    }
    return output;
}

}  // namespace

// ---- lifecycle ----

void TopDownCamera::OnCreated() {
    GameGlobal::Create();
    if (!targetCharacter) targetCharacter = GetComponent<CharacterControllerBase>();
    if (!targetCamera) targetCamera = platform::Camera::main(engine());
    if (!targetCharacter) {
        platform::Log::Error(kNoCharacter, this);
        SetEnabled(false);
        return;
    }
    if (!targetCamera) {
        platform::Log::Error(kNoCamera, this);
        SetEnabled(false);
        return;
    }
    // The sign of the setting is dropped so that the lower limit stays below the upper one; 0
    // means no limit. With initRotation 30 and a limit of 45 the yaw may run from -15 to 75.
    limitedRotAngle = std::fabs(limitedRotAngle);
    if (limitedRotAngle != 0) {
        minRotAngle = initRotation - limitedRotAngle;
        maxRotAngle = initRotation + limitedRotAngle;
    }
    // Set only once both the character and the camera are found. The later steps test targetObject
    // and camTr and do nothing while they are unset.
    targetObject = &targetCharacter->gameObject();
    Player::Camera = targetCamera;
    camTr = &targetCamera->gameObject();
}

void TopDownCamera::OnStarted() {
    if (obstacleLayers != 0) {
        targetCollider = targetCharacter ? targetCharacter->GetComponent<platform::Collider>() : nullptr;
        if (!targetCollider) {
            // The probe takes its width from the collider, so without one the obstacle test is
            // switched off altogether.
            obstacleLayers = 0;
            platform::Log::Warning(kNoCollider, this);
        }
    }
    PlaceAtRest();
    Key_HoldToControl = nyxInput::GetInputIdx("Camera Top-Down/Hold to Control");
    Key_RotateAxis = nyxInput::GetInputIdx("Camera Top-Down/Rotate Axis");
    Key_TiltAxis = nyxInput::GetInputIdx("Camera Top-Down/Tilt Axis");
    Key_Zoom = nyxInput::GetInputIdx("Camera Top-Down/Zoom");
    Key_GamepadRotate = nyxInput::GetInputIdx("Camera Top-Down/GamepadRotateCam");
    Key_GamepadTilt = nyxInput::GetInputIdx("Camera Top-Down/GamepadTiltCam");
    Key_GamepadZoom = nyxInput::GetInputIdx("Camera Top-Down/GamepadZoomCam");
}

// Switching the component on again drops the rotation, tilt and zoom the player had chosen.
void TopDownCamera::OnEnabledStep() { PlaceAtRest(); }

void TopDownCamera::OnRemoved() {
    // Player::Camera is shared, so it is cleared only if it still holds this camera and not one
    // set since.
    if (targetCamera && Player::Camera.Get() == targetCamera.Get()) Player::Camera = nullptr;
}

void TopDownCamera::PlaceAtRest() {
    platform::SceneObject* target = targetObject.Get();
    if (!target || !camTr) return;
    const platform::Transform& t = target->transform();
    const float middle = std::clamp((minZoomDistance + maxZoomDistance) * 0.5f, std::min(minZoomDistance, maxZoomDistance),
                                    std::max(minZoomDistance, maxZoomDistance));
    // Halfway between the zoom limits: 5 and 15 give 10.
    optimalDistance = targetDistance = distanceSmooth = middle;
    targetPosition = t.position() + t.right() * targetOffset.x + t.up() * targetOffset.y + t.forward() * targetOffset.z;
    posSmooth = targetPosition;
    posVelocity = {};
    yRot = yRotSmooth = initRotation;
    xRot = xRotSmooth = initTilt;
    xVelocity = yVelocity = 0;
    // The camera stands at its resting offset from the first frame on, not
    // on the look-at point (from where the obstacle probe has no direction).
    ApplyPose();
}

void TopDownCamera::ApplyPose() {
    platform::SceneObject* cam = camTr.Get();
    if (!cam) return;
    const platform::Quaternion rotation = platform::Quaternion::Euler({xRotSmooth, yRotSmooth, 0});
    cam->transform().SetRotation(rotation);
    // Moves back along the camera's own view axis, so the camera looks at posSmooth whatever the
    // angles. With no tilt or yaw and a distance of 10 it stands at posSmooth + (0, 0, -10).
    cam->transform().SetPosition(posSmooth + rotation * Vector3{0, 0, -distanceSmooth});
}

// ---- input ----

bool TopDownCamera::PointerLocked() const {
    const auto* display = engine().GetService<platform::Display>();
    // Without a display service the pointer counts as not locked.
    return display && display->cursorLock() == platform::CursorLockMode::Locked;
}

void TopDownCamera::SetPointerLocked(bool locked) {
    if (auto* display = engine().GetService<platform::Display>()) {
        display->SetCursorLock(locked ? platform::CursorLockMode::Locked : platform::CursorLockMode::None);
    }
}

void TopDownCamera::FrameStep() {
    if (GameGlobal::Paused) return;
    const CharacterControllerBase* character = targetCharacter.Get();
    if (!character || !character->controlEnabled) return;

    if (allowRotation || allowTilting) {
        // Applies only when a lock is required but this camera does not set it itself; the mouse
        // then waits until other code has locked the pointer.
        const bool mouseBlocked = requireCursorLock && !controlCursorLock && !PointerLocked();
        if (nyxInput::GetButton(Key_HoldToControl) && !mouseBlocked) {
            if (controlCursorLock) SetPointerLocked(true);
            // Only the wanted angles change here and they may overshoot; LateFrameStep clamps them
            // before they are used for smoothing.
            if (allowRotation) yRot += nyxInput::GetAxis(Key_RotateAxis) * rotationSpeed;
            if (allowTilting) xRot += nyxInput::GetAxis(Key_TiltAxis) * tiltSpeed;
        } else if (!GamepadStep() && controlCursorLock) {
            SetPointerLocked(false);
        }
    }

    if (allowZooming) {
        zAxis = nyxInput::GetAxis(Key_Zoom);
        // The gamepad axis counts only while the other zoom axis is at zero, so the two never add
        // up.
        if (zAxis == 0) zAxis = nyxInput::GetAxis(Key_GamepadZoom) * gamepadZoomMulti;
        if (zAxis != 0) {
            // A positive axis moves closer: distance 10, axis 0.1 and zoomSpeed 5 give 9.5.
            // PhysicsStep then passes the value on to targetDistance.
            optimalDistance = std::clamp(optimalDistance - zAxis * zoomSpeed, minZoomDistance, maxZoomDistance);
        }
    }
}

// Returns whether a stick moved the camera. rotationThreshold is the dead zone, and it and
// gamepadRotateMulti serve tilting as well as rotation.
bool TopDownCamera::GamepadStep() {
    bool changed = false;
    if (allowRotation && nyxInput::IsActive(Key_GamepadRotate)) {
        const float v = nyxInput::GetAxis(Key_GamepadRotate);
        if (std::fabs(v) >= rotationThreshold) {
            yRot += v * rotationSpeed * gamepadRotateMulti;
            changed = true;
        }
    }
    if (allowTilting && nyxInput::IsActive(Key_GamepadTilt)) {
        const float v = nyxInput::GetAxis(Key_GamepadTilt);
        if (std::fabs(v) >= rotationThreshold) {
            xRot += v * tiltSpeed * gamepadRotateMulti;
            changed = true;
        }
    }
    return changed;
}

// ---- obstacles ----

float TopDownCamera::ObstacleProbeRadius() {
    const platform::Camera* cam = targetCamera.Get();
    const float halfFov = (cam ? cam->fieldOfView : 60.0f) * 0.5f;
    // The quotient of sines is the tangent of half the view angle, so this is half the view's
    // height at the wanted distance: with 60 degrees and distance 10, about 5.77.
    fieldOfViewRadius = optimalDistance * std::sin(halfFov * platform::kDeg2Rad) /
                        std::sin((90.0f - halfFov) * platform::kDeg2Rad);
    const platform::Collider* c = targetCollider.Get();
    const Vector3 extents = c ? c->bounds().extents : Vector3{};
    characterRadius = std::max(extents.x, extents.z);
    // The narrower one wins: a character 0.5 wide to each side is probed with 0.5 even when the
    // view is far wider.
    return std::min(fieldOfViewRadius, characterRadius);
}

void TopDownCamera::PhysicsStep() {
    if (GameGlobal::Paused) return;
    const platform::SceneObject* target = targetObject.Get();
    const platform::SceneObject* cam = camTr.Get();
    if (!target || !cam) return;
    // Overwritten by LateFrameStep with the full offset; here only the height counts, so the probe
    // starts above the character's own position.
    targetPosition = target->transform().position() + target->transform().up() * targetOffset.y;
    if (obstacleLayers != 0) {
        inverseLineOfSight = cam->transform().position() - targetPosition;
        platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
        // A camera on the followed point has no line of sight to test.
        if (world && inverseLineOfSight.SqrMagnitude() > 1e-8f) {
            const float radius = ObstacleProbeRadius();
            // Cast over the whole wanted distance, not just to where the camera is now. A camera
            // already drawn in would otherwise miss the obstacle behind it and move back out.
            const std::optional<platform::RaycastHit> hit = world->SphereCast(
                platform::Ray(targetPosition, inverseLineOfSight), radius, optimalDistance, obstacleLayers);
            if (hit) {
                // The touched point can lie off the ray's axis and so farther away than the cast
                // went, hence the cap. The distance eases back out once a later step finds nothing
                // in the way.
                targetDistance = std::min((hit->point - targetPosition).Magnitude(), optimalDistance);
                return;
            }
        }
    }
    targetDistance = optimalDistance;
}

// ---- follow ----

void TopDownCamera::LateFrameStep() {
    if (GameGlobal::Paused) return;
    const platform::SceneObject* target = targetObject.Get();
    const platform::SceneObject* cam = camTr.Get();
    if (!target || !cam) return;
    const float dt = static_cast<float>(engine().time().deltaTime);

    Vector3 yawDirection = platform::Quaternion::Euler({0, yRot, 0}) * Vector3::Forward();
    yawDirection.y = 0;
    yawDirection = yawDirection.Normalized();
    const platform::Transform& t = target->transform();
    // The sideways offset follows the camera's right as posed in the last frame, the depth offset
    // the wanted yaw, and the height the character's up.
    targetPosition = t.position() + cam->transform().right() * targetOffset.x + t.up() * targetOffset.y +
                     yawDirection * targetOffset.z;
    posSmooth = SmoothDamp(posSmooth, targetPosition, posVelocity, followDamping, dt);
    // Closes a share of the gap each frame: with dt 0.02 and zoomSmoothing 5 that is a tenth, so
    // 10 goes to 9.4 on the way to 4.
    distanceSmooth = platform::Lerp(distanceSmooth, targetDistance, dt * zoomSmoothing);

    if (allowRotation) {
        // Clamping the wanted angle itself means input beyond the limit is not stored up and need
        // not be undone when turning back. Without a limit the angle is not wrapped, so going from
        // 350 to 370 turns 20 degrees onward.
        if (limitedRotAngle != 0) yRot = std::clamp(yRot, minRotAngle, maxRotAngle);
        yRotSmooth = SmoothDamp(yRotSmooth, yRot, yVelocity, rotationDamping, dt);
    }
    if (allowTilting) {
        xRot = std::clamp(xRot, minTiltAngle, maxTiltAngle);
        xRotSmooth = SmoothDamp(xRotSmooth, xRot, xVelocity, tiltDamping, dt);
    }
    // Comes last so that the pose uses this frame's position, distance and angles together.
    ApplyPose();
}

}  // namespace nyxGame
