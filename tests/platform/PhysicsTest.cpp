/*
 * Runs small scenes step by step and checks where bodies end up and which notifications arrive,
 * for whom and in which order. Tests build objects through the fixture, advance with Frames, and
 * compare the shared event list, often cleared just before the frame of interest. Lines for a pair
 * go to the volume made first, then to the other, so the order in which a test creates objects is
 * part of its expectations. Later tests act from inside a notification, destroying objects while a
 * step is still being delivered.
 */
#include "tests/platform/PhysicsFixture.h"

using namespace physicstest;

namespace {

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
    // 500 frames of 0.02 s are the 10 seconds named below; the limit keeps a body that never rests
    // from hanging the test.
    while (!rb->IsSleeping() && frames < 500) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(rb->IsSleeping()) << "still awake after 10 seconds";
    // Floor top at 0.5 plus half the crate's height.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate->transform().eulerAngles().x, 0.0f, 0.5f);
    EXPECT_EQ(CountOf("Crate.ContactBegan(Floor)"), 1u);
    // Falling asleep does not end a contact: the pair is still open.
    EXPECT_EQ(CountOf("Crate.ContactEnded(Floor)"), 0u);

    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());

    // Settled, the volume turns into a trigger and the body goes: the object
    // stays where it came to rest.
    crate->GetComponent<BoxCollider>()->isTrigger = true;
    // Both changes are made before the next step. With the body still there, gravity would pull
    // the crate through the floor once it is a trigger.
    engine->DestroyNow(rb);
    Frames(10);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
    // The crate is now passed by a query that ignores triggers, and found by one that does not.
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
    // The y part of the push is lost to the frozen axis; the z part must survive until the body
    // reaches the world.
    heldBody->AddForce({0, 5, 3}, ForceMode::VelocityChange);
    World();

    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, mass 2, push 4
    };
    // Push 4 on mass 2 for 0.02 s: Force gives 4 / 2 * 0.02 = 0.04, Acceleration ignores the mass
    // and gives 0.08, Impulse ignores the time and gives 2, VelocityChange ignores both and gives
    // 4.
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

    // Four frames have run in the loop, one per case, so these six make ten: 0.2 s at speed 3
    // gives the z of 0.6 below. Adding a case changes that number.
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
        // Steps on from where the pusher is now: 60 moves of 0.05 bring it from x -3 to 0.
        kin->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-3);
    EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-4);  // no fall, no push back
    // With the pusher's face at 0.5 and the crate's half width of 0.5, a touching crate has its
    // centre at 1.0.
    EXPECT_GT(crate->transform().position().x, 0.9f);
    // Pushed ahead, the crate slides off and is caught up with again.
    EXPECT_GE(CountOf("Crate.ContactBegan(Pusher)"), 1u);
    EXPECT_EQ(CountOf("Pusher.ContactBegan(Crate)"), CountOf("Crate.ContactBegan(Pusher)"));
    // A kinematic body against a static floor makes no contacts.
    kin->MovePosition({-6, 0.9f, 0});
    // At y 0.9 the pusher's underside is at 0.4, 0.1 deep in the floor, so the silence is not for
    // want of touching.
    Frames(2);
    EXPECT_EQ(CountOf("Pusher.ContactBegan(Floor)"), 0u);
}

TEST_F(PhysicsTest, LayersSetToIgnoreEachOtherPassThrough) {
    PhysicsWorld& w = World();
    Floor();
    SceneObject* npc = Ball("Npc", {0, 2, 0}, 0.5f, true, kNpcLayer);
    SceneObject* player = Ball("Player", {3, 2, 0}, 0.5f, true, kPlayerLayer);
    w.IgnoreLayerCollision(kNpcLayer, kFloorLayer);
    // Set as Npc and Floor, read the other way round: the order of the two layers does not matter.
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
        // A fresh engine for each run, so nothing from the first can leak into the second.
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
    // Compared exactly, with no tolerance: a change that alters the order of work in a step can
    // show up here as a difference in the last digits.
    EXPECT_EQ(first, run());
}

// ---- contact and overlap notifications ----

