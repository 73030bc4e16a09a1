#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using Lines = std::vector<std::string>;

namespace {

Lines& Events() {
    static Lines events;
    return events;
}

std::string NameOf(const Ref<Collider>& c) { return c ? c->objectName() : std::string("none"); }

// Writes every physics and pointer notification it gets as "Self.Kind(Other)".
class Recorder : public Component {
    NYX_CLASS(Recorder, Component)
public:
    std::function<void(Recorder&, const Contact&)> onContactStay;
    std::function<void(Recorder&, Collider&)> onOverlapStay;
    std::vector<Contact> contacts;

    void ContactBeganStep(const Contact& c) override { Contacted("ContactBegan", c); }
    void ContactStayStep(const Contact& c) override {
        Contacted("ContactStay", c);
        if (onContactStay) onContactStay(*this, c);
    }
    void ContactEndedStep(const Contact& c) override { Contacted("ContactEnded", c); }
    void OverlapBeganStep(Collider& o) override { Note("OverlapBegan(" + o.objectName() + ")"); }
    void OverlapStayStep(Collider& o) override {
        Note("OverlapStay(" + o.objectName() + ")");
        if (onOverlapStay) onOverlapStay(*this, o);
    }
    void OverlapEndedStep(Collider& o) override { Note("OverlapEnded(" + o.objectName() + ")"); }
    void PointerDownStep() override { Note("PointerDown"); }
    void PointerUpStep() override { Note("PointerUp"); }
    void PointerClickStep() override { Note("PointerClick"); }
    void PointerDragStep() override { Note("PointerDrag"); }
    void PointerEnterStep() override { Note("PointerEnter"); }
    void PointerExitStep() override { Note("PointerExit"); }
    void PointerOverStep() override { Note("PointerOver"); }

private:
    void Note(const std::string& what) { Events().push_back(objectName() + "." + what); }
    void Contacted(const std::string& kind, const Contact& c) {
        Note(kind + "(" + NameOf(c.collider) + ")");
        contacts.push_back(c);
    }
};

// Events of one kind ("ContactStay") folded: how many there were.
std::size_t CountOf(const std::string& entry) {
    return static_cast<std::size_t>(std::count(Events().begin(), Events().end(), entry));
}

Lines Without(const std::string& text) {
    Lines out;
    for (const auto& e : Events()) {
        if (e.find(text) == std::string::npos) out.push_back(e);
    }
    return out;
}

Lines Mentioning(const std::string& text) {
    Lines out;
    for (const auto& e : Events()) {
        if (e.find(text) != std::string::npos) out.push_back(e);
    }
    return out;
}

constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kPlayerLayer = 18;
constexpr int kNpcLayer = 19;

class PhysicsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();
        engine->SetFrameTime(0.02);  // one physics step per frame
        world_ = nullptr;
        Events().clear();
    }

    PhysicsWorld& World() {
        if (!world_) world_ = &engine->AddService<PhysicsWorld>(*engine);
        return *world_;
    }

    SceneObject* Object(const std::string& name, Vector3 pos, int layer = 0) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        return o;
    }

    SceneObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
        SceneObject* o = Object(name, pos, layer);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        o->AddComponent<Recorder>();
        return o;
    }

    SceneObject* Floor() { return Box("Floor", {0, 0, 0}, {40, 1, 40}, kFloorLayer); }  // top at 0.5

    SceneObject* Ball(const std::string& name, Vector3 pos, float radius, bool body, int layer = 0) {
        SceneObject* o = Object(name, pos, layer);
        o->AddComponent<SphereCollider>()->radius = radius;
        if (body) o->AddComponent<Rigidbody>();
        o->AddComponent<Recorder>();
        return o;
    }

    CharacterController* Character(Vector3 pos) {
        SceneObject* o = Object("Hero", pos, kPlayerLayer);
        auto* cc = o->AddComponent<CharacterController>();
        o->AddComponent<Recorder>();
        return cc;
    }

    void Walk(CharacterController* cc, Vector3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->SimpleMove(speed);
            Frames(1);
        }
    }

    // Lets a character fall onto what is below it.
    void Settle(CharacterController* cc) { Walk(cc, {}, 120); }

    // A new engine with a world and its floor, for each case of a table.
    void Restart() {
        TearDown();
        SetUp();
        World();
        Floor();
    }

    PhysicsWorld* world_ = nullptr;
};

// ---- queries ----

TEST_F(PhysicsTest, RaysReportTheNearestSurfaceOfTurnedAndScaledVolumes) {
    struct Case {
        const char* label;
        Vector3 euler;
        Vector3 scale;
        float expectedX;  // where a ray along +x meets the box's face
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, -0.5f},
        {"scaled", {0, 0, 0}, {3, 1, 1}, -1.5f},
        {"turned 45 degrees about y", {0, 45, 0}, {1, 1, 1}, -0.70710678f},
        {"turned 90 about z, long along y", {0, 0, 90}, {1, 4, 1}, -2.0f},
    };
    PhysicsWorld& w = World();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject* o = Box("Target", {0, 0, 0}, {1, 1, 1});
        o->transform().SetEulerAngles(c.euler);
        o->transform().SetLocalScale(c.scale);
        w.SyncTransforms();

        auto hit = w.Raycast(Ray({-10, 0, 0}, {1, 0, 0}));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.x, c.expectedX, 1e-3);
        EXPECT_NEAR(hit->distance, 10 + c.expectedX, 1e-3);
        EXPECT_EQ(hit->gameObject(), o);
        EXPECT_LT(hit->normal.x, -0.6f);  // facing back along the ray
        engine->DestroyNow(o);
    }
    EXPECT_FALSE(w.Raycast(Ray({-10, 0, 0}, {1, 0, 0})));
}

