// A headless scene: the player's character, a capsule on a floor, is sent to
// a chest through the controller's interaction; it walks there on its own
// movement requests, turns, starts the interaction and stops it, and every
// step reaches the block programs of both objects in order.
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "rpg/actors/nyxObject.h"
#include "tests/rpg/control/ControlTestUtil.h"

using namespace nyxGame;
using controltest::ControlFixture;
using platform::Vector3;

namespace {

// Runs one walk-and-interact scenario under two ways of measuring reach. Build lays out a floor, a
// hero and a chest 8 units away and gives both objects a block program; the test then queues an
// interaction, steps frames until it starts, and stops it. Reach is 2 in both cases: 8 - 2 = 6
// from the chest's centre, 7.5 - 2 = 5.5 from its near face. Both programs write to one log, so
// its order shows how events pass between the two objects.
struct Case {
    const char* label;
    bool edge;
    float stopsAtZ;  // within reach of the centre, or of the chest's near face
};

class ControllerScene : public ControlFixture, public ::testing::WithParamInterface<Case> {
protected:
    void Build(bool edgeToEdge) {
        platform::SceneObject* floor = engine->CreateObject("Floor");
        floor->SetLayer(GameGlobal::LayerMapping::Floor);
        // A box of height 1 centred at -0.5 has its top at y = 0, and its 40 units of depth reach
        // z = 20, well past the chest.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->size = {40, 1, 40};

        hero = engine->CreateObject("Hero");
        hero->SetLayer(GameGlobal::LayerMapping::Player);
        hero->transform().SetPosition({0, 0.1f, 0});
        hero->transform().SetRotation(platform::Quaternion::LookRotation({1, 0, 0}));  // looking away
        auto* capsule = hero->AddComponent<platform::CharacterController>();
        capsule->center = {0, 1, 0};
        hero->AddComponent<actorstest::BareActor>();
        walker = hero->AddComponent<controltest::WalkingController>();
        walker->player = true;
        walker->useEdgeToEdge = edgeToEdge;
        walker->moveSpeed = 1;  // a tenth of a unit a frame
        auto heroState = State("Exploring");
        Add(*heroState, "ActorMakesSelectionEvent", "Selected");
        Add(*heroState, "ActorInteractsWithEvent", "Started");
        Add(*heroState, "ActorInteractStoppedWithEvent", "Stopped");
        Script(hero, {heroState});

        chest = engine->CreateObject("Chest");
        chest->SetLayer(GameGlobal::LayerMapping::nyxObject);
        chest->transform().SetPosition({0, 0, 8});
        auto* box = chest->AddComponent<platform::BoxCollider>();
        box->size = {1, 1, 1};
        // Raised by half its height, the box stands on the floor; its near face is at z = 8 - 0.5
        // = 7.5, which the edge-to-edge case depends on.
        box->center = {0, 0.5f, 0};
        chestTarget = chest->AddComponent<nyxObject>();
        auto chestState = State("Shut");
        Add(*chestState, "ObjectOnInteractEvent", "Opened");
        Add(*chestState, "ObjectOnInteractStoppedEvent", "Closed");
        Script(chest, {chestState});
        Frames(1);
    }
    // Frames until the interaction starts; how many it took, -1 when it never did.
    int FramesUntilInteracting(int most) {
        for (int i = 1; i <= most; ++i) {
            Frames(1);
            if (walker->Interacting()) return i;
        }
        return -1;
    }

    // These stay null until Build fills them, so a test calls Build before anything else.
    platform::SceneObject* hero = nullptr;
    controltest::WalkingController* walker = nullptr;
    platform::SceneObject* chest = nullptr;
    nyxObject* chestTarget = nullptr;
};

TEST_P(ControllerScene, TheCharacterWalksToTheChestAndTheInteractionReachesBothPrograms) {
    const Case& k = GetParam();
    Build(k.edge);
    walker->SetTargetInteract(&chest->GetComponent<Targetable>()->gameObject());
    // Out of reach, the request has to wait in the queue while the hero walks.
    ASSERT_EQ(walker->queuedInteract.Get(), chestTarget);

    // About 60 steps of 0.1 cover the longer walk, so 300 frames leave ample room.
    ASSERT_GT(FramesUntilInteracting(300), 0) << "never arrived";
    const Vector3 at = hero->transform().position();
    EXPECT_NEAR(at.x, 0, 0.05);
    // The tolerance is wider than one 0.1 step, since the hero can halt up to a step past the
    // exact limit.
    EXPECT_NEAR(at.z, k.stopsAtZ, 0.15);
    // The hero began facing +x, where this value is 0; 0.96 allows about 16 degrees off +z.
    EXPECT_GT(hero->transform().forward().z, 0.96f) << "turned to the chest";
    EXPECT_FALSE(walker->walking) << "stopped";
    EXPECT_FALSE(walker->movesTo.empty());

    walker->StopInteract();
    // The hero's program hears each start and stop before the chest's does.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Selected", "Started", "Opened", "Stopped", "Closed"}));
    // Asserted rather than expected, because the next check indexes the first entry.
    ASSERT_EQ(Of("Opened").size(), 1u);
    rpgeventstest::ExpectVars(Of("Opened")[0],
                              {{"character", nyxCirqKit::VariableType::WorldObject, rpgeventstest::Is(hero)},
                               {"characterData", nyxCirqKit::VariableType::AssetObject,
                                rpgeventstest::Is(hero->GetComponent<Actor>())}});
    EXPECT_TRUE(log->Messages(platform::LogLevel::Error).empty());
    EXPECT_TRUE(log->Messages(platform::LogLevel::Warning).empty());
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Reach, ControllerScene,
                         ::testing::Values(Case{"CentreToCentre", false, 6.0f}, Case{"EdgeToEdge", true, 5.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
