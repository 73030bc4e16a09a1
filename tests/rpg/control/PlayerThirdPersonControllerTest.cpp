// The third-person controller on a floor: moving and turning as a table of
// inputs (keys, the held mouse, the gamepad) and the motion they give in the
// character's own frame, the cursor lock rules, requested moves and turns,
// the jump, moving platforms, death and restore, and the set-up errors.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "rpg/control/PlayerThirdPersonController.h"
#include "tests/rpg/control/PlayerMoveTestUtil.h"

using namespace nyxGame;
using platform::KeyCode;
using platform::Vector3;

namespace {

// Drives the third-person controller through queued input or direct requests, runs a counted
// number of frames, and compares the hero's position, facing and flags with hand-worked values.
// Each scenario starts from the shared floor and bindings, and most call Standing() before queuing
// input. Queued input has no effect until Frames() runs, and a key stays down until it is
// released. The expected numbers rest on two settings, the 0.05 s frame and a turn speed of 120,
// so changing either one shifts nearly every angle and distance checked.
class ThirdPersonTest : public controltest::PlayerMoveFixture {
protected:
    void SetUp() override {
        PlayerMoveFixture::SetUp();
        engine->SetFrameTime(0.05);
    }

    // The camera comes first because the controller neither moves nor turns without one. At 120
    // degrees a second and 0.05 s a frame, the turn keys give 6 degrees a frame. Three frames pass
    // without input, so a test begins with the hero at rest.
    PlayerThirdPersonController* Standing() {
        PlayerCamera(0, 20, Vector3(0, 3, -5));
        auto* c = MakePlayer<PlayerThirdPersonController>();
        c->turnSpeed = 120;
        Frames(3);
        return c;
    }

    // Frames with the pointer dragged `dx` pixels to the right in each.
    void Drag(float dx, int frames) {
        // A delta belongs to a single frame, so it is queued again before each one. The position
        // stays the same and only the delta drives the mouse axis: 10 pixels at sensitivity 0.1
        // read as 1.
        for (int i = 0; i < frames; ++i) {
            const platform::Vector2 delta(dx, 0);
            Pointer({640, 360}, &delta);
            Frames(1);
        }
    }

