#pragma once
// Lets a dropped object fall and settle: while it falls its trigger volumes
// are solid so it lands on the floor, and once its body comes to rest the
// triggers come back, a body added for the fall goes again, and the
// component removes itself. Dropped items add it with their throw velocity.

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

namespace nyxGame {

class FallToFloor : public platform::Component {
    NYX_CLASS(FallToFloor, platform::Component)
public:
    bool freezeRotation = false;
    // A small random sideways hop instead of forwardVelocity.
    bool giveRandomPush = true;
    platform::Vector3 forwardVelocity{};
    // Triggers made solid for the fall.
    std::vector<platform::Ref<platform::Collider>> changedTriggers;
    platform::Ref<platform::Rigidbody> rb;
    // The body was added for the fall and goes when it is over.
    bool removeRB = false;
    // Rotation freeze of a body the object had already, put back afterwards.
    bool rotWasFrozen = false;

    void OnStarted() override;
    void LateFrameStep() override;
};

}  // namespace nyxGame
