#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w()))
        .Normalized();
}
btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

constexpr float kContactDistance = 0.01f;  // solid pairs at most this far apart touch
constexpr float kOverlapTolerance = 1e-4f;
constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-4f;
constexpr float kMeshMargin = 0.01f;
constexpr float kSleepLinear = 0.2f;   // metres per second
constexpr float kSleepAngular = 0.25f; // radians per second
constexpr int kDepenetrationPasses = 4;

enum class ShapeKind { None, Box, Sphere, Capsule, Mesh, Controller };

// What a collision shape was built from: a change means a rebuild.
struct ShapeKey {
    ShapeKind kind = ShapeKind::None;
    std::array<float, 4> v{};
    uint64_t revision = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct BodySlot;

// The user pointer of every native object: a collider of its own or a body.
struct Owner {
    bool isBody = false;
};

enum class Attach { None, Standalone, Child };

struct ColliderSlot : Owner {
    Ref<Collider> ref;
    uint64_t id = 0;
    const SceneObject* object = nullptr;  // identity only
    ShapeKind kind = ShapeKind::None;      // what the component is, fixed
    bool isController = false;
    bool isMesh = false;
    ShapeKey key;
    float volume = 0;
    // The mesh arrays outlive the shape that points into them.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    Attach attach = Attach::None;
    std::unique_ptr<btCollisionObject> native;  // when standalone
    BodySlot* body = nullptr;                   // the body it moves with
    bool trigger = false;
    int layer = 0;
    Vector3 pos;  // last pose applied (standalone) or relative to the body (child)
    Quaternion rot;
};

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    int32_t constraints = 0;
    int32_t detection = 0;
    bool operator==(const BodySettings&) const = default;
};

BodySettings SettingsOf(const Rigidbody& rb) {
    return {rb.mass,
            rb.drag,
            rb.angularDrag,
            rb.useGravity,
            rb.isKinematic,
            static_cast<int32_t>(rb.constraints),
            static_cast<int32_t>(rb.collisionDetectionMode)};
}

struct BodySlot : Owner {
    BodySlot() { isBody = true; }
    Ref<Rigidbody> ref;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> native;
    bool inWorld = false;
    std::vector<ColliderSlot*> children;  // in compound order
    Vector3 com;                          // centre of mass, in the object's axes
    BodySettings settings;
    int layer = 0;
    Vector3 pos;  // the object's pose as last read or written
    Quaternion rot;
    Vector3 preVelocity;
};

const Owner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }

bool IsKinematicBody(const BodySlot& b) { return b.settings.isKinematic; }

int LayerOfOwner(const Owner* o) {
    return o->isBody ? static_cast<const BodySlot*>(o)->layer : static_cast<const ColliderSlot*>(o)->layer;
}
bool OwnerIsTrigger(const Owner* o) { return !o->isBody && static_cast<const ColliderSlot*>(o)->trigger; }
// Moves: a body, a character controller, or a volume carried by a body.
bool OwnerMoves(const Owner* o) {
    if (o->isBody) return true;
    auto* s = static_cast<const ColliderSlot*>(o);
    return s->isController || s->body != nullptr;
}
bool OwnerIsDynamic(const Owner* o) { return o->isBody && !IsKinematicBody(*static_cast<const BodySlot*>(o)); }

bool SameGroup(const Owner* a, const Owner* b) {
    if (a->isBody && b->isBody) return a == b;
    if (a->isBody) return static_cast<const ColliderSlot*>(b)->body == a;
    if (b->isBody) return static_cast<const ColliderSlot*>(a)->body == b;
    auto* ca = static_cast<const ColliderSlot*>(a);
    auto* cb = static_cast<const ColliderSlot*>(b);
    return ca->object == cb->object || (ca->body && ca->body == cb->body);
}

// Whether two native objects should be tested against each other at all.
bool PairWanted(const uint32_t* layerMasks, const Owner* a, const Owner* b) {
    if (!a || !b || a == b || SameGroup(a, b)) return false;
    if (!(layerMasks[LayerOfOwner(a)] & (1u << LayerOfOwner(b)))) return false;
    if (OwnerIsTrigger(a) || OwnerIsTrigger(b)) return OwnerMoves(a) || OwnerMoves(b);
    return OwnerIsDynamic(a) || OwnerIsDynamic(b);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* masks) : masks_(masks) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairWanted(masks_, OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                          OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const uint32_t* masks_;
};

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const uint32_t* masks) : btCollisionDispatcher(config), masks_(masks) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Owner* oa = OwnerOf(a);
        const Owner* ob = OwnerOf(b);
        if (!PairWanted(masks_, oa, ob)) return false;
        // Triggers keep testing sleeping bodies so leaving is seen; solid pairs
        // wait while both sides rest.
        if (OwnerIsTrigger(oa) || OwnerIsTrigger(ob)) return true;
        auto awake = [](const Owner* o, const btCollisionObject* n) {
            if (OwnerIsDynamic(o)) return n->isActive();
            return OwnerMoves(o);
        };
        return awake(oa, a) || awake(ob, b);
    }

private:
    const uint32_t* masks_;
};

struct PairKey {
    uint64_t a = 0, b = 0;  // collider ids, a < b
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull));
    }
};

enum class PairState { New, Touching, Lost, Dead };

struct RawPoint {
    Vector3 point;
    Vector3 normal;  // from b towards a
    float separation = 0;
};

struct PairRecord {
    PairKey key;
    Ref<Collider> a, b;
    bool overlap = false;
    PairState state = PairState::New;
    bool seen = false;
    std::vector<RawPoint> points;
    Vector3 velocityA, velocityB;
    // Each side's report, refilled for every notification so that its
    // handles and storage stay; one nested in a notification of the same
    // pair fills a spare instead.
    std::array<Contact, 2> reports;
    int reporting = 0;
};

// The order pairs are told in.
bool KeyBefore(const PairRecord& x, const PairRecord& y) {
    return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b;
}

ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) return ShapeKind::Controller;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
    return ShapeKind::None;
}

Vector3 LocalCenter(const Collider& c, ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: return static_cast<const BoxCollider&>(c).center;
        case ShapeKind::Sphere: return static_cast<const SphereCollider&>(c).center;
        case ShapeKind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
        default: return {};
    }
}

struct Pose {
    Vector3 p;
    Quaternion q;
};

Pose ColliderPose(const Collider& c, const ColliderSlot& s) {
    const Transform& t = c.transform();
    if (s.isController) return {static_cast<const CharacterController&>(c).worldCenter(), Quaternion::Identity()};
    if (s.isMesh) return {t.position(), t.rotation()};
    return {t.TransformPoint(LocalCenter(c, s.kind)), t.rotation()};
}

