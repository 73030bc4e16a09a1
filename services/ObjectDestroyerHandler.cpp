/*
 * Carries out the removal of one object in steps: BeginRemoval picks the way and sets done, and
 * StepRemoval does work only while done is false. Only sinking needs the steps; a plain destroy
 * hands its delay to the engine at once and counts as done.
 */
#include "services/ObjectDestroyerHandler.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"

namespace nyxGame {

void ObjectDestroyerHandler::BeginRemoval(platform::SceneObject* removed) {
    target = removed;
    done = method == DestroyMethod::DoNothing;
    if (!target) {
        done = true;
        return;
    }
    switch (method) {
        case DestroyMethod::Destroy:
            done = true;
            target->engine().Destroy(target.Get(), opt_c > 0 ? platform::WidenAsWritten(opt_c) : 0.0);
            break;
        case DestroyMethod::SinkAndDestroy:
            // The absolute value makes the object sink whatever the sign of opt_a: from height 5,
            // both 2 and -2 end at 3.
            pos = target->transform().position() - platform::Vector3(0, std::fabs(opt_a), 0);
            timer = opt_c;
            break;
        case DestroyMethod::DoNothing:
            break;
    }
}

void ObjectDestroyerHandler::StepRemoval() {
    if (!done) UpdateSinkAndDestroy();
}

void ObjectDestroyerHandler::UpdateSinkAndDestroy() {
    // Someone else removed the object already.
    if (!target) {
        done = true;
        return;
    }
    platform::Engine& engine = target->engine();
    const float dt = static_cast<float>(engine.time().deltaTime);
    if (timer > 0) {
        timer -= dt;
        return;
    }
    if (opt_b <= 0) {
        done = true;
        engine.Destroy(target.Get());
        return;
    }
    platform::Transform& t = target->transform();
    const platform::Vector3 from = t.position();
    const platform::Vector3 to = pos - from;
    const float step = dt * opt_b;
    const float left = to.Magnitude();
    // Lands exactly on pos when the rest fits in one step, so it can't overshoot; the test for
    // zero keeps left from being a zero divisor.
    t.SetPosition(left <= step || left == 0 ? pos : from + to / left * step);
    if (std::fabs(t.position().y - pos.y) <= 0.01f) {
        done = true;
        engine.Destroy(target.Get());
    }
}

}  // namespace nyxGame
