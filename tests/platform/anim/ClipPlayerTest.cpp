/*
 * Plays clips through an Animation player on the fixture's hero and checks the bone positions,
 * playing states and delivered events that come out. A test builds clips, usually hands them to a
 * player through Player, starts them with calls such as Play, Blend, CrossFade or PlayQueued,
 * steps time with Frames and reads a bone's local x with X. A frame steps 0.1 s, but the first
 * frame after a start shows the start time without advancing, so Frames(n) brings a clip to (n -
 * 1) * 0.1 s. Many expected values rest on that offset.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "tests/platform/anim/AnimFixture.h"

using namespace platform;

namespace animtest {
namespace {

// Moves a bone in its late step, after the animation has posed it.
class LateBend : public Component {
    NYX_CLASS(LateBend, Component)
public:
    SceneObject* bone = nullptr;
    void LateFrameStep() override { bone->transform().SetLocalPosition({0, 0, 3}); }
};

class ClipPlayerTest : public AnimFixture {
protected:
    // Adds a new player to the hero on every call and starts nothing, so layers, masks and wrap
    // modes can be set before Play. A test that loops over cases destroys the player before the
    // next call, or two would pose the same bone.
    Animation* Player(std::initializer_list<AnimationClip*> list) {
        auto* a = hero->AddComponent<Animation>();
        for (AnimationClip* c : list) a->clips.emplace_back(c);
        return a;
    }
};

TEST_F(ClipPlayerTest, PlayShowsTheStartThatFrameThenMovesOnAndTheDefaultClipPlaysBySelf) {
    AnimationClip* slide = Slide("slide", "Hips", 0, 10, 1, WrapMode::Loop);
    // The component is added while the hero is off, so that the default clip can be set first;
    // switching the hero on is what starts it, without a call to Play.
    hero->SetActive(false);
    auto* a = hero->AddComponent<Animation>();
    a->clip = slide;
    hero->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("slide")) << "the default clip plays when switched on";
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 0);
    Frames(2);
    EXPECT_NEAR(X(hips), 2, 1e-4f);
    EXPECT_NEAR(a->State("slide")->time(), 0.2, 1e-6);
    EXPECT_FALSE(a->Play("missing"));
}

// Four frames make 0.3 s, which is 0.05 s past the end of the clip. Loop goes on at 0.05 / 0.25 =
// 0.2, PingPong has run back to 0.2 / 0.25 = 0.8, and the other two show the end pose.
TEST_F(ClipPlayerTest, WrapModesAtAndPastTheEnd) {
    struct Case {
        WrapMode mode;
        float x;       // after 0.3 s of a 0.25 s clip sliding 0 to 1
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Once, 1, false},  // holds the end pose it reached, stopped and rewound
        {WrapMode::ClampForever, 1, true},
        {WrapMode::Loop, 0.2f, true},
        {WrapMode::PingPong, 0.8f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        hips->transform().SetLocalPosition({});
        AnimationClip* clip = Slide("clip" + FormatInt(static_cast<int>(c.mode)), "Hips", 0, 1, 0.25f, c.mode);
        Animation* a = Player({clip});
        ASSERT_TRUE(a->Play(clip->name()));
        Frames(4);
        EXPECT_NEAR(X(hips), c.x, 1e-4f);
        EXPECT_EQ(a->IsPlaying(clip->name()), c.playing);
        // Stopping rewinds the state but not the bone: the time reads 0 while the hips still stand
        // at 1.
        if (!c.playing) {
            EXPECT_EQ(a->State(clip->name())->time(), 0);
        }
        engine->DestroyNow(a);
    }
}

// The state's mode is asked first, then the player's, then the clip's. In the first run the
// state's mode is left untouched, so the player's Once decides; in the second, 0.5 s of a 0.25 s
// clip leaves ClampForever playing.
TEST_F(ClipPlayerTest, AStateOwnWrapModeWinsOverThePlayersAndTheClips) {
    AnimationClip* clip = Slide("c", "Hips", 0, 1, 0.25f, WrapMode::Loop);
    Animation* a = Player({clip});
    a->wrapMode = WrapMode::Once;
    a->Play("c");
    Frames(4);
    EXPECT_FALSE(a->isPlaying()) << "the player's Once over the clip's Loop";
    a->State("c")->wrapMode = WrapMode::ClampForever;
    a->Play("c");
    Frames(6);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(ClipPlayerTest, ReversedPlayStartsAtTheEndAndRunsBack) {
    AnimationClip* clip = Slide("c", "Hips", 0, 1, 1, WrapMode::Once);
    Animation* a = Player({clip});
    AnimationState* s = a->State("c");
    s->SetTime(s->length());
    // At speed -2 a step of 0.1 s takes 0.2 s off the time: two steps give 1 - 0.4 = 0.6, and five
    // more run past 0, where Once stops. Play keeps the time set above, so the first frame shows x
    // = 1.
    s->speed = -2;
    a->Play("c");
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 1);
    Frames(2);
    EXPECT_NEAR(X(hips), 0.6f, 1e-4f);
    Frames(5);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeBlendsOverItsLengthThenStopsTheOthers) {
    Animation* a = Player({Hold("stand", {{"Hips", 0}}), Hold("crouch", {{"Hips", 1}})});
    a->Play("stand");
    Frames(1);
    // Unlike the clip's time, the fade already advances in the first frame after the call: a step
    // adds 0.1 / 0.4 = 0.25 to crouch. With stand at 0 and crouch at 1, x equals the weight of
    // crouch, so it reads 0.25, 0.5 and, after four frames, 1.
    a->CrossFade("crouch", 0.4f);
    Frames(1);
    EXPECT_NEAR(X(hips), 0.25f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(X(hips), 0.5f, 1e-4f);
    EXPECT_NEAR(a->State("stand")->weight, 0.5f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(X(hips), 1, 1e-4f);
    EXPECT_FALSE(a->IsPlaying("stand"));
    EXPECT_TRUE(a->IsPlaying("crouch"));
}

TEST_F(ClipPlayerTest, StopSameLayerLeavesOtherLayersAndStopAllDoesNot) {
    Animation* a = Player({Hold("walk", {{"Hips", 1}}), Hold("wave", {{"Arm", 5}}), Hold("run", {{"Hips", 2}})});
    // Set before anything plays, so that playing run stops walk, which shares its layer, and
    // passes wave by.
    a->State("wave")->layer = 1;
    a->Play("walk");
    a->Play("wave");
    a->Play("run");
    EXPECT_FALSE(a->IsPlaying("walk"));
    EXPECT_TRUE(a->IsPlaying("wave"));
    a->Play("walk", PlayMode::StopAll);
    EXPECT_FALSE(a->IsPlaying("wave"));
    EXPECT_FALSE(a->IsPlaying("run"));
}

TEST_F(ClipPlayerTest, HigherLayersOverrideLowerOnesOnTheBonesTheirMaskHolds) {
    Animation* a = Player({Hold("walk", {{"Hips", 1}, {"Hips/Spine", 1}, {"Hips/Spine/Arm", 1}}),
                           Hold("wave", {{"Hips", 5}, {"Hips/Spine", 5}, {"Hips/Spine/Arm", 5}})});
    AnimationState* wave = a->State("wave");
    wave->layer = 1;
    // With false the mask holds the arm alone, not what hangs from it. At full weight the upper
    // layer replaces the lower one there, and the hips and spine keep walk's 1.
    wave->AddMixingTransform(arm->transform(), false);
    a->Play("walk");
    a->Play("wave");
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 1);
    EXPECT_FLOAT_EQ(X(spine), 1);
    EXPECT_FLOAT_EQ(X(arm), 5);

    wave->AddMixingTransform(spine->transform());  // the spine and what hangs from it
    a->Blend("wave", 0.5f, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 1);
    EXPECT_FLOAT_EQ(X(spine), 3) << "half of the upper layer over the lower";
    EXPECT_FLOAT_EQ(X(arm), 3);

    wave->RemoveMixingTransform(spine->transform());
    wave->RemoveMixingTransform(arm->transform());
    // The weight is still 0.5 from the Blend above, so the hips now get 1 + (5 - 1) * 0.5 = 3 too.
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 3) << "no mask: every bone of the clip";
}

TEST_F(ClipPlayerTest, WeightsWithinALayerAverageAndAShortfallShowsTheRestPose) {
    hips->transform().SetLocalPosition({10, 0, 0});  // the rest pose, taken when first bound
    Animation* a = Player({Hold("a", {{"Hips", 0}}), Hold("b", {{"Hips", 4}})});
    // Weights that add up to more than 1 are divided by their sum: (1 * 0 + 3 * 4) / 4 = 3, with
    // no share left for the rest pose.
    a->Blend("a", 1, 0);
    a->Blend("b", 3, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 3) << "weights 1 and 3 average to a quarter and three quarters";
    a->Stop("b");
    // A sum below 1 is not scaled up: 0.25 * 0 + 0.75 * 10 = 7.5. The 10 is the position kept from
    // the first binding, not the 3 that the frame before left on the hips.
    a->Blend("a", 0.25f, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 7.5f) << "a quarter of the clip over the rest pose";
    a->Stop();
    hips->transform().SetLocalPosition({42, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 42) << "no state playing leaves the bone alone";
}

TEST_F(ClipPlayerTest, AdditiveStatesAddTheirChangeFromTheFirstKey) {
    AnimationClip* lean = Slide("lean", "Hips", 2, 4, 1, WrapMode::ClampForever);
    Animation* a = Player({Hold("stand", {{"Hips", 1}}), lean});
    a->State("lean")->blendMode = AnimationBlendMode::Additive;
    a->Play("stand");
    a->Blend("lean", 1, 0);
    // Half way from 2 to 4 the lean stands at 3. The first frame does not advance it; a step of
    // 0.1 s would make the sum 2.2.
    a->State("lean")->SetTime(0.5);
    Frames(1);
    EXPECT_FLOAT_EQ(X(hips), 2) << "stand at 1 plus the lean's 3 - 2";
}

TEST_F(ClipPlayerTest, QueuedClipsWaitForTheOthersOrStartAtOnce) {
    Animation* a = Player({Slide("swing", "Hips", 0, 1, 0.25f, WrapMode::Once), Hold("idle", {{"Hips", 7}})});
    a->Play("swing");
    // The queued clip plays in a state of its own with its own name, yet IsPlaying("idle") below
    // answers for that copy too.
    AnimationState* queued = a->PlayQueued("idle");
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->name(), "idle - Queued Clone");
    Frames(3);
    EXPECT_FALSE(a->IsPlaying("idle"));
    Frames(1);  // swing reaches its end this frame
    EXPECT_FALSE(a->IsPlaying("swing"));
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(X(hips), 7);

    // Queueing again reuses a copy that has played out instead of adding one.
    a->Stop();
    a->PlayQueued("idle");
    EXPECT_EQ(a->states().size(), 3u);

    a->Play("swing");
    a->PlayQueued("idle", QueueMode::PlayNow);
    EXPECT_FALSE(a->IsPlaying("swing")) << "PlayNow stops the layer at once";
    EXPECT_TRUE(a->IsPlaying("idle"));
}

TEST_F(ClipPlayerTest, EventsFireOncePerPassAtTheirTimes) {
    struct Case {
        const char* name;
        WrapMode mode;
        float eventTime;
        int heard;  // from the start to 1 s, of a 0.25 s clip
    };
    const Case cases[] = {
        {"loop, inside a pass", WrapMode::Loop, 0.1f, 4},    // 0.1, 0.35, 0.6, 0.85
        {"loop, at the start", WrapMode::Loop, 0, 5},        // the start, then each wrap
        {"loop, at the end", WrapMode::Loop, 0.25f, 4},      // 0.25, 0.5, 0.75, 1
        {"ping-pong, out and back", WrapMode::PingPong, 0.1f, 4},  // 0.1, 0.4, 0.6, 0.9
        {"once, inside", WrapMode::Once, 0.1f, 1},
        {"once, at the end", WrapMode::Once, 0.25f, 1},
        {"clamp forever, at the end", WrapMode::ClampForever, 0.25f, 1},
    };
    auto* listener = hero->AddComponent<EventListener>();
    for (const auto& c : cases) {
        listener->heard.clear();
        AnimationClip* clip = Slide(std::string("e") + c.name, "Hips", 0, 1, 0.25f, c.mode);
        clip->AddEvent(c.eventTime, "Footstep");
        Animation* a = Player({clip});
        a->Play(clip->name());
        // The start frame counts as passing time 0 and the last step lands on 1, so a looped event
        // at 0 is heard at 0, 0.25, 0.5, 0.75 and 1.
        Frames(11);  // the start frame, then ten steps of 0.1 s
        EXPECT_EQ(listener->heard.size(), static_cast<std::size_t>(c.heard)) << c.name;
        engine->DestroyNow(a);
    }
}

// Events due at the same time arrive in the order they were added. An argument that does not fit
// costs only its own call: Count, also at 0.35, is still heard, and the mismatch is logged as an
// error.
TEST_F(ClipPlayerTest, EventsReachStepsAndReceiversWithTheirParameter) {
    auto* listener = hero->AddComponent<EventListener>();
    AnimationClip* clip = Hold("talk", {{"Hips", 0}}, 1, WrapMode::Once);
    clip->AddEvent(0.15f, "Say", Variant(std::string("hello")));
    clip->AddEvent(0.15f, "Footstep");
    clip->AddEvent(0.35f, "Count", Variant(3));
    clip->AddEvent(0.35f, "Say", Variant(3));  // does not fit a text receiver
    clip->AddEvent(0.45f, "NobodyListens");
    Animation* a = Player({clip});
    a->Play("talk");
    Frames(6);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Say:hello", "Footstep", "Count:3"}));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "The animation event Say reached AnimTest.EventListener, whose receiver does not take an "
                              "argument of type System.Int32"));
}

TEST_F(ClipPlayerTest, ACrossFadedOutStateStillCallsItsEventsUntilItStops) {
    auto* listener = hero->AddComponent<EventListener>();
    AnimationClip* walk = Hold("walk", {{"Hips", 0}}, 1, WrapMode::Loop);
    walk->AddEvent(0.15f, "Footstep");
    Animation* a = Player({walk, Hold("idle", {{"Hips", 1}})});
    a->Play("walk");
    Frames(1);
    // The fade starts with walk at 0; walk passes 0.15 in the second step, with about a third of
    // its weight left. It stops at 0.3 s, well before the loop would reach the event again at 1.15
    // s.
    a->CrossFade("idle", 0.3f);
    Frames(5);
    EXPECT_EQ(listener->heard.size(), 1u) << "walk passed 0.15 while fading out";
}

TEST_F(ClipPlayerTest, AStepThatDestroysThePlayerEndsTheDelivery) {
    auto* listener = hero->AddComponent<EventListener>();
    auto* killer = hero->AddComponent<PlayerKiller>();
    AnimationClip* clip = Hold("c", {{"Hips", 0}}, 1, WrapMode::Once);
    // Both events fall in the first step, and Kill goes out first because it was added first. The
    // player is then gone in the middle of its own delivery, so Footstep must stay unheard.
    clip->AddEvent(0.05f, "Kill");
    clip->AddEvent(0.05f, "Footstep");
    Animation* a = Player({clip});
    killer->victim = a;
    Ref<Animation> ref(a);
    a->Play("c");
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(ClipPlayerTest, SkinsGetTheirPalettesFromTheFinalPoseOfTheFrame) {
    auto* mesh = engine->AddAsset<Mesh>("skin");
    mesh->bindposes = {Matrix4x4::Translate({0, -1, 0}), Matrix4x4::Identity()};
    SceneObject* body = Child(hero, "Body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {Ref<SceneObject>(hips), Ref<SceneObject>(arm)};
    hero->transform().SetLocalPosition({0, 0, 5});
    spine->transform().SetLocalPosition({0, 1, 0});

    // A late step bends the arm after the clip: what is drawn must show it.
    hero->AddComponent<LateBend>()->bone = arm;
    Animation* a = Player({Hold("pose", {{"Hips", 2}})});
    a->Play("pose");
    Frames(1);

    // Moved after the frame: the palette of this frame was written before.
    arm->transform().SetLocalPosition({9, 9, 9});
    const auto palette = skin->jointMatrices();
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(palette[0].GetPosition(), Vector3(2, -1, 5)) << "hips at (2, 0, 5) times its inverse bind";
    // The chain adds up: x 2 from the hips, y 1 from the spine, z 5 from the hero plus 3 from the
    // late step. The 9s set after the frame do not show.
    EXPECT_EQ(palette[1].GetPosition(), Vector3(2, 1, 8)) << "the arm where the late step put it";
}

// The box a skin is culled by is that of the pose it is drawn in, made with
// its palette: a bone moved after the frame leaves it alone.
TEST_F(ClipPlayerTest, ASkinsBoundsAreThoseOfThePoseOfItsPalette) {
    auto* mesh = engine->AddAsset<Mesh>("skin");
    mesh->bindposes = {Matrix4x4::Identity(), Matrix4x4::Identity()};
    SceneObject* body = Child(hero, "Body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {Ref<SceneObject>(hips), Ref<SceneObject>(arm)};
    hero->transform().SetLocalPosition({0, 0, 5});
    arm->transform().SetLocalPosition({0, 3, 0});
    Animation* a = Player({Hold("pose", {{"Hips", 2}})});
    a->Play("pose");
    Frames(1);
    // Both are read before the arm is moved again, as they stand for the drawn pose. Below, hi -
    // lo is a valid size only while no coordinate of the arm lies under that of the hips.
    const Vector3 lo = hips->transform().position(), hi = arm->transform().position();
    ASSERT_EQ(lo, Vector3(2, 0, 5));
    arm->transform().SetLocalPosition({9, 9, 9});
    const Bounds b = skin->bounds();
    const float reach = mesh->skinReach();
    EXPECT_EQ(b.center, (lo + hi) * 0.5f);
    EXPECT_EQ(b.extents, (hi - lo) * 0.5f + Vector3(reach, reach, reach));
    // Without a palette of this frame's animation, from the bones as they stand.
    a->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(skin->bounds().center, (lo + arm->transform().position()) * 0.5f);
}

TEST_F(ClipPlayerTest, APlayerSwitchedOffNoLongerPosesAndBonesFoundBelowAModel) {
    // A clip whose paths start at a model root placed under the player's object.
    SceneObject* model = Child(hero, "Model");
    SceneObject* bone = Child(Child(model, "Root"), "Hand");
    // The path leaves out Model, so it does not lead from the hero itself; the player has to find
    // it from a child of the hero.
    Animation* a = Player({Hold("grip", {{"Root/Hand", 4}})});
    a->Play("grip");
    Frames(1);
    EXPECT_FLOAT_EQ(X(bone), 4);
    EXPECT_EQ(AnimationSystem::Of(*engine).playerCount(), 1u);
    a->SetEnabled(false);
    EXPECT_EQ(AnimationSystem::Of(*engine).playerCount(), 0u);
    bone->transform().SetLocalPosition({});
    Frames(1);
    EXPECT_FLOAT_EQ(X(bone), 0);
}

}  // namespace
}  // namespace animtest