ShapeKey KeyOf(const Collider& c, ShapeKind kind) {
    ShapeKey k;
    k.kind = kind;
    const Vector3 scale = c.transform().lossyScale();
    const Vector3 s = Abs(scale);
    switch (kind) {
        case ShapeKind::Controller: {
            auto& cc = static_cast<const CharacterController&>(c);
            k.v = {cc.worldRadius(), cc.worldHeight(), 0, 0};
            break;
        }
        case ShapeKind::Box: {
            const Vector3 h = Abs(Vector3::Scale(static_cast<const BoxCollider&>(c).size, s)) * 0.5f;
            k.v = {h.x, h.y, h.z, 0};
            break;
        }
        case ShapeKind::Sphere:
            k.v = {std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max(s.x, std::max(s.y, s.z)), 0, 0, 0};
            break;
        case ShapeKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
            const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            k.v = {static_cast<float>(axis), std::fabs(cap.radius) * across, std::fabs(cap.height) * along, 0};
            break;
        }
        case ShapeKind::Mesh:
            k.v = {scale.x, scale.y, scale.z, 0};
            k.revision = static_cast<const MeshCollider&>(c).meshRevision();
            break;
        case ShapeKind::None: break;
    }
    return k;
}

constexpr float kPi = 3.14159265358979f;

// Poses recomputed through a moving parent differ in the last bits; only a
// real change counts.
bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
    if ((p1 - p2).SqrMagnitude() > 1e-8f) return false;
    return std::fabs(Quaternion::Dot(q1, q2)) > 1.0f - 1e-6f;
}

float CapsuleVolume(float r, float h) {
    const float cyl = std::max(0.0f, h - 2 * r);
    return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

// Gathers ray hits that pass a query's filter.
struct RayHitRecord {
    ColliderSlot* slot;
    btScalar fraction;
    btVector3 normal;
};

// Scratch kept from one delivery to the next so that steady delivery
// allocates nothing; one per level of nesting, as a step that removes a
// collider ends its pairs at once, inside the delivery that called it.
template <class T> class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), item_(stack.Take()) {}
        ~Lease() { stack_.Give(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        T& operator*() const { return item_; }
        T* operator->() const { return &item_; }

    private:
        ScratchStack& stack_;
        T& item_;
    };

private:
    T& Take() {
        if (depth_ == items_.size()) items_.push_back(std::make_unique<T>());
        return *items_[depth_++];
    }
    void Give() { --depth_; }

    std::vector<std::unique_ptr<T>> items_;  // held by pointer: a nested take may grow the list
    std::size_t depth_ = 0;
};

