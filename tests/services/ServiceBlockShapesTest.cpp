// The shared block shapes before the global object exists: calls of the
// object are skipped, static values are still read.

#include <gtest/gtest.h>

#include <memory>

#include "services/AudioBlocks.h"
#include "services/DisplayBlocks.h"
#include "platform/core/Engine.h"
#include "services/GameGlobal.h"

using namespace nyxGame;

namespace {

template <class B> BlockReturn RunFresh() { return std::make_shared<B>()->Run(BlockReturn::OK); }

TEST(ServiceBlockShapesTest, WithoutTheGlobalObjectItsCallsAreSkippedAndStaticValuesRead) {
    // The static values belong to the run of an engine.
    platform::Engine engine;
    ASSERT_FALSE(GameGlobal::HasInstance());
    // Each would reach through a null object if the shape did not check.
    EXPECT_EQ(RunFresh<nyxGame_Audio_ApplyVolumeChanges>(), BlockReturn::OK);
    EXPECT_EQ(RunFresh<nyxGame_Audio_UpdateVolumes>(), BlockReturn::OK);
    EXPECT_EQ(RunFresh<nyxGame_Audio_StopMusic>(), BlockReturn::OK);
    EXPECT_EQ(RunFresh<ApplyResolution_nyxBlock>(), BlockReturn::OK);
    EXPECT_EQ(RunFresh<SaveScreenSettings_nyxBlock>(), BlockReturn::OK);

    nyxGame_Audio_GetVolumeFloat volume;
    volume.value = 0.25f;
    EXPECT_EQ(volume.RunAndGetFloat(), 0.25f);  // left as it was
    SelectedResolution_nyxBlock resolution;
    EXPECT_EQ(resolution.RunAndGetString(), "");

    const bool paused = GameGlobal::Paused;
    nyxGame_IsPaused_nyxBlock isPaused;
    GameGlobal::Paused = true;
    EXPECT_TRUE(isPaused.RunAndGetBool());
    GameGlobal::Paused = false;
    EXPECT_FALSE(isPaused.RunAndGetBool());
    GameGlobal::Paused = paused;
}

}  // namespace
