/*
 * Gives player controllers stateless helpers for turning, pointing, probing the floor and moving a
 * capsule. Services and the camera are looked up on each call, and a missing one yields an empty
 * result instead of an error. The ray probes share one static hit buffer, so a returned hit has to
 * be used before the next query.
 */
#include "rpg/control/PlayerMotion.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/control/CharacterControllerBase.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using platform::Vector3;

std::optional<float> HorizontalPlane::Raycast(const platform::Ray& ray) const {
    // A nearly level ray would divide by almost zero.
    if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float t = (height - ray.origin.y) / ray.direction.y;
    // The negated form also refuses NaN. With height 0 and an origin at 10, a direction.y of -0.5
    // gives 20; +0.5 gives -20, so no hit.
    if (!(t >= 0)) return std::nullopt;
    return t;
}

namespace playermotion {

Vector3 TurnTowards(platform::Transform& t, Vector3 target, float fraction) {
    Vector3 from = t.forward();
    const Vector3 aim = target.Normalized();
    if (aim.SqrMagnitude() > 0 && Vector3::Dot(from, aim) < -0.9999f) from += t.right() * 0.01f;
    // The target goes in with its own length, so a longer one pulls the blend harder.
    const Vector3 blended = Vector3::Lerp(from, target, fraction);
    if (blended.SqrMagnitude() > 1e-12f) t.SetRotation(platform::Quaternion::LookRotation(blended, Vector3::Up()));
    return blended;
}

std::optional<platform::Ray> PointerRay(platform::Engine& engine) {
    const platform::Camera* camera = Player::Camera.Get();
    const platform::Input* input = engine.GetService<platform::Input>();
    if (!camera || !input) return std::nullopt;
    const platform::Vector2 p = input->mousePosition();
    return camera->ScreenPointToRay(Vector3(p.x, p.y, 0));
}

float JumpWindUp(const nyxCommon::ResultCallback& onJump, platform::Object* sender) {
    if (!onJump) return 0;
    const platform::Variant answer = onJump(platform::Variant(sender), nyxCommon::CallbackArgs{});
    const float* seconds = answer.Get<float>();
    // A wait that never runs out would hold the character in its wind-up for good.
    return seconds && std::isfinite(*seconds) ? *seconds : 0.0f;
}

const platform::RaycastHit* NearestHit(platform::Engine& engine, const platform::Ray& ray, float maxDistance,
                                       int32_t layerMask) {
    platform::PhysicsWorld* world = engine.GetService<platform::PhysicsWorld>();
    if (!world) return nullptr;
    auto& hits = CharacterControllerBase::rayHits;
    if (world->RaycastNonAlloc(ray, hits, maxDistance, layerMask) < 1) return nullptr;
    return &hits[0];
}

std::optional<float> ProbePlatform(platform::Engine& engine, Vector3 at, float checkHeight, float checkDist) {
    // Starting above the point also finds a floor slightly higher than it. With checkHeight 1 and
    // checkDist 3, the probe ends 2 below.
    const platform::Ray down(at + Vector3(0, checkHeight, 0), Vector3(0, -1, 0));
    const platform::RaycastHit* hit =
        NearestHit(engine, down, checkDist, platform::LayerBit(GameGlobal::LayerMapping::Floor));
    if (!hit) return std::nullopt;
    return hit->point.y;
}

bool MoveCapsule(platform::CharacterController& capsule, Vector3 motion, const Vector3* goal) {
    if (goal) {
        const Vector3 at = capsule.transform().position();
        const float left = Level(*goal - at).Magnitude();
        const float across = Level(motion).Magnitude();
        // With 2 left and a motion of (3, -1, 4), across is 5 and keep is 0.4, giving (1.2, -1,
        // 1.6). The vertical part is untouched, so falling goes on at the goal.
        if (across > left && across > 0) {
            const float keep = left / across;
            motion.x *= keep;
            motion.z *= keep;
        }
    }
    capsule.Move(motion);
    return capsule.isGrounded();
}

}  // namespace playermotion
}  // namespace nyxGame
