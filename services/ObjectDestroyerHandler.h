#pragma once
// Removes a character's object after its death, the way its owner (the
// actor) is set up: destroyed after a delay, sunk into the ground and then
// destroyed, or kept. The owner starts it with BeginRemoval and steps it
// with StepRemoval in each of its frame steps.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

class ObjectDestroyerHandler : public platform::Reflected {
    NYX_CLASS(ObjectDestroyerHandler, platform::Reflected)
public:
    enum class DestroyMethod : int32_t { DoNothing = -1, Destroy = 0, SinkAndDestroy = 1 };

    DestroyMethod method = DestroyMethod::Destroy;
    float opt_a = 1;   // sink depth
    float opt_b = 1;   // sink speed, units per second
    float opt_c = 10;  // delay, seconds
    platform::Ref<platform::SceneObject> target;
    bool done = true;
    platform::Vector3 pos{};  // where the sinking ends
    float timer = 0;

    void BeginRemoval(platform::SceneObject* removed);
    void StepRemoval();
    // Waits out the delay, then sinks the target and destroys it on arrival.
    // A sink speed of 0 or below could never arrive: the target is then
    // destroyed as soon as the delay is over.
    void UpdateSinkAndDestroy();
};

}  // namespace nyxGame
