// "Is Engaged" on a non-player character of the generated floor.
#include <gtest/gtest.h>

#include "cirq/ValueHolders.h"
#include "rpg/control/NPCBlocks.h"
#include "tests/rpg/control/NPCTestUtil.h"

namespace {

using nyxCirqKit::BlockReturn;

// Runs the block on a character before, during and after it has a target selected, then on an
// object that is no such character.
class NPCBlocksTest : public npctest::NPCFixture {};

TEST_F(NPCBlocksTest, IsEngagedFollowsTheSelectionAndNeedsAController) {
    Hero hero = MakePlayer({0, 0, 0});
    Npc npc = MakeNpc("Skeleton", {0, 0, 8});
    Frames(3);
    nyxCirqKit::WorldObject_Value target;
    target.value = npc.object;
    nyxGame::NPC_IsEngaged_nyxBlock engaged;
    // The block keeps the address of target, so a later write to target.value reaches it without
    // calling Created again.
    engaged.target = &target;
    engaged.Created();
    ASSERT_TRUE(engaged.blockIsValid);

    ASSERT_EQ(engaged.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(engaged.value);
    npc.ctl->SelectTarget(hero.ctl);
    ASSERT_EQ(engaged.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_TRUE(engaged.value);
    npc.ctl->ClearTarget();
    ASSERT_EQ(engaged.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(engaged.value);

    // The player's object has no NPC controller. The run answers Error and also clears
    // blockIsValid, which was true after Created.
    target.value = hero.object;
    EXPECT_EQ(engaged.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_FALSE(engaged.blockIsValid);
    const auto errors = log->Messages(platform::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("The Target is invalid. Could not find any NPC Controller component on it."),
              std::string::npos)
        << errors.back();
}

}  // namespace
