#pragma once
// Walks its object's navigation agent from one waypoint object to the next,
// round and round, and stands `waitTime` seconds at each before going on.
// An animator on the object or below it is told the agent's speed across
// the floor through its float parameter `speedParameter`, each frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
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
    std::string speedParameter = "Speed";  // empty: the animator is left alone

    // The waypoint walked to, or stood at while waiting.
    int currentWaypoint() const { return current_; }
    bool isWaiting() const { return waiting_; }
    // Waypoints reached since the start, counting each visit.
    int64_t arrivals() const { return arrivals_; }

    void OnStarted() override;
    void FrameStep() override;

private:
    void Head();
    void TellSpeed();

    platform::NavMeshAgent* agent_ = nullptr;
    platform::Ref<platform::Animator> animator_;  // none when the object has none
    int speedHash_ = 0;
    int current_ = 0;
    bool waiting_ = false;
    bool heading_ = false;  // the agent took the current waypoint as its destination
    float waitLeft_ = 0;
    int64_t arrivals_ = 0;
};

}  // namespace murkhall
