// The top-down player camera: its rest placement, its configuration errors,
// zoom, yaw and tilt by keys, mouse and gamepad within their limits, no
// control while the character has none, the pull-in at obstacles and the
// way back; and the billboard that faces the player camera.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/CharacterController.h"
#include "rpg/control/PlayerCameraFacingBillboard.h"
#include "rpg/control/TopDownCamera.h"
#include "tests/rpg/control/PlayerTestUtil.h"

using namespace nyxGame;
using controltest::PlayerFixture;
using controltest::WalkingController;
using platform::Quaternion;
using platform::Vector3;

namespace {

// Checks the top-down player camera through its position and its angle and distance values. Rig
// puts the camera rig on a hero blueprint, applies a test's settings and instantiates it; keys and
// sticks are then held for counted frames, and CameraAt is compared with Pose, which works out the
// expected place independently. The rig keeps a requested value and a smoothed one for the
// distance and the angles, so limits can be checked at once while positions need some frames to
// settle. ExpectNear compares axis by axis, so a failure names the axis.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

class CameraTest : public PlayerFixture {
protected:
    using Configure = std::function<void(TopDownCamera&)>;

    void SetUp() override {
        PlayerFixture::SetUp();
        Button("Camera Top-Down", "Hold to Control", K::Mouse1);
        KeyAxis("Camera Top-Down", "Rotate Axis", K::E, K::Q);
        KeyAxis("Camera Top-Down", "Tilt Axis", K::R, K::T);
        KeyAxis("Camera Top-Down", "Zoom", K::Z, K::X);
        PadAxis("Camera Top-Down", "GamepadRotateCam", InputBind::GamepadAxis::Axis4);
        PadAxis("Camera Top-Down", "GamepadTiltCam", InputBind::GamepadAxis::Axis5);
        PadAxis("Camera Top-Down", "GamepadZoomCam", InputBind::GamepadAxis::Axis3);
        std::vector<platform::AxisConfig> axes;
        // The loop index is the number Stick takes, one below the number in the binding names:
        // Stick(2) moves Axis3 (zoom), Stick(3) Axis4 (yaw) and Stick(4) Axis5 (tilt).
        for (int a = 0; a < 5; ++a) {
            platform::AxisConfig c;
            c.name = nyxInput::GamepadAxisString[static_cast<std::size_t>(a)];
            c.type = platform::AxisType::JoystickAxis;
            c.axis = a;
            // No dead zone at the platform, so a deflection of 0.05 reaches the rig and the rig's
            // own dead zone is what ignores it.
            c.dead = 0;
            c.sensitivity = 1;
            axes.push_back(c);
        }
        input->SetAxes(std::move(axes));
        StartInput();
    }

    platform::Camera* MainCamera() {
        platform::SceneObject* o = engine->CreateObject("Main Camera");
        o->SetTag(GameGlobal::Tag::MainCamera);
        return o->AddComponent<platform::Camera>();
    }
    // The character at the origin facing +z, with its capsule and the camera
    // rig on its own object, configured before it is made; the scene's main
    // camera is the one moved.
    TopDownCamera* Rig(const Configure& configure = {}, bool capsule = true, bool withCamera = true) {
        // The camera must be in the scene before the hero is instantiated, because the rig looks
        // for it at once: it is already registered and placed when Rig returns, with no frame run.
        if (withCamera) cam = MainCamera();
        platform::SceneObject* fab = engine->CreateBlueprint("Hero");
        if (capsule) fab->AddComponent<platform::CharacterController>()->center = {0, 1, 0};
        fab->AddComponent<WalkingController>();
        auto* rigFab = fab->AddComponent<TopDownCamera>();
        if (configure) configure(*rigFab);
        hero = engine->Instantiate(*fab);
        character = hero->GetComponent<WalkingController>();
        return rig = hero->GetComponent<TopDownCamera>();
    }
    // Where the camera stands for a look-at point, angles and distance.
    static Vector3 Pose(Vector3 lookAt, float tilt, float yaw, float distance) {
        // The camera stands back from the look-at point along its own view direction. With tilt
        // and yaw 0 and distance 6, {0, 1.7, 0} gives {0, 1.7, -6}, the place used in the wall
        // test.
        return lookAt + Quaternion::Euler({tilt, yaw, 0}) * Vector3{0, 0, -distance};
    }
    Vector3 CameraAt() const { return cam->transform().position(); }
    void HoldFor(K key, int frames) {
        Hold(key, true);
        Frames(frames);
        // The frame after the release lets the rig see the key up, so the key acts for exactly the
        // given number of frames.
        Hold(key, false);
        Frames(1);
    }
    std::vector<std::string> Logged(platform::LogLevel level) const { return log->Messages(level); }