TEST_F(PhysicsTest, QueriesFollowLayerMasksAndTheTriggerOption) {
    PhysicsWorld& w = World();
    Box("Sensor", {2, 0, 0}, {1, 1, 1}, kNpcLayer, true);
    Box("Floorish", {4, 0, 0}, {1, 1, 1}, kFloorLayer);
    Box("Wall", {6, 0, 0}, {1, 1, 1}, kWallLayer);
    const Ray ray({0, 0, 0}, {1, 0, 0});
    auto nameOf = [](const std::optional<RaycastHit>& h) { return h ? h->gameObject()->name() : std::string("miss"); };

    struct Case {
        const char* label;
        int32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        std::string expected;
    };
    const Case cases[] = {
        {"everything", kAllLayers, QueryTriggers::Collide, kInfiniteDistance, "Sensor"},
        {"triggers skipped", kAllLayers, QueryTriggers::Ignore, kInfiniteDistance, "Floorish"},
        {"wall layer only", LayerBit(kWallLayer), QueryTriggers::Collide, kInfiniteDistance, "Wall"},
        {"floor and wall", LayerBit(kFloorLayer) | LayerBit(kWallLayer), QueryTriggers::Collide, kInfiniteDistance, "Floorish"},
        {"too short", kAllLayers, QueryTriggers::Collide, 1.0f, "miss"},
        {"no layer", 0, QueryTriggers::Collide, kInfiniteDistance, "miss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(nameOf(w.Raycast(ray, c.maxDistance, c.mask, c.triggers)), c.expected);
    }

    auto all = w.RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Sensor");
    EXPECT_EQ(all[1].gameObject()->name(), "Floorish");
    EXPECT_EQ(all[2].gameObject()->name(), "Wall");
    EXPECT_NEAR(all[2].distance, 5.5f, 1e-3);
    EXPECT_EQ(w.RaycastAll(ray, kInfiniteDistance, kAllLayers, QueryTriggers::Ignore).size(), 2u);

    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.6f, 0, 0}, kAllLayers, QueryTriggers::Ignore)), "Floorish");
    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.4f, 0, 0}, kAllLayers, QueryTriggers::Ignore)), "miss");
    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.6f, 0, 0}, LayerBit(kWallLayer))), "miss");
    // A ray that starts inside a volume does not hit it.
    EXPECT_EQ(nameOf(w.Raycast(Ray({4, 0, 0}, {1, 0, 0}), kInfiniteDistance, LayerBit(kFloorLayer))), "miss");
}

