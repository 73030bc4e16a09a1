// The clip driver on a character whose controller reports the velocity and
// ground state the test sets: the clip chosen for each movement, the jump's
// delayed "Fall" and "Land", death, restore, clips played for block
// programs, group changes and what start refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "rpg/control/LegacyAnimControl.h"
#include "tests/rpg/control/AnimDriverTestUtil.h"

using namespace nyxGame;
using controltest::AnimDriverFixture;
using platform::Vector3;
using State = LegacyAnimControl::State;

namespace {

// Drives a character frame by frame and checks which clip its driver ends up playing. SetUp
// registers the named clips; Driven then assembles hero, clip player and driver without running a
// frame, so a test can still change settings before the first Frames call starts the driver. From
// there the tests steer through the shared mover, by its velocity, grounded flag, Jump, OnDeath
// and OnRestore, and read the outcome back through Playing and driver->state. Two parameterized
// suites build on the same helpers: one row per movement for the choice of clip, and one row per
// broken setup for the refusals.
class LegacyAnimControlTest : public AnimDriverFixture {
protected:
    void SetUp() override {
        AnimDriverFixture::SetUp();
        // There is no clip for running backwards or to the left, and Name leaves those slots of
        // the run definition alone. "wave" belongs to no group; it is there for the test that
        // plays a clip directly.
        for (const char* name : {"idle", "walk_f", "walk_b", "walk_fr", "walk_fl", "walk_br", "walk_bl", "run_f",
                                 "run_fr", "fall", "wave"}) {
            Clip(name, 1, platform::WrapMode::Loop);
        }
        // The timed tests count their frames against these lengths: 0.5 s until "Fall", 0.4 s of
        // landing, and 0.7 * 0.4 = 0.28 s of it when landing on the move. Changing a length shifts
        // the states they expect.
        Clip("jump", 0.5f, platform::WrapMode::Once);
        Clip("land", 0.4f, platform::WrapMode::Once);
        Clip("die", 1, platform::WrapMode::Once);
    }

    // The character with its clip player and a driver whose default group
    // names the clips above; nothing has started yet.
    LegacyAnimControl* Driven() {
        hero = Character();
        ani = hero->AddComponent<platform::Animation>();
        driver = hero->AddComponent<LegacyAnimControl>();
        // A driver just added already holds one group, so front() is valid before any frame has
        // run. The names have to be in by the first frame, because start rejects a group without a
        // usable idle clip.
        Name(*driver->aniGroups.front());
        return driver;
    }
    // Static and working on any group, so a test can name a second group with the same clips. at()
    // throws if the group lacks one of the two movement definitions, the slower of which comes
    // first.
    static void Name(LegacyAnimGroup& g) {
        g.idleAnim->clipName = "idle";
        g.jumpAnim->clipName = "jump";
        g.fallAnim->clipName = "fall";
        g.landAnim->clipName = "land";
        g.deathAnim->clipName = "die";
        LegacyAnimMoveDef& walk = *g.moveDefs.at(0);
        walk.forward->clipName = "walk_f";
        walk.backward->clipName = "walk_b";
        walk.forwardRight->clipName = "walk_fr";
        walk.forwardLeft->clipName = "walk_fl";
        walk.backwardRight->clipName = "walk_br";
        walk.backwardLeft->clipName = "walk_bl";
        LegacyAnimMoveDef& run = *g.moveDefs.at(1);
        run.forward->clipName = "run_f";
        run.forwardRight->clipName = "run_fr";
    }
    // The switched-on state of the greatest weight, once fades are through.
    std::string Playing() {
        // Several states can be switched on during a cross-fade. Only a strictly greater weight
        // replaces the best so far, so of equal weights the earlier in the list is kept.
        const platform::AnimationState* best = nullptr;
        for (const auto& s : ani->states()) {
            if (s->enabled() && (!best || s->weight > best->weight)) best = s.get();
        }
        return best ? best->name() : "";
    }
    // The four frames by default give a cross-fade time to finish; with fewer, Playing may still
    // report the clip that is fading out.
    void Move(Vector3 v, int frames = 4) {
        mover->velocity = v;
        Frames(frames);
    }