// Points a handle at `p`, skipping the round trip when it already does.
template <class T> void Point(Ref<T>& ref, T* p) {
    if (ref.Get() != p) ref = p;
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e)
        : engine(e),
          dispatcher(&config, layerMasks.data()),
          world(&dispatcher, &broadphase, &solver, &config),
          filter(layerMasks.data()) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        // Static volumes are re-boxed when they move (PlaceStandalone), not every step.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->native.get());
            b->inWorld = false;
        }
        for (auto& c : colliders) {
            if (c->native) world.removeCollisionObject(c->native.get());
            c->native.reset();
        }
        bodies.clear();
        colliders.clear();
    }

    Engine& engine;
    std::array<uint32_t, 32> layerMasks = MakeMasks();
    Vector3 gravity{0, -9.81f, 0};
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::unordered_map<const Collider*, ColliderSlot*> colliderIndex;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::unordered_map<const Rigidbody*, BodySlot*> bodyIndex;
    bool attachmentsDirty = false;
    // Added since the last step: their fields are usually set right after
    // they were added, so queries read them again.
    std::vector<const Collider*> fresh;

    std::vector<std::unique_ptr<PairRecord>> pairs;  // in the order they began
    std::vector<PairRecord*> pairsByKey;             // the same, in the order they are told in
    std::unordered_map<PairKey, PairRecord*, PairKeyHash> pairIndex;
    int delivering = 0;
    // Reused by Deliver; a delivery nested in it finds them taken and makes its own.
    std::vector<PairRecord*> beganList, stayList, endedList;
    ScratchStack<std::vector<Ref<Component>>> componentScratch;
    ScratchStack<Contact> contactScratch;  // spares for nested notifications of a pair

    Ref<SceneObject> pointerOver;
    Ref<SceneObject> pointerPressed;

    static std::array<uint32_t, 32> MakeMasks() {
        std::array<uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }

    // ---- lookups ----

    ColliderSlot* FindSlot(const Collider& c) const {
        auto it = colliderIndex.find(&c);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    BodySlot* FindBody(const Rigidbody& rb) const {
        auto it = bodyIndex.find(&rb);
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    // The simulated body a collider moves with: the first registered one on
    // its object or up its parents.
    BodySlot* BodyFor(const Collider& c) const {
        if (bodies.empty()) return nullptr;
        for (const Ref<Rigidbody>& candidate : c.bodyCandidates()) {
            if (const Rigidbody* rb = candidate.Get()) {
                if (BodySlot* b = FindBody(*rb)) return b;
            }
        }
        return nullptr;
    }

    ColliderSlot* Resolve(const btCollisionObject* o, int childIndex) const {
        const Owner* ow = OwnerOf(o);
        if (!ow) return nullptr;
        if (!ow->isBody) return const_cast<ColliderSlot*>(static_cast<const ColliderSlot*>(ow));
        auto* b = static_cast<const BodySlot*>(ow);
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
        if (b->children.size() == 1) return b->children.front();
        return nullptr;
    }

    bool LayersCollide(int a, int b) const { return (layerMasks[a] & (1u << b)) != 0; }

    // ---- shapes ----

    void BuildShape(ColliderSlot& s, const Collider& c, const ShapeKey& key) {
        s.shape.reset();
        s.meshArray.reset();
        s.meshVertices.clear();
        s.meshIndices.clear();
        s.key = key;
        s.volume = 0;
        const auto& v = key.v;
        switch (key.kind) {
            case ShapeKind::Box: {
                btVector3 half(std::max(v[0], kMinExtent), std::max(v[1], kMinExtent), std::max(v[2], kMinExtent));
                s.shape = std::make_unique<btBoxShape>(half);
                s.volume = 8 * static_cast<float>(half.x() * half.y() * half.z());
                break;
            }
            case ShapeKind::Sphere: {
                const float r = std::max(v[0], kMinExtent);
                s.shape = std::make_unique<btSphereShape>(r);
                s.volume = 4.0f / 3.0f * kPi * r * r * r;
                break;
            }
            case ShapeKind::Capsule: {
                const float r = std::max(v[1], kMinExtent);
                const float cyl = std::max(0.0f, v[2] - 2 * r);
                const int axis = static_cast<int>(v[0]);
                if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
                else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
                else s.shape = std::make_unique<btCapsuleShape>(r, cyl);
                s.volume = CapsuleVolume(r, v[2]);
                break;
            }
            case ShapeKind::Controller: {
                const float r = std::max(v[0], kMinExtent);
                s.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, v[1] - 2 * r));
                s.volume = CapsuleVolume(r, v[1]);
                break;
            }
            case ShapeKind::Mesh: BuildMesh(s, static_cast<const MeshCollider&>(c)); break;
            case ShapeKind::None: break;
        }
    }

    void BuildMesh(ColliderSlot& s, const MeshCollider& m) {
        if (m.vertices.empty() || m.indices.empty()) return;  // nothing to collide with
        if (m.indices.size() % 3 != 0) {
            Log::Error("The mesh collider's index count is not a multiple of 3: " + FormatInt(static_cast<int64_t>(m.indices.size())), &m);
            return;
        }
        for (int32_t i : m.indices) {
            if (i < 0 || static_cast<std::size_t>(i) >= m.vertices.size()) {
                Log::Error("The mesh collider's index is out of range: " + FormatInt(i), &m);
                return;
            }
        }
        const Vector3 scale = m.transform().lossyScale();
        s.meshVertices.reserve(m.vertices.size() * 3);
        for (const Vector3& p : m.vertices) {
            s.meshVertices.push_back(p.x * scale.x);
            s.meshVertices.push_back(p.y * scale.y);
            s.meshVertices.push_back(p.z * scale.z);
        }
        s.meshIndices.assign(m.indices.begin(), m.indices.end());
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(m.vertices.size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
        shape->setMargin(kMeshMargin);
        s.shape = std::move(shape);
    }

    // ---- attaching colliders ----

    // Wakes the bodies whose boxes meet this object's box, so nothing keeps
    // resting on a volume that moved or went away.
    void WakeAround(const btCollisionObject& o) {
        if (!o.getCollisionShape()) return;
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        const btVector3 pad(0.05f, 0.05f, 0.05f);
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
                return true;
            }
        } waker;
        broadphase.aabbTest(lo - pad, hi + pad, waker);
    }

    void Detach(ColliderSlot& s) {
        if (s.attach == Attach::Standalone && s.native) {
            WakeAround(*s.native);
            world.removeCollisionObject(s.native.get());
            s.native.reset();
        }
        BodySlot* old = s.attach == Attach::Child ? s.body : nullptr;
        s.attach = Attach::None;
        if (old) RebuildBody(*old);
    }

    void AttachStandalone(ColliderSlot& s, const Collider& c) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(s.shape.get());
        int flags = obj->getCollisionFlags();
        const bool moves = s.isController || s.body;
        flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        obj->setUserPointer(static_cast<Owner*>(&s));
        const Pose p = ColliderPose(c, s);
        obj->setWorldTransform(ToBt(p.p, p.q));
        obj->setInterpolationWorldTransform(obj->getWorldTransform());
        s.pos = p.p;
        s.rot = p.q;
        s.native = std::move(obj);
        s.attach = Attach::Standalone;
        world.addCollisionObject(s.native.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        WakeAround(*s.native);
    }

    // Brings a collider's native form in line with its component: shape,
    // trigger flag, the body it moves with, layer and pose.
    void UpdateSlot(ColliderSlot& s) {
        Collider* c = s.ref.Get();
        if (!c) return;
        // A mesh under a body follows it as a moving volume of its own.
        BodySlot* want = s.isController ? nullptr : BodyFor(*c);
        const bool trigger = !s.isController && c->isTrigger;
        const ShapeKey key = KeyOf(*c, s.kind);
        const Attach mode = (want && !trigger && !s.isMesh) ? Attach::Child : Attach::Standalone;
        const int layer = c->gameObject().layer();
        s.object = c->owner();
        const bool rebuildShape = !(key == s.key);
        if (s.attach == Attach::None || mode != s.attach || want != s.body || trigger != s.trigger || rebuildShape) {
            Detach(s);
            if (rebuildShape) BuildShape(s, *c, key);
            s.trigger = trigger;
            s.body = want;
            s.layer = layer;
            if (!s.shape) return;
            if (mode == Attach::Child) {
                s.attach = Attach::Child;
                RebuildBody(*want);
            } else {
                AttachStandalone(s, *c);
            }
            return;
        }
        if (s.attach != Attach::Standalone) {
            s.layer = layer;
            return;  // children are checked with their body
        }
        if (layer != s.layer) {
            s.layer = layer;
            world.refreshBroadphaseProxy(s.native.get());
        }
        PlaceStandalone(s, *c);
    }

    void PlaceStandalone(ColliderSlot& s, const Collider& c) {
        const Pose p = ColliderPose(c, s);
        if (p.p == s.pos && p.q == s.rot) return;
        const bool fixed = !s.isController && !s.body;
        if (fixed) WakeAround(*s.native);
        s.native->setWorldTransform(ToBt(p.p, p.q));
        s.native->setInterpolationWorldTransform(s.native->getWorldTransform());
        world.updateSingleAabb(s.native.get());
        if (fixed) WakeAround(*s.native);
        s.pos = p.p;
        s.rot = p.q;
    }

    // ---- bodies ----

    void ApplySettings(BodySlot& b) {
        btRigidBody& rb = *b.native;
        const BodySettings& s = b.settings;
        const bool dynamic = !s.isKinematic;
        rb.setGravity(dynamic && s.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        rb.setDamping(1.0f - std::exp(-std::max(s.drag, 0.0f)), 1.0f - std::exp(-std::max(s.angularDrag, 0.0f)));
        const auto c = static_cast<RigidbodyConstraints>(s.constraints);
        auto free = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
        rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
        rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
        if (s.detection == static_cast<int32_t>(CollisionDetectionMode::Continuous) && b.compound &&
            b.compound->getNumChildShapes() > 0) {
            btVector3 lo, hi;
            b.compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            const btScalar r = std::max(btScalar(kMinExtent), std::min(half.x(), std::min(half.y(), half.z())));
            rb.setCcdMotionThreshold(r * 0.5f);
            rb.setCcdSweptSphereRadius(r * 0.8f);
        } else {
            rb.setCcdMotionThreshold(0);
            rb.setCcdSweptSphereRadius(0);
        }
        rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    }

    // Builds (or rebuilds) a body from the colliders attached to it now.
    void RebuildBody(BodySlot& b) {
        Rigidbody* component = b.ref.Get();
        if (!component) return;
        Vector3 linear = component->velocity_;
        Vector3 angular = component->angularVelocity_;
        bool sleeping = false;
        const bool wasKinematic = b.native && b.settings.isKinematic;
        if (b.native) {
            linear = FromBt(b.native->getLinearVelocity());
            angular = FromBt(b.native->getAngularVelocity());
            sleeping = b.native->getActivationState() == ISLAND_SLEEPING;
        }
        if (b.inWorld) {
            world.removeRigidBody(b.native.get());
            b.inWorld = false;
        }
        b.settings = SettingsOf(*component);
        b.layer = component->gameObject().layer();
        const Transform& t = component->transform();
        const Vector3 P = t.position();
        const Quaternion Q = t.rotation();
        const Quaternion inv = Quaternion::Inverse(Q);

        b.children.clear();
        float totalVolume = 0;
        Vector3 weighted{};
        for (auto& s : colliders) {
            if (s->attach != Attach::Child || s->body != &b || !s->shape) continue;
            Collider* c = s->ref.Get();
            if (!c) continue;
            const Pose p = ColliderPose(*c, *s);
            s->pos = inv * (p.p - P);
            s->rot = (inv * p.q).Normalized();
            b.children.push_back(s.get());
            const float w = std::max(s->volume, 1e-6f);
            totalVolume += w;
            weighted += s->pos * w;
        }
        b.com = totalVolume > 0 ? weighted / totalVolume : Vector3();

        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderSlot* s : b.children) compound->addChildShape(ToBt(s->pos - b.com, s->rot), s->shape.get());

        const bool kinematic = b.settings.isKinematic;
        const btScalar mass = kinematic ? btScalar(0) : btScalar(std::max(b.settings.mass, kMinMass));
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (b.children.size() == 1 && std::fabs(b.children[0]->rot.w) > 0.9999f) {
                b.children[0]->shape->calculateLocalInertia(mass, inertia);
            } else if (!b.children.empty()) {
                compound->calculateLocalInertia(mass, inertia);
            } else {
                inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
            }
        }
        if (!b.native) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            b.native = std::make_unique<btRigidBody>(info);
            b.native->setUserPointer(static_cast<Owner*>(&b));
        } else {
            b.native->setCollisionShape(compound.get());
            b.native->setMassProps(mass, inertia);
        }
        b.compound = std::move(compound);
        btRigidBody& rb = *b.native;
        int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.updateInertiaTensor();
        rb.setCenterOfMassTransform(ToBt(P + Q * b.com, Q));
        ApplySettings(b);
        if (kinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.setLinearVelocity(ToBt(linear) * rb.getLinearFactor());
            rb.setAngularVelocity(ToBt(angular) * rb.getAngularFactor());
        }
        world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
        ApplySettings(b);  // adding may reset the gravity
        if (kinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else if (sleeping && !wasKinematic) {
            rb.forceActivationState(ISLAND_SLEEPING);
        } else {
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        b.pos = P;
        b.rot = Q;
        component->velocity_ = {};
        component->angularVelocity_ = {};
    }

    // Settings written since the last step, applied before the body is used.
    void RefreshSettings(BodySlot& b) {
        Rigidbody* component = b.ref.Get();
        if (!component || !b.native) return;
        const BodySettings now = SettingsOf(*component);
        if (now == b.settings) return;
        if (now.isKinematic != b.settings.isKinematic || now.mass != b.settings.mass) {
            RebuildBody(b);
        } else {
            b.settings = now;
            ApplySettings(b);
        }
    }

    // Before a step: settings, forces owed, and transforms moved by code.
    void UpdateBody(BodySlot& b) {
        Rigidbody* component = b.ref.Get();
        if (!component || !b.native) return;
        const BodySettings now = SettingsOf(*component);
        bool rebuild = now.isKinematic != b.settings.isKinematic || now.mass != b.settings.mass;
        const Transform& t = component->transform();
        // Read once: nothing below moves the object unless a move is owed.
        const Vector3 P0 = t.position();
        const Quaternion Q0 = t.rotation();
        if (!rebuild) {
            const Quaternion inv = Quaternion::Inverse(Q0);
            for (ColliderSlot* s : b.children) {
                Collider* c = s->ref.Get();
                if (!c) continue;
                // A child volume is never a controller or a mesh: on the
                // body's own object its pose turns with the same rotation.
                const Pose p = c->owner() == component->owner() ? Pose{t.TransformPoint(LocalCenter(*c, s->kind)), Q0}
                                                                : ColliderPose(*c, *s);
                if (!SamePose(inv * (p.p - P0), (inv * p.q).Normalized(), s->pos, s->rot)) {
                    rebuild = true;
                    break;
                }
            }
        }
        if (rebuild) {
            RebuildBody(b);
        } else if (!(now == b.settings)) {
            b.settings = now;
            ApplySettings(b);
            b.native->activate(true);
        }
        btRigidBody& rb = *b.native;
        const int layer = component->gameObject().layer();
        if (layer != b.layer) {
            b.layer = layer;
            world.refreshBroadphaseProxy(&rb);
        }
        if (component->pendingForce_.SqrMagnitude() > 0 || component->pendingTorque_.SqrMagnitude() > 0) {
            if (!b.settings.isKinematic) {
                rb.applyCentralForce(ToBt(component->pendingForce_));
                rb.applyTorque(ToBt(component->pendingTorque_));
                rb.activate(true);
            }
            component->pendingForce_ = {};
            component->pendingTorque_ = {};
        }
        Transform& tr = component->transform();
        const bool moved = component->movePosition_ || component->moveRotation_;
        if (component->movePosition_) tr.SetPosition(*component->movePosition_);
        if (component->moveRotation_) tr.SetRotation(*component->moveRotation_);
        component->movePosition_.reset();
        component->moveRotation_.reset();
        const Vector3 P = moved ? tr.position() : P0;
        const Quaternion Q = moved ? tr.rotation() : Q0;
        if (b.settings.isKinematic) {
            // The step turns the change of pose into the body's velocity.
            rb.setWorldTransform(ToBt(P + Q * b.com, Q));
        } else if (!(P == b.pos) || !(Q == b.rot)) {
            rb.setCenterOfMassTransform(ToBt(P + Q * b.com, Q));
            rb.activate(true);
        }
        b.pos = P;
        b.rot = Q;
    }

    // After a step: objects follow their bodies.
    void WriteBack() {
        for (auto& b : bodies) {
            Rigidbody* component = b->ref.Get();
            if (!component || !b->native || b->settings.isKinematic || !b->native->isActive()) continue;
            const btTransform& t = b->native->getCenterOfMassTransform();
            const Quaternion Q = FromBt(t.getRotation());
            const Vector3 P = FromBt(t.getOrigin()) - Q * b->com;
            Transform& tr = component->transform();
            tr.SetPosition(P);
            tr.SetRotation(Q);
            b->pos = tr.position();
            b->rot = tr.rotation();
        }
        for (auto& s : colliders) {
            if (s->attach == Attach::Standalone && s->body && s->native) {
                if (Collider* c = s->ref.Get()) PlaceStandalone(*s, *c);
            }
        }
    }

    void Flush() {
        if (attachmentsDirty) {
            attachmentsDirty = false;
            fresh.clear();
            for (std::size_t i = 0; i < colliders.size(); ++i) UpdateSlot(*colliders[i]);
            return;
        }
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (ColliderSlot* s = FindSlot(*fresh[i])) UpdateSlot(*s);
        }
    }

    void SyncAll() {
        attachmentsDirty = false;
        fresh.clear();
        for (std::size_t i = 0; i < colliders.size(); ++i) UpdateSlot(*colliders[i]);
        for (std::size_t i = 0; i < bodies.size(); ++i) UpdateBody(*bodies[i]);
    }

    Vector3 VelocityOf(const ColliderSlot& s) const {
        if (s.isController) {
            if (auto* c = s.ref.Get()) return static_cast<const CharacterController*>(c)->velocity();
            return {};
        }
        if (!s.body || !s.body->native) return {};
        if (s.body->settings.isKinematic) return FromBt(s.body->native->getLinearVelocity());
        return s.body->preVelocity;
    }

    // ---- contacts ----

    void Scan() {
        if (delivering == 0) {
            std::erase_if(pairsByKey, [](const PairRecord* p) { return p->state == PairState::Dead; });
            std::erase_if(pairs, [this](const std::unique_ptr<PairRecord>& p) {
                if (p->state != PairState::Dead) return false;
                if (auto it = pairIndex.find(p->key); it != pairIndex.end() && it->second == p.get()) pairIndex.erase(it);
                return true;
            });
        }
        for (auto& p : pairs) {
            p->seen = false;
            p->points.clear();
        }
        // A manifold's points mostly belong to one pair of volumes: what
        // follows from the two is worked out once for a run of such points.
        const ColliderSlot* last0 = nullptr;
        const ColliderSlot* last1 = nullptr;
        bool wanted = false, overlap = false, swap = false;
        PairRecord* r = nullptr;
        bool added = false;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderSlot* c0 = Resolve(m->getBody0(), pt.m_index0);
                ColliderSlot* c1 = Resolve(m->getBody1(), pt.m_index1);
                if (c0 != last0 || c1 != last1) {
                    last0 = c0;
                    last1 = c1;
                    r = nullptr;
                    wanted = c0 && c1 && c0 != c1 && c0->ref && c1->ref;
                    if (wanted) {
                        overlap = c0->trigger || c1->trigger;
                        wanted = overlap ? (OwnerMoves(c0) || OwnerMoves(c1))
                                         : ((c0->body && c0->attach == Attach::Child && !c0->body->settings.isKinematic) ||
                                            (c1->body && c1->attach == Attach::Child && !c1->body->settings.isKinematic));
                        swap = c0->id > c1->id;
                    }
                }
                if (!wanted) continue;
                if (pt.getDistance() > (overlap ? 0.0f : kContactDistance)) continue;
                ColliderSlot* a = swap ? c1 : c0;
                ColliderSlot* b = swap ? c0 : c1;
                if (!r) {
                    const PairKey key{a->id, b->id};
                    if (auto it = pairIndex.find(key); it != pairIndex.end() && it->second->state != PairState::Dead) {
                        r = it->second;
                    } else {
                        auto rec = std::make_unique<PairRecord>();
                        rec->key = key;
                        rec->a = a->ref;
                        rec->b = b->ref;
                        r = rec.get();
                        pairs.push_back(std::move(rec));
                        pairIndex[key] = r;
                        pairsByKey.push_back(r);
                        added = true;
                    }
                    r->seen = true;
                    r->overlap = overlap;
                    r->velocityA = VelocityOf(*a);
                    r->velocityB = VelocityOf(*b);
                }
                if (!overlap) {
                    Vector3 normal = FromBt(pt.m_normalWorldOnB).Normalized();  // towards body 0
                    if (swap) normal = -normal;
                    const Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                    r->points.push_back({point, normal, static_cast<float>(pt.getDistance())});
                }
            }
        }
        for (auto& p : pairs) {
            if (p->state == PairState::Touching && !p->seen) p->state = PairState::Lost;
        }
        if (added) {
            std::sort(pairsByKey.begin(), pairsByKey.end(),
                      [](const PairRecord* x, const PairRecord* y) { return KeyBefore(*x, *y); });
        }
    }

    // The objects told about a collider: its own and its rigid body's.
    struct Receivers {
        std::array<Ref<SceneObject>, 2> objects;
        int count = 0;
    };
    static Receivers ReceiversOf(const Collider& c) {
        Receivers out;
        out.objects[out.count++] = c.owner();
        if (Rigidbody* rb = c.attachedRigidbody()) {
            if (rb->owner() != c.owner()) out.objects[out.count++] = rb->owner();
        }
        return out;
    }

    template <class Fn, class Alive> void DeliverTo(SceneObject* object, Fn&& fn, Alive&& alive) {
        if (!object) return;
        // Handles first: a step may remove the components after it.
        ScratchStack<std::vector<Ref<Component>>>::Lease comps(componentScratch);
        for (const auto& c : object->components()) comps->emplace_back(c.get());
        for (auto& ref : *comps) {
            if (!alive()) break;
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
            engine.Guard(*c, [&] { fn(*c); });
        }
        comps->clear();
    }

    // Fills one side's report in place, so a reused one keeps its storage.
    void FillContact(Contact& out, const PairRecord& r, bool sideA, bool ended) const {
        const Ref<Collider>& self = sideA ? r.a : r.b;
        const Ref<Collider>& other = sideA ? r.b : r.a;
        out.collider = other;
        out.thisCollider = self;
        Collider* o = other.Get();
        Point(out.gameObject, o ? o->owner() : nullptr);
        Point(out.rigidbody, o ? o->attachedRigidbody() : nullptr);
        out.relativeVelocity = sideA ? r.velocityB - r.velocityA : r.velocityA - r.velocityB;
        const std::size_t n = ended ? 0 : r.points.size();
        out.contacts.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const RawPoint& p = r.points[i];
            ContactPoint& cp = out.contacts[i];
            cp.point = p.point;
            cp.normal = sideA ? p.normal : -p.normal;
            cp.separation = p.separation;
            cp.thisCollider = self;
            cp.otherCollider = other;
        }
    }

    enum class Phase { Began, Stay, Ended };

    // Tells both sides of a pair; stops when the pair dies on the way (a
    // side removed one of the colliders and its Ended went out already).
    void Notify(PairRecord& r, Phase phase) {
        auto alive = [&r, phase] {
            if (!r.a || !r.b) return false;
            return phase == Phase::Ended ? true : r.state == PairState::Touching;
        };
        for (int side = 0; side < 2; ++side) {
            if (!alive()) return;
            const bool sideA = side == 0;
            Collider* self = (sideA ? r.a : r.b).Get();
            if (!self) return;
            Ref<Collider> other = sideA ? r.b : r.a;
            const Receivers receivers = ReceiversOf(*self);
            if (r.overlap) {
                for (int k = 0; k < receivers.count; ++k) {
                    DeliverTo(receivers.objects[k].Get(), [&](Component& c) {
                        Collider* o = other.Get();
                        if (!o) return;
                        if (phase == Phase::Began) c.OverlapBeganStep(*o);
                        else if (phase == Phase::Stay) c.OverlapStayStep(*o);
                        else c.OverlapEndedStep(*o);
                    }, [&] { return alive() && static_cast<bool>(other); });
                }
            } else {
                std::optional<ScratchStack<Contact>::Lease> spare;
                if (r.reporting > 0) spare.emplace(contactScratch);
                Contact& contact = spare ? **spare : r.reports[side];
                FillContact(contact, r, sideA, phase == Phase::Ended);
                ++r.reporting;
                struct Done {
                    int& n;
                    ~Done() { --n; }
                } done{r.reporting};
                for (int k = 0; k < receivers.count; ++k) {
                    DeliverTo(receivers.objects[k].Get(), [&](Component& c) {
                        if (phase == Phase::Began) c.ContactBeganStep(contact);
                        else if (phase == Phase::Stay) c.ContactStayStep(contact);
                        else c.ContactEndedStep(contact);
                    }, alive);
                }
            }
        }
    }

    void Deliver() {
        ++delivering;
        std::vector<PairRecord*> began = std::move(beganList);
        std::vector<PairRecord*> stay = std::move(stayList);
        std::vector<PairRecord*> ended = std::move(endedList);
        began.clear();
        stay.clear();
        ended.clear();
        // In key order as they come: only Scan makes records, and it sorts.
        for (PairRecord* p : pairsByKey) {
            if (p->state == PairState::New) began.push_back(p);
            else if (p->state == PairState::Touching && p->seen) stay.push_back(p);
            else if (p->state == PairState::Lost) ended.push_back(p);
        }
        for (PairRecord* r : began) {
            if (r->state != PairState::New) continue;
            r->state = PairState::Touching;
            Notify(*r, Phase::Began);
        }
        for (PairRecord* r : stay) {
            if (r->state == PairState::Touching) Notify(*r, Phase::Stay);
        }
        for (PairRecord* r : ended) {
            if (r->state != PairState::Lost) continue;
            r->state = PairState::Dead;
            Notify(*r, Phase::Ended);
        }
        beganList = std::move(began);
        stayList = std::move(stay);
        endedList = std::move(ended);
        --delivering;
    }

    // A collider leaving the simulation ends its pairs now, while it exists.
    void EndPairsOf(uint64_t id) {
        ++delivering;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            PairRecord* r = pairs[i].get();
            if (r->key.a != id && r->key.b != id) continue;
            if (r->state == PairState::New) {
                r->state = PairState::Dead;
            } else if (r->state == PairState::Touching || r->state == PairState::Lost) {
                r->state = PairState::Dead;
                Notify(*r, Phase::Ended);
            }
        }
        --delivering;
    }

    // ---- queries ----

    struct Filter {
        const Impl* impl = nullptr;
        int32_t mask = kAllLayers;
        bool triggers = true;
        // Character controller sweeps: solid only, by the collision matrix,
        // nothing of the controller's own object or below it.
        const SceneObject* selfObject = nullptr;
        int selfLayer = -1;
        bool staticOnly = false;  // depenetration ignores dynamic bodies

        bool LayerOk(int layer) const {
            if (!((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
            return selfLayer < 0 || impl->LayersCollide(selfLayer, layer);
        }
        bool Object(const btCollisionObject* o) const {
            const Owner* ow = OwnerOf(o);
            if (!ow) return false;
            if (ow->isBody) {
                if (staticOnly && OwnerIsDynamic(ow)) return false;
                return true;  // its colliders are tested one by one
            }
            return Slot(*static_cast<const ColliderSlot*>(ow));
        }
        bool Slot(const ColliderSlot& s) const {
            const Collider* c = s.ref.Get();
            if (!c) return false;
            if (s.trigger && !triggers) return false;
            if (staticOnly && s.body && s.attach == Attach::Child && !s.body->settings.isKinematic) return false;
            if (selfObject && c->owner()->IsChildOf(*selfObject)) return false;
            return LayerOk(c->gameObject().layer());
        }
    };

    Filter QueryFilter(int32_t mask, QueryTriggers t) const {
        Filter f;
        f.impl = this;
        f.mask = mask;
        f.triggers = t == QueryTriggers::Collide;
        return f;
    }

    struct RayCollector final : btCollisionWorld::RayResultCallback {
        RayCollector(const Impl& i, const Filter& f, bool closest) : impl(i), filter(f), closestOnly(closest) {}
        const Impl& impl;
        Filter filter;
        bool closestOnly;
        std::vector<RayHitRecord> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderSlot* s = impl.Resolve(r.m_collisionObject, child);
            if (!s || !filter.Slot(*s)) return m_closestHitFraction;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (closestOnly) {
                if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
                hits.clear();
                m_closestHitFraction = r.m_hitFraction;
            }
            hits.push_back({s, r.m_hitFraction, n});
            m_collisionObject = r.m_collisionObject;
            return closestOnly ? r.m_hitFraction : m_closestHitFraction;
        }
    };

    struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
        SweepCollector(const Impl& i, const Filter& f, btVector3 d, bool skipStart)
            : impl(i), filter(f), dir(d), skipStartOverlap(skipStart) {}
        const Impl& impl;
        Filter filter;
        btVector3 dir;
        bool skipStartOverlap;
        ColliderSlot* slot = nullptr;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderSlot* s = impl.Resolve(r.m_hitCollisionObject, child);
            if (!s || !filter.Slot(*s)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.length2() > 0) n.normalize();
            if (skipStartOverlap && r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
            // A surface the shape moves away from does not stop it.
            if (n.dot(dir) >= 0) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            slot = s;
            point = r.m_hitPointLocal;
            normal = n;
            return r.m_hitFraction;
        }
    };

    struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
        OverlapCollector(const Impl& i, const Filter& f, const btCollisionObject* q) : impl(i), filter(f), query(q) {}
        const Impl& impl;
        Filter filter;
        const btCollisionObject* query;
        std::vector<ColliderSlot*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > kOverlapTolerance) return 0;
            const bool queryFirst = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
            int child = other->m_index >= 0 ? other->m_index : (queryFirst ? index1 : index0);
            ColliderSlot* s = impl.Resolve(other->getCollisionObject(), child);
            if (!s || !filter.Slot(*s)) return 0;
            if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
            return 0;
        }
    };

    // Pushes needed to get a shape out of what it overlaps, deepest per object.
    struct PenetrationCollector final : btCollisionWorld::ContactResultCallback {
        PenetrationCollector(const Impl& i, const Filter& f, const btCollisionObject* q) : impl(i), filter(f), query(q) {}
        const Impl& impl;
        Filter filter;
        const btCollisionObject* query;
        std::vector<std::pair<const btCollisionObject*, btVector3>> deepest;
        std::vector<btScalar> depth;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const btScalar d = cp.getDistance();
            if (d >= btScalar(-1e-4)) return 0;
            const bool queryFirst = w0->getCollisionObject() == query;
            const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
            int child = other->m_index >= 0 ? other->m_index : (queryFirst ? index1 : index0);
            ColliderSlot* s = impl.Resolve(other->getCollisionObject(), child);
            if (!s || !filter.Slot(*s) || s->trigger) return 0;
            const btVector3 n = queryFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            const btCollisionObject* o = other->getCollisionObject();
            for (std::size_t k = 0; k < deepest.size(); ++k) {
                if (deepest[k].first == o) {
                    if (-d > depth[k]) {
                        depth[k] = -d;
                        deepest[k].second = n;
                    }
                    return 0;
                }
            }
            deepest.emplace_back(o, n);
            depth.push_back(-d);
            return 0;
        }
    };

    static bool UsableLength(float maxDistance, float& length) {
        if (!(maxDistance > 0)) return false;  // also rejects NaN
        length = std::min(maxDistance, kMaxQueryDistance);
        return true;
    }

    std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, int32_t mask, QueryTriggers t, bool closest) {
        std::vector<RaycastHit> out;
        Flush();
        float length = 0;
        if (!UsableLength(maxDistance, length) || ray.direction.SqrMagnitude() < 1e-12f) return out;
        const Vector3 dir = ray.direction.Normalized();
        const btVector3 from = ToBt(ray.origin);
        const btVector3 to = ToBt(ray.origin + dir * length);
        RayCollector cb(*this, QueryFilter(mask, t), closest);
        world.rayTest(from, to, cb);
        out.reserve(cb.hits.size());
        for (const RayHitRecord& h : cb.hits) {
            RaycastHit hit;
            hit.distance = static_cast<float>(h.fraction) * length;
            hit.point = ray.origin + dir * hit.distance;
            hit.normal = FromBt(h.normal).Normalized();
            hit.collider = h.slot->ref;
            out.push_back(std::move(hit));
        }
        std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

    // A long sweep places its hit less exactly: sweep the last stretch again.
    std::optional<RaycastHit> Sweep(const btConvexShape& shape, Vector3 origin, Vector3 dir, float length,
                                    const Filter& f, bool skipStart) {
        auto hit = SweepOnce(shape, origin, dir, length, f, skipStart);
        constexpr float kRefineFrom = 1.0f;
        if (hit && hit->distance > kRefineFrom) {
            const float back = hit->distance - kRefineFrom * 0.5f;
            if (auto fine = SweepOnce(shape, origin + dir * back, dir, std::min(length - back, kRefineFrom), f, skipStart)) {
                fine->distance += back;
                hit = std::move(fine);
            }
        }
        return hit;
    }

    std::optional<RaycastHit> SweepOnce(const btConvexShape& shape, Vector3 origin, Vector3 dir, float length,
                                        const Filter& f, bool skipStart) {
        if (length <= 0 || dir.SqrMagnitude() < 1e-12f) return std::nullopt;
        const btVector3 d = ToBt(dir);
        SweepCollector cb(*this, f, d, skipStart);
        const btTransform from = ToBt(origin, Quaternion::Identity());
        const btTransform to = ToBt(origin + dir * length, Quaternion::Identity());
        world.convexSweepTest(&shape, from, to, cb);
        if (!cb.slot) return std::nullopt;
        RaycastHit hit;
        hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
        hit.point = FromBt(cb.point);
        hit.normal = FromBt(cb.normal);
        hit.collider = cb.slot->ref;
        return hit;
    }

    std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation, int32_t mask,
                                   QueryTriggers t) {
        Flush();
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(ToBt(center, rotation.Normalized()));
        OverlapCollector cb(*this, QueryFilter(mask, t), &probe);
        world.contactTest(&probe, cb);
        std::vector<Collider*> out;
        out.reserve(cb.found.size());
        for (ColliderSlot* s : cb.found) {
            if (Collider* c = s->ref.Get()) out.push_back(c);
        }
        return out;
    }

    // ---- pointer ----

    template <class Fn> void DeliverPointerStep(const Ref<SceneObject>& object, Fn&& fn) {
        DeliverTo(object.Get(), fn, [] { return true; });
    }
};

