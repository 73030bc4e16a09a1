#include "tests/platform/PhysicsFixture.h"

using namespace physicstest;

namespace {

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

}  // namespace