    // Never deleted here, and null until Driven or a test that builds its own object fills them.
    // The refusal case without an animation component leaves ani null, so Playing must not be
    // called there.
    platform::SceneObject* hero = nullptr;
    platform::Animation* ani = nullptr;
    LegacyAnimControl* driver = nullptr;
};

// twist is the expected body rotation in degrees. Zero also means that doBodyRotate has to be off.
struct MoveCase {
    const char* label;
    Vector3 velocity;
    const char* clip;
    float twist;
};

class LegacyClipChoice : public LegacyAnimControlTest, public ::testing::WithParamInterface<MoveCase> {};

// Facing +z, right is +x. Diagonals of 45 degrees at a speed of 3.
constexpr float kD = 2.1213203f;

// Forward movements twist by their angle from the facing, cut to 70 degrees: sideways right is 90
// and gives 70. Backward ones are measured from straight back, so 135 to the right gives 135 - 180
// = -45. A velocity of (0.2, 3) is about 4 degrees off: enough for the diagonal clip, yet without
// a twist. The walk limit is inclusive, since a speed of exactly 4 still walks.
INSTANTIATE_TEST_SUITE_P(
    Movements, LegacyClipChoice,
    ::testing::Values(MoveCase{"IdleBelowTheThreshold", {0, 0, 0.1f}, "idle", 0},
                      MoveCase{"WalkStraightAhead", {0, 0, 3}, "walk_f", 0},
                      MoveCase{"RunAtFive", {0, 0, 5}, "run_f", 0},
                      MoveCase{"AtExactlyTheWalkLimit", {0, 0, 4}, "walk_f", 0},
                      MoveCase{"SlightlyRightWithoutTwist", {0.2f, 0, 3}, "walk_fr", 0},
                      MoveCase{"SlightlyLeftWithoutTwist", {-0.2f, 0, 3}, "walk_fl", 0},
                      MoveCase{"DiagonalForwardLeft", {-kD, 0, kD}, "walk_fl", -45},
                      MoveCase{"SidewaysRightClampedTo70", {3, 0, 0}, "walk_fr", 70},
                      MoveCase{"BackRightAt135", {kD, 0, -kD}, "walk_br", -45},
                      MoveCase{"BackLeftAt135", {-kD, 0, -kD}, "walk_bl", 45},
                      MoveCase{"StraightBack", {0, 0, -3}, "walk_b", 0},
                      MoveCase{"VerticalSpeedIgnored", {0, 7, 0.1f}, "idle", 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(LegacyClipChoice, PlaysTheClipOfTheSpeedAndDirection) {
    const MoveCase& k = GetParam();
    Driven()->useBodyRot = true;
    // One frame at rest starts the driver in idle, so a row's movement clip has to come from a
    // change made while it is running.
    Frames(1);
    EXPECT_EQ(Playing(), "idle");
    Move(k.velocity);
    EXPECT_EQ(Playing(), k.clip);
    EXPECT_EQ(driver->state, State::Normal);
    EXPECT_NEAR(driver->bodyRotate, k.twist, 1e-3f);
    EXPECT_EQ(driver->doBodyRotate, k.twist != 0);
}

TEST_F(LegacyAnimControlTest, AnEqualSpeedInANewDirectionChoosesAgain) {
    Driven();
    Move({0, 0, 3});
    ASSERT_EQ(Playing(), "walk_f");
    // The speed is 3 both times, so a driver that compared speeds alone would stay with "walk_f".
    Move({0, 0, -3});
    EXPECT_EQ(Playing(), "walk_b");
    // The character turning round under the same velocity is a new direction too.
    hero->transform().SetRotation(platform::Quaternion::LookRotation({0, 0, -1}));
    // The velocity (0, 0, -3) now points along the facing. Its direction relative to the character
    // went from backward to forward although mover->velocity was not touched.
    Frames(4);
    EXPECT_EQ(Playing(), "walk_f");
}

TEST_F(LegacyAnimControlTest, TheTwistTurnsTheLowerBodyTowardsTheDiagonalAndTheUpperBodyBack) {
    Driven()->useBodyRot = true;
    // The curves below address the bones by their path from the hero, so this first child has to
    // be the one named "Hips".
    platform::SceneObject* hips = hero->children().front();
    platform::SceneObject* chest = engine->CreateObject("Chest");
    chest->SetParent(hips);
    driver->bip = hips;
    // The spine bone is a child of bip and is carried along when the hips turn. It faces ahead
    // only if the driver turns it back by the same angle.
    driver->spine = chest;
    // The clips pose both bones' rotations, as a character's do, so each
    // frame's twist starts from the pose.
    for (const char* name : {"idle", "walk_fl"}) {
        for (const char* path : {"Hips", "Hips/Chest"}) {
            platform::ClipCurve c;
            c.path = path;
            c.target = platform::ClipTarget::Rotation;
            // Two equal keys, both the identity rotation, hold the bone still over the whole 1 s
            // of the clip.
            c.times = {0, 1};
            c.values = {{0, 0, 0, 1}, {0, 0, 0, 1}};
            // The test stops here unless the result is false, since the angles checked below rely
            // on both bones being posed by both clips.
            ASSERT_FALSE(platform::FindAnimationClip(*engine, name)->AddCurve(std::move(c)));
        }
    }
    Move({-kD, 0, kD}, 1);
    // currentRotation gets nine frames in all to come within half a degree of -45.
    Frames(8);
    EXPECT_NEAR(driver->currentRotation, -45, 0.5f);
    const Vector3 hipsFacing = hips->transform().forward();
    const Vector3 chestFacing = chest->transform().forward();
    // Taking the absolute x drops the sign, so the size of the turn is compared with the size of
    // currentRotation. The factor turns radians into degrees.
    const float hipsTurn = std::atan2(std::fabs(hipsFacing.x), hipsFacing.z) * 57.29578f;
    EXPECT_NEAR(hipsTurn, std::fabs(driver->currentRotation), 0.1f);
    EXPECT_NEAR(hipsFacing.y, 0, 1e-4f);
    EXPECT_NEAR(chestFacing.x, 0, 1e-4f);
    EXPECT_NEAR(chestFacing.z, 1, 1e-4f);
}

TEST_F(LegacyAnimControlTest, AJumpFallsAfterItsClipAndLandsAfterTheLandClip) {
    Driven()->aniGroups.front()->jumpDelay = 0.25f;
    Frames(1);
    // Jump on the controller answers with the active group's jumpDelay, which is how the driver's
    // setting reaches whoever asked for the jump.
    EXPECT_FLOAT_EQ(mover->Jump(), 0.25f);
    EXPECT_EQ(driver->state, State::Jumping);
    EXPECT_TRUE(driver->IsInvoking("Fall"));
    mover->grounded = false;
    Frames(2);
    EXPECT_EQ(Playing(), "jump");
    // The character has been off the ground since the jump, so touching it again may now count as
    // a landing.
    EXPECT_TRUE(driver->canLand);
    Frames(4);  // past the jump clip's 0.5 s
    EXPECT_EQ(driver->state, State::Falling);
    EXPECT_EQ(Playing(), "fall");
    mover->grounded = true;
    Frames(1);
    EXPECT_EQ(driver->state, State::Landing);
    Frames(2);
    EXPECT_EQ(Playing(), "land");
    EXPECT_EQ(driver->state, State::Landing);  // 0.3 s of the land clip's 0.4
    Frames(2);
    EXPECT_EQ(driver->state, State::Normal);
    // The state is Normal before the picture is: these frames let the fade from "land" to "idle"
    // finish.
    Frames(4);
    EXPECT_EQ(Playing(), "idle");
}

TEST_F(LegacyAnimControlTest, LandingOnTheMoveWaitsOnlyPartOfTheLandClip) {
    Driven();
    Frames(1);
    mover->Jump();
    mover->grounded = false;
    // Moving at touchdown is what shortens the wait. 0.7 of 0.4 s is 0.28 s, after which the walk
    // may take over although the land clip has not ended.
    mover->velocity = {0, 0, 3};
    Frames(1);
    mover->grounded = true;
    Frames(1);
    ASSERT_EQ(driver->state, State::Landing);
    Frames(3);  // 0.3 s: past 0.7 of the 0.4 s clip
    EXPECT_EQ(driver->state, State::Normal);
    Frames(4);
    EXPECT_EQ(Playing(), "walk_f");
}

TEST_F(LegacyAnimControlTest, AJumpThatNeverLeavesTheGroundWaitsForAirAndGround) {
    Driven();
    Frames(1);
    mover->Jump();
    Frames(10);  // "Fall" came and went while grounded
    EXPECT_EQ(driver->state, State::Jumping);
    EXPECT_FALSE(driver->IsInvoking("Fall"));
    // Leaving the ground after "Fall" has passed does not make it a fall: the state stays Jumping
    // in the air, and the next touchdown leads to Landing as after any jump.
    mover->grounded = false;
    Frames(2);
    EXPECT_EQ(driver->state, State::Jumping);
    mover->grounded = true;
    Frames(1);
    EXPECT_EQ(driver->state, State::Landing);
}

TEST_F(LegacyAnimControlTest, DeathMidJumpStaysDeadAndRestoreChoosesAfresh) {
    Driven();
    Frames(1);
    // The velocity stays the same from here to the end, so after the restore no change of speed
    // helps the driver to pick "walk_f".
    mover->velocity = {0, 0, 3};
    mover->Jump();
    mover->grounded = false;
    Frames(1);
    mover->OnDeath();
    EXPECT_EQ(driver->state, State::Death);
    Frames(8);  // "Fall" is due meanwhile
    EXPECT_EQ(driver->state, State::Death);
    EXPECT_EQ(Playing(), "die");
    mover->grounded = true;
    mover->OnRestore();
    // No frame has run since OnRestore, so the call itself must have left Death and given "idle"
    // the greatest weight.
    EXPECT_EQ(driver->state, State::Normal);
    EXPECT_EQ(Playing(), "idle");
    // Moving as before death: the clip is still chosen.
    Frames(4);
    EXPECT_EQ(Playing(), "walk_f");
}

TEST_F(LegacyAnimControlTest, AClipPlayedForABlockHoldsUntilTheDriverIsReturnedToNormal) {
    Driven();
    // The element is dereferenced at once, so armed refers to the group and not to a slot of the
    // vector. It is added while the driver has not started yet.
    LegacyAnimGroup& armed = *driver->aniGroups.emplace_back(LegacyAnimGroup::MakeDefault());
    Name(armed);
    armed.name = "Armed";
    armed.idleAnim->clipName = "run_fr";  // told apart from the default group's idle
    Frames(1);
    driver->PlayAnimation("wave", false, platform::QueueMode::CompleteOthers, platform::PlayMode::StopSameLayer);
    EXPECT_EQ(driver->state, State::Controlled);
    // Neither walking nor a jump takes the clip away while the state is Controlled; in the Normal
    // state this velocity would bring "walk_f".
    Move({0, 0, 3});
    EXPECT_EQ(Playing(), "wave");
    mover->Jump();
    EXPECT_EQ(driver->state, State::Controlled);

    EXPECT_TRUE(driver->SetActiveGroup("Default"));  // already active: nothing happens
    EXPECT_EQ(driver->state, State::Controlled);
    // A failed change returns false and leaves both the state and the active group alone, which
    // the check of curr confirms.
    EXPECT_FALSE(driver->SetActiveGroup("Nope"));
    EXPECT_FALSE(driver->SetActiveGroup(""));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Failed to change Animation Group. Name not found: Nope"));
    EXPECT_EQ(driver->curr->name, "Default");

    EXPECT_TRUE(driver->SetActiveGroup("Armed"));
    EXPECT_EQ(driver->state, State::Normal);
    // The velocity is still 3 from the Move above, yet the new group begins with its own idle
    // clip; the walk follows in the next frames.
    EXPECT_EQ(Playing(), "run_fr");
    Frames(4);
    EXPECT_EQ(Playing(), "walk_f");
}

TEST_F(LegacyAnimControlTest, ADriverMadeBeforeItsCharacterFindsItAtStart) {
    platform::SceneObject* o = engine->CreateObject("Late");
    engine->CreateObject("Hips")->SetParent(o);
    ani = o->AddComponent<platform::Animation>();
    driver = o->AddComponent<LegacyAnimControl>();
    Name(*driver->aniGroups.front());
    // Still empty, because the object has no actor or controller at this point. The frames run by
    // Move below start the driver, which then finds both.
    EXPECT_FALSE(driver->_tr);
    o->AddComponent<actorstest::BareActor>();
    mover = o->AddComponent<controltest::SteeredController>();
    Move({0, 0, 3});
    EXPECT_EQ(driver->_tr.Get(), o);
    EXPECT_EQ(Playing(), "walk_f");
}

// errors is the complete list of error messages in the order logged, not a selection: an
// additional one fails the case too.
struct StartCase {
    const char* label;
    bool animation;
    bool controller;
    const char* idle;
    std::vector<const char*> errors;
};

class LegacyStartRefusal : public LegacyAnimControlTest, public ::testing::WithParamInterface<StartCase> {};

// A bad idle clip logs two messages: first the clip definition says what is wrong with it, then
// the driver names the group it gave up on.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LegacyStartRefusal,
    ::testing::Values(
        StartCase{"NoAnimation", false, true, "idle", {"[LegacyAnim Control] No animation component set."}},
        StartCase{"NoController", true, false, "idle", {"[LegacyAnim Control] No character controller set."}},
        StartCase{"IdleWithoutName",
                  true,
                  true,
                  "",
                  {"[LegacyAnimClipDef.Init] The clipName is null or empty.",
                   "[LegacyAnim Control] Idle definition is invalid in Group: Default"}},
        StartCase{"IdleUnknown",
                  true,
                  true,
                  "nope",
                  {"[LegacyAnimClipDef.Init] The AnimationClip was not found: nope",
                   "[LegacyAnim Control] Idle definition is invalid in Group: Default"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(LegacyStartRefusal, SwitchesItselfOffAndLeavesTheCharacterAlone) {
    const StartCase& k = GetParam();
    platform::SceneObject* o = engine->CreateObject("Hero");
    engine->CreateObject("Hips")->SetParent(o);
    if (k.animation) ani = o->AddComponent<platform::Animation>();
    if (k.controller) {
        o->AddComponent<actorstest::BareActor>();
        mover = o->AddComponent<controltest::SteeredController>();
    }
    driver = o->AddComponent<LegacyAnimControl>();
    Name(*driver->aniGroups.front());
    driver->aniGroups.front()->idleAnim->clipName = k.idle;
    Frames(3);
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>(k.errors.begin(), k.errors.end()));
    // mover stays null in the row without a controller. In the others onJump must be unset, so the
    // controller never calls a driver that refused to start, and death and restore leave its state
    // at Normal.
    if (mover) {
        EXPECT_FALSE(mover->onJump);
        mover->velocity = {0, 0, 3};
        mover->OnDeath();
        mover->OnRestore();
        Frames(2);
        EXPECT_EQ(driver->state, State::Normal);
    }
}

}  // namespace
