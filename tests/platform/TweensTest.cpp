/*
 * Steps an engine by fixed frames and watches which shares the tween service hands to its writer
 * callbacks. Tweens advance only inside Run, so the counts and values after each call are exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

class TweensTest : public ::testing::Test {
protected:
    TweensTest() {
        EngineConfig config;
        // A quarter second is exact in binary, so the linear shares can be compared with plain
        // equality.
        config.frameTime = 0.25;
        engine = std::make_unique<Engine>(config);
        engine->CreateScene("Test", 0);
        tweens = &engine->AddService<Tweens>();
        tweens->Init();
    }
    std::unique_ptr<Engine> engine;
    Tweens* tweens = nullptr;
};

TEST_F(TweensTest, AShareIsEasedEachFrameAndEndsAtOne) {
    std::vector<float> linear, quad;
    const Ease lin = Ease::Linear;
    tweens->Start(1.0, [&](float s) { linear.push_back(s); }, &lin);
    tweens->Start(1.0, [&](float s) { quad.push_back(s); });
    // A one-second tween takes four frames; the other two show that a finished one is not called
    // again.
    engine->Run(6);
    EXPECT_EQ(linear, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    ASSERT_EQ(quad.size(), 4u);
    // Out-quad at share 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_FLOAT_EQ(quad[0], 0.4375f) << "the default ease, out-quad";
    EXPECT_EQ(tweens->running(), 0u);
    EXPECT_FLOAT_EQ(Eased(Ease::OutBounce, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Eased(Ease::OutBounce, 0.0f), 0.0f);
    EXPECT_GT(Eased(Ease::OutBounce, 0.4f), Eased(Ease::OutBounce, 0.3f));
}

// A writer that starts or stops tweens: a start runs from the next frame,
// a stop takes at once.
TEST_F(TweensTest, WritersMayStartAndStopTweens) {
    int second = 0, third = 0;
    bool started = false;
    // Captured by reference because the id exists only after the second Start; the writer reads it
    // later, during Run.
    TweenId thirdId = 0;
    tweens->Start(0.5, [&](float) {
        if (!started) {
            started = true;
            tweens->Start(1.0, [&](float) { ++second; });
            tweens->Stop(thirdId);
        }
    });
    thirdId = tweens->Start(1.0, [&](float) { ++third; });
    engine->Run(1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0) << "stopped before its turn came";
    engine->Run(1);
    EXPECT_EQ(second, 1);
    tweens->StopAll();
    engine->Run(3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(tweens->running(), 0u);
}

}  // namespace