TEST_F(PhysicsTest, SphereCastsHitWhatARayWouldMissAndSkipWhatTheyStartIn) {
    PhysicsWorld& w = World();
    Box("Pole", {5, 0, 0.8f}, {0.2f, 4, 0.2f}, kNpcLayer);  // beside the ray's line
    Box("Start", {0, 0, 0}, {1, 1, 1}, kNpcLayer);           // around the cast's origin
    const Ray ray({0, 0, 0}, {1, 0, 0});

    EXPECT_FALSE(w.Raycast(Ray({1, 0, 0}, {1, 0, 0})));
    auto hit = w.SphereCast(ray, 0.75f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Pole");
    // The sphere touches the pole's near face (x 4.9, z 0.7) from the side.
    const float expected = 4.9f - std::sqrt(0.75f * 0.75f - 0.7f * 0.7f);
    EXPECT_NEAR(hit->distance, expected, 0.01f);
    EXPECT_NEAR(hit->point.x, 4.9f, 0.02f);

    EXPECT_FALSE(w.SphereCast(ray, 0.6f));  // thin enough to pass
    EXPECT_FALSE(w.SphereCast(ray, 0.75f, 3.0f));
    EXPECT_FALSE(w.SphereCast(ray, 0.75f, kInfiniteDistance, LayerBit(kFloorLayer)));
}

TEST_F(PhysicsTest, OverlapsListEveryColliderInsideOnce) {
    PhysicsWorld& w = World();
    Box("Near", {1, 0, 0}, {1, 1, 1}, kNpcLayer);
    Box("Far", {5, 0, 0}, {1, 1, 1}, kNpcLayer);
    Box("Zone", {0, 0, 0}, {4, 4, 4}, kNpcLayer, true);
    Ball("Player", {-1.2f, 0, 0}, 0.5f, false, kPlayerLayer);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->objectName());
        std::sort(out.begin(), out.end());
        return out;
    };

    EXPECT_EQ(names(w.OverlapSphere({0, 0, 0}, 1.0f)), (Lines{"Near", "Player", "Zone"}));
    EXPECT_EQ(names(w.OverlapSphere({0, 0, 0}, 1.0f, kAllLayers, QueryTriggers::Ignore)), (Lines{"Near", "Player"}));
    EXPECT_EQ(names(w.OverlapSphere({0, 0, 0}, 1.0f, LayerBit(kPlayerLayer))), (Lines{"Player"}));
    EXPECT_EQ(names(w.OverlapSphere({0, 0, 0}, 10.0f, LayerBit(kNpcLayer))), (Lines{"Far", "Near", "Zone"}));
    EXPECT_EQ(names(w.OverlapBox({5, 0, 0}, {0.6f, 0.6f, 0.6f})), (Lines{"Far"}));
    EXPECT_EQ(names(w.OverlapBox({-0.3f, 3, 0}, {0.6f, 0.6f, 0.6f}, Quaternion::Euler({0, 45, 0}))), Lines{});
    // Turned 45 degrees, the box's corners reach Near (from x 0.5) and Player (to x -0.7).
    EXPECT_EQ(names(w.OverlapBox({-0.3f, 0, 0}, {0.6f, 0.6f, 0.6f}, Quaternion::Euler({0, 45, 0}), kAllLayers,
                                 QueryTriggers::Ignore)),
              (Lines{"Near", "Player"}));
    EXPECT_TRUE(w.OverlapSphere({20, 0, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, ColliderChangesAndSwitchingOffAreSeenByQueries) {
    PhysicsWorld& w = World();
    SceneObject* o = Box("Target", {0, 0, 0}, {1, 1, 1});
    auto* box = o->GetComponent<BoxCollider>();
    const Ray ray({-10, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(w.Raycast(ray));

    box->SetEnabled(false);
    EXPECT_FALSE(w.Raycast(ray));
    box->SetEnabled(true);
    ASSERT_TRUE(w.Raycast(ray));

    box->size = {4, 1, 1};
    box->isTrigger = true;
    Frames(1);
    EXPECT_NEAR(w.Raycast(ray)->point.x, -2.0f, 1e-3);
    EXPECT_FALSE(w.Raycast(ray, kInfiniteDistance, kAllLayers, QueryTriggers::Ignore));

    o->transform().SetPosition({3, 0, 0});
    w.SyncTransforms();
    EXPECT_NEAR(w.Raycast(ray)->point.x, 1.0f, 1e-3);
    o->SetActive(false);
    EXPECT_FALSE(w.Raycast(ray));
}

TEST_F(PhysicsTest, CollidersMadeBeforeTheServiceArePickedUp) {
    Box("Early", {0, 0, 0}, {1, 1, 1});
    SceneObject* off = Box("Off", {3, 0, 0}, {1, 1, 1});
    off->SetActive(false);
    PhysicsWorld& w = World();
    auto all = w.RaycastAll(Ray({-10, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject()->name(), "Early");
    off->SetActive(true);
    EXPECT_EQ(w.RaycastAll(Ray({-10, 0, 0}, {1, 0, 0})).size(), 2u);
}

TEST_F(PhysicsTest, CollidersComeFromTheirStoredNamesAndFromBlueprintCopies) {
    PhysicsWorld& w = World();
    const TypeInfo* boxType = Registry::Instance().Find("Engine.BoxCollider", kEngineModule);
    ASSERT_TRUE(boxType);
    EXPECT_TRUE(boxType->IsSubclassOf(*Registry::Instance().Find("Engine.Collider", kEngineModule)));
    SceneObject* named = Object("Named", {0, 0, 0});
    Component* c = named->AddComponent(*boxType);
    ASSERT_TRUE(c);
    ASSERT_TRUE(Registry::SetField(*c, "size", Variant(Vector3(2, 2, 2))));
    EXPECT_NEAR(w.Raycast(Ray({-10, 0, 0}, {1, 0, 0}))->point.x, -1.0f, 1e-3);

    SceneObject* blueprint = engine->CreateBlueprint("Crate");
    blueprint->AddComponent<BoxCollider>()->size = {1, 4, 1};
    auto* rb = blueprint->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    EXPECT_FALSE(w.Raycast(Ray({5, 10, 0}, {0, -1, 0})));  // a blueprint is never in the world
    SceneObject* copy = engine->Instantiate(*blueprint, Vector3(5, 0, 0), Quaternion::Identity());
    auto hit = w.Raycast(Ray({5, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), copy);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3);
    Frames(10);
    EXPECT_NEAR(copy->transform().position().y, 0.0f, 1e-5);  // kinematic: no fall
}

TEST_F(PhysicsTest, ChildCollidersOfABodyAreFoundOneByOne) {
    PhysicsWorld& w = World();
    SceneObject* item = Object("Item", {0, 5, 0}, 21);
    auto* rb = item->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    SceneObject* left = Object("Left", {0, 0, 0}, 21);
    left->SetParent(item, false);
    left->transform().SetLocalPosition({-1, 0, 0});
    left->AddComponent<BoxCollider>();
    SceneObject* right = Object("Right", {0, 0, 0}, kNpcLayer);
    right->SetParent(item, false);
    right->transform().SetLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>();

    auto hits = w.RaycastAll(Ray({-10, 5, 0}, {1, 0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), left);
    EXPECT_NEAR(hits[0].point.x, -1.5f, 1e-3);
    EXPECT_EQ(hits[1].gameObject(), right);
    EXPECT_EQ(hits[1].rigidbody(), rb);
    EXPECT_EQ(w.Raycast(Ray({-10, 5, 0}, {1, 0, 0}), kInfiniteDistance, LayerBit(kNpcLayer))->gameObject(), right);

    // The body turns about its centre of mass, halfway between the two.
    rb->SetAngularVelocity({0, 0, 3.14159265f});
    Frames(50);  // one second: half a turn
    EXPECT_NEAR(item->transform().position().x, 0.0f, 0.02f);
    EXPECT_NEAR(item->transform().position().y, 5.0f, 0.02f);
    EXPECT_NEAR(right->transform().position().x, -1.0f, 0.05f);
}

TEST_F(PhysicsTest, AMeshColliderIsASolidSurfaceAndABadMeshIsReported) {
    PhysicsWorld& w = World();
    SceneObject* ground = Object("Ground", {0, 0, 0}, kFloorLayer);
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Frames(1);
    auto hit = w.Raycast(Ray({1, 3, 1}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3);
    EXPECT_NEAR(std::fabs(hit->normal.y), 1.0f, 1e-3);

    SceneObject* ball = Ball("Ball", {0, 2, 0}, 0.5f, true);
    Frames(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);

    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, {0, 2, 7});
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The mesh collider's index is out of range: 7"));
    EXPECT_FALSE(w.Raycast(Ray({1, 3, 1}, {0, -1, 0}), kInfiniteDistance, LayerBit(kFloorLayer)));
}

// ---- bodies ----

TEST_F(PhysicsTest, ABodyFallsOntoTheFloorAndFallsAsleep) {
    World();
    Floor();
    SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    Frames(1);
    EXPECT_LT(crate->transform().position().y, 3.0f);
    EXPECT_LT(rb->velocity().y, 0.0f);
    EXPECT_FALSE(rb->IsSleeping());

    int frames = 0;
    while (!rb->IsSleeping() && frames < 500) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(rb->IsSleeping()) << "still awake after 10 seconds";
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate->transform().eulerAngles().x, 0.0f, 0.5f);
    EXPECT_EQ(CountOf("Crate.ContactBegan(Floor)"), 1u);
    EXPECT_EQ(CountOf("Crate.ContactEnded(Floor)"), 0u);

    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());

    // Settled, the volume turns into a trigger and the body goes: the object
    // stays where it came to rest.
    crate->GetComponent<BoxCollider>()->isTrigger = true;
    engine->DestroyNow(rb);
    Frames(10);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
    EXPECT_EQ(World().Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, kAllLayers, QueryTriggers::Ignore)->gameObject()->name(), "Floor");
    EXPECT_EQ(World().Raycast(Ray({0, 5, 0}, {0, -1, 0}))->gameObject(), crate);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(PhysicsTest, ForcesChangeTheVelocityByTheirMode) {
    // A push before the service exists waits for it.
    SceneObject* held = Ball("Held", {0, 10, 0}, 0.5f, true);
    auto* heldBody = held->GetComponent<Rigidbody>();
    heldBody->useGravity = false;
    heldBody->constraints = RigidbodyConstraints::FreezePositionY;
    heldBody->AddForce({0, 5, 3}, ForceMode::VelocityChange);
    World();

    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, mass 2, push 4
    };
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject* o = Ball("Puck", {0, 0, 0}, 0.5f, true);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6);
        engine->DestroyNow(o);
    }

    Frames(6);
    EXPECT_NEAR(heldBody->velocity().z, 3.0f, 1e-4);
    EXPECT_NEAR(heldBody->velocity().y, 0.0f, 1e-6);
    EXPECT_NEAR(held->transform().position().y, 10.0f, 1e-4);
    EXPECT_NEAR(held->transform().position().z, 0.6f, 1e-3);
}

TEST_F(PhysicsTest, AKinematicBodyPushesOthersAndIgnoresGravity) {
    World();
    Floor();
    SceneObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 1, 1});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    SceneObject* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Frames(30);
    Events().clear();

    for (int i = 0; i < 60; ++i) {
        kin->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-3);
    EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-4);  // no fall, no push back
    EXPECT_GT(crate->transform().position().x, 0.9f);
    // Pushed ahead, the crate slides off and is caught up with again.
    EXPECT_GE(CountOf("Crate.ContactBegan(Pusher)"), 1u);
    EXPECT_EQ(CountOf("Pusher.ContactBegan(Crate)"), CountOf("Crate.ContactBegan(Pusher)"));
    // A kinematic body against a static floor makes no contacts.
    kin->MovePosition({-6, 0.9f, 0});
    Frames(2);
    EXPECT_EQ(CountOf("Pusher.ContactBegan(Floor)"), 0u);
}

