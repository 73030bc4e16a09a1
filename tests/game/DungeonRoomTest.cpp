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
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/Player.h"
#include "rpg/control/PlayerTopDownNavController.h"
#include "services/FollowTargetObject.h"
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
    // What the player has selected, whether a selection ring is shown and
    // under what, the skeleton's health and the skill lines logged this frame.
    std::string selected;
    bool ringShown = false;
    Vector3 ring;
    float skeletonHealth = -1;
    std::vector<std::string> skillLines;
};

struct Replay {
    std::vector<Frame> frames;  // frames[i] is frame i + 1
    std::size_t errors = 0;
    const Frame& At(int frame) const { return frames.at(static_cast<std::size_t>(frame - 1)); }
};

Replay Play(const std::string& dataName, const char* script = "dungeon-click.json") {
    Replay r;
    platform::LogCapture log;
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName);
    options.scene = "05-dungeon-room";
    options.inputScript = std::string(NYX_SOURCE_ROOT) + "/game/content/input/" + script;
    std::size_t seen = 0;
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
        if (auto* player = hero ? hero->GetComponent<nyxGame::PlayerTopDownNavController>() : nullptr) {
            if (nyxGame::Targetable* t = player->selectedTarget.Get()) k.selected = t->gameObject().name();
            if (nyxGame::FollowTargetObject* ring = player->activeSelector.Get()) {
                k.ringShown = ring->gameObject().activeInHierarchy();
                k.ring = ring->transform().position();
            }
        }
        if (platform::SceneObject* skeleton = game.engine().Find("Skeleton")) {
            auto* a = skeleton->GetComponent<nyxGame::Actor>();
            if (a && a->actorClass() && a->actorClass()->HP()) k.skeletonHealth = a->actorClass()->HP()->ConsumableValue();
        }
        const std::vector<std::string> lines = log.Messages();
        for (; seen < lines.size(); ++seen) {
            if (lines[seen].find("Strike: ") != std::string::npos) k.skillLines.push_back(lines[seen]);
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

// The second recorded run, game/content/input/dungeon-target.json: a floor
// click walks the player up to the skeleton, Tab selects it (its ring shows
// under it), 1 uses the skill on action slot 1 on it, and a last floor click
// lets go of it. Each acts in the frame its key or button goes down.
constexpr int kWalkClick = 31, kTab = 150, kKey1 = 180, kClearClick = 301;

TEST(DungeonRoomTest, TabSelectsTheSkeletonAndKey1UsesTheSlottedSkillOnIt) {
    const Replay r = Play("murkhall-dungeon-target", "dungeon-target.json");
    ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(r.errors, 0u);
    const Vector3 skeleton{-2.6f, 0, -2.9f};

    // The click walks the player up to the skeleton with its walk clip;
    // nothing is selected on the way.
    bool walked = false;
    for (int f = kWalkClick; f < kTab; ++f) {
        walked = walked || r.At(f).clip == "walk";
        EXPECT_EQ(r.At(f).selected, "") << "frame " << f;
    }
    EXPECT_TRUE(walked);
    EXPECT_LT(Level(r.At(kTab).player, skeleton), 2.0f) << "within the skill's reach";
    EXPECT_FALSE(r.At(kTab - 1).ringShown);

    // Tab selects it, and the ring shows under it until the floor click.
    for (int f = kTab; f < kClearClick; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        ASSERT_EQ(r.At(f).selected, "Skeleton");
        ASSERT_TRUE(r.At(f).ringShown);
        // The ring catches up with its target in its own step after the selection.
        if (f > kTab) {
            EXPECT_LT(Level(r.At(f).ring, skeleton), 0.05f) << platform::ToText(r.At(f).ring);
        }
    }

    // 1 uses the skill of slot 1 on it: its events arrive in order, once,
    // and the hit takes 12 of the skeleton's 30 health.
    std::vector<std::string> lines;
    int hitFrame = 0;
    for (int f = 1; f <= kFrames; ++f) {
        for (const std::string& l : r.At(f).skillLines) {
            lines.push_back(l);
            if (l.find("Strike: hit") != std::string::npos) hitFrame = f;
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Strike: validate", "Strike: activate",
                                               "Strike: effect on Skeleton (SceneObject)",
                                               "Strike: hit Skeleton (SceneObject)"}));
    ASSERT_GT(hitFrame, kKey1);
    EXPECT_LT(hitFrame, kKey1 + 30) << "turned to it and struck soon after the key";
    EXPECT_EQ(r.At(hitFrame - 1).skeletonHealth, 30.0f);
    EXPECT_EQ(r.At(hitFrame).skeletonHealth, 18.0f);
    EXPECT_EQ(r.At(kFrames).skeletonHealth, 18.0f);

    // The floor click lets go of it, hides the ring and walks on.
    for (int f = kClearClick; f <= kFrames; ++f) {
        EXPECT_EQ(r.At(f).selected, "") << "frame " << f;
        EXPECT_FALSE(r.At(f).ringShown) << "frame " << f;
    }
    EXPECT_GT(Level(r.At(kFrames).player, r.At(kClearClick - 1).player), 0.5f);

    // The same run again selects, strikes and lets go on the same frames.
    const Replay again = Play("murkhall-dungeon-target-2", "dungeon-target.json");
    ASSERT_EQ(again.frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        ASSERT_EQ(again.frames[i].player, r.frames[i].player) << "frame " << i + 1;
        ASSERT_EQ(again.frames[i].selected, r.frames[i].selected) << "frame " << i + 1;
        ASSERT_EQ(again.frames[i].skeletonHealth, r.frames[i].skeletonHealth) << "frame " << i + 1;
        ASSERT_EQ(again.frames[i].skillLines, r.frames[i].skillLines) << "frame " << i + 1;
    }
}

}  // namespace
