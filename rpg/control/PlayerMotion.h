#pragma once
// What the player's capsule controllers (top down and third person) share
// beside their own state: turning the character towards a direction by a
// blend of directions, the pointer's ray through the player camera, the
// jump wind-up asked of the animation driver, the platform probe, and a
// move that never carries the character past the point it walks to.

#include <cstdint>
#include <optional>

#include "foundation/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace platform {
class CharacterController;
class Engine;
class Transform;
struct RaycastHit;
}  // namespace platform

namespace nyxGame {

// A flat plane, y = height: where the pointer's ray meets the character's level.
struct HorizontalPlane {
    float height = 0;
    // The distance along the ray to the plane; none when the ray runs parallel or away.
    std::optional<float> Raycast(const platform::Ray& ray) const;
};

namespace playermotion {

constexpr platform::Vector3 Level(platform::Vector3 v) { return {v.x, 0, v.z}; }

// The facing moved towards `target` by `fraction` of the way (a blend of the
// two directions, clamped to 0..1); the character is turned to it unless it
// comes out zero. A facing exactly opposite the target would blend along one
// line and never turn, so it starts a hair to the side. Returns the blend.
platform::Vector3 TurnTowards(platform::Transform& t, platform::Vector3 target, float fraction);

// The ray from the player camera through the pointer; none without a
// camera or an input service.
std::optional<platform::Ray> PointerRay(platform::Engine& engine);

// The wind-up the controller's jump callback asks for, in seconds: 0 without
// a callback, or when its answer is not a finite number.
float JumpWindUp(const nyxCommon::ResultCallback& onJump, platform::Object* sender);

// The nearest hit of the ray, in the controllers' shared hit buffer (valid
// until the next query); none without a hit or a physics service.
const platform::RaycastHit* NearestHit(platform::Engine& engine, const platform::Ray& ray, float maxDistance,
                                       int32_t layerMask);

// The height of the floor (layer 8 only) below the probe, which starts
// `checkHeight` above `at` and reaches `checkDist` down.
std::optional<float> ProbePlatform(platform::Engine& engine, platform::Vector3 at, float checkHeight, float checkDist);

// Moves the capsule by `motion`; when `goal` is given, the part across the
// floor is cut where it would pass the goal, so a long frame stops on the
// point instead of overshooting it and walking back. True when it touched
// ground below.
bool MoveCapsule(platform::CharacterController& capsule, platform::Vector3 motion, const platform::Vector3* goal);

}  // namespace playermotion
}  // namespace nyxGame