TEST_F(PhysicsTest, LayersSetToIgnoreEachOtherPassThrough) {
    PhysicsWorld& w = World();
    Floor();
    SceneObject* npc = Ball("Npc", {0, 2, 0}, 0.5f, true, kNpcLayer);
    SceneObject* player = Ball("Player", {3, 2, 0}, 0.5f, true, kPlayerLayer);
    w.IgnoreLayerCollision(kNpcLayer, kFloorLayer);
    EXPECT_TRUE(w.GetIgnoreLayerCollision(kFloorLayer, kNpcLayer));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(kFloorLayer, kPlayerLayer));
    Frames(60);
    EXPECT_LT(npc->transform().position().y, -1.0f);
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.03f);
    // Queries do not use the matrix.
    EXPECT_EQ(w.Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, LayerBit(kFloorLayer))->gameObject()->name(), "Floor");

    // Ignoring the layers of a resting pair ends it and lets the body fall.
    w.IgnoreLayerCollision(kPlayerLayer, kFloorLayer);
    Frames(30);
    EXPECT_LT(player->transform().position().y, 0.0f);
    EXPECT_EQ(CountOf("Player.ContactEnded(Floor)"), 1u);
    w.IgnoreLayerCollision(99, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Layer numbers must be between 0 and 31: 99, 1"));
}

