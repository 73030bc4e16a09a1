/*
 * Turns the controller's motion into parameters of an animator. OnStarted finds the animator and
 * the controller, hooks death and restore, settles the probe radius and hashes the parameter
 * names; until it has finished, ready_ keeps FrameStep and OnRemoved idle. FrameStep then reads
 * the velocity, decides about ground and writes the parameters, while the two hooks set the death
 * parameters outside that path.
 */
#include "rpg/control/BasicStateAnimControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/CharacterControllerBase.h"
#include "services/GameGlobal.h"

namespace nyxGame {

void BasicStateAnimControl::OnCreated() {
    GameGlobal::Create();
    _tr = &gameObject();
}

void BasicStateAnimControl::OnStarted() {
    if (!animator) animator = gameObject().GetComponentInChildren<platform::Animator>();
    if (!character) character = gameObject().GetComponentInChildren<CharacterControllerBase>();
    // Without an animator or a controller the component disables itself with ready_ still false,
    // before any hook is added that OnRemoved would have to take off.
    if (!animator) {
        platform::Log::Error("[BasicStateAnimControl] No Animator found. Disabling this component.", this);
        SetEnabled(false);
        return;
    }
    if (!character) {
        platform::Log::Error("[BasicStateAnimControl] No character controller found. Disabling this component", this);
        SetEnabled(false);
        return;
    }
    character->onDeath.Add(DeathHook());
    character->onRestore.Add(RestoreHook());

    if (useChildAvatar) {
        // Our animators find a model's bones below the object themselves,
        // so the child's own animator only has to go.
        for (platform::Animator* a : gameObject().GetComponentsInChildren<platform::Animator>(true)) {
            // The animator in use is spared even when it sits on a child, and so is one on this
            // object; the first other one is destroyed and the search ends.
            if (a != animator.Get() && a->owner() != &gameObject()) {
                engine().Destroy(a);
                break;
            }
        }
    }
    // The character controller's capsule wins over a sphere; with neither, the configured radius
    // stays.
    if (auto* capsule = GetComponent<platform::CharacterController>()) {
        groundCheckRadius = capsule->radius;
    } else if (auto* sphere = GetComponent<platform::SphereCollider>()) {
        groundCheckRadius = sphere->radius;
    }

    speedHash = platform::Animator::StringToHash(speedParam);
    forwardHash = platform::Animator::StringToHash(forwardParam);
    leftRightHash = platform::Animator::StringToHash(leftRightParam);
    jumpHash = platform::Animator::StringToHash(jumpParam);
    groundHash = platform::Animator::StringToHash(groundParam);
    onDeathHash = platform::Animator::StringToHash(onDeathParam);
    deadHash = platform::Animator::StringToHash(deadParam);
    ready_ = true;
}

void BasicStateAnimControl::OnRemoved() {
    CharacterControllerBase* c = character.Get();
    if (!ready_ || !c) return;
    c->onDeath.Remove(DeathHook());
    c->onRestore.Remove(RestoreHook());
}

// Add and Remove each build the callback anew, so both go through this function to name the same
// object and method.
nyxCommon::GeneralCallback BasicStateAnimControl::DeathHook() {
    return nyxCommon::GeneralCallback::BindWeak(this, "OnDeath", &BasicStateAnimControl::OnDeath);
}

nyxCommon::GeneralCallback BasicStateAnimControl::RestoreHook() {
    return nyxCommon::GeneralCallback::BindWeak(this, "OnRestore", &BasicStateAnimControl::OnRestore);
}

void BasicStateAnimControl::FrameStep() {
    platform::Animator* a = animator.Get();
    CharacterControllerBase* c = character.Get();
    if (!ready_ || !a || !c) return;
    const float dt = static_cast<float>(engine().time().deltaTime);

    grounded = c->Grounded();
    velocity = c->Velocity();
    speedAmount = velocity.Magnitude();
    // In the character's own frame z is forward and x is sideways, whichever way it faces in the
    // world.
    localMove = transform().InverseTransformDirection(velocity);
    forwardAmount = localMove.z;
    leftRightAmount = localMove.x;

    if (velocity.y > 0 && !grounded) {
        // Still rising from a jump: the ground it left would be found.
        fallTimer += dt;
    } else {
        // Replaces the controller's own answer, which stands only while the character is rising.
        grounded = ProbeGround();
        if (grounded) {
            // speedAmount and localMove were taken before this, so only the jump parameter can see
            // the zeroed speed. After 0.2 s off the ground a fall speed of -3 becomes 0; after 0.6
            // s the -3 is kept.
            if (fallTimer < kLandingGrace && velocity.y < 0) velocity.y = 0;
            fallTimer = 0;
        } else {
            fallTimer += dt;
        }
    }

    a->applyRootMotion = false;
    a->SetFloat(speedHash, speedAmount);
    a->SetFloat(forwardHash, forwardAmount, kDampTime, dt);
    a->SetFloat(leftRightHash, leftRightAmount, kDampTime, dt);
    a->SetBool(groundHash, grounded);
    // Asks the controller, not the probe: while the controller is grounded, the parameter keeps
    // its last airborne value.
    if (!c->Grounded()) a->SetFloat(jumpHash, velocity.y);
}

bool BasicStateAnimControl::ProbeGround() {
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    const float r = groundCheckRadius;
    if (!world || !(r > 0)) return false;
    const platform::Vector3 down{0, -1, 0};
    // With r = 0.5 the sphere starts 1 above the position and sweeps up to 1.5. Flat ground level
    // with the position is met after 0.5; a hit counts below 1, so ground almost 0.5 lower still
    // passes.
    const platform::Vector3 origin = transform().position() + platform::Vector3{0, 2 * r, 0};
    const float length = 3 * r;
    const platform::SceneObject* self = &gameObject();
    // The controller may have been found on a child, so its object is skipped as well.
    const platform::SceneObject* body = character ? &character->gameObject() : self;
    // The sweep reports the nearest volume only: past a hit on the own
    // object it sweeps on from just beyond, where that volume is no longer
    // reported (the sweep ignores what it starts in).
    constexpr float kPast = 1e-4f;
    float travelled = 0;
    for (int i = 0; i < kProbeHits && travelled < length; ++i) {
        const auto hit = world->SphereCast(platform::Ray(origin + down * travelled, down), r, length - travelled,
                                           platform::kAllLayers, platform::QueryTriggers::Ignore);
        if (!hit) return false;
        const float distance = travelled + hit->distance;
        const platform::SceneObject* on = hit->gameObject();
        if (on == self || on == body) {
            travelled = distance + kPast;
            continue;
        }
        return distance < 2 * r;
    }
    return false;
}

void BasicStateAnimControl::OnDeath(const platform::Variant&, const nyxCommon::CallbackArgs&) {
    if (!animator) return;
    animator->SetBool(deadHash, true);
    // The flag set above lasts until OnRestore clears it; the trigger marks the moment of death.
    animator->SetTrigger(onDeathHash);
}

void BasicStateAnimControl::OnRestore(const platform::Variant&, const nyxCommon::CallbackArgs&) {
    if (animator) animator->SetBool(deadHash, false);
}

}  // namespace nyxGame
