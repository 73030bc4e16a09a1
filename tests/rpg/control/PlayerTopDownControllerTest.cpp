// The top-down controller on a floor: the axes as a table of inputs and the
// motion they give relative to the camera, click moves at several frame
// rates, the near-click rule, holding the button, the jump and its wind-up,
// requested moves and turns and what cancels them, facing the pointer,
// moving platforms, death and restore, and the set-up errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "rpg/control/PlayerTopDownController.h"
#include "tests/rpg/control/PlayerMoveTestUtil.h"

using namespace nyxGame;
using platform::KeyCode;
using platform::Vector3;

namespace {

// Counts how often its object was switched on.
class EnableCounter : public platform::Component {
    NYX_CLASS(EnableCounter, platform::Component)
public:
    int enabled = 0;
    void OnEnabledStep() override { ++enabled; }
};

// Fixture for the walking tests. Standing gives a settled player at the origin with a registered
// camera, and Click works through that camera. A test that needs fields set or the hero moved
// before the first frame calls PlayerCamera and MakePlayer itself, because Standing has already
// run three frames when it returns.
class TopDownTest : public controltest::PlayerMoveFixture {
protected:
    void SetUp() override {
        PlayerMoveFixture::SetUp();
        platform::Registry::Instance().Class<EnableCounter>("ControlTest.EnableCounter", "ActorsTest");
        // The distances below are worked out from this step: 10 frames are 0.5 s and 4 frames are
        // 0.2 s. Changing it means reworking the frame counts and expected distances of the tests
        // that don't set a step of their own.
        engine->SetFrameTime(0.05);
    }

    // The camera behind the player looks along +x: its forward across the
    // floor is +x and its right -z.
    PlayerTopDownController* Standing(float yaw = 90) {
        // With a yaw of 90 and a tilt of 45 degrees, the view from (-8, 8, 0) meets the floor at
        // the origin, where the player stands. Another yaw keeps the position, so the player may
        // then be out of view. That does for axis tests but not for clicks.
        PlayerCamera(yaw, 45, Vector3(-8, 8, 0));
        PlayerTopDownController* c = MakePlayer<PlayerTopDownController>();
        Frames(3);  // started, and settled onto the floor
        return c;
    }

    // A click of the left button over the floor point, released a frame later.
    void Click(Vector3 floorPoint) {
        // The pointer goes to its place before the press, so the frame that sees the button go
        // down already has the right ray. No frame follows the release here; the caller's next
        // frame is the first to run with the button up.
        PointAt(floorPoint);
        Press(KeyCode::Mouse0);
        Frames(1);
        Release(KeyCode::Mouse0);
    }
};

// One row of the table: the keys and stick values to apply, then the axis values the controller
// should read from them. The last two are the expectation and are not fed to the controller.
struct AxisCase {
    const char* name;
    std::vector<KeyCode> keys;
    float stickX = 0;  // the left stick; its y is pushed up for negative values
    float stickY = 0;
    // The axes as read: forward along the camera's view, and to its right.
    float forward = 0;
    float right = 0;
};

std::ostream& operator<<(std::ostream& os, const AxisCase& c) { return os << c.name; }

class TopDownAxes : public TopDownTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TopDownAxes, MoveRelativeToTheCameraAtFullSpeedAndStopOnRelease) {
    const AxisCase& k = GetParam();
    PlayerTopDownController* c = Standing();
    // The camera's forward and right across the floor, each as long as it
    // lies flat: +x shortened by the tilt, and -z.
    const platform::Transform& view = Player::Camera->transform();
    // These are flattened but deliberately not brought back to length one. The 45 degree tilt
    // leaves the forward vector about 0.71 long while the right one stays 1, and that bends the
    // diagonals.
    const Vector3 camForward(view.forward().x, 0, view.forward().z);
    const Vector3 camRight(view.right().x, 0, view.right().z);
    // For W and A the sum is (0.71, 0, 1), which normalises to about (0.58, 0, 0.82), so the walk
    // goes nearer to +z than to +x and not along the 45 degree line. For the dead zone row both
    // weights are 0 and the direction stays the zero vector.
    const Vector3 direction = (camForward * k.forward + camRight * k.right).Normalized();
    const Vector3 start = At();
    for (KeyCode key : k.keys) Press(key);
    if (k.stickX != 0) Stick(0, k.stickX);
    if (k.stickY != 0) Stick(1, k.stickY);
    Frames(10);

