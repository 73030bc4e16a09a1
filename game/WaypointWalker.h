#pragma once
// Walks its object's navigation agent from one waypoint object to the next,
// round and round, and stands `waitTime` seconds at each before going on.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class NavMeshAgent;
class SceneObject;
}  // namespace platform

namespace murkhall {

class WaypointWalker final : public platform::Component {
    NYX_CLASS(WaypointWalker, platform::Component)
public:
    std::vector<platform::Ref<platform::SceneObject>> waypoints;
    float waitTime = 2.0f;        // seconds stood at each waypoint
    float arriveDistance = 0.2f;  // across the floor, beyond the agent's stopping distance

    // The waypoint walked to, or stood at while waiting.
    int currentWaypoint() const { return current_; }
    bool isWaiting() const { return waiting_; }
    // Waypoints reached since the start, counting each visit.
    int64_t arrivals() const { return arrivals_; }

    void OnStarted() override;
    void FrameStep() override;

private:
    void Head();

    platform::NavMeshAgent* agent_ = nullptr;
    int current_ = 0;
    bool waiting_ = false;
    bool heading_ = false;  // the agent took the current waypoint as its destination
    float waitLeft_ = 0;
    int64_t arrivals_ = 0;
};

}  // namespace murkhall