TEST_F(PhysicsTest, TheSameSceneSteppedTheSameWayEndsTheSame) {
    auto run = [this] {
        Restart();
        std::vector<SceneObject*> crates;
        for (int i = 0; i < 6; ++i) {
            SceneObject* c = Box("Crate", {0.3f * i, 1.5f + 1.1f * i, 0.2f * i}, {1, 1, 1});
            c->transform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
            c->AddComponent<Rigidbody>();
            crates.push_back(c);
        }
        Frames(150);
        std::vector<float> out;
        for (SceneObject* c : crates) {
            const Vector3 p = c->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
}

// ---- contact and overlap notifications ----

TEST_F(PhysicsTest, ContactsBeginStayAndEndForBothSides) {
    World();
    Floor();
    SceneObject* ball = Ball("Ball", {0, 1.5f, 0}, 0.5f, true);
    auto* rec = ball->GetComponent<Recorder>();
    int frames = 0;
    while (CountOf("Ball.ContactBegan(Floor)") == 0 && frames++ < 100) Frames(1);
    ASSERT_EQ(Events(), (Lines{"Floor.ContactBegan(Ball)", "Ball.ContactBegan(Floor)"}));

    const Contact& began = rec->contacts.front();
    EXPECT_EQ(began.collider.Get(), engine->Find("Floor")->GetComponent<BoxCollider>());
    EXPECT_EQ(began.gameObject.Get(), engine->Find("Floor"));
    EXPECT_FALSE(began.rigidbody);
    EXPECT_EQ(began.thisCollider.Get(), ball->GetComponent<SphereCollider>());
    ASSERT_FALSE(began.contacts.empty());
    EXPECT_NEAR(began.contacts[0].normal.y, 1.0f, 1e-3);  // from the floor towards the ball
    EXPECT_NEAR(began.contacts[0].point.y, 0.5f, 0.02f);
    EXPECT_GT(began.relativeVelocity.y, 1.0f);  // the ball came down
    const Contact& floorSide = engine->Find("Floor")->GetComponent<Recorder>()->contacts.front();
    EXPECT_NEAR(floorSide.contacts[0].normal.y, -1.0f, 1e-3);
    EXPECT_EQ(floorSide.rigidbody.Get(), ball->GetComponent<Rigidbody>());

    Events().clear();
    Frames(3);
    EXPECT_EQ(Events(), (Lines{"Floor.ContactStay(Ball)", "Ball.ContactStay(Floor)", "Floor.ContactStay(Ball)",
                               "Ball.ContactStay(Floor)", "Floor.ContactStay(Ball)", "Ball.ContactStay(Floor)"}));

    Events().clear();
    ball->transform().SetPosition({0, 4, 0});
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Floor.ContactEnded(Ball)", "Ball.ContactEnded(Floor)"}));
    EXPECT_TRUE(rec->contacts.back().contacts.empty());
    Events().clear();
    Frames(3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PhysicsTest, EachStepDeliversBeganThenStayThenEnded) {
    World();
    // Three zones and three movers, made in this order so each pair has the
    // zone first.
    Box("Zone1", {0, 0, 0}, {2, 2, 2}, 22, true);
    Box("Zone2", {10, 0, 0}, {2, 2, 2}, 22, true);
    Box("Zone3", {20, 0, 0}, {2, 2, 2}, 22, true);
    auto mover = [this](const std::string& name, Vector3 pos) {
        SceneObject* o = Ball(name, pos, 0.3f, true, kNpcLayer);
        o->GetComponent<Rigidbody>()->isKinematic = true;
        return o;
    };
    mover("Stays", {0, 0, 0});
    SceneObject* enters = mover("Enters", {10, 5, 0});
    SceneObject* leaves = mover("Leaves", {20, 0, 0});
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Zone1.OverlapBegan(Stays)", "Stays.OverlapBegan(Zone1)", "Zone3.OverlapBegan(Leaves)",
                               "Leaves.OverlapBegan(Zone3)"}));

    Events().clear();
    enters->transform().SetPosition({10, 0, 0});
    leaves->transform().SetPosition({20, 5, 0});
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Zone2.OverlapBegan(Enters)", "Enters.OverlapBegan(Zone2)", "Zone1.OverlapStay(Stays)",
                               "Stays.OverlapStay(Zone1)", "Zone3.OverlapEnded(Leaves)", "Leaves.OverlapEnded(Zone3)"}));
}

