// The third-person scene run headless as the game runs it, with a recorded
// input run played through the scripted timeline (tests/game/third-person-run.json):
// the keys run the player forward, it stands, the turn keys turn it right,
// the gamepad's left stick runs it on and its right stick turns it back,
// the back key walks it backwards, and the held right button with the
// pointer dragged turns it once more. Positions and facings at given frames,
// the clip the driver chose by speed, and the same run twice giving the
// same positions. The picture, docs/screens/third-person.png, was taken with
//   murkhall --headless --frames 200 --scene 06-third-person
//            --input-script tests/game/third-person-run.json --screenshot docs/screens/third-person.png

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Player.h"
#include "rpg/control/PlayerThirdPersonController.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

using platform::Vector3;

struct Pose {
    Vector3 at;
    float yaw = 0;
    std::string clip;  // the driver's strongest clip
    bool operator==(const Pose&) const = default;
};

constexpr int kFrames = 370;

std::string StrongestClip(platform::Animation& animation) {
    const platform::AnimationState* best = nullptr;
    for (const auto& s : animation.states()) {
        if (s->enabled() && (!best || s->weight > best->weight)) best = s.get();
    }
    return best ? best->name() : "";
}

// Every frame's pose of the hero, counted as the engine counts frames.
std::vector<Pose> PlayTheRun(const std::string& dataName, platform::LogCapture& log) {
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName);
    options.scene = "06-third-person";
    options.inputScript = std::string(NYX_SOURCE_ROOT) + "/tests/game/third-person-run.json";
    murkhall::Game game(options);
    std::string error;
    EXPECT_TRUE(game.Start(error)) << error;
    std::vector<Pose> poses(kFrames + 1);
    for (int i = 0; i < kFrames; ++i) {
        game.Run(1);
        platform::SceneObject* hero = game.engine().Find("Hero");
        if (!hero) continue;
        const auto frame = static_cast<std::size_t>(game.engine().time().frameCount);
        if (frame >= poses.size()) break;
        const platform::Transform& t = hero->transform();
        poses[frame] = {t.position(), t.eulerAngles().y, StrongestClip(*hero->GetComponent<platform::Animation>())};
    }
    platform::SceneObject* hero = game.engine().Find("Hero");
    EXPECT_NE(hero, nullptr);
    if (hero) {
        EXPECT_EQ(nyxGame::Player::Instance.Get(), hero->GetComponent<nyxGame::PlayerThirdPersonController>())
            << "the scene's controller is the player";
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error) +
                  log.Count(platform::LogLevel::Exception),
              0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
    return poses;
}

float YawDifference(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

TEST(ThirdPersonSceneTest, KeysAndAGamepadMoveAndTurnThePlayerAndTheSameRunRepeats) {
    platform::LogCapture log;
    const std::vector<Pose> run = PlayTheRun("murkhall-third-person-data", log);

    // Run speed 4.5, back at 0.7 of it; turning at 120 degrees a second, the
    // gamepad at twice that, the held mouse at half for one unit of its axis.
    struct Expected {
        int frame;
        Vector3 at;
        float yaw;
        const char* clip;
        const char* what;
    };
    const std::vector<Expected> want = {
        {20, {0, 0, -6}, 0, "humanoid_warrior/idle", "waits at the start"},
        {89, {0, 0, -1.5f}, 0, "humanoid_warrior/run", "ran forward on the key for a second"},
        {115, {0, 0, -1.5f}, 0, "humanoid_warrior/idle", "stands"},
        {164, {0, 0, -1.5f}, 90, "humanoid_warrior/idle", "turned right on the key"},
        {224, {4.5f, 0, -1.5f}, 90, "humanoid_warrior/run", "ran on with the left stick"},
        {239, {4.5f, 0, -1.5f}, 30, "humanoid_warrior/idle", "turned back left with the right stick"},
        {299, {2.925f, 0, -4.228f}, 30, "humanoid_warrior/walk", "walked backwards at the slower speed"},
        {365, {2.925f, 0, -4.228f}, 60, "humanoid_warrior/idle", "turned with the held mouse"},
    };
    for (const Expected& w : want) {
        const Pose& p = run[static_cast<std::size_t>(w.frame)];
        SCOPED_TRACE(std::string("frame ") + std::to_string(w.frame) + ": " + w.what);
        EXPECT_NEAR(p.at.x, w.at.x, 0.05f);
        EXPECT_NEAR(p.at.z, w.at.z, 0.05f);
        EXPECT_NEAR(p.at.y, 0.08f, 0.02f) << "standing on the floor";
        EXPECT_LT(YawDifference(p.yaw, w.yaw), 0.5f) << p.yaw;
        EXPECT_EQ(p.clip, w.clip);
    }

    platform::LogCapture again;
    const std::vector<Pose> second = PlayTheRun("murkhall-third-person-again", again);
    ASSERT_EQ(second.size(), run.size());
    for (std::size_t f = 0; f < run.size(); ++f) ASSERT_EQ(second[f], run[f]) << "frame " << f;
}

}  // namespace
