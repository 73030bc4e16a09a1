/*
 * Passes an agent's requests on to the navigation world it has joined and answers the rest from
 * fields on the agent. world_ may be null, so calls that need it test it first and otherwise fall
 * back to false, zero or the object's own position. Being on the mesh is a separate state,
 * crowdIndex_ at 0 or above.
 */
#include "platform/nav/NavMeshAgent.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavigationWorld.h"

namespace platform {

bool NavMeshAgent::SetDestination(Vector3 target) { return world_ && world_->SetDestination(*this, target); }

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    // The last corner alone is used: the route to it is planned anew.
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    return SetDestination(path.corners.back());
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? target_ : transform().position(); }

bool NavMeshAgent::hasPath() const { return hasDestination_ && world_ && isOnNavMesh(); }

bool NavMeshAgent::pathPending() const { return world_ && world_->PathPending(*this); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return world_ ? world_->PathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_ || !world_ || !isOnNavMesh()) return 0;
    // Infinity keeps a test such as "remaining < 1" from passing while the path is still being
    // planned.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    // An inexact remaining_ is just a lower bound, so the world is asked instead.
    return remainingExact_ ? remaining_ : world_->ExactRemaining(*this);
}

void NavMeshAgent::ResetPath() {
    if (world_) world_->ResetPath(*this);
    // Cleared without a world too, so destination() falls back to the object's position.
    hasDestination_ = false;
    arrived_ = false;
    remaining_ = 0;
    remainingExact_ = true;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (world_) world_->SetStopped(*this, stopped);
    stopped_ = stopped;
}

bool NavMeshAgent::Warp(Vector3 position) { return world_ && world_->Warp(*this, position); }

Vector3 NavMeshAgent::velocity() const { return world_ ? world_->Velocity(*this, false) : Vector3{}; }

void NavMeshAgent::SetVelocity(Vector3 v) {
    if (world_) world_->SetVelocity(*this, v);
}

Vector3 NavMeshAgent::desiredVelocity() const { return world_ ? world_->Velocity(*this, true) : Vector3{}; }

Vector3 NavMeshAgent::nextPosition() const {
    return world_ && isOnNavMesh() ? world_->Position(*this) : transform().position();
}

void NavMeshAgent::OnEnabledStep() {
    if (auto* w = engine().GetService<NavigationWorld>()) w->AddAgent(*this);
}

void NavMeshAgent::OnDisabledStep() {
    if (world_) world_->RemoveAgent(*this);
}

}  // namespace platform