TEST_F(PhysicsTest, TriggersReportMovingVolumesOnlyAndLetThemThrough) {
    World();
    Floor();
    Box("Zone", {0, 2, 0}, {2, 3, 2}, 22, true);  // touches the static floor: nothing for that pair
    Box("Block", {0, 2, 0}, {0.5f, 0.5f, 0.5f});   // static, inside the zone: nothing either
    SceneObject* ball = Ball("Ball", {0, 6, 0}, 0.25f, true);
    int frames = 0;
    while (CountOf("Ball.ContactBegan(Block)") == 0 && frames++ < 200) Frames(1);
    Frames(5);
    EXPECT_EQ(CountOf("Zone.OverlapBegan(Ball)"), 1u);
    EXPECT_EQ(CountOf("Ball.OverlapBegan(Zone)"), 1u);
    EXPECT_GT(CountOf("Zone.OverlapStay(Ball)"), 0u);
    EXPECT_EQ(CountOf("Zone.OverlapBegan(Floor)") + CountOf("Zone.OverlapBegan(Block)"), 0u);
    EXPECT_EQ(CountOf("Ball.ContactBegan(Block)"), 1u);  // the ball lands on the block inside the zone

    Events().clear();
    ball->transform().SetPosition({5, 3, 0});
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Zone.OverlapEnded(Ball)", "Ball.OverlapEnded(Zone)", "Block.ContactEnded(Ball)",
                               "Ball.ContactEnded(Block)"}));
}

TEST_F(PhysicsTest, ACharacterEnteringATriggerIsReported) {
    World();
    Floor();
    Box("Area", {3, 1.5f, 0}, {2, 2, 2}, 22, true);
    CharacterController* cc = Character({0, 1.6f, 0});
    Settle(cc);
    Events().clear();
    for (int i = 0; i < 50; ++i) {
        cc->SimpleMove({5, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(CountOf("Area.OverlapBegan(Hero)"), 1u);
    EXPECT_EQ(CountOf("Hero.OverlapBegan(Area)"), 1u);
    EXPECT_EQ(CountOf("Area.OverlapEnded(Hero)"), 1u);
    EXPECT_GT(cc->transform().position().x, 4.9f);  // triggers do not block
    EXPECT_EQ(Without("Overlap"), Lines{});           // and a controller makes no contacts with the floor
}

TEST_F(PhysicsTest, DestroyingAColliderMidContactEndsItsPairsAtOnce) {
    World();
    SceneObject* floor = Floor();
    SceneObject* ball = Ball("Ball", {0, 1.0f, 0}, 0.5f, true);
    SceneObject* other = Ball("Other", {3, 1.0f, 0}, 0.5f, true);
    Frames(20);
    ASSERT_GT(CountOf("Ball.ContactStay(Floor)"), 0u);

    // The floor, told first, removes the ball in the middle of the step's
    // notifications: the ball's side hears nothing more.
    Events().clear();
    Ref<SceneObject> ballRef(ball);
    floor->GetComponent<Recorder>()->onContactStay = [this, ballRef](Recorder&, const Contact& c) {
        if (c.gameObject == ballRef.Get() && ballRef) engine->DestroyNow(ballRef.Get());
    };
    Frames(1);
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(Mentioning("Ball"), (Lines{"Floor.ContactStay(Ball)", "Floor.ContactEnded(Ball)"}));
    EXPECT_EQ(Mentioning("Other"), (Lines{"Floor.ContactStay(Other)", "Other.ContactStay(Floor)"}));
    Frames(5);
    EXPECT_EQ(Mentioning("Ball").size(), 2u);

    // The floor's collider is destroyed at the end of a frame: the other
    // ball's pair ends then, and the ball falls.
    floor->GetComponent<Recorder>()->onContactStay = nullptr;
    engine->Destroy(floor->GetComponent<BoxCollider>());
    Events().clear();
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Floor.ContactStay(Other)", "Other.ContactStay(Floor)", "Floor.ContactEnded(Other)",
                               "Other.ContactEnded(Floor)"}));
    Frames(30);
    EXPECT_LT(other->transform().position().y, 0.0f);
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
}