// ---- RaycastHit ----

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

SceneObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->owner() : nullptr;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // Pick up what was switched on before the service existed: bodies first
    // so the colliders find them.
    for (SceneObject* o : engine.liveObjects()) {
        for (const auto& c : o->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled() && !rb->IsDestroying()) {
                AddBody(*rb);
            }
        }
    }
    for (SceneObject* o : engine.liveObjects()) {
        for (const auto& c : o->components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled() && !col->IsDestroying()) {
                AddCollider(*col);
            }
        }
    }
    impl_->Flush();
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        if (!b->native) continue;
        impl_->ApplySettings(*b);
        if (!b->settings.isKinematic) b->native->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Layer numbers must be between 0 and 31: " + FormatInt(layer1) + ", " + FormatInt(layer2));
        return;
    }
    auto& m = impl_->layerMasks;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // Pairs are filtered when they form: make the objects of both layers
    // form their pairs again.
    auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        const Owner* ow = OwnerOf(o);
        if (!ow) continue;
        const int layer = LayerOfOwner(ow);
        if (layer != layer1 && layer != layer2) continue;
        impl_->world.refreshBroadphaseProxy(o);
        o->activate(true);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !impl_->LayersCollide(layer1, layer2);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int32_t layerMask,
                                                QueryTriggers triggers) {
    auto hits = impl_->CastRay(ray, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                                 QueryTriggers triggers) {
    return impl_->CastRay(ray, maxDistance, layerMask, triggers, false);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vector3 start, Vector3 end, int32_t layerMask, QueryTriggers triggers) {
    const Vector3 d = end - start;
    const float length = d.Magnitude();
    if (length <= 0) return std::nullopt;
    return Raycast(Ray(start, d), length, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int32_t layerMask,
                                                   QueryTriggers triggers) {
    impl_->Flush();
    float length = 0;
    if (!Impl::UsableLength(maxDistance, length) || !(radius > 0)) return std::nullopt;
    btSphereShape sphere(radius);
    return impl_->Sweep(sphere, ray.origin, ray.direction.Normalized(), length, impl_->QueryFilter(layerMask, triggers), true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t layerMask, QueryTriggers triggers) {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, center, Quaternion::Identity(), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int32_t layerMask, QueryTriggers triggers) {
    const Vector3 h = Abs(halfExtents);
    if (!(h.x > 0) || !(h.y > 0) || !(h.z > 0)) return {};
    btBoxShape box(ToBt(h));
    return impl_->Overlap(box, center, orientation, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::DeliverPointer(const Ray& ray, bool buttonHeld, bool buttonDown, bool buttonUp) {
    Impl& im = *impl_;
    SceneObject* under = nullptr;
    if (auto hit = Raycast(ray)) under = hit->gameObject();
    Ref<SceneObject> now(under);

    if (im.pointerOver.Get() != under) {
        Ref<SceneObject> left = std::move(im.pointerOver);
        im.pointerOver = now;
        if (left) im.DeliverPointerStep(left, [](Component& c) { c.PointerExitStep(); });
        if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerEnterStep(); });
    }
    if (buttonDown) {
        im.pointerPressed = now;
        if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerDownStep(); });
    } else if (buttonHeld && im.pointerPressed) {
        Ref<SceneObject> pressed = im.pointerPressed;
        im.DeliverPointerStep(pressed, [](Component& c) { c.PointerDragStep(); });
    }
    // A release missed by the caller still ends the press.
    const bool released = buttonUp || (!buttonHeld && !buttonDown && im.pointerPressed);
    if (released && im.pointerPressed) {
        Ref<SceneObject> pressed = im.pointerPressed;
        im.pointerPressed = nullptr;
        im.DeliverPointerStep(pressed, [](Component& c) { c.PointerUpStep(); });
        if (pressed && pressed.Get() == now.Get()) im.DeliverPointerStep(pressed, [](Component& c) { c.PointerClickStep(); });
    } else if (buttonUp) {
        im.pointerPressed = nullptr;
    }
    if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerOverStep(); });
}

