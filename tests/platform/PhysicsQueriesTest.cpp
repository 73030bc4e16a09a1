/*
 * Checks what the world's queries return, by placing volumes at known coordinates and comparing
 * hits with positions worked out by hand. Several tests change a volume and query again, which
 * also shows which changes are seen at once and which are given a SyncTransforms call or a frame
 * first. The last test drives pointer delivery instead, feeding rays and button states and
 * comparing the logged lines.
 */
#include "tests/platform/PhysicsFixture.h"

using namespace physicstest;

namespace {

TEST_F(PhysicsTest, RaysReportTheNearestSurfaceOfTurnedAndScaledVolumes) {
    struct Case {
        const char* label;
        Vector3 euler;
        Vector3 scale;
        float expectedX;  // where a ray along +x meets the box's face
    };
    // A unit box has its face half a unit from the centre. Turned 45 degrees about y it shows an
    // edge, at half the diagonal, sqrt(2) / 2 = 0.7071. Turned 90 degrees about z, its scaled y
    // side of 4 lies along x, so the face is at 4 / 2 = 2.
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
        // The box was turned and scaled after it was made and no frame runs here, so the new pose
        // is handed to the world by hand.
        w.SyncTransforms();

        auto hit = w.Raycast(Ray({-10, 0, 0}, {1, 0, 0}));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.x, c.expectedX, 1e-3);
        EXPECT_NEAR(hit->distance, 10 + c.expectedX, 1e-3);
        EXPECT_EQ(hit->gameObject(), o);
        // Loose enough for the 45 degree case, where either face at the edge has a normal with x
        // of about -0.707.
        EXPECT_LT(hit->normal.x, -0.6f);  // facing back along the ray
        // Removed at once, or the next case's ray could meet this box; the check after the loop
        // relies on it too.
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
    // The 1.0 limit ends the ray before the first face at 1.5, and a mask of 0 selects no layer at
    // all, rather than every layer.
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

    // Into a caller's buffer: the nearest ones it holds, the same as RaycastAll's.
    RaycastHit buffer[2];
    // Three volumes lie on the ray but the buffer holds two, so the farthest is dropped and the
    // count is what was written, not what was found.
    ASSERT_EQ(w.RaycastNonAlloc(ray, buffer), 2);
    EXPECT_EQ(buffer[0].gameObject()->name(), "Sensor");
    EXPECT_EQ(buffer[1].gameObject()->name(), "Floorish");
    EXPECT_NEAR(buffer[1].distance, all[1].distance, 1e-6);
    EXPECT_EQ(w.RaycastNonAlloc(ray, buffer, kInfiniteDistance, LayerBit(kWallLayer)), 1);
    EXPECT_EQ(buffer[0].gameObject()->name(), "Wall");
    EXPECT_EQ(w.RaycastNonAlloc(ray, buffer, 1.0f), 0);
    EXPECT_EQ(w.RaycastNonAlloc(ray, std::span<RaycastHit>()), 0);

    // Floorish's face at 3.5 lies between the two end points, 3.6 and 3.4, so the segment's end
    // decides hit or miss; the sensor before it is left out by Ignore.
    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.6f, 0, 0}, kAllLayers, QueryTriggers::Ignore)), "Floorish");
    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.4f, 0, 0}, kAllLayers, QueryTriggers::Ignore)), "miss");
    EXPECT_EQ(nameOf(w.Linecast({0, 0, 0}, {3.6f, 0, 0}, LayerBit(kWallLayer))), "miss");
    // A ray that starts inside a volume does not hit it.
    EXPECT_EQ(nameOf(w.Raycast(Ray({4, 0, 0}, {1, 0, 0}), kInfiniteDistance, LayerBit(kFloorLayer))), "miss");
}

