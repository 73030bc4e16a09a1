// The dungeon room played headless from its recorded input run,
// game/content/input/dungeon-click.json: three clicks on the floor, each
// walking the player to the clicked point over the navigation mesh while
// the camera follows, the clip driver going from idle to walk and back to
// idle on each walk. The same run twice stands the player in the same
// places. The picture, docs/screens/dungeon-click.png, was taken with
//   murkhall --headless --frames 260 --data-dir DIR --scene 05-dungeon-room
//            --input-script game/content/input/dungeon-click.json --screenshot docs/screens/dungeon-click.png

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
#include "rpg/control/PlayerTopDownNavController.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

using platform::Vector3;

constexpr int kFrames = 600;

float Level(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The clip of the greatest weight among those playing, without the model's name.
std::string Playing(platform::Animation& ani) {
    const platform::AnimationState* best = nullptr;
    for (const auto& s : ani.states()) {
        if (s->enabled() && (!best || s->weight > best->weight)) best = s.get();
    }
    if (!best) return "";
    const std::string& name = best->name();
    return name.substr(name.rfind('/') + 1);
}

struct Frame {
    Vector3 player;
    Vector3 camera;
    std::string clip;
    bool markerShown = false;
    Vector3 marker;
};

struct Replay {
    std::vector<Frame> frames;  // frames[i] is frame i + 1
    std::size_t errors = 0;
    const Frame& At(int frame) const { return frames.at(static_cast<std::size_t>(frame - 1)); }
};

Replay Play(const std::string& dataName) {
    Replay r;
    platform::LogCapture log;
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName);
    options.scene = "05-dungeon-room";
    options.inputScript = std::string(NYX_SOURCE_ROOT) + "/game/content/input/dungeon-click.json";
    murkhall::Game game(options);
    std::string error;
    EXPECT_TRUE(game.Start(error)) << error;
    for (int f = 1; f <= kFrames; ++f) {
        game.Run(1);
        Frame k;
        platform::SceneObject* hero = game.engine().Find("Hero");
        if (hero && hero->GetComponent<nyxGame::PlayerTopDownNavController>()) {
            k.player = hero->transform().position();
            if (auto* ani = hero->GetComponent<platform::Animation>()) k.clip = Playing(*ani);
        }
        if (platform::SceneObject* cam = game.engine().Find("Main Camera")) k.camera = cam->transform().position();
        if (platform::SceneObject* marker = game.engine().Find("Player Click-Marker")) {
            k.markerShown = marker->activeInHierarchy();
            k.marker = marker->transform().position();
        }
        r.frames.push_back(k);
    }
    r.errors = log.Count(platform::LogLevel::Error);
    return r;
}

// Where the recorded run stands the player, and the clip it shows then.
struct Sample {
    int frame;
    Vector3 at;
    const char* clip;
};
const Sample kPath[] = {
    {30, {0, 0, -2.5f}, "idle"},               // before the first click
    {100, {2.281f, 0, -0.929f}, "walk"},       // on the way to the first point
    {190, {3.432f, 0, -0.134f}, "idle"},       // there
    {280, {0.331f, 0, 0.525f}, "walk"},        // on the way to the second
    {390, {-2.170f, 0, 1.055f}, "idle"},
    {460, {0.014f, 0, 0.133f}, "walk"},        // on the way to the third
    {kFrames, {1.672f, 0, -0.564f}, "idle"},
};

// The frames of the three clicks (the button goes down in the next).
const int kClicks[] = {31, 201, 401};

TEST(DungeonRoomTest, ClicksOnTheFloorWalkThePlayerThereWithItsWalkClipAndTheCameraFollows) {
    const Replay r = Play("murkhall-dungeon-data");
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(r.errors, 0u);

    for (const Sample& s : kPath) {
        SCOPED_TRACE(testing::Message() << "frame " << s.frame);
        const Frame& k = r.At(s.frame);
        EXPECT_LT(Level(k.player, s.at), 0.05f) << platform::ToText(k.player);
        EXPECT_EQ(k.clip, s.clip);
    }

    // Each walk goes straight to where its click hit the floor (the marker
    // shows it) and stands there: nothing is in the way.
    for (std::size_t leg = 0; leg < std::size(kClicks); ++leg) {
        SCOPED_TRACE(testing::Message() << "walk " << leg + 1);
        const int click = kClicks[leg] + 1;
        const int end = leg + 1 < std::size(kClicks) ? kClicks[leg + 1] : kFrames;
        ASSERT_TRUE(r.At(click).markerShown);
        const Vector3 goal = r.At(click).marker;
        const Vector3 from = r.At(click - 1).player;
        const Vector3 way = Vector3(goal.x - from.x, 0, goal.z - from.z) / Level(goal, from);
        for (int f = click; f <= end; ++f) {
            const Vector3 d = r.At(f).player - from;
            EXPECT_LT(std::fabs(d.x * way.z - d.z * way.x), 0.15f) << "off the line at frame " << f;
        }
        EXPECT_LT(Level(r.At(end).player, goal), 0.25f);
    }

    // The clips follow the speed: idle, then walk and idle again for each click.
    std::vector<std::string> runs;
    for (const Frame& k : r.frames) {
        if (!k.clip.empty() && (runs.empty() || runs.back() != k.clip)) runs.push_back(k.clip);
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"idle", "walk", "idle", "walk", "idle", "walk", "idle"}));

    // The camera follows: wherever the player stands, it stands at the same
    // place behind and above.
    const Vector3 rest = r.At(30).camera - r.At(30).player;
    for (const int f : {190, 390, kFrames}) {
        const Vector3 off = r.At(f).camera - r.At(f).player;
        EXPECT_LT((off - rest).Magnitude(), 0.05f) << "frame " << f << ": " << platform::ToText(off);
    }
    EXPECT_GT(rest.y, 3);
    EXPECT_LT(rest.z, -3) << "behind, looking on";
}

TEST(DungeonRoomTest, TheSameRunTwiceStandsThePlayerInTheSamePlaces) {
    const Replay first = Play("murkhall-dungeon-data-1");
    const Replay second = Play("murkhall-dungeon-data-2");
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i) {
        ASSERT_EQ(first.frames[i].player, second.frames[i].player) << "frame " << i + 1;
        ASSERT_EQ(first.frames[i].camera, second.frames[i].camera) << "frame " << i + 1;
        ASSERT_EQ(first.frames[i].clip, second.frames[i].clip) << "frame " << i + 1;
    }
}

}  // namespace