void PhysicsWorld::PhysicsSimulate(double dt) {
    Impl& im = *impl_;
    im.SyncAll();
    for (auto& b : im.bodies) {
        if (b->native) b->preVelocity = FromBt(b->native->getLinearVelocity());
    }
    im.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    im.WriteBack();
    im.Scan();
}

void PhysicsWorld::DeliverContacts() { impl_->Deliver(); }

void PhysicsWorld::ComponentRemoved(Component& component) {
    if (auto* c = dynamic_cast<Collider*>(&component)) RemoveCollider(*c);
    else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) RemoveBody(*rb);
}

// ---- component side ----

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& im = *impl_;
    if (im.FindSlot(collider) || collider.owner()->isBlueprint()) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->ref = &collider;
    slot->id = collider.instanceId();
    slot->object = collider.owner();
    slot->kind = KindOf(collider);
    slot->isController = slot->kind == ShapeKind::Controller;
    slot->isMesh = slot->kind == ShapeKind::Mesh;
    ColliderSlot* s = slot.get();
    im.colliders.push_back(std::move(slot));
    im.colliderIndex[&collider] = s;
    im.fresh.push_back(&collider);
    im.UpdateSlot(*s);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(collider);
    if (!s) return;
    im.Detach(*s);
    im.colliderIndex.erase(&collider);
    std::erase(im.fresh, &collider);
    const uint64_t id = s->id;
    std::erase_if(im.colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    im.EndPairsOf(id);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& im = *impl_;
    if (im.FindBody(body) || body.owner()->isBlueprint()) return;
    auto slot = std::make_unique<BodySlot>();
    slot->ref = &body;
    slot->id = body.instanceId();
    BodySlot* b = slot.get();
    im.bodies.push_back(std::move(slot));
    im.bodyIndex[&body] = b;
    im.RebuildBody(*b);
    im.attachmentsDirty = true;  // colliders below may move over to it
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& im = *impl_;
    BodySlot* b = im.FindBody(body);
    if (!b) return;
    if (b->native) {
        if (!b->settings.isKinematic) {
            body.velocity_ = FromBt(b->native->getLinearVelocity());
            body.angularVelocity_ = FromBt(b->native->getAngularVelocity());
        }
        if (b->inWorld) im.world.removeRigidBody(b->native.get());
        b->inWorld = false;
    }
    std::vector<ColliderSlot*> orphans;
    for (auto& s : im.colliders) {
        if (s->body != b) continue;
        if (s->attach == Attach::Standalone && s->native) {
            im.world.removeCollisionObject(s->native.get());
            s->native.reset();
        }
        s->attach = Attach::None;
        s->body = nullptr;
        orphans.push_back(s.get());
    }
    im.bodyIndex.erase(&body);
    std::erase_if(im.bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
    // The colliders stay where they are, now static or on a body further up.
    for (ColliderSlot* s : orphans) im.UpdateSlot(*s);
}

bool PhysicsWorld::ReadBody(const Rigidbody& body, Vector3& velocity, Vector3& angularVelocity, bool& sleeping) const {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    velocity = FromBt(b->native->getLinearVelocity());
    angularVelocity = FromBt(b->native->getAngularVelocity());
    sleeping = b->native->getActivationState() == ISLAND_SLEEPING;
    return true;
}

bool PhysicsWorld::WriteBodyVelocity(Rigidbody& body, const Vector3* velocity, const Vector3* angularVelocity) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    impl_->RefreshSettings(*b);
    if (b->settings.isKinematic) return true;
    btRigidBody& rb = *b->native;
    if (velocity) rb.setLinearVelocity(ToBt(*velocity) * rb.getLinearFactor());
    if (angularVelocity) rb.setAngularVelocity(ToBt(*angularVelocity) * rb.getAngularFactor());
    rb.activate(true);
    return true;
}