TEST_F(PhysicsTest, SphereCastsHitWhatARayWouldMissAndSkipWhatTheyStartIn) {
    PhysicsWorld& w = World();
    // Spans x 4.9 to 5.1 and z 0.7 to 0.9, so its nearest side is 0.7 from the ray's line.
    Box("Pole", {5, 0, 0.8f}, {0.2f, 4, 0.2f}, kNpcLayer);  // beside the ray's line
    Box("Start", {0, 0, 0}, {1, 1, 1}, kNpcLayer);           // around the cast's origin
    const Ray ray({0, 0, 0}, {1, 0, 0});

    EXPECT_FALSE(w.Raycast(Ray({1, 0, 0}, {1, 0, 0})));
    auto hit = w.SphereCast(ray, 0.75f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Pole");
    // The sphere touches the pole's near face (x 4.9, z 0.7) from the side.
    const float expected = 4.9f - std::sqrt(0.75f * 0.75f - 0.7f * 0.7f);
    // The distance is how far the centre travels: with radius 0.75 and 0.7 to the side, it stops
    // sqrt(0.5625 - 0.49) = 0.269 short of the face, at 4.631.
    EXPECT_NEAR(hit->distance, expected, 0.01f);
    EXPECT_NEAR(hit->point.x, 4.9f, 0.02f);

    EXPECT_FALSE(w.SphereCast(ray, 0.6f));  // thin enough to pass
    EXPECT_FALSE(w.SphereCast(ray, 0.75f, 3.0f));
    EXPECT_FALSE(w.SphereCast(ray, 0.75f, kInfiniteDistance, LayerBit(kFloorLayer)));
}

TEST_F(PhysicsTest, OverlapsListEveryColliderInsideOnce) {
    PhysicsWorld& w = World();
    // Along x, Near covers 0.5 to 1.5, Far 4.5 to 5.5, Zone -2 to 2 and Player -1.7 to -0.7.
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
    // The second argument is half the size: at y 3 the box starts at 2.4, just above Zone's top at
    // 2.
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

    // Switching off and on shows in the very next query, with no frame between.
    box->SetEnabled(false);
    EXPECT_FALSE(w.Raycast(ray));
    box->SetEnabled(true);
    ASSERT_TRUE(w.Raycast(ray));

    box->size = {4, 1, 1};
    box->isTrigger = true;
    // Size and trigger flag are assigned directly, so a frame is run for the world to take them
    // over before the query.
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
    // Switched off before the service exists, it must not be picked up then, but only once it is
    // made active.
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
    // Half the stored size of 4, above the copy's centre at y 0: the field came over with the
    // copy.
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3);
    Frames(10);
    EXPECT_NEAR(copy->transform().position().y, 0.0f, 1e-5);  // kinematic: no fall
}

TEST_F(PhysicsTest, ChildCollidersOfABodyAreFoundOneByOne) {
    PhysicsWorld& w = World();
    SceneObject* item = Object("Item", {0, 5, 0}, 21);
    auto* rb = item->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // With no gravity and no angular drag the spin set below keeps its speed, which the half turn
    // after one second needs.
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
    // Left is nearer, but the mask goes by each child's own layer, not by the body's.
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
    // Four corners of a flat square at y 0, and two triangles that share the corners 0 and 2.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Frames(1);
    auto hit = w.Raycast(Ray({1, 3, 1}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3);
    EXPECT_NEAR(std::fabs(hit->normal.y), 1.0f, 1e-3);

    SceneObject* ball = Ball("Ball", {0, 2, 0}, 0.5f, true);
    Frames(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);

    // Only indices 0 to 2 exist, so 7 is refused with an error, and the earlier square is gone as
    // well rather than kept.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, {0, 2, 7});
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "The mesh collider's index is out of range: 7"));
    EXPECT_FALSE(w.Raycast(Ray({1, 3, 1}, {0, -1, 0}), kInfiniteDistance, LayerBit(kFloorLayer)));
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
    // Each row goes on from the state the one before left, so their order matters. Enter, Exit and
    // Over follow what is under the pointer, while Drag and Up go to the object that was pressed,
    // even when the pointer is over Back. A click needs press and release on the same object; both
    // in one frame count. A press on nothing has no owner, so the later release over Front sends
    // no Up.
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
