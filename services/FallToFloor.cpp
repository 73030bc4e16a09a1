/*
 * Drops an object under physics and tidies up once it rests. OnStarted prepares the body and the
 * colliders and gives the first velocity; LateFrameStep waits for the body to sleep, undoes those
 * changes and destroys the component.
 */
#include "services/FallToFloor.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

using platform::Vector3;

void FallToFloor::OnStarted() {
    rb = GetComponent<platform::Rigidbody>();
    if (!rb) {
        removeRB = true;
        platform::Rigidbody* added = gameObject().AddComponent<platform::Rigidbody>();
        added->collisionDetectionMode = platform::CollisionDetectionMode::Continuous;
        rb = added;
    } else {
        rotWasFrozen = rb->freezeRotation();
    }
    rb->SetFreezeRotation(freezeRotation);

    for (platform::Collider* c : gameObject().GetComponentsInChildren<platform::Collider>()) {
        if (!c->isActiveAndEnabled() || !c->isTrigger) continue;
        // Only triggers switched here are remembered, so colliders that were solid before stay
        // solid afterwards.
        changedTriggers.emplace_back(c);
        c->isTrigger = false;
    }

    Vector3 velocity = forwardVelocity;
    if (giveRandomPush) {
        // Drawn in this order so a seeded run always hops the same way.
        platform::Random& random = engine().random();
        const float m1 = random.Range(1.5f, 2.5f);
        const int32_t s1 = random.Range(0, 2);
        const float m2 = random.Range(1.5f, 2.5f);
        const int32_t s2 = random.Range(0, 2);
        // The magnitudes set the sideways speed and the other two draws its sign: m1 = 2, s1 = 0,
        // m2 = 1.8, s2 = 1 gives (-2, 1.5, 1.8).
        velocity = Vector3(s1 == 0 ? -m1 : m1, 1.5f, s2 == 0 ? -m2 : m2);
    }
    rb->SetVelocity(velocity);
}

void FallToFloor::LateFrameStep() {
    if (!rb || !rb->IsSleeping()) return;
    for (const auto& c : changedTriggers) {
        if (c) c->isTrigger = true;
    }
    changedTriggers.clear();
    if (removeRB) engine().Destroy(rb.Get());
    else rb->SetFreezeRotation(rotWasFrozen);
    engine().Destroy(this);
}

}  // namespace nyxGame