    platform::Camera* cam = nullptr;
    platform::SceneObject* hero = nullptr;
    WalkingController* character = nullptr;
    TopDownCamera* rig = nullptr;
};

// ---- rest and configuration ----

TEST_F(CameraTest, TheCameraRestsAtTheMiddleDistanceYawAndTiltFromTheStart) {
    Rig();
    EXPECT_EQ(Player::Camera.Get(), cam);
    EXPECT_EQ(rig->targetCharacter.Get(), character);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 6);
    EXPECT_FLOAT_EQ(rig->yRotSmooth, 45);
    EXPECT_FLOAT_EQ(rig->xRotSmooth, 45);
    const Vector3 rest = Pose({0, 1.7f, 0}, 45, 45, 6);
    // In place before the first frame, and it stays there.
    ExpectNear(CameraAt(), rest);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        ExpectNear(CameraAt(), rest);
    }
    ExpectNear(cam->transform().forward(), Quaternion::Euler({45, 45, 0}) * Vector3::Forward());

    // Switched off and on after the character moved: at rest behind it again, at once.
    rig->yRot = 100;
    rig->SetEnabled(false);
    hero->transform().SetPosition({4, 0, 4});
    rig->SetEnabled(true);
    // No frame has run since the move, so switching on places the camera directly instead of
    // letting it glide, and the yaw of 100 is dropped for the starting 45.
    ExpectNear(CameraAt(), Pose({4, 1.7f, 4}, 45, 45, 6));
    EXPECT_FLOAT_EQ(rig->yRot, 45);
}

TEST_F(CameraTest, WithoutACharacterOrACameraTheRigSwitchesOffAndRegistersNoCamera) {
    struct Case {
        const char* label;
        bool character;
        bool camera;
        const char* error;
    };
    const Case cases[] = {
        {"no character", false, true, TopDownCamera::kNoCharacter},
        {"no camera", true, false, TopDownCamera::kNoCamera},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        log->Clear();
        platform::SceneObject* o = engine->CreateObject(k.label);
        if (k.character) o->AddComponent<WalkingController>();
        if (k.camera) MainCamera();
        auto* r = o->AddComponent<TopDownCamera>();
        EXPECT_FALSE(r->enabled());
        EXPECT_EQ(Player::Camera.Get(), nullptr);
        EXPECT_EQ(Logged(platform::LogLevel::Error), (std::vector<std::string>{k.error}));
        Frames(1);
        engine->DestroyNow(o);
        // The camera made for the first case has to go, or the second would find it and have no
        // error to report.
        for (platform::Camera* c : engine->FindObjectsOfType<platform::Camera>()) engine->DestroyNow(&c->gameObject());
    }
}

TEST_F(CameraTest, ACharacterWithoutAColliderIsFollowedWithoutTheObstacleTest) {
    Rig({}, false);
    Frames(1);
    EXPECT_EQ(Logged(platform::LogLevel::Warning), (std::vector<std::string>{TopDownCamera::kNoCollider}));
    EXPECT_EQ(rig->obstacleLayers, 0);
    ExpectNear(CameraAt(), Pose({0, 1.7f, 0}, 45, 45, 6));
}

TEST_F(CameraTest, RemovingTheRigClearsThePlayerCameraOnlyWhileItIsItsOwn) {
    Rig();
    Frames(1);
    engine->DestroyNow(hero);
    EXPECT_EQ(Player::Camera.Get(), nullptr);

    Rig();
    platform::Camera* other = engine->CreateObject("Other")->AddComponent<platform::Camera>();
    Player::Camera = other;
    engine->DestroyNow(hero);
    EXPECT_EQ(Player::Camera.Get(), other);
}

