#pragma once
// An object that walks the navigation mesh: given a destination it plans a
// path and is moved along it by the navigation service's crowd, after the
// frame step of every component (phase 6 of the frame), steering around the
// other agents. It brakes so as to stand still `stoppingDistance` short of
// the destination, and turns its object towards where it goes.
//
// The agent joins the crowd when it is switched on and stands on the mesh
// (the point of the mesh nearest its object); until then it is not on the
// mesh and refuses destinations. Moving the object by code puts the agent
// where the object now is, as Warp does.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class NavigationWorld;

enum class ObstacleAvoidanceType : int32_t {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
};

class NavMeshAgent final : public Component {
    NYX_CLASS(NavMeshAgent, Component)
public:
    float speed = 3.5f;           // units per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // units per second squared
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0;         // the object's origin stands this far above the mesh
    bool updatePosition = true;   // the agent moves its object
    bool updateRotation = true;   // the agent turns its object about the vertical
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    // Plans a path to the mesh point nearest `target` (within twice the
    // radius across and the height up or down); false, with the old path
    // kept, when the agent is off the mesh or no such point exists.
    bool SetDestination(Vector3 target);
    // Follows a path made by the mesh: its end becomes the destination.
    bool SetPath(const NavMeshPath& path);
    // The mesh point the agent is heading for (its own position when none).
    Vector3 destination() const;
    bool hasPath() const;
    // A path is being planned; the agent already walks the part found.
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path to its end; 0 without a path, infinite while pending.
    float remainingDistance() const;
    // Drops the path; the agent slows down to a stand.
    void ResetPath();
    // Came within the stopping distance of its destination (give or take a
    // few hundredths, where it brakes to a stand) and stays there; the
    // remaining distance may still read a little over the stopping distance.
    bool hasArrived() const { return hasDestination_ && arrived_; }

    // A stopped agent slows down to a stand and keeps its path; resuming
    // walks it on.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }

    // Puts the agent at the mesh point nearest `position` at once, keeping
    // its destination; false when no mesh point is near.
    bool Warp(Vector3 position);
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    // How the agent moves now, and how it wants to move before avoiding others.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 desiredVelocity() const;
    // The agent's position on the mesh.
    Vector3 nextPosition() const;

    void OnEnabledStep() override;
    void OnDisabledStep() override;

private:
    friend class NavigationWorld;

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool stopped_ = false;
    bool hasDestination_ = false;
    bool arrived_ = false;
    // The remaining distance of the last frame is exact, or only a lower bound
    // because the path's end lies beyond the corners the crowd looks at.
    bool remainingExact_ = true;
    float remaining_ = 0;
    Vector3 target_{};        // on the mesh
    Vector3 lastPlaced_{};    // where the agent last put its object
    // The settings last handed to the crowd, to see changes.
    float appliedSpeed_ = -1;
    float appliedAcceleration_ = -1;
    float appliedRadius_ = -1;
    float appliedHeight_ = -1;
    ObstacleAvoidanceType appliedAvoidance_ = ObstacleAvoidanceType::NoObstacleAvoidance;
};

}  // namespace platform
