#pragma once
// Walks a non-player character along paths on the navigation mesh with the
// object's navigation agent, which also turns it towards where it goes; a
// turn asked for by direction is done here, at its own rate. Switching the
// mover on or off switches the agent with it.

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/nav/NavMesh.h"
#include "rpg/control/NPCMoveBase.h"

namespace platform {
class NavMeshAgent;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class NPCMovePro final : public NPCMoveBase {
    NYX_CLASS(NPCMovePro, NPCMoveBase)
public:
    platform::Ref<platform::NavMeshAgent> agent;  // found on the object when unset
    // How far from a requested point a mesh point is taken instead. Larger
    // values can send a character towards targets it cannot reach.
    float positionSampling = 1;

    platform::Ref<platform::SceneObject> _tr;  // the agent's object
    bool forceTurning = false;                 // a turn by direction runs
    platform::Vector3 targetDirection{};
    platform::Vector3 forward{};  // last set by that turn
    float turnSpeed = 0;          // radians per second: the requested value / 100
    bool isCaulculatingPath = false;  // a path waits to be handed to the agent
    int32_t navLayer = 0;             // area mask of "Walkable"
    platform::NavMeshPath path;  // the last one computed

    // False when the agent is off or off the mesh, when no mesh point lies
    // near the point (nor under it), or when the mesh leads nowhere near it;
    // a walk already under way then goes on, unless the path found ends
    // short of the point, which stops it.
    bool MoveTo(platform::Vector3 pos, float moveSpeed, float turnSpeed) override;
    void FaceDirection(platform::Vector3 direction, float turnSpeed) override;
    void Stop() override;
    platform::Vector3 Velocity() const override;
    platform::Vector3 DesiredVelocity() const override;
    void UpdateVelocity(platform::Vector3 v) override;
    bool Grounded() const override { return true; }
    bool IsMovingOrPathing() const override;
    bool InControlledTurn() const override { return forceTurning; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabledStep() override;
    void OnDisabledStep() override;
    void FrameStep() override;

private:
    platform::NavMeshAgent* ActiveAgent() const;
    // The mesh point taken for a requested one, within the sampling distance
    // of it or of the ground under it.
    bool MeshPointFor(platform::Vector3 pos, platform::Vector3& onMesh) const;
};

}  // namespace nyxGame