// ---- zoom, yaw and tilt ----

TEST_F(CameraTest, ZoomStopsAtItsLimitsAndTheGamepadZoomsTenTimesSlower) {
    Rig();
    Frames(1);
    // A key moves the requested distance by 1 a frame: 6 - 3 = 3, then five more frames stop at 2
    // instead of -2, and twenty the other way stop at 10. The stick gives 0.1 a frame, so three
    // frames bring 10 to 9.7.
    HoldFor(K::Z, 3);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 3);
    HoldFor(K::Z, 5);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 2);
    HoldFor(K::X, 20);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 10);
    Stick(2, 1);
    Frames(3);
    Stick(2, 0);
    Frames(1);
    EXPECT_NEAR(rig->optimalDistance, 9.7f, 1e-4f);
    // The distance used follows the one asked for.
    Frames(5);
    EXPECT_NEAR(rig->distanceSmooth, 9.7f, 1e-3f);
}

TEST_F(CameraTest, TheYawStaysWithinItsLimitedAngleAndTheTiltWithinItsRange) {
    Rig([](TopDownCamera& c) { c.limitedRotAngle = -30; });
    // The sign of the limit is dropped when the rig starts, and the range lies around the starting
    // yaw: 45 - 30 = 15 and 45 + 30 = 75.
    EXPECT_FLOAT_EQ(rig->limitedRotAngle, 30);
    EXPECT_FLOAT_EQ(rig->minRotAngle, 15);
    EXPECT_FLOAT_EQ(rig->maxRotAngle, 75);
    Frames(1);
    // Turning needs the hold button.
    HoldFor(K::E, 5);
    EXPECT_FLOAT_EQ(rig->yRot, 45);

    Hold(K::Mouse1, true);
    HoldFor(K::E, 10);
    EXPECT_NEAR(rig->yRot, 45 + 10 * 0.3f, 1e-4f);
    // At 0.3 degrees a frame, 200 frames would add 60 to the 48 reached so far, and 400 back would
    // take 120 from 75; both runs are long enough to press against the limit.
    HoldFor(K::E, 200);
    EXPECT_FLOAT_EQ(rig->yRot, 75);
    HoldFor(K::Q, 400);
    EXPECT_FLOAT_EQ(rig->yRot, 15);
    Frames(20);
    EXPECT_NEAR(rig->yRotSmooth, 15, 1e-2f);
    HoldFor(K::T, 400);
    EXPECT_FLOAT_EQ(rig->xRot, 0);
    HoldFor(K::R, 400);
    EXPECT_FLOAT_EQ(rig->xRot, 60);
    Hold(K::Mouse1, false);
    Frames(20);
    ExpectNear(CameraAt(), Pose({0, 1.7f, 0}, 60, 15, 6), 1e-2f);
}

TEST_F(CameraTest, TheGamepadTurnsAndTiltsOutsideItsDeadZone) {
    Rig([](TopDownCamera& c) { c.gamepadRotateMulti = 2; });
    Frames(1);
    Stick(3, 0.05f);
    Stick(4, -0.05f);
    Frames(4);
    EXPECT_FLOAT_EQ(rig->yRot, 45);
    EXPECT_FLOAT_EQ(rig->xRot, 45);
    Stick(3, 0.5f);
    Stick(4, -0.5f);
    Frames(4);
    // Four frames at half deflection, 0.3 a frame and a multiplier of 2 make 1.2 degrees, so 46.2
    // for yaw and 43.8 for tilt. Mouse1 is not held: the stick needs no hold button.
    EXPECT_NEAR(rig->yRot, 45 + 4 * 0.5f * 0.3f * 2, 1e-4f);
    EXPECT_NEAR(rig->xRot, 45 - 4 * 0.5f * 0.3f * 2, 1e-4f);
}