    const Vector3 moved = At() - start;
    const Vector3 want = direction * (c->moveSpeed * 0.5f);  // 10 frames of 0.05 s
    EXPECT_NEAR(moved.x, want.x, 0.02f);
    EXPECT_NEAR(moved.z, want.z, 0.02f);
    EXPECT_NEAR(moved.y, 0, 0.02f);
    // The dead zone row has no direction to face and no speed to reach. For that row the position
    // checks above do the work, since the wanted distance is zero.
    if (direction != Vector3{}) {
        EXPECT_NEAR(Level(c->Velocity(), {}), c->moveSpeed, 0.01f) << "full speed for any input over the threshold";
        // A dot product above 0.99 allows about 8 degrees of error. The ten frames above have to
        // be enough for the turn as well as for the walk.
        EXPECT_GT(Vector3::Dot(hero->transform().forward(), direction), 0.99f) << "faces its way";
    }

    for (KeyCode key : k.keys) Release(key);
    Stick(0, 0);
    Stick(1, 0);
    // This frame takes in the released input. The stopping place is read after it, so the two
    // frames that follow must add nothing.
    Frames(1);
    const Vector3 stopped = At();
    Frames(2);
    EXPECT_LT(Level(At(), stopped), 1e-4f) << "stops at once";
    EXPECT_TRUE(c->Grounded());
}