TEST_F(PhysicsTest, AnOverlappingObjectDestroyedFromATriggerStepEndsCleanly) {
    World();
    SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 22, true);
    SceneObject* a = Ball("A", {0, 0, 0}, 0.3f, true);
    SceneObject* b = Ball("B", {1, 0, 0}, 0.3f, true);
    a->GetComponent<Rigidbody>()->isKinematic = true;
    b->GetComponent<Rigidbody>()->isKinematic = true;
    Frames(1);
    Events().clear();
    // The zone destroys both occupants while told about the first.
    Ref<SceneObject> aRef(a), bRef(b);
    zone->GetComponent<Recorder>()->onOverlapStay = [this, aRef, bRef](Recorder&, Collider&) {
        if (aRef) engine->DestroyNow(aRef.Get());
        if (bRef) engine->DestroyNow(bRef.Get());
    };
    Frames(1);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(Events(), (Lines{"Zone.OverlapStay(A)", "Zone.OverlapEnded(A)", "Zone.OverlapEnded(B)"}));
    Frames(2);
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(PhysicsTest, AVolumeTakesTheBodyItsHierarchyGivesItNow) {
    World();
    SceneObject* floor = Floor();
    SceneObject* cart = Object("Cart", {0, 3, 0});
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cart->AddComponent<Recorder>();
    SceneObject* wheel = Object("Wheel", {0, 3, 0});
    auto* volume = wheel->AddComponent<SphereCollider>();
    wheel->AddComponent<Recorder>();
    Frames(1);
    ASSERT_EQ(volume->attachedRigidbody(), nullptr);

    // Put under the body, the volume carries it onto the floor, and both
    // objects hear of the contact.
    wheel->SetParent(cart);
    EXPECT_EQ(volume->attachedRigidbody(), cartBody);
    Frames(100);
    EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.02f);
    EXPECT_EQ(Mentioning("ContactBegan"),
              (Lines{"Floor.ContactBegan(Wheel)", "Wheel.ContactBegan(Floor)", "Cart.ContactBegan(Floor)"}));
    ASSERT_FALSE(floor->GetComponent<Recorder>()->contacts.empty());
    const Contact& floorSide = floor->GetComponent<Recorder>()->contacts.back();
    EXPECT_EQ(floorSide.gameObject.Get(), wheel);
    EXPECT_EQ(floorSide.rigidbody.Get(), cartBody);

    // A nearer body wins while it is on; switching bodies on and off, and
    // marking them for destruction, change no structure and are seen too.
    auto* own = wheel->AddComponent<Rigidbody>();
    EXPECT_EQ(volume->attachedRigidbody(), own);
    own->SetEnabled(false);
    EXPECT_EQ(volume->attachedRigidbody(), cartBody);
    own->SetEnabled(true);
    engine->DestroyNow(own);
    EXPECT_EQ(volume->attachedRigidbody(), cartBody);
    cart->SetActive(false);
    EXPECT_EQ(volume->attachedRigidbody(), nullptr);
    cart->SetActive(true);
    wheel->SetParent(nullptr);
    EXPECT_EQ(volume->attachedRigidbody(), nullptr);
    wheel->SetParent(cart);
    engine->Destroy(cartBody);
    EXPECT_EQ(volume->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, AReportStaysWholeWhileItsReceiverEndsThePair) {
    World();
    SceneObject* floor = Floor();
    Ball("Ball", {0, 1.0f, 0}, 0.5f, true);
    Frames(20);
    ASSERT_GT(CountOf("Floor.ContactStay(Ball)"), 0u);

    // The floor, told first, removes the ball: the pair's Ended goes out
    // from inside that step, and the report the step holds is untouched.
    std::size_t pointsBefore = 0, pointsAfter = 0;
    Vector3 normalAfter;
    auto* rec = floor->GetComponent<Recorder>();
    rec->onContactStay = [&](Recorder&, const Contact& c) {
        if (!engine->Find("Ball")) return;
        pointsBefore = c.contacts.size();
        engine->DestroyNow(engine->Find("Ball"));
        pointsAfter = c.contacts.size();
        if (!c.contacts.empty()) normalAfter = c.contacts.front().normal;
    };
    Frames(1);
    EXPECT_GT(pointsBefore, 0u);
    EXPECT_EQ(pointsAfter, pointsBefore);
    EXPECT_NEAR(normalAfter.y, -1.0f, 1e-3);
    EXPECT_EQ(Events().back(), "Floor.ContactEnded(Ball)");
    EXPECT_TRUE(rec->contacts.back().contacts.empty());
}

TEST_F(PhysicsTest, PairsAreToldInTheirFixedOrderWhateverOrderTheyBeganIn) {
    World();
    Box("Zone1", {0, 0, 0}, {2, 2, 2}, 22, true);
    Box("Zone2", {10, 0, 0}, {2, 2, 2}, 22, true);
    auto mover = [this](const std::string& name, Vector3 pos) {
        SceneObject* o = Ball(name, pos, 0.3f, true, kNpcLayer);
        o->GetComponent<Rigidbody>()->isKinematic = true;
        return o;
    };
    SceneObject* a = mover("A", {0, 5, 0});
    mover("B", {10, 0, 0});
    Frames(1);  // Zone2 and B first
    a->transform().SetPosition({0, 0, 0});
    Frames(1);
    Events().clear();
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Zone1.OverlapStay(A)", "A.OverlapStay(Zone1)", "Zone2.OverlapStay(B)", "B.OverlapStay(Zone2)"}));
}

// ---- character controller ----

