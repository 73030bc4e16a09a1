/*
 * Measures a target's half depth and centre from its collider once, at creation, and announces its
 * removal to listeners.
 */
#include "rpg/actors/Targetable.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

void Targetable::OnCreated() {
    platform::SceneObject& obj = gameObject();
    const float scaleZ = obj.transform().localScale().z;
    // The character's moving capsule wins over any other volume it carries.
    if (const auto* cc = obj.GetComponent<platform::CharacterController>()) {
        zRadius = cc->radius * scaleZ;
        centerOffs = cc->center;
        return;
    }
    const auto* collider = obj.GetComponent<platform::Collider>();
    // Without a collider, or with one that is no capsule, sphere or box, radius and centre keep
    // their zeros.
    if (!collider) return;
    if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(collider)) {
        zRadius = capsule->radius * scaleZ;
        centerOffs = capsule->center;
    } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(collider)) {
        zRadius = sphere->radius * scaleZ;
        centerOffs = sphere->center;
    } else if (const auto* box = dynamic_cast<const platform::BoxCollider*>(collider)) {
        // A box gives its full depth, not a radius, hence the half: size.z 2 at scale 1.5 gives 2
        // * 1.5 * 0.5 = 1.5.
        zRadius = box->size.z * scaleZ * 0.5f;
        centerOffs = box->center;
    }
}

// The sender is this component itself, so a listener can compare it with the target it holds.
void Targetable::OnRemoved() { onDestroy.Invoke(platform::Variant(static_cast<platform::Object*>(this)), nyxCommon::CallbackArgs{}); }

platform::Variant Targetable::DataObject() const {
    return platform::Variant(static_cast<const platform::Object*>(this));
}

}  // namespace nyxGame
