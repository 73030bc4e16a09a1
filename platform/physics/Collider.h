#pragma once
// Collision volumes of scene objects: box, sphere, capsule and static
// triangle mesh. A volume follows its object's transform (scale included);
// under a rigid body it moves with that body, otherwise it is static. A
// trigger takes no part in contacts and reports overlaps instead.
//
// The physics service (platform/Physics.h) picks a volume up when it is
// switched on and drops it when it is switched off or destroyed. Changes to
// the public fields are applied before the next simulation step.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Collider : public Component {
    NYX_CLASS(Collider, Component)
public:
    bool isTrigger = false;

    // The rigid body this volume moves with: the first active and enabled one
    // on its object or up its parents; none for a static volume.
    virtual Rigidbody* attachedRigidbody() const;
    // World-space box around the volume.
    virtual Bounds bounds() const = 0;

    void OnEnabledStep() override;
    void OnDisabledStep() override;

private:
    friend class PhysicsWorld;
    // Every rigid body on the object and up its parents, nearest first.
    // Kept until the hierarchy's structure changes; which of them is
    // attached is decided on each call, as switching one on or off changes
    // no structure.
    const std::vector<Ref<Rigidbody>>& bodyCandidates() const;
    void FindBodyCandidates() const;

    mutable std::vector<Ref<Rigidbody>> bodyCandidates_;
    mutable uint64_t candidatesRevision_ = 0;
};

class BoxCollider final : public Collider {
    NYX_CLASS(BoxCollider, Collider)
public:
    Vector3 center{};  // local offset from the object's origin
    Vector3 size{1, 1, 1};

    Bounds bounds() const override;
};

class SphereCollider final : public Collider {
    NYX_CLASS(SphereCollider, Collider)
public:
    Vector3 center{};
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    Bounds bounds() const override;
};

class CapsuleCollider final : public Collider {
    NYX_CLASS(CapsuleCollider, Collider)
public:
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;    // end to end, caps included
    int32_t direction = 1;  // axis of the capsule: 0 X, 1 Y, 2 Z

    Bounds bounds() const override;
};

// A triangle mesh that never moves with a rigid body: under one it follows
// the object but takes no part in the body's own motion.
class MeshCollider final : public Collider {
    NYX_CLASS(MeshCollider, Collider)
public:
    std::vector<Vector3> vertices;  // in the object's local space
    std::vector<int32_t> indices;   // three per triangle

    // Replaces the mesh; changes made to the fields directly are seen only
    // when the collider is switched on.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newIndices);
    uint64_t meshRevision() const { return revision_; }

    Bounds bounds() const override;

private:
    uint64_t revision_ = 0;
};

}  // namespace platform