TEST_F(CameraTest, WithoutControlTheInputIsIgnoredButTheCameraStillFollows) {
    Rig();
    Frames(1);
    character->controlEnabled = false;
    Hold(K::Mouse1, true);
    Hold(K::E, true);
    Hold(K::Z, true);
    Stick(3, 1);
    hero->transform().SetPosition({3, 0, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(rig->yRot, 45);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 6);
    ExpectNear(CameraAt(), Pose({3, 1.7f, 0}, 45, 45, 6), 1e-2f);
}

TEST_F(CameraTest, NothingMovesWhilePaused) {
    Rig();
    Frames(1);
    GameGlobal::Paused = true;
    Hold(K::Z, true);
    hero->transform().SetPosition({3, 0, 0});
    Frames(5);
    EXPECT_FLOAT_EQ(rig->optimalDistance, 6);
    // The hero has moved to x = 3, but the expected place is still the old one: a pause stops the
    // following as well as the zoom.
    ExpectNear(CameraAt(), Pose({0, 1.7f, 0}, 45, 45, 6));
}

// ---- obstacles ----

TEST_F(CameraTest, AWallBetweenCharacterAndCameraPullsItInAndItReturnsSmoothlyOnceClear) {
    // Straight behind and level, so the camera stands at z = -6.
    Rig([](TopDownCamera& c) {
        c.initTilt = 0;
        c.initRotation = 0;
        c.zoomSmoothing = 2;
    });
    platform::SceneObject* wall = engine->CreateObject("Wall");
    wall->SetLayer(Layers::Floor);
    wall->transform().SetPosition({0, 1.7f, -3});
    wall->AddComponent<platform::BoxCollider>()->size = {10, 10, 0.2f};
    // Physics steps begin once the rig has started.
    Frames(2);
    // The wall is 0.2 thick around z = -3, so its face towards the character lies at -2.9, and
    // that becomes the distance.
    EXPECT_NEAR(rig->targetDistance, 2.9f, 1e-3f);
    Frames(30);
    ExpectNear(CameraAt(), {0, 1.7f, -2.9f}, 1e-2f);

    engine->DestroyNow(wall);
    Frames(1);
    // The target jumps back at once and just the distance in use is smoothed: zoomSmoothing 2
    // times 0.1 s is 0.2, so one frame gives 2.9 + 3.1 * 0.2 = 3.52.
    EXPECT_FLOAT_EQ(rig->targetDistance, 6);
    // A fifth of the way back in each frame of a tenth of a second.
    EXPECT_NEAR(rig->distanceSmooth, 2.9f + (6 - 2.9f) * 0.2f, 1e-2f);
    Frames(40);
    ExpectNear(CameraAt(), {0, 1.7f, -6}, 1e-2f);
}

// ---- billboard ----

TEST_F(CameraTest, TheBillboardFacesThePlayerCameraAndWaitsForOne) {
    platform::SceneObject* plate = engine->CreateObject("Plate");
    plate->transform().SetPosition({2, 0, 2});
    auto* upright = plate->AddComponent<PlayerCameraFacingBillboard>();
    platform::SceneObject* flat = engine->CreateObject("Flat Plate");
    flat->transform().SetPosition({-2, 0, 2});
    flat->AddComponent<PlayerCameraFacingBillboard>();
    upright->limitOnY = true;
    Frames(2);
    // No player camera: left as they are.
    ExpectNear(plate->transform().forward(), Vector3::Forward());
    ExpectNear(flat->transform().forward(), Vector3::Forward());

    Rig();
    Frames(2);
    Vector3 toCamera = CameraAt() - plate->transform().position();
    // The upright plate turns about the vertical towards the camera's position, so the height
    // difference is taken out before comparing. The flat one takes the camera's orientation turned
    // round, and where it stands makes no difference.
    toCamera.y = 0;
    ExpectNear(plate->transform().forward(), toCamera.Normalized());
    ExpectNear(plate->transform().up(), Vector3::Up());
    ExpectNear(flat->transform().forward(), -cam->transform().forward());
    ExpectNear(flat->transform().up(), cam->transform().up());
}

}  // namespace
