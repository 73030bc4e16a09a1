// Area triggers, waypoint paths, interactive objects and activation by
// distance on small scenes.
#include <gtest/gtest.h>

#include <set>

#include "cirq/nyxState.h"
#include "rpg/items/AreaTrigger.h"
#include "rpg/items/DistanceBasedActivation.h"
#include "rpg/items/InteractObject.h"
#include "rpg/items/WaypointPath.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;

namespace {

class WorldObjectsTest : public ItemsFixture {
protected:
    // The player's controller without actor or bag, at a place.
    actorstest::ScriptedController* Player(platform::Vector3 at, bool ready) {
        // Inside this class the method's name hides the player class, which is why the static
        // members below are written with nyxGame:: in front.
        platform::SceneObject* o = engine->CreateObject("Player");
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<actorstest::ScriptedController>();
        c->player = true;
        nyxGame::Player::Instance = c;
        // The flag is set at once and no frame is run, so the caller decides what exists when the
        // first frame comes.
        nyxGame::Player::IsReady = ready;
        return c;
    }
};

TEST_F(WorldObjectsTest, WaypointsKeepTheirCreationPlaceWhileLookupsFollowThePath) {
    platform::SceneObject* o = engine->CreateObject("Path");
    o->transform().SetPosition({10, 0, 0});
    auto path = std::make_unique<WaypointPath>();
    // The points are filled in before Attach, so the component has them when it is set up. They
    // are given relative to the path.
    path->points = {std::make_shared<Waypoint>(platform::Vector3{1, 0, 0}),
                    std::make_shared<Waypoint>(platform::Vector3{0, 0, 2})};
    auto* p = static_cast<WaypointPath*>(o->Attach(std::move(path), true));
    // The move separates the two answers. The point {0, 0, 2} was fixed at {10, 0, 2} when the
    // path stood at x = 10, while GetPointPosition adds the present place and gives {20, 0, 2}.
    o->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(p->Length(), 2);
    EXPECT_EQ((*p)[1]->position, (platform::Vector3{10, 0, 2}));
    EXPECT_EQ(p->GetPointPosition(1), (platform::Vector3{20, 0, 2}));
    // -1 and 2 lie just outside a path of length 2. The index operator gives null there, while
    // GetPointPosition falls back to the path's own position.
    for (int32_t outside : {-1, 2}) {
        EXPECT_EQ((*p)[outside], nullptr);
        EXPECT_EQ(p->GetPointPosition(outside), (platform::Vector3{20, 0, 0}));
    }
}

TEST_F(WorldObjectsTest, AreaTriggersMakeTheirVolumeAndStayOffWithoutAProgram) {
    platform::SceneObject* bare = engine->CreateObject("Bare");
    auto* off = bare->AddComponent<AreaTrigger>();
    // No frame has run yet: the trigger switches itself and its object off while it is being
    // added.
    EXPECT_FALSE(off->isActive);
    EXPECT_FALSE(bare->activeSelf());
    EXPECT_EQ(bare->layer(), GameGlobal::LayerMapping::nyxTrigger);

    for (auto kind : {AreaTrigger::AreaKind::Circular, AreaTrigger::AreaKind::Rectangular, AreaTrigger::AreaKind::None}) {
        platform::SceneObject* o = engine->CreateObject("Area");
        auto* program = o->AddComponent<nyxCirqKit::nyxCirq>();
        program->states = {std::make_shared<nyxCirqKit::nyxState>("Idle")};
        // The trigger is built by hand and attached afterwards so that areaKind is set before the
        // component is set up. The program is added earlier for the same reason, as a trigger
        // without one stays off.
        auto t = std::make_unique<AreaTrigger>();
        t->areaKind = kind;
        o->Attach(std::move(t), true);
        Frames(1);
        auto* sphere = o->GetComponent<platform::SphereCollider>();
        auto* box = o->GetComponent<platform::BoxCollider>();
        // Each kind makes its own collider and not the other one; None makes neither, yet the
        // object stays active.
        EXPECT_EQ(sphere != nullptr, kind == AreaTrigger::AreaKind::Circular);
        EXPECT_EQ(box != nullptr, kind == AreaTrigger::AreaKind::Rectangular);
        if (sphere) {
            EXPECT_TRUE(sphere->isTrigger && sphere->radius == 1);
        }
        if (box) {
            EXPECT_TRUE(box->isTrigger && box->size == (platform::Vector3{1, 1, 1}));
        }
        EXPECT_TRUE(o->activeSelf());
    }
}

TEST_F(WorldObjectsTest, InteractObjectsSitOnTheirLayer) {
    platform::SceneObject* o = engine->CreateObject("Lever");
    // The collider is added before the InteractObject, whose zRadius is half the depth: 4 / 2 = 2.
    // The value is checked without running a frame.
    o->AddComponent<platform::BoxCollider>()->size = {1, 1, 4};
    auto* lever = o->AddComponent<InteractObject>();
    EXPECT_EQ(o->layer(), GameGlobal::LayerMapping::nyxObject);
    EXPECT_EQ(lever->TargetableType(), Targetable::Type::Object);
    EXPECT_TRUE(lever->MustFaceToInteract());
    EXPECT_FLOAT_EQ(lever->zRadius, 2);
}

TEST_F(WorldObjectsTest, FarObjectsSwitchOffAndComeBackWhenThePlayerApproaches) {
    auto* player = Player({0, 0, 0}, true);
    platform::SceneObject* o = engine->CreateObject("Far");
    // The distance of 25 is beyond the limit of 20, so the object goes off; 10 is within it and
    // brings the object back.
    o->transform().SetPosition({25, 0, 0});
    auto* dba = o->AddComponent<DistanceBasedActivation>();
    dba->inactivePlayerDistance = 20;
    dba->distanceCheckTimout = 10;
    Frames(3);
    EXPECT_FALSE(o->activeSelf());
    player->transform().SetPosition({10, 0, 0});
    // The run covers the set timeout at 60 frames a second: 600 frames and 5 more. The check has
    // to happen although the object is switched off at that time.
    engine->Run(60 * 10 + 5);
    EXPECT_TRUE(o->activeSelf());
}

// While the player is not ready each frame asks for a check; one pending
// check covers them all, so checks run a third of a second apart rather
// than every frame once the first delay has passed.
TEST_F(WorldObjectsTest, AnUnreadyPlayerLeavesOnePendingCheck) {
    Player({1, 0, 0}, false);
    platform::SceneObject* o = engine->CreateObject("Near");
    auto* dba = o->AddComponent<DistanceBasedActivation>();
    // The set keeps the distinct check times seen over 20 frames. A check in every frame would
    // give close to 20 values, so 3 to 7 shows that requests are merged and that checks still go
    // on.
    std::set<float> checks;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        if (dba->checkTime > 0) checks.insert(dba->checkTime);
    }
    // A check is still waiting after the loop, and the object, 1 away from the player, has stayed
    // on.
    EXPECT_TRUE(dba->IsInvoking(DistanceBasedActivation::CheckStep));
    EXPECT_GE(checks.size(), 3u);
    EXPECT_LE(checks.size(), 7u);
    EXPECT_TRUE(o->activeSelf());
}

}  // namespace