bool PhysicsWorld::PushBody(Rigidbody& body, Vector3 force, Vector3 torque, int32_t mode) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    impl_->RefreshSettings(*b);
    if (b->settings.isKinematic) return true;
    btRigidBody& rb = *b->native;
    const btVector3 f = ToBt(force);
    const btVector3 t = ToBt(torque);
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            rb.applyCentralForce(f / rb.getInvMass());
            const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
            if (std::fabs(invI.determinant()) > 1e-12) rb.applyTorque(invI.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
    return true;
}

bool PhysicsWorld::WakeBody(Rigidbody& body) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    if (!b->settings.isKinematic) b->native->activate(true);
    return true;
}

bool PhysicsWorld::PrepareController(CharacterController& controller) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s) return false;
    im.UpdateSlot(*s);
    return s->shape && s->native;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepController(const CharacterController& controller, Vector3 from,
                                                                    Vector3 to) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s || !s->shape) return std::nullopt;
    const Vector3 d = to - from;
    const float length = d.Magnitude();
    if (length < 1e-7f) return std::nullopt;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    auto hit = im.Sweep(*static_cast<btConvexShape*>(s->shape.get()), from, d / length, length, f, false);
    if (!hit) return std::nullopt;
    return SweepHit{hit->distance, hit->point, hit->normal};
}