// Each row lists the keys, stick x, stick y, then the expected forward and right weights. The
// gentle push of 0.25 counts while 0.15 on both axes does not, which brackets the dead zone. In
// the last row the stick is pulled fully back against W, so adding the two devices together would
// show up as no movement or as a wrong direction.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TopDownAxes,
    ::testing::Values(AxisCase{"Forward", {KeyCode::W}, 0, 0, 1, 0},
                      AxisCase{"Back", {KeyCode::S}, 0, 0, -1, 0},
                      AxisCase{"Right", {KeyCode::D}, 0, 0, 0, 1},
                      AxisCase{"ForwardLeftNotFaster", {KeyCode::W, KeyCode::A}, 0, 0, 1, -1},
                      // Just over the stick's dead zone still moves at full speed.
                      AxisCase{"StickForwardGently", {}, 0, -0.25f, 1, 0},
                      AxisCase{"StickRight", {}, 0.9f, 0, 0, 1},
                      AxisCase{"StickInsideItsDeadZone", {}, 0.15f, -0.15f, 0, 0},
                      // The keyboard's axis reads something, so the stick's is not looked at.
                      AxisCase{"KeysBeforeTheStick", {KeyCode::W}, 0, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Four frames of 0.05 s make the 0.2 s in the expected distance. With the view along -z, W has to
// lower z and leave x alone.
TEST_F(TopDownTest, ACameraTurnedElsewhereTurnsTheAxesWithIt) {
    PlayerTopDownController* c = Standing(180);  // looking along -z
    Press(KeyCode::W);
    Frames(4);
    EXPECT_NEAR(At().z, -c->moveSpeed * 0.2f, 0.02f);
    EXPECT_NEAR(At().x, 0, 0.02f);
}

TEST_F(TopDownTest, NoPlayerCameraNoMovementUntilOneRegisters) {
    PlayerTopDownController* c = MakePlayer<PlayerTopDownController>();
    Press(KeyCode::W);
    Frames(5);
    EXPECT_FALSE(c->camTr);
    EXPECT_LT(Level(At(), {}), 1e-4f);
    platform::Camera* cam = PlayerCamera(90, 45, Vector3(-8, 8, 0));
    // W has been held since before the camera existed. Four frames must give the full 0.2 s of
    // walking, so the controller has to find the camera and move in the first frame after it
    // registers; losing one frame would exceed the tolerance.
    Frames(4);
    EXPECT_EQ(c->camTr.Get(), &cam->gameObject());
    EXPECT_NEAR(At().x, c->moveSpeed * 0.2f, 0.02f);
}

// ---- click moves ----

struct ClickCase {
    const char* name;
    double frameTime;
};

std::ostream& operator<<(std::ostream& os, const ClickCase& c) { return os << c.name; }

class TopDownClickMove : public TopDownTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TopDownClickMove, WalksToTheClickedPointAndStopsThereWithoutSteppingPast) {
    PlayerTopDownController* c = Standing();
    // The step is changed after the player has settled, so each row starts from the same standing
    // state and the rate affects the walk alone.
    engine->SetFrameTime(GetParam().frameTime);
    const Vector3 goal(4.3f, 0, 1.1f);
    // Unit vector from the start to the goal. The hero stands at about the origin, so the dot
    // product of its position with this vector is the distance covered towards the goal, which is
    // about 4.44 units away.
    const Vector3 along = (goal - At()).Normalized();
    Click(goal);
    EXPECT_TRUE(c->clickMoving);

    float furthest = 0;
    std::vector<Vector3> trail;
    // The cap of 120 frames keeps a walk that never arrives from looping forever. The row with the
    // shortest step needs it most: there it comes to 2 s of walking.
    for (int i = 0; i < 120 && c->clickMoving; ++i) {
        Frames(1);
        furthest = std::max(furthest, Vector3::Dot(At(), along));
        trail.push_back(At());
    }
    ASSERT_FALSE(c->clickMoving) << "arrived";
    EXPECT_LT(Level(At(), goal), 0.2f);
    EXPECT_LE(furthest, Vector3::Dot(goal, along) + 0.01f) << "never beyond the goal";
    const Vector3 arrived = At();
    Frames(5);
    EXPECT_LT(Level(At(), arrived), 1e-4f) << "and stays there";
    EXPECT_EQ(c->movement, Vector3{});
}

// At 0.5 s a frame a single full step is longer than 2 units, far more than the 0.2 the arrival
// check allows. The last step therefore has to be cut to the distance left, or the player would
// overshoot and turn back.
INSTANTIATE_TEST_SUITE_P(FrameRates, TopDownClickMove,
                         ::testing::Values(ClickCase{"Smooth", 1.0 / 60}, ClickCase{"Slow", 0.2},
                                           ClickCase{"Crawling", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopDownTest, ANearClickStartsNoMoveButRetargetsOneUnderWay) {
    PlayerTopDownController* c = Standing();
    // The point is about 0.58 units away. The second near click below is about 0.57 from the
    // player, just as close, and yet it must be taken, because a move is already under way by
    // then.
    Click({0.5f, 0, 0.3f});  // within clickMoveMin
    Frames(3);
    EXPECT_FALSE(c->clickMoving);
    EXPECT_LT(Level(At(), {}), 0.01f);

    Click({6, 0, 0});
    Frames(1);
    ASSERT_TRUE(c->clickMoving);
    const Vector3 near(At().x + 0.4f, 0, At().z + 0.4f);
    Click(near);
    EXPECT_TRUE(c->clickMoving);
    EXPECT_LT(Level(c->targetClickPosition, near), 0.05f);
    Frames(10);
    EXPECT_FALSE(c->clickMoving);
    EXPECT_LT(Level(At(), near), 0.2f);
}

TEST_F(TopDownTest, HoldingTheButtonSteersAfterThePointerAndShowsTheMarkerOnce) {
    platform::SceneObject* fab = engine->CreateBlueprint("Marker");
    fab->AddComponent<EnableCounter>();
    PlayerCamera(90, 45, Vector3(-8, 8, 0));
    auto* c = MakePlayer<PlayerTopDownController>();
    // The blueprint is set before the first frame runs and the marker is looked up afterwards.
    // Standing would run its frames before the field could be filled in.
    c->clickMarkerFab = fab;
    Frames(3);
    platform::SceneObject* marker = c->clickMarker.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "Player Click-Marker");
    EXPECT_FALSE(marker->activeSelf());
    auto* counter = marker->GetComponent<EnableCounter>();

    const Vector3 first(5, 0, 2);
    PointAt(first);
    Press(KeyCode::Mouse0);
    Frames(1);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_LT(Level(marker->transform().position(), first), 0.05f);
    // The count is read after the press, so activations from creating the marker don't matter.
    // From here on it must not change while the pointer moves.
    const int shown = counter->enabled;

    const Vector3 second(5, 0, -3);
    PointAt(second);
    Frames(3);
    EXPECT_LT(Level(c->targetClickPosition, second), 0.05f) << "follows the pointer while held";
    EXPECT_EQ(counter->enabled, shown) << "the marker restarts only on the press";
    // Goal and marker part here: the goal has followed the pointer to the second point, while the
    // marker stays where the button went down.
    EXPECT_LT(Level(marker->transform().position(), first), 0.05f);

    Release(KeyCode::Mouse0);
    PointAt({-5, 0, 0});
    Frames(2);
    EXPECT_LT(Level(c->targetClickPosition, second), 0.05f) << "let go: the last point stays the goal";
}

// The click move and the queued interaction are both under way when D goes down. One frame of axis
// input must drop both but leave the target selected, so selection and approach are separate
// states.
TEST_F(TopDownTest, AxisInputEndsAClickMoveAndTheApproachToATarget) {
    PlayerTopDownController* c = Standing();
    Click({6, 0, 0});
    Frames(1);
    ASSERT_TRUE(c->clickMoving);
    Targetable* chest = Target<Targetable>("Chest", {0, 0, 8});
    c->SetTargetInteract(chest);
    ASSERT_EQ(c->queuedInteract.Get(), chest);

    Press(KeyCode::D);
    Frames(1);
    EXPECT_FALSE(c->clickMoving);
    EXPECT_FALSE(c->queuedInteract);
    EXPECT_EQ(c->selectedTarget.Get(), chest) << "the selection stays";
}

TEST_F(TopDownTest, ClicksWithoutAPlayerCameraDoNothing) {
    PlayerTopDownController* c = Standing();
    // The screen position is worked out while the camera is still registered, because the next
    // line clears the pointer this conversion goes through.
    const platform::Vector3 floorPoint = Player::Camera->WorldToScreenPoint({5, 0, 0});
    Player::Camera = nullptr;  // its object stays: movement goes on, clicking has no ray
    Pointer({floorPoint.x, floorPoint.y});
    Press(KeyCode::Mouse0);
    Frames(3);
    EXPECT_FALSE(c->clickMoving);
    EXPECT_LT(Level(At(), {}), 0.01f);
    Press(KeyCode::W);
    Frames(2);
    EXPECT_GT(At().x, 0.4f);
}

// ---- jumping ----

TEST_F(TopDownTest, AJumpWaitsForTheWindUpThenLiftsAndMayRepeatHalfASecondAfterTheImpulseOnceGrounded) {
    PlayerTopDownController* c = Standing();
    // Sixteenths of a second are exact in binary, so counting them adds no rounding: the 0.25 s
    // wind-up is exactly 4 frames and the 0.5 s timeout exactly 8.
    engine->SetFrameTime(1.0 / 16);  // the wind-up and the timeout in whole frames
    c->allowJump = true;
    c->jumpSpeed = 3;  // a short hop: down again before the next jump may start
    int asked = 0;
    // The callback's result is the wind-up time in seconds. Counting its calls shows which presses
    // were accepted as jumps, since a refused press must not ask for a wind-up.
    c->onJump = nyxCommon::ResultCallback(this, "WindUp", [&](const platform::Variant&, const nyxCommon::CallbackArgs&) {
        ++asked;
        return platform::Variant(0.25f);
    });
    // W stays down for the rest of the test, so standing still during the wind-up can't be put
    // down to a lack of input.
    Press(KeyCode::W);
    Frames(2);
    Press(KeyCode::Space);
    Frames(1);
    Release(KeyCode::Space);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(c->startedJump);
    const Vector3 wound = At();
    Frames(3);
    EXPECT_LT((At() - wound).Magnitude(), 1e-3f) << "still during the wind-up, keys or not";
    EXPECT_TRUE(c->startedJump);
    Frames(1);  // 0.25 s after the press: the impulse
    EXPECT_FALSE(c->startedJump);
    EXPECT_GT(At().y, wound.y + 0.03f) << "lifted";
    EXPECT_FALSE(c->Grounded());

    // Down again within 0.2 s, but the next jump waits for 0.5 s (8 frames) after the impulse.
    Frames(4);
    ASSERT_TRUE(c->Grounded());
    Frames(1);
    // The player is on the floor again and the press is still refused. Six frames are 0.375 s,
    // short of the timeout, so being grounded is not enough.
    Press(KeyCode::Space);
    Frames(1);  // the 6th frame after the impulse
    Release(KeyCode::Space);
    EXPECT_EQ(asked, 1);
    Frames(1);
    Press(KeyCode::Space);
    Frames(1);  // the 8th
    EXPECT_EQ(asked, 2);
}

TEST_F(TopDownTest, NoJumpWhileAirborneOrWhenJumpingIsOff) {
    PlayerTopDownController* c = Standing();
    c->onJump = nyxCommon::ResultCallback(this, "WindUp", [](const platform::Variant&, const nyxCommon::CallbackArgs&) {
        return platform::Variant(std::nanf(""));  // a wait that would never end counts as none
    });
    Press(KeyCode::Space);
    Frames(1);
    Release(KeyCode::Space);
    EXPECT_FALSE(c->startedJump) << "allowJump is off by default";

    c->allowJump = true;
    Press(KeyCode::Space);
    Frames(1);
    Release(KeyCode::Space);
    EXPECT_TRUE(c->startedJump);
    // The bad wait is stored as zero, but the jump is still pending at the end of the press frame.
    // The impulse comes in a later frame, which is why two more run before the player is expected
    // in the air.
    EXPECT_EQ(c->jumpWaitTimer, 0);
    Frames(2);
    ASSERT_FALSE(c->Grounded());
    Press(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(c->startedJump) << "not in the air";
}

// ---- requested moves and turns ----

TEST_F(TopDownTest, ARequestedTurnHoldsItsFacingEvenWhileARequestedMoveWalksElsewhere) {
    PlayerTopDownController* c = Standing();
    // With the height dropped and the length normalised, (3, 2, 0) becomes +x. The move goes along
    // -z, so facing the walk and facing the request are 90 degrees apart and can't be mistaken for
    // each other.
    ASSERT_TRUE(c->RequestFaceDirection({3, 2, 0}, 0.5f));  // height and length do not matter
    ASSERT_TRUE(c->RequestMoveTo({0, 0, -8}, true));
    EXPECT_TRUE(c->forcedTurning) << "a requested move does not cancel it";
    // Eight frames are 0.4 s. By then the turn has reached its direction and the hold is being
    // counted, but the 0.5 s of holding can't be over yet.
    Frames(8);
    EXPECT_TRUE(c->forcedTurningCompleting);
    EXPECT_GT(hero->transform().forward().x, 0.98f) << "faces the requested way";
    EXPECT_LT(At().z, -1.5f) << "while walking to the requested point";

    Frames(10);  // the hold ends after 0.5 s: the facing turns to the walk
    EXPECT_FALSE(c->forcedTurning);
    Frames(4);
    EXPECT_LT(hero->transform().forward().z, -0.95f);
}

struct CancelCase {
    const char* name;
    KeyCode key;  // pressed; Mouse0 clicks the floor
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

class TopDownTurnCancel : public TopDownTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(TopDownTurnCancel, ARequestedTurnEndsAtOnce) {
    PlayerTopDownController* c = Standing();
    c->allowJump = true;
    // The hold of 5 s far outlasts the few frames of this test, so the turn can't have run out by
    // itself when it is found to be over.
    c->RequestFaceDirection({1, 0, 0}, 5);
    Frames(1);
    ASSERT_TRUE(c->forcedTurning);
    if (GetParam().key == KeyCode::Mouse0) {
        // Click runs one frame itself, so both branches check the turn after a single frame of the
        // input. The point is about 7 units away, which keeps the near-click rule out of it.
        Click({-5, 0, -5});
    } else {
        Press(GetParam().key);
        Frames(1);
    }
    EXPECT_FALSE(c->forcedTurning);
}

INSTANTIATE_TEST_SUITE_P(By, TopDownTurnCancel,
                         ::testing::Values(CancelCase{"AxisInput", KeyCode::A}, CancelCase{"AClickMove", KeyCode::Mouse0},
                                           CancelCase{"AJump", KeyCode::Space}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exactly half a turn has no shorter side, and the cross product of opposite directions is zero,
// so a turn that takes its side from it would not start. Twenty frames give 1 s for turning and
// the 0.1 s hold.
TEST_F(TopDownTest, ATurnRequestedStraightBehindTurnsRound) {
    PlayerTopDownController* c = Standing();
    ASSERT_GT(hero->transform().forward().z, 0.999f);
    c->RequestFaceDirection({0, 0, -1}, 0.1f);
    Frames(20);
    EXPECT_LT(hero->transform().forward().z, -0.98f);
    EXPECT_FALSE(c->forcedTurning);
}

TEST_F(TopDownTest, StopEndsARequestedMove) {
    PlayerTopDownController* c = Standing();
    c->RequestMoveTo({0, 0, 8}, false);
    Frames(3);
    c->Stop();
    const Vector3 stopped = At();
    Frames(3);
    EXPECT_FALSE(c->clickMoving);
    EXPECT_LT(Level(At(), stopped), 0.3f) << "this frame's step at most";
    const Vector3 still = At();
    Frames(2);
    EXPECT_LT(Level(At(), still), 1e-4f);
}

TEST_F(TopDownTest, AlwaysFacingThePointerWhileWalkingSidewaysAndBack) {
    PlayerTopDownController* c = Standing();
    c->alwaysFaceMouse = true;
    const Vector3 pointer(0, 0, 6);
    // The wanted facing is worked out from the current position on each call, because it changes
    // as the player walks while the pointer stays on one floor point.
    auto facesPointer = [&] {
        const Vector3 to = pointer - At();
        return Vector3::Dot(hero->transform().forward(), Vector3(to.x, 0, to.z).Normalized());
    };
    PointAt(pointer);
    Press(KeyCode::S);  // walks back along -x
    Frames(10);
    EXPECT_LT(At().x, -2);
    EXPECT_GT(facesPointer(), 0.98f);
    Release(KeyCode::S);
    Press(KeyCode::D);  // walks right, -z, away from the pointer
    Frames(10);
    EXPECT_LT(At().z, -2);
    EXPECT_GT(facesPointer(), 0.98f);
}

// ---- platforms, death, set-up ----

TEST_F(TopDownTest, PlatformSupportKeepsTheCharacterOnASinkingFloor) {
    platform::SceneObject* lift = engine->CreateObject("Lift");
    lift->SetLayer(GameGlobal::LayerMapping::Floor);
    lift->transform().SetPosition({0, 1.5f, 0});
    // The box is 1 high and centred at 1.5, so its top is at 2, where the hero is placed before
    // the first frame.
    lift->AddComponent<platform::BoxCollider>()->size = {3, 1, 3};
    PlayerCamera(90, 45, Vector3(-8, 8, 0));
    auto* c = MakePlayer<PlayerTopDownController>();
    hero->transform().SetPosition({0, 2, 0});
    c->pf_Support = true;
    Frames(3);
    ASSERT_TRUE(c->Grounded());

    int airborne = 0;
    for (int i = 0; i < 10; ++i) {
        // The lift drops before the frame runs, so the controller finds the floor already gone
        // from under it. The first step puts the top at 1.94 and the tenth at 1.4, still well
        // above the real floor, so the player can't be resting on that instead.
        lift->transform().SetPosition(lift->transform().position() - Vector3(0, 0.06f, 0));
        Frames(1);
        airborne += c->Grounded() ? 0 : 1;
        EXPECT_NEAR(At().y, lift->transform().position().y + 0.5f, 0.1f) << i;
    }
    EXPECT_EQ(airborne, 0) << "snapped down every frame";
}

TEST_F(TopDownTest, DeathStopsAndSwitchesTheCapsuleOffRestoreSwitchesItOn) {
    PlayerTopDownController* c = Standing();
    c->RequestMoveTo({0, 0, 6}, false);
    Frames(1);
    c->OnDeath();
    EXPECT_FALSE(c->clickMoving);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(c->controlEnabled);
    c->OnRestore();
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(capsule->enabled());
    // Switching the components on again would not be enough: the walk also shows that input is
    // obeyed once more after the control flag was cleared by the death.
    Press(KeyCode::W);
    Frames(2);
    EXPECT_GT(At().x, 0.4f);
}

TEST_F(TopDownTest, WithoutACapsuleTheControllerSaysSoAndSwitchesOff) {
    // The argument leaves the capsule out. The checks follow with no explicit frame between, and
    // Velocity must still answer with zero although there is no capsule to ask.
    auto* c = MakePlayer<PlayerTopDownController>(false);
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              std::vector<std::string>{
                  "[Top-Down Controller] No CharacterController assigned. Character will now be disabled."});
    EXPECT_EQ(c->Velocity(), Vector3{});
}

TEST_F(TopDownTest, MovementPausesWithTheGame) {
    PlayerTopDownController* c = Standing();
    Press(KeyCode::W);
    // The flag is global and outlives the controller. The check while paused is an EXPECT, which
    // carries on after a failure, so the line that clears the flag is still reached.
    GameGlobal::Paused = true;
    Frames(3);
    EXPECT_LT(Level(At(), {}), 1e-4f);
    GameGlobal::Paused = false;
    Frames(2);
    // Two frames after the pause give exactly 0.1 s of walking, so the paused time is not made up
    // for.
    EXPECT_NEAR(At().x, c->moveSpeed * 0.1f, 0.02f);
}

}  // namespace
