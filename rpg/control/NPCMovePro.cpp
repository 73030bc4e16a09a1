#include "rpg/control/NPCMovePro.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using platform::Vector3;

namespace {

// A requested point off the mesh is looked for below this far above it.
constexpr float kGroundSearchHeight = 999;

int32_t WalkableMask() {
    const int32_t area = platform::NavMesh::GetAreaFromName("Walkable");
    return area < 0 ? 0 : 1 << area;
}

}  // namespace

void NPCMovePro::OnCreated() {
    path.ClearCorners();
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    _tr = agent ? agent->owner() : nullptr;
    // Requests may come before the first frame.
    navLayer = WalkableMask();
}

void NPCMovePro::OnStarted() {
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    platform::NavMeshAgent* a = agent.Get();
    if (!a) {
        platform::Log::Error("[NPCMovePro] No NavMeshAgent assigned.", this);
        SetEnabled(false);
        return;
    }
    navLayer = WalkableMask();
    _tr = a->owner();
}

void NPCMovePro::OnEnabledStep() {
    if (platform::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
}

void NPCMovePro::OnDisabledStep() {
    if (platform::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

platform::NavMeshAgent* NPCMovePro::ActiveAgent() const {
    platform::NavMeshAgent* a = agent.Get();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

bool NPCMovePro::MeshPointFor(Vector3 pos, Vector3& onMesh) const {
    const auto* nav = engine().GetService<platform::NavigationWorld>();
    if (!nav) return false;
    platform::NavMeshHit hit;
    if (nav->SamplePosition(pos, hit, positionSampling, navLayer)) {
        onMesh = hit.position;
        return true;
    }
    auto* physics = engine().GetService<platform::PhysicsWorld>();
    if (!physics) return false;
    // Trigger volumes are not ground: one above the floor would hide it.
    const platform::Ray down(pos + Vector3::Up() * kGroundSearchHeight, -Vector3::Up());
    const auto ground =
        physics->Raycast(down, platform::kInfiniteDistance, platform::kAllLayers, platform::QueryTriggers::Ignore);
    if (!ground || !nav->SamplePosition(ground->point, hit, positionSampling, navLayer)) return false;
    onMesh = hit.position;
    return true;
}

bool NPCMovePro::MoveTo(Vector3 pos, float moveSpeed, float turnSpeed_) {
    forceTurning = false;
    platform::NavMeshAgent* a = ActiveAgent();
    if (!a || !isActiveAndEnabled() || !a->isOnNavMesh()) return false;
    Vector3 onMesh;
    if (!MeshPointFor(pos, onMesh)) return false;
    const auto* nav = engine().GetService<platform::NavigationWorld>();
    isCaulculatingPath = nav->CalculatePath(a->nextPosition(), onMesh, path, navLayer);
    a->updateRotation = true;
    a->speed = moveSpeed;
    a->angularSpeed = turnSpeed_;
    return isCaulculatingPath && path.status == platform::NavMeshPathStatus::PathComplete;
}

void NPCMovePro::FaceDirection(Vector3 direction, float turnSpeed_) {
    targetDirection = direction;
    forceTurning = true;
    turnSpeed = turnSpeed_ / 100;
    if (platform::NavMeshAgent* a = agent.Get()) a->updateRotation = false;
}

void NPCMovePro::Stop() {
    isCaulculatingPath = false;
    forceTurning = false;
    platform::NavMeshAgent* a = ActiveAgent();
    if (!a) return;
    a->updateRotation = true;
    a->Stop();
    a->ResetPath();
}

Vector3 NPCMovePro::Velocity() const {
    const platform::NavMeshAgent* a = agent.Get();
    return a ? a->velocity() : Vector3{};
}

Vector3 NPCMovePro::DesiredVelocity() const {
    const platform::NavMeshAgent* a = agent.Get();
    return a ? a->desiredVelocity() : Vector3{};
}

void NPCMovePro::UpdateVelocity(Vector3 v) {
    if (platform::NavMeshAgent* a = agent.Get()) a->SetVelocity(v);
}

bool NPCMovePro::IsMovingOrPathing() const {
    const platform::NavMeshAgent* a = ActiveAgent();
    if (!a) return false;
    // A path found but not yet handed over is a walk about to start; an
    // agent that braked to a stand a hair beyond its stopping distance is
    // there.
    if (isCaulculatingPath || a->pathPending()) return true;
    if (!a->hasPath() || a->hasArrived()) return false;
    // The way left is never shorter than the straight line, which costs
    // nothing to measure; the way itself is measured only near the end.
    if (platform::Vector3::Distance(a->nextPosition(), a->destination()) > a->stoppingDistance) return true;
    return a->remainingDistance() > a->stoppingDistance;
}

void NPCMovePro::FrameStep() {
    if (GameGlobal::Paused) {
        if (isCaulculatingPath) Stop();
        return;
    }
    platform::NavMeshAgent* a = ActiveAgent();
    if (!a) return;
    if (forceTurning) {
        platform::Transform& t = a->transform();
        const Vector3 now = t.forward();
        forward = TurnTowards(now, targetDirection, turnSpeed * static_cast<float>(engine().time().deltaTime));
        if (forward != now) t.SetRotation(platform::Quaternion::LookRotation(forward));
    }
    if (!isCaulculatingPath) return;
    isCaulculatingPath = false;
    if (path.status != platform::NavMeshPathStatus::PathComplete) {
        Stop();
        return;
    }
    // A stopped agent keeps standing on a new path; a new walk sets it going.
    a->Resume();
    if (!a->SetPath(path)) Stop();
}

}  // namespace nyxGame