TEST_F(PhysicsTest, ContactsBeginStayAndEndForBothSides) {
    World();
    Floor();
    // The ball's underside starts at 1.0, half a unit above the floor, so it has speed when it
    // lands; the relative velocity check needs that.
    SceneObject* ball = Ball("Ball", {0, 1.5f, 0}, 0.5f, true);
    auto* rec = ball->GetComponent<Recorder>();
    int frames = 0;
    while (CountOf("Ball.ContactBegan(Floor)") == 0 && frames++ < 100) Frames(1);
    ASSERT_EQ(Events(), (Lines{"Floor.ContactBegan(Ball)", "Ball.ContactBegan(Floor)"}));

    // This reference, like floorSide below, points into a Recorder's vector, which may move its
    // elements when the next contact is added; use both before running more frames.
    const Contact& began = rec->contacts.front();
    EXPECT_EQ(began.collider.Get(), engine->Find("Floor")->GetComponent<BoxCollider>());
    EXPECT_EQ(began.gameObject.Get(), engine->Find("Floor"));
    EXPECT_FALSE(began.rigidbody);
    EXPECT_EQ(began.thisCollider.Get(), ball->GetComponent<SphereCollider>());
    ASSERT_FALSE(began.contacts.empty());
    EXPECT_NEAR(began.contacts[0].normal.y, 1.0f, 1e-3);  // from the floor towards the ball
    EXPECT_NEAR(began.contacts[0].point.y, 0.5f, 0.02f);
    // Measured as the other side seen from this one: for the falling ball the floor comes up,
    // hence positive y.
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
    // An Ended report has no contact points left to give.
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
    // Kinematic movers stay where they are put, so each pair changes only when the test moves
    // something.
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
    // Kinds are delivered one after the other across all pairs, not pair by pair: Zone2's Began
    // comes before Zone1's Stay though Zone1 was made first.
    EXPECT_EQ(Events(), (Lines{"Zone2.OverlapBegan(Enters)", "Enters.OverlapBegan(Zone2)", "Zone1.OverlapStay(Stays)",
                               "Stays.OverlapStay(Zone1)", "Zone3.OverlapEnded(Leaves)", "Leaves.OverlapEnded(Zone3)"}));
}

TEST_F(PhysicsTest, TriggersReportMovingVolumesOnlyAndLetThemThrough) {
    World();
    Floor();
    Box("Zone", {0, 2, 0}, {2, 3, 2}, 22, true);  // touches the static floor: nothing for that pair
    Box("Block", {0, 2, 0}, {0.5f, 0.5f, 0.5f});   // static, inside the zone: nothing either
    // Falls into the zone, whose top is at 3.5, and onto the block, whose top is at 2.25; without
    // a body the block hangs in the air.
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
    // 50 frames at speed 5 cover 5 units, from x 0 through the area (2 to 4) and out again, so
    // Began and Ended both occur once.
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
    // Holds a Ref rather than a pointer, since the hook may be called again once the ball is gone,
    // and the Ref then tests false.
    floor->GetComponent<Recorder>()->onContactStay = [this, ballRef](Recorder&, const Contact& c) {
        if (c.gameObject == ballRef.Get() && ballRef) engine->DestroyNow(ballRef.Get());
    };
    Frames(1);
    EXPECT_FALSE(ballRef);
    // The floor still hears Ended, sent from within the DestroyNow call, while the ball's own Stay
    // for this step is dropped.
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
    // Stay still comes first: the step ran before the deferred destruction ended the pair.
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
    // B had a Stay due in this step too, but its pair has ended by then, so the zone gets just the
    // Ended line.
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
    // The floor hears of one contact, naming Wheel, whose volume touched it; on the other side
    // both the volume's object and the body's object are told.
    EXPECT_EQ(Mentioning("ContactBegan"),
              (Lines{"Floor.ContactBegan(Wheel)", "Wheel.ContactBegan(Floor)", "Cart.ContactBegan(Floor)"}));
    ASSERT_FALSE(floor->GetComponent<Recorder>()->contacts.empty());
    const Contact& floorSide = floor->GetComponent<Recorder>()->contacts.back();
    EXPECT_EQ(floorSide.gameObject.Get(), wheel);
    EXPECT_EQ(floorSide.rigidbody.Get(), cartBody);

    // A nearer body wins while it is on; switching bodies on and off, and
    // marking them for destruction, change no structure and are seen too.
    auto* own = wheel->AddComponent<Rigidbody>();
    // No frame runs from here on: each answer must come straight from the present hierarchy.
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
    // Captures the test's locals by reference, so no frame may run with this hook in place once
    // they are out of scope.
    rec->onContactStay = [&](Recorder&, const Contact& c) {
        // Once the ball is gone a further call must not overwrite the counts taken the first time.
        if (!engine->Find("Ball")) return;
        pointsBefore = c.contacts.size();
        engine->DestroyNow(engine->Find("Ball"));
        pointsAfter = c.contacts.size();
        if (!c.contacts.empty()) normalAfter = c.contacts.front().normal;
    };
    Frames(1);
    EXPECT_GT(pointsBefore, 0u);
    EXPECT_EQ(pointsAfter, pointsBefore);
    // Seen from the floor, the normal points from the ball down to it.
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
    // A joins Zone1 one step after B met Zone2, so the order of beginning is the reverse of the
    // order of creation.
    a->transform().SetPosition({0, 0, 0});
    Frames(1);
    Events().clear();
    Frames(1);
    EXPECT_EQ(Events(), (Lines{"Zone1.OverlapStay(A)", "A.OverlapStay(Zone1)", "Zone2.OverlapStay(B)", "B.OverlapStay(Zone2)"}));
}

}  // namespace