TEST_F(PhysicsTest, ACharacterStandsOnTheFloor) {
    World();
    Floor();
    CharacterController* cc = Character({0, 3, 0});
    cc->SimpleMove({});
    EXPECT_FALSE(cc->isGrounded());
    Settle(cc);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
    // Resting on the floor, kept off it by the skin.
    EXPECT_NEAR(cc->transform().position().y, 0.5f + cc->skinWidth + 1.0f, 0.02f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(cc->SimpleMove({}));
        Frames(1);
    }
    EXPECT_NEAR(cc->velocity().y, 0.0f, 0.2f);

    // Walking on keeps to the ground; a move that never goes down does not
    // touch it.
    EXPECT_EQ(cc->Move({0.1f, 0, 0}), CollisionFlags::Below);
    EXPECT_EQ(cc->Move({}), CollisionFlags::None);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_EQ(cc->Move({0.1f, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(cc->transform().position().x, 0.2f, 1e-4);
}

TEST_F(PhysicsTest, ACharacterIsStoppedByWallsAndSlidesAlongThem) {
    World();
    Floor();
    Box("Wall", {3, 2, 0}, {1, 4, 10}, kWallLayer);  // face at x 2.5
    CharacterController* cc = Character({0, 1.6f, 0});
    Settle(cc);
    const float stop = 2.5f - 0.5f - cc->skinWidth;

    // One long move: no tunnelling.
    CollisionFlags f = cc->Move({50, -0.01f, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_NEAR(cc->transform().position().x, stop, 0.01f);
    for (int i = 0; i < 30; ++i) {
        cc->SimpleMove({8, 0, 0});
        Frames(1);
        ASSERT_LE(cc->transform().position().x, stop + 0.01f);
    }
    EXPECT_TRUE(cc->isGrounded());

    // Into the wall at an angle: the sideways part remains.
    const float z = cc->transform().position().z;
    cc->Move({1, -0.01f, 1});
    EXPECT_NEAR(cc->transform().position().x, stop, 0.01f);
    EXPECT_NEAR(cc->transform().position().z, z + 1.0f, 0.02f);
    // Placed inside the wall, the next move pushes it out.
    cc->transform().SetPosition({2.6f, cc->transform().position().y, 0});
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(cc->transform().position().x, 2.0f + 1e-3f);
}

TEST_F(PhysicsTest, ACharacterClimbsLowStepsOnly) {
    struct Case {
        const char* label;
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {{"low step", 0.25f, true}, {"high step", 0.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        Box("Step", {4, 0.5f + c.stepHeight / 2, 0}, {4, c.stepHeight, 4});  // from x 2 to 6
        CharacterController* cc = Character({0, 1.6f, 0});
        Settle(cc);
        Walk(cc, {2, 0, 0}, 100);
        EXPECT_TRUE(cc->isGrounded());
        const Vector3 p = cc->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 3.0f);
            EXPECT_NEAR(p.y, 0.5f + c.stepHeight + cc->skinWidth + 1.0f, 0.03f);
        } else {
            // Stopped in front of it (the skin may shrink where only the
            // step's edge is in reach of the raised capsule).
            EXPECT_GT(p.x, 2.0f - 0.5f - cc->skinWidth - 0.01f);
            EXPECT_LT(p.x, 2.0f - 0.5f);
            EXPECT_NEAR(p.y, 0.5f + cc->skinWidth + 1.0f, 0.03f);
        }
    }
}

TEST_F(PhysicsTest, ACharacterWalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        const char* label;
        float angle;
        bool climbs;
    };
    const Case cases[] = {{"30 degrees", 30, true}, {"60 degrees", 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        // A long ramp rising along +x from about x 2.
        SceneObject* ramp = Box("Ramp", {0, 0, 0}, {20, 0.2f, 6});
        ramp->transform().SetEulerAngles({0, 0, c.angle});
        const float rad = c.angle * kDeg2Rad;
        ramp->transform().SetPosition({2 + 10 * std::cos(rad), 0.5f + 10 * std::sin(rad), 0});
        CharacterController* cc = Character({0, 1.6f, 0});
        Settle(cc);
        Walk(cc, {2, 0, 0}, 150);
        const float y = cc->transform().position().y;
        if (c.climbs) EXPECT_GT(y, 2.5f);
        else EXPECT_LT(y, 2.0f);
    }
}

TEST_F(PhysicsTest, ACharacterIsAnObstacleToBodiesAndToRays) {
    PhysicsWorld& w = World();
    Floor();
    CharacterController* cc = Character({0, 1.6f, 0});
    Settle(cc);
    SceneObject* crate = Box("Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>();
    Frames(40);
    EXPECT_GE(CountOf("Crate.ContactBegan(Hero)"), 1u);  // it landed on the character's head
    EXPECT_NEAR(cc->transform().position().y, 0.5f + cc->skinWidth + 1.0f, 0.02f);  // not pushed down
    auto hit = w.Raycast(Ray({-5, 1.6f, 0}, {1, 0, 0}), kInfiniteDistance, LayerBit(kPlayerLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), cc);
    EXPECT_NEAR(hit->point.x, -0.5f, 2e-3);
}

// ---- pointer ----

TEST_F(PhysicsTest, PointerStepsFollowThePointerAndTheButton) {
    PhysicsWorld& w = World();
    Box("Front", {0, 0, 5}, {1, 1, 1});
    Box("Back", {3, 0, 5}, {1, 1, 1});
    const Ray atFront({0, 0, 0}, {0, 0, 1});
    const Ray atBack({3, 0, 0}, {0, 0, 1});
    const Ray atNothing({-5, 0, 0}, {0, 0, 1});
    struct Frame {
        Ray ray;
        bool held, down, up;
        Lines expected;
    };
    const Frame frames[] = {
        {atFront, false, false, false, {"Front.PointerEnter", "Front.PointerOver"}},
        {atFront, true, true, false, {"Front.PointerDown", "Front.PointerOver"}},
        {atFront, true, false, false, {"Front.PointerDrag", "Front.PointerOver"}},
        {atBack, true, false, false, {"Front.PointerExit", "Back.PointerEnter", "Front.PointerDrag", "Back.PointerOver"}},
        {atBack, false, false, true, {"Front.PointerUp", "Back.PointerOver"}},  // released elsewhere: no click
        {atBack, false, true, true, {"Back.PointerDown", "Back.PointerUp", "Back.PointerClick", "Back.PointerOver"}},
        {atNothing, false, false, false, {"Back.PointerExit"}},
        {atNothing, true, true, false, {}},
        {atFront, false, false, true, {"Front.PointerEnter", "Front.PointerOver"}},
    };
    int i = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(i++);
        Events().clear();
        w.DeliverPointer(f.ray, f.held, f.down, f.up);
        EXPECT_EQ(Events(), f.expected);
    }
}

}  // namespace
