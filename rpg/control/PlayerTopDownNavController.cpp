#include "rpg/control/PlayerTopDownNavController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/control/PlayerMotion.h"
#include "services/GameGlobal.h"
#include "services/nyxInput.h"

namespace nyxGame {

using platform::Vector3;

namespace {

// The requested facing counts as reached above this dot product.
constexpr float kFacedDot = 0.98f;
// Facing straight away from the requested direction: the straight blend
// between the two would only shrink the facing, never turn it.
constexpr float kOppositeDot = -0.9999f;
constexpr float kOppositeNudgeRadians = 0.0174533f;  // one degree

using playermotion::Level;

// Turns a level direction about the vertical.
Vector3 TurnAboutUp(Vector3 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

}  // namespace

// ---- lifecycle ----

void PlayerTopDownNavController::OnCreated() {
    PlayerBaseController::OnCreated();
    if (!agent) agent = gameObject().GetComponentInChildren<platform::NavMeshAgent>(true);
    platform::NavMeshAgent* a = agent.Get();
    if (!a) {
        platform::Log::Error("[Top-Down Controller] No NavMeshAgent assigned. Character will now be disabled.", this);
        SetEnabled(false);
        return;
    }
    _tr = a->owner();
}

void PlayerTopDownNavController::OnStarted() {
    PlayerBaseController::OnStarted();
    if (platform::SceneObject* fab = clickMarkerFab.Get()) {
        platform::SceneObject* marker = engine().Instantiate(*fab);
        marker->SetName("Player Click-Marker");
        marker->SetActive(false);
        clickMarker = marker;
    }
    Key_ClickMove = nyxInput::GetInputIdx("Player Top-Down NAV/ClickMove");
}

void PlayerTopDownNavController::OnEnabledStep() {
    PlayerBaseController::OnEnabledStep();
    if (!agent) return;
    forcedTurning = false;
    LetAgentTurn(true);
}

void PlayerTopDownNavController::OnDeath() {
    Stop();
    PlayerBaseController::OnDeath();
    if (platform::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

void PlayerTopDownNavController::OnRestore() {
    PlayerBaseController::OnRestore();
    if (platform::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
}

// ---- the agent ----

platform::NavMeshAgent* PlayerTopDownNavController::ActiveAgent() const {
    platform::NavMeshAgent* a = agent.Get();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void PlayerTopDownNavController::LetAgentTurn(bool on) {
    if (platform::NavMeshAgent* a = agent.Get()) a->updateRotation = on;
}

bool PlayerTopDownNavController::RequestMoveTo(Vector3 position, bool /*useFasterMovement*/) {
    platform::NavMeshAgent* a = ActiveAgent();
    if (!a) return false;
    // Asking again while the path is planned would only start the planning over.
    if (a->pathPending() && position == requested_) return false;
    forcedTurning = false;
    LetAgentTurn(true);
    a->speed = moveSpeed;
    a->angularSpeed = turnSpeed;
    // Stop() halts the agent; a new destination must set it going again.
    a->Resume();
    // A point the mesh cannot reach is no move: callers that wait on the
    // move (the actor's queued skill) must hear so.
    if (!a->SetDestination(position)) return false;
    requested_ = position;
    return true;
}

bool PlayerTopDownNavController::RequestFaceDirection(Vector3 direction, float delayAfter) {
    forcedTurning = true;
    LetAgentTurn(false);
    forcedTurningCompleting = false;
    // Kept as a unit direction so that the facing test can be met whatever
    // the length asked with; a direction straight up or down has no level
    // part to turn to and only holds the facing.
    targetFacing = Level(direction);
    const float length = targetFacing.Magnitude();
    if (length > 1e-6f) {
        targetFacing = targetFacing / length;
    } else {
        targetFacing = {};
        forcedTurningCompleting = true;
    }
    forcedTurnTimeout = delayAfter;
    return true;
}

void PlayerTopDownNavController::Stop() {
    platform::NavMeshAgent* a = ActiveAgent();
    if (!a) return;
    a->Stop();
    a->ResetPath();
}

void PlayerTopDownNavController::SetMoveSpeed(float speed) {
    moveSpeed = speed;
    if (platform::NavMeshAgent* a = agent.Get()) a->speed = speed;
}

void PlayerTopDownNavController::SetTurnSpeed(float speed) {
    turnSpeed = speed;
    if (platform::NavMeshAgent* a = agent.Get()) a->angularSpeed = speed;
}

float PlayerTopDownNavController::MoveSpeed() const {
    const platform::NavMeshAgent* a = agent.Get();
    return a ? std::min(a->desiredVelocity().Magnitude(), moveSpeed) : 0.0f;
}

Vector3 PlayerTopDownNavController::Velocity() const {
    const platform::NavMeshAgent* a = agent.Get();
    return a ? a->velocity() : Vector3{};
}

Vector3 PlayerTopDownNavController::Movement() const {
    const platform::NavMeshAgent* a = agent.Get();
    return a ? a->desiredVelocity() : Vector3{};
}

// ---- the frame ----

void PlayerTopDownNavController::FrameStep() {
    PlayerBaseController::FrameStep();
    if (GameGlobal::Paused) return;
    if (MovementControlAllowed()) HandleClickMove();
    if (forcedTurning) StepRequestedTurn(static_cast<float>(engine().time().deltaTime));
}

void PlayerTopDownNavController::HandleClickMove() {
    if (nyxInput::GetButtonDown(Key_ClickMove)) {
        clickInput = 2;
    } else if (holdMoveAllowed && nyxInput::GetButton(Key_ClickMove)) {
        clickInput = 1;
    } else {
        clickInput = 0;
    }
    if (clickInput == 0 || !AllowedToMove) return;
    // The pointer's ray needs the player camera; until one registers, a
    // click moves nothing.
    const std::optional<platform::Ray> ray = playermotion::PointerRay(engine());
    platform::PhysicsWorld* physics = engine().GetService<platform::PhysicsWorld>();
    if (!ray || !physics) return;
    const std::optional<platform::RaycastHit> hit = physics->Raycast(*ray, platform::kInfiniteDistance, floorClickMask);
    if (!hit) return;
    const platform::SceneObject* on = hit->gameObject();
    if (!on || on->layer() != kFloorLayer) return;
    StopInteract();
    forcedTurning = false;
    RequestMoveTo(hit->point, false);
    if (clickInput == 2) {
        if (platform::SceneObject* marker = clickMarker.Get()) {
            marker->transform().SetPosition(hit->point);
            // Off and on again restarts its effects.
            marker->SetActive(false);
            marker->SetActive(true);
        }
    }
    if (Actor* a = actor()) a->ReceivedMoveCommand();
}

void PlayerTopDownNavController::StepRequestedTurn(float dt) {
    platform::SceneObject* self = _tr.Get();
    if (!self) return;
    platform::Transform& t = self->transform();
    Vector3 now = t.forward();
    if (Vector3::Dot(now, targetFacing) < kOppositeDot) now = TurnAboutUp(now, kOppositeNudgeRadians);
    forward = Vector3::Lerp(now, targetFacing, std::clamp(dt * turnSpeed / 100, 0.0f, 1.0f));
    if (forward.SqrMagnitude() > 1e-12f) t.SetRotation(platform::Quaternion::LookRotation(forward, Vector3::Up()));
    if (forcedTurningCompleting) {
        forcedTurnTimeout -= dt;
        if (forcedTurnTimeout <= 0) {
            forcedTurning = false;
            LetAgentTurn(true);
        }
    } else if (Vector3::Dot(t.forward(), targetFacing) > kFacedDot) {
        forcedTurningCompleting = true;
    }
}

}  // namespace nyxGame