    // Turned this far to the right since facing +z, in -180..180.
    float Turned() const {
        // With x before z, +z gives 0 and +x gives 90. The result wraps at 180, so a test that
        // turns further than that would read a negative angle.
        const Vector3 f = hero->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

// The rows below fill this by position, so a field added or moved here must be matched in each of
// them.
struct InputCase {
    // Also becomes the suffix of the test's name, where gtest accepts only letters, digits and
    // underscores, and no duplicates.
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<std::pair<int, float>> stick;  // first stick: axis and value
    float dragX = 0;                            // pointer pixels per frame
    Vector3 direction;                          // across the floor, unit or zero
    // Zero in the rows that only turn, which makes the speed check demand that the hero stays on
    // the spot.
    float speedFactor = 1;                      // of moveSpeed
    // Zero also switches on the position check, which assumes a straight path.
    float turned = 0;                           // degrees to the right after 10 frames
};

// gtest prints a parameter through this; without it a failing case would show up as raw bytes.
std::ostream& operator<<(std::ostream& os, const InputCase& c) { return os << c.name; }

class ThirdPersonInputs : public ThirdPersonTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(ThirdPersonInputs, MoveAlongTheOwnFacingAndTurnAboutUp) {
    const InputCase& k = GetParam();
    PlayerThirdPersonController* c = Standing();
    // Nothing is released, so keys and stick stay held through all ten frames.
    for (KeyCode key : k.keys) Press(key);
    for (auto [axis, value] : k.stick) Stick(axis, value);
    // Drag() runs its ten frames itself, so both branches last the same half second.
    if (k.dragX != 0) {
        Drag(k.dragX, 10);
    } else {
        Frames(10);
    }
    EXPECT_NEAR(Turned(), k.turned, 0.5f);
    if (k.turned == 0) {
        // No turning: the distance is a straight line of ten frames.
        const Vector3 want = k.direction * (c->moveSpeed * k.speedFactor * 0.5f);
        EXPECT_NEAR(At().x, want.x, 0.02f);
        EXPECT_NEAR(At().z, want.z, 0.02f);
    }
    // Level() ignores height, so falling or settling on the floor does not count as speed.
    EXPECT_NEAR(Level(c->Velocity(), {}), c->moveSpeed * k.speedFactor, 0.01f);
}

// Stick axis 1 is bound inverted, so -0.3 means forward. It lies past the 0.19 dead zone and still
// gives full speed. In KeysBeforeTheStick the stick's 1.0 asks for backwards, which proves that W
// overrides it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ThirdPersonInputs,
    ::testing::Values(
        InputCase{"Forward", {KeyCode::W}, {}, 0, {0, 0, 1}, 1, 0},
        InputCase{"BackIsSlower", {KeyCode::S}, {}, 0, {0, 0, -1}, 0.7f, 0},
        InputCase{"BackAndSidestepAlsoSlower", {KeyCode::S, KeyCode::E}, {}, 0, Vector3(1, 0, -1).Normalized(), 0.7f, 0},
        InputCase{"SidestepRight", {KeyCode::E}, {}, 0, {1, 0, 0}, 1, 0},
        InputCase{"SidestepLeftWithTheStick", {}, {{0, -1.0f}}, 0, {-1, 0, 0}, 1, 0},
        InputCase{"StickForwardGently", {}, {{1, -0.3f}}, 0, {0, 0, 1}, 1, 0},
        InputCase{"StickBack", {}, {{1, 0.8f}}, 0, {0, 0, -1}, 0.7f, 0},
        InputCase{"KeysBeforeTheStick", {KeyCode::W}, {{1, 1.0f}}, 0, {0, 0, 1}, 1, 0},
        // 120 degrees a second for half a second.
        InputCase{"TurnKeys", {KeyCode::D}, {}, 0, {}, 0, 60},
        InputCase{"TurnKeysLeft", {KeyCode::A}, {}, 0, {}, 0, -60},
        // Twice the rate, from the stick's reading past its dead zone.
        InputCase{"GamepadTurn", {}, {{2, 1.0f}}, 0, {}, 0, 120},
        InputCase{"TurnKeysBeforeTheGamepad", {KeyCode::A}, {{2, 1.0f}}, 0, {}, 0, -60},
        // The mouse axis reads 1 for 10 pixels a frame: half the keys' rate.
        InputCase{"HeldMouse", {KeyCode::Mouse1}, {}, 10, {}, 0, 30},
        InputCase{"MouseWithoutTheButtonDoesNotTurn", {}, {}, 10, {}, 0, 0},
        // While the mouse turns, the turn keys strafe instead.
        InputCase{"HeldMouseMakesTurnKeysStrafe", {KeyCode::Mouse1, KeyCode::D}, {}, 0, {1, 0, 0}, 1, 0},
        // Equally strong: the turn keys win.
        InputCase{"HeldMouseTurnKeysOverStrafeOnATie", {KeyCode::Mouse1, KeyCode::Q, KeyCode::D}, {}, 0, {1, 0, 0}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPersonTest, WalkingForwardFollowsTheTurnedFacing) {
    PlayerThirdPersonController* c = Standing();
    Press(KeyCode::D);
    Frames(15);  // 90 degrees to the right
    Release(KeyCode::D);
    // The release and the next press are both read in the following frame, so turning ends as
    // walking starts and the distance is measured from here.
    const Vector3 turnedAt = At();
    Press(KeyCode::W);
    Frames(10);
    EXPECT_NEAR(At().x - turnedAt.x, c->moveSpeed * 0.5f, 0.05f);
    EXPECT_NEAR(At().z - turnedAt.z, 0, 0.05f);
}

TEST_F(ThirdPersonTest, RequiringTheCursorLockKeepsTheKeysTurningUntilItIsLocked) {
    auto& display = engine->AddService<platform::Display>(*engine);
    PlayerThirdPersonController* c = Standing();
    c->requireCursorLock = true;
    Press(KeyCode::Mouse1);
    Press(KeyCode::D);
    Drag(10, 5);
    // Five frames at 6 degrees. Had the mouse been turning, D would have strafed instead.
    EXPECT_NEAR(Turned(), 30, 0.5f) << "the keys turn, the mouse does not";

    display.SetCursorLock(platform::CursorLockMode::Locked);
    Release(KeyCode::D);
    // The right button is still held from before, so five frames at 3 degrees add 15 to the 30
    // already turned.
    Drag(10, 5);
    EXPECT_NEAR(Turned(), 45, 0.5f) << "locked: the mouse turns at its half rate";
}

TEST_F(ThirdPersonTest, ControllingTheCursorLockLocksWhileHeldAndUnlocksInTheFrameOfRelease) {
    auto& display = engine->AddService<platform::Display>(*engine);
    PlayerThirdPersonController* c = Standing();
    c->requireCursorLock = true;
    c->controlCursorLock = true;
    Press(KeyCode::Mouse1);
    Drag(10, 2);
    EXPECT_EQ(display.cursorLock(), platform::CursorLockMode::Locked);
    // Two frames at 3 degrees: the lock must already count in the frame of the press, or only 3
    // would be reached.
    EXPECT_NEAR(Turned(), 6, 0.5f) << "it locks the pointer itself, so the mouse turns";
    Release(KeyCode::Mouse1);
    Frames(1);
    EXPECT_EQ(display.cursorLock(), platform::CursorLockMode::None);
}

TEST_F(ThirdPersonTest, NoPlayerCameraNoTurningOrMovingUntilOneRegisters) {
    auto* c = MakePlayer<PlayerThirdPersonController>();
    Press(KeyCode::W);
    Press(KeyCode::D);
    Frames(4);
    EXPECT_LT(Level(At(), {}), 1e-4f);
    EXPECT_NEAR(Turned(), 0, 1e-3f);
    PlayerCamera(0);
    // The keys are not pressed again: the ones held since before the camera existed must take
    // effect in this first frame.
    Frames(1);
    EXPECT_TRUE(c->camTr);
    EXPECT_GT(Turned(), 0);
    // W and D act together, so the step may point partly along x; the sum accepts either share.
    EXPECT_GT(At().z + std::fabs(At().x), 0);
}

// ---- requested moves and turns ----

struct ForcedCase {
    const char* name;
    double frameTime;
};

std::ostream& operator<<(std::ostream& os, const ForcedCase& c) { return os << c.name; }

class ThirdPersonRequestedMove : public ThirdPersonTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ThirdPersonRequestedMove, WalksBehindItAtFullSpeedAndStopsWithinAFifthWithoutSteppingPast) {
    PlayerThirdPersonController* c = Standing();
    // Set after Standing(), which settles at the usual 0.05 s.
    engine->SetFrameTime(GetParam().frameTime);
    // Behind the hero, who faces +z, and about 4.85 units away.
    const Vector3 goal(1.2f, 0, -4.7f);
    ASSERT_TRUE(c->RequestMoveTo(goal, false));
    Frames(1);
    EXPECT_NEAR(Level(c->Velocity(), {}), c->moveSpeed, 0.01f) << "no backwards factor";
    float furthest = 0;
    const Vector3 along = goal.Normalized();
    // The limit turns a walk that never arrives into a failure instead of a hang. At 1/60 s a
    // hundred frames are only about 1.7 s, so moveSpeed must be at least roughly 2.8 to get there.
    for (int i = 0; i < 100 && c->forcedMoving; ++i) {
        Frames(1);
        // Progress along the line to the goal. Keeping the maximum catches a step past it even if
        // the hero comes back afterwards.
        furthest = std::max(furthest, Vector3::Dot(At(), along));
    }
    EXPECT_FALSE(c->forcedMoving);
    EXPECT_LT(Level(At(), goal), 0.2f);
    EXPECT_LE(furthest, Vector3::Dot(goal, along) + 0.01f);
    const Vector3 arrived = At();
    Frames(4);
    EXPECT_LT(Level(At(), arrived), 1e-4f);
    // Both are unit vectors, so 0.9 allows about 26 degrees off.
    EXPECT_GT(Vector3::Dot(hero->transform().forward(), along), 0.9f) << "turned towards it on the way";
}

// The long frames matter most: at 0.5 s a full step is half of moveSpeed, so the last one has to
// be cut short to end at the goal.
INSTANTIATE_TEST_SUITE_P(FrameRates, ThirdPersonRequestedMove,
                         ::testing::Values(ForcedCase{"Smooth", 1.0 / 60}, ForcedCase{"Slow", 0.25},
                                           ForcedCase{"Crawling", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPersonTest, ForwardInputEndsARequestedMoveSidesteppingDoesNot) {
    PlayerThirdPersonController* c = Standing();
    c->RequestMoveTo({0, 0, -8}, false);
    // The 5 s hold far outlasts the 0.2 s simulated here, so only the forward key can be what ends
    // the turn.
    c->RequestFaceDirection({1, 0, 0}, 5);
    Press(KeyCode::E);
    Frames(3);
    EXPECT_TRUE(c->forcedMoving);
    EXPECT_TRUE(c->forcedTurning);
    EXPECT_LT(At().z, -0.5f) << "still walking where it was sent";
    Release(KeyCode::E);
    Press(KeyCode::W);
    Frames(1);
    EXPECT_FALSE(c->forcedMoving);
    EXPECT_FALSE(c->forcedTurning);
    c->RequestMoveTo({0, 0, -8}, false);
    c->Stop();
    EXPECT_FALSE(c->forcedMoving);
}

TEST_F(ThirdPersonTest, ARequestedTurnTurnsHoldsThenLetsGo) {
    PlayerThirdPersonController* c = Standing();
    c->turnSpeed = 10;  // the turn's blend rate: half the way each frame
    // Neither level nor of unit length. Keeping the tilt would leave x at about -0.89, so the
    // -0.98 below also proves that the height is dropped.
    ASSERT_TRUE(c->RequestFaceDirection({-2, 1, 0}, 0.3f));
    // Halving 90 degrees six times leaves about 1.4.
    Frames(6);
    EXPECT_TRUE(c->forcedTurningCompleting);
    EXPECT_LT(hero->transform().forward().x, -0.98f);
    // Eight frames are 0.4 s, longer than the 0.3 s hold.
    Frames(8);
    EXPECT_FALSE(c->forcedTurning);
    // And round the other way.
    c->RequestFaceDirection({1, 0, 0}, 0.1f);
    Frames(12);
    EXPECT_GT(hero->transform().forward().x, 0.98f);
}

TEST_F(ThirdPersonTest, AJumpWaitsForTheWindUpAndMayRepeatHalfASecondAfterTheImpulse) {
    PlayerThirdPersonController* c = Standing();
    // 1/16 s and the 0.125 s wind-up are exact in binary, so the wind-up is two whole frames with
    // no rounding to shift the frame counts below.
    engine->SetFrameTime(1.0 / 16);
    c->allowJump = true;
    c->jumpSpeed = 2.5f;  // a hop of 0.2 s
    int asked = 0;
    // The value returned is the wind-up in seconds, and the counter shows how often a jump was
    // accepted.
    c->onJump = nyxCommon::ResultCallback(this, "WindUp", [&](const platform::Variant&, const nyxCommon::CallbackArgs&) {
        ++asked;
        return platform::Variant(0.125f);
    });
    c->RequestMoveTo({0, 0, 6}, false);
    Press(KeyCode::Space);
    Frames(1);
    Release(KeyCode::Space);
    ASSERT_EQ(asked, 1);
    EXPECT_FALSE(c->forcedMoving) << "a jump ends a requested move";
    const Vector3 wound = At();
    Frames(1);
    EXPECT_LT((At() - wound).Magnitude(), 1e-3f);
    // Second frame after the press: the wind-up is over and the impulse lifts the hero.
    Frames(1);
    EXPECT_GT(At().y, wound.y + 0.02f);
    EXPECT_FALSE(c->Grounded());
    Frames(5);
    // Must hold before the next press, so that its refusal can only come from the repeat delay and
    // not from being in the air.
    ASSERT_TRUE(c->Grounded());
    Press(KeyCode::Space);
    Frames(1);  // the 6th frame after the impulse
    Release(KeyCode::Space);
    // Six frames are 0.375 s, still short of the half second.
    EXPECT_EQ(asked, 1);
    Frames(1);
    Press(KeyCode::Space);
    // The eighth frame after the impulse, exactly 0.5 s. The frame before it let the key's release
    // be read, so this counts as a new press.
    Frames(1);
    EXPECT_EQ(asked, 2);
}

// ---- platforms, death, set-up ----

TEST_F(ThirdPersonTest, APlatformProbeHitStopsTheFallAndSnapsOntoASinkingFloor) {
    platform::SceneObject* lift = engine->CreateObject("Lift");
    lift->SetLayer(GameGlobal::LayerMapping::Floor);
    lift->transform().SetPosition({0, 1.5f, 0});
    lift->AddComponent<platform::BoxCollider>()->size = {3, 1, 3};
    PlayerCamera(0);
    auto* c = MakePlayer<PlayerThirdPersonController>();
    // The lift's top is at 2.0, so the hero starts 0.05 above it.
    hero->transform().SetPosition({0, 2.05f, 0});
    c->pf_Support = true;
    Frames(1);
    EXPECT_TRUE(c->Grounded()) << "the probe found the lift just below";
    EXPECT_EQ(c->gravityVec, Vector3{});

    // The lift sinks 0.6 in all, leaving its top at 1.4, well above the floor's at 0, so only the
    // lift can keep the hero grounded.
    for (int i = 0; i < 10; ++i) {
        lift->transform().SetPosition(lift->transform().position() - Vector3(0, 0.06f, 0));
        Frames(1);
        EXPECT_TRUE(c->Grounded()) << i;
        EXPECT_NEAR(At().y, lift->transform().position().y + 0.5f, 0.1f) << i;
    }
}

TEST_F(ThirdPersonTest, DeathStopsAndSwitchesTheCapsuleOffRestoreSwitchesItOn) {
    PlayerThirdPersonController* c = Standing();
    c->RequestMoveTo({0, 0, 6}, false);
    Frames(1);
    c->OnDeath();
    EXPECT_FALSE(c->forcedMoving);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(capsule->enabled());
    const Vector3 dead = At();
    // Pressed while dead and never released, so the same held key must move the hero once
    // restored.
    Press(KeyCode::W);
    Frames(3);
    EXPECT_LT(Level(At(), dead), 1e-4f);
    c->OnRestore();
    EXPECT_TRUE(capsule->enabled());
    Frames(2);
    EXPECT_GT(At().z, dead.z + 0.4f);
}

TEST_F(ThirdPersonTest, ControlTakenAwayKeepsNoInputFromBefore) {
    PlayerThirdPersonController* c = Standing();
    Press(KeyCode::W);
    Frames(2);
    c->EnableControl(false);
    // One frame passes before the position is taken, so only movement after that counts; W stays
    // held throughout.
    Frames(1);
    const Vector3 held = At();
    Frames(3);
    EXPECT_LT(Level(At(), held), 1e-4f);
}

TEST_F(ThirdPersonTest, WithoutACapsuleTheControllerSaysSoAndSwitchesOff) {
    auto* c = MakePlayer<PlayerThirdPersonController>(false);
    // No frame has run yet: the controller must already be off when MakePlayer returns.
    EXPECT_FALSE(c->enabled());
    // The whole list is compared, so any further error logged during set-up fails this too.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              std::vector<std::string>{
                  "[ThirdPersonController] No CharacterController assigned. Character will now be disabled."});
}

}  // namespace
