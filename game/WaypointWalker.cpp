#include "game/WaypointWalker.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshAgent.h"

namespace murkhall {

using platform::Vector3;

void WaypointWalker::OnStarted() {
    agent_ = GetComponent<platform::NavMeshAgent>();
    // Names resolved once: the parameter is set every frame.
    animator_ = platform::Ref<platform::Animator>(
        speedParameter.empty() ? nullptr : gameObject().GetComponentInChildren<platform::Animator>());
    speedHash_ = platform::Animator::StringToHash(speedParameter);
    current_ = 0;
    waiting_ = false;
    Head();
}

// The agent refuses destinations until it stands on the mesh, so this is
// tried again each frame until it takes.
void WaypointWalker::Head() {
    heading_ = false;
    if (!agent_ || waypoints.empty()) return;
    platform::SceneObject* target = waypoints[static_cast<std::size_t>(current_)].Get();
    if (!target) return;
    heading_ = agent_->SetDestination(target->transform().position());
}

void WaypointWalker::TellSpeed() {
    platform::Animator* animator = animator_.Get();
    if (!animator || !agent_) return;
    const Vector3 v = agent_->velocity();
    animator->SetFloat(speedHash_, std::sqrt(v.x * v.x + v.z * v.z));
}

void WaypointWalker::FrameStep() {
    TellSpeed();
    if (!agent_ || waypoints.empty()) return;
    if (waiting_) {
        waitLeft_ -= static_cast<float>(engine().time().deltaTime);
        if (waitLeft_ > 0) return;
        waiting_ = false;
        current_ = (current_ + 1) % static_cast<int>(waypoints.size());
        Head();
        return;
    }
    if (!heading_) {
        Head();
        return;
    }
    if (agent_->pathPending()) return;
    // Measured across the floor: the agent stands above the mesh by its offset.
    const Vector3 at = transform().position();
    const Vector3 to = agent_->destination();
    const float dx = to.x - at.x, dz = to.z - at.z;
    const float reach = agent_->stoppingDistance + arriveDistance;
    if (dx * dx + dz * dz > reach * reach) return;
    waiting_ = true;
    waitLeft_ = waitTime;
    ++arrivals_;
}

}  // namespace murkhall
