// The generated warrior driven by the state-machine driver and drawn off
// screen: its controller walks it towards the camera, the game's machine
// takes it from Idle into Walk, and the frame shows it mid-stride.
#include <gtest/gtest.h>

#include "platform/content/GltfModel.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "rpg/control/BasicStateAnimControl.h"
#include "tests/rpg/control/AnimDriverTestUtil.h"
#include "tests/support/ReferenceImage.h"

using namespace nyxGame;
using platform::Vector3;

namespace {

// Checks a character's animation twice over: by the state its animator reports and by the picture
// it produces. Place loads models into the engine; the test adds a controller, an animator with
// its state machine and the driver that links them, then lights and a camera. It confirms Idle
// first, sets a velocity, confirms Walk, and only then compares a rendered frame with a stored
// image. The frame time is fixed, so the pose in that image depends on how many frames have run.
class DrivenHumanoidRenderTest : public controltest::AnimDriverFixture {
protected:
    platform::SceneObject* Place(const std::string& file, Vector3 at, float yaw) {
        std::unique_ptr<platform::GltfModel> read =
            platform::ReadGltfFile(std::string(NYX_SOURCE_ROOT) + "/game/content/models/" + file + ".gltf");
        EXPECT_TRUE(read) << file;
        // The expectation above records a failure without stopping, so a null model has to be
        // turned away here before it is dereferenced.
        if (!read) return nullptr;
        // Ownership moves to the engine and leaves the unique_ptr empty; the later calls use the
        // raw pointer it returns.
        auto* model = static_cast<platform::GltfModel*>(engine->AddAsset(std::move(read)));
        platform::AddAnimationClips(*engine, *model);
        platform::SceneObject* top = platform::InstantiateGltf(*engine, *model);
        top->transform().SetPosition(at);
        top->transform().SetEulerAngles({0, yaw, 0});
        return top;
    }
};

TEST_F(DrivenHumanoidRenderTest, AWalkingWarriorShowsItsWalkState) {
    platform::GuiServiceSettings settings;
    settings.width = 160;
    settings.height = 160;
    auto& gui = engine->AddService<platform::GuiService>(settings);
    // At 16 frames a second, the 8 frames after the velocity is set come to half a second for
    // reaching Walk.
    engine->SetFrameTime(1.0 / 16);

    Place("tile_floor", {0, 0, 0}, 0);
    platform::SceneObject* ground = engine->CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // The collider's top lies at y = -0.5 + 0.5 = 0, level with the warrior's origin.
    ground->AddComponent<platform::BoxCollider>()->size = {4, 1, 4};

    // Turned half round it faces the camera, its forward the world's -z.
    platform::SceneObject* warrior = Place("humanoid_warrior", {0, 0, 0}, 180);
    // A failed load returns null, and every step from here on needs the object.
    ASSERT_TRUE(warrior);
    warrior->AddComponent<actorstest::BareActor>();
    mover = warrior->AddComponent<controltest::SteeredController>();
    auto* animator = warrior->AddComponent<platform::Animator>();
    animator->runtimeAnimatorController = controltest::LoadWarriorMachine(*engine);
    warrior->AddComponent<BasicStateAnimControl>();

    platform::SceneObject* sunObject = engine->CreateObject("Sun");
    sunObject->transform().SetEulerAngles({50, 30, 0});
    auto* sun = sunObject->AddComponent<platform::Light>();
    sun->type = platform::LightType::Directional;
    sun->color = platform::Color(1, 0.95f, 0.85f);
    sun->intensity = 1;
    auto* ambient = engine->CreateObject("Ambient")->AddComponent<platform::Light>();
    ambient->type = platform::LightType::Ambient;
    ambient->color = platform::Color(0.4f, 0.42f, 0.5f);
    ambient->intensity = 0.7f;
    platform::SceneObject* eye = engine->CreateObject("Main");
    // Mostly to the warrior's side and a little in front, so the legs are seen apart in
    // mid-stride.
    eye->transform().SetPosition({2.1f, 1.2f, -0.9f});
    eye->transform().LookAt({0, 0.75f, 0});
    auto* camera = eye->AddComponent<platform::Camera>();
    camera->clearFlags = platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = platform::Color(0.1f, 0.1f, 0.15f);

    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // With the warrior turned 180 degrees, -z is its own forward, so the animator's Forward should
    // read +2 and not -2.
    mover->velocity = {0, 0, -2};
    Frames(8);
    const platform::AnimatorStateInfo walk = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(walk.IsName("Walk"));
    // A finished transition means the pose comes from Walk alone and not from a blend with Idle.
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_NEAR(animator->GetFloat("Forward"), 2, 0.05f);

    // This is the eleventh frame in all and the ninth with the velocity set; changing any count
    // before it changes the stride that the reference image shows.
    Frames(1);
    std::optional<platform::Image> frame = gui.renderer()->ReadPixels();
    // The read-back is optional, so it must hold an image before the comparison dereferences it.
    ASSERT_TRUE(frame);
    testsupport::ExpectMatchesReference(
        *frame, std::string(NYX_SOURCE_ROOT) + "/tests/rpg/control/references/driven-warrior-walk.png",
        "driven-warrior-walk");
}

}  // namespace