std::optional<Vector3> PhysicsWorld::SurfaceNormal(const CharacterController& controller, Vector3 from, Vector3 to) {
    Impl& im = *impl_;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    Impl::RayCollector cb(im, f, true);
    im.world.rayTest(ToBt(from), ToBt(to), cb);
    if (cb.hits.empty()) return std::nullopt;
    return FromBt(cb.hits.front().normal).Normalized();
}

Vector3 PhysicsWorld::Depenetrate(const CharacterController& controller, Vector3 center) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s || !s->shape) return center;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    f.staticOnly = true;
    btCollisionObject probe;
    probe.setCollisionShape(s->shape.get());
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        probe.setWorldTransform(ToBt(center, Quaternion::Identity()));
        Impl::PenetrationCollector cb(im, f, &probe);
        im.world.contactTest(&probe, cb);
        if (cb.deepest.empty()) break;
        btVector3 push(0, 0, 0);
        for (std::size_t k = 0; k < cb.deepest.size(); ++k) push += cb.deepest[k].second * cb.depth[k];
        center += FromBt(push);
    }
    return center;
}

void PhysicsWorld::ControllerMoved(CharacterController& controller) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (s && s->native && s->attach == Attach::Standalone) im.PlaceStandalone(*s, controller);
}

}  // namespace platform
