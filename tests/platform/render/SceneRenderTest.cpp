// The scene drawn through its cameras off screen: lighting and the shadow
// map, screens over the view, cameras with viewports, depth order and
// culling masks, material modes, instancing and culling, GPU skinning.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gui/Gui.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/GuiProbe.h"
#include "tests/platform/render/RenderFixture.h"

namespace rendertest {
namespace {

using namespace platform;
using Pixel = std::array<uint8_t, 4>;

// Runs from 0 to 765. Alpha is left out, so an opaque black pixel counts as 0 and can be compared
// with 0 exactly.
int Brightness(Pixel p) { return p[0] + p[1] + p[2]; }

// Equal within a step of rounding in each channel.
::testing::AssertionResult Near(Pixel expected, Pixel actual) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Alpha is compared too. A colour of 0.3 is 76.5 of 255, so a renderer may store 76 or 77,
        // and both pass against an expected 77.
        if (std::abs(int(expected[i]) - int(actual[i])) > 1) {
            return ::testing::AssertionFailure() << "expected (" << int(expected[0]) << ", " << int(expected[1]) << ", "
                                                 << int(expected[2]) << ", " << int(expected[3]) << "), got ("
                                                 << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
                                                 << ", " << int(actual[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The pixel where a camera shows a world point (screen points run bottom up).
Pixel At(const Image& img, const Camera& cam, Vector3 world) {
    // The point has to project inside the image. The pixel holds whatever is nearest to the camera
    // there, so the tests pick points on visible surfaces.
    const Vector3 s = cam.WorldToScreenPoint(world);
    // Image rows run top down, so y is flipped: with a height of 120, a screen y of 0.4 is row 119
    // and 119.5 is row 0. Rounding with floor keeps a slightly negative coordinate from landing on
    // column 0.
    return img.At(static_cast<int>(std::floor(s.x)), img.height - 1 - static_cast<int>(std::floor(s.y)));
}

// Keeps the sun of the lit room at hand, so that a test can ask for its direction or switch its
// shadows off between two frames. The pointer is null until BuildLitRoom has run.
class SceneRenderTest : public RenderFixture {
protected:
    // A grey floor, a red box, a blue sphere and a green capsule under a
    // low sun with soft shadows and a little ambient light.
    Camera* BuildLitRoom() {
        auto* floor = AddMaterial("Floor", Color(0.8f, 0.8f, 0.8f));
        AddShape("Floor", PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, floor);
        AddShape("Box", PrimitiveType::Box, {-1.5f, 0.5f, 0}, {1, 1, 1}, AddMaterial("Red", Color(0.9f, 0.2f, 0.15f)));
        AddShape("Ball", PrimitiveType::Sphere, {0.5f, 0.6f, -0.5f}, {1.2f, 1.2f, 1.2f},
                 AddMaterial("Blue", Color(0.2f, 0.35f, 0.9f)));
        AddShape("Pill", PrimitiveType::Capsule, {2, 1, 1}, {1, 1, 1}, AddMaterial("Green", Color(0.2f, 0.8f, 0.3f)));
        sun = AddLight(LightType::Directional, {}, {40, 60, 0}, Color(1, 0.95f, 0.85f), 1.0f);
        sun->shadows = LightShadows::Soft;
        AddLight(LightType::Ambient, {}, {}, Color(0.35f, 0.4f, 0.5f), 0.6f);
        Camera* cam = AddCamera("Main", {0, 4, -7}, {0, 0.5f, 0});
        cam->gameObject().SetTag("MainCamera");
        return cam;
    }
    Light* sun = nullptr;
};

TEST_F(SceneRenderTest, ALitRoomCastsTheSunsShadowOnTheFloor) {
    StartRendering(160, 120);
    Camera* cam = BuildLitRoom();
    const Image img = Frame();
    ExpectMatchesReference(img, "lit-room");

    EXPECT_EQ(1, renderer().stats().cameras);
    EXPECT_GT(renderer().stats().shadowCasters, 0);
    // The sun shines along its forward: the floor just past the box along
    // that direction lies in the box's shadow, the floor before it does not.
    const Vector3 along = sun->transform().forward();
    // With the height dropped and the length brought back to 1, the factors below are distances
    // along the floor. The sun is pitched 40 degrees, so the 1 unit high box throws a shadow about
    // 1 / tan 40 = 1.19 long beyond its far side. That side is about 0.58 from the centre in this
    // direction, so 1.0 lies in the shadow, while 1.2 the other way is clear of the box.
    const Vector3 flat = Vector3(along.x, 0, along.z).Normalized();
    const Vector3 box(-1.5f, 0, 0);
    const Pixel shaded = At(img, *cam, box + flat * 1.0f);
    const Pixel lit = At(img, *cam, box - flat * 1.2f);
    EXPECT_LT(Brightness(shaded) + 60, Brightness(lit)) << "shadow behind the box";
    // Surfaces facing the sun are brighter than those turned away.
    const Pixel red = At(img, *cam, {-1.5f, 1.0f, 0});
    EXPECT_GT(red[0], red[1] + 60) << "the box's top keeps its colour";

    // Without shadows the same floor point is lit.
    sun->shadows = LightShadows::None;
    // The sun's shadows are the one thing changed since the first frame, so the same floor pixel
    // getting brighter can be put down to them.
    const Image plain = Frame();
    EXPECT_EQ(0, renderer().stats().shadowCasters);
    EXPECT_GT(Brightness(At(plain, *cam, box + flat * 1.0f)), Brightness(shaded) + 60);
}

TEST_F(SceneRenderTest, PointAndSpotLightsReachAsFarAsTheirRange) {
    StartRendering(120, 90);
    AddShape("Floor", PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, AddMaterial("Floor", Color(1, 1, 1)));
    // Looking exactly straight down would line the view direction up with the up vector and leave
    // the camera's roll undefined. The small step back in z avoids that.
    Camera* cam = AddCamera("Main", {0, 12, -0.01f}, {0, 0, 0});
    Light* point = AddLight(LightType::Point, {-4, 1, 0}, {}, Color(1, 0.5f, 0.2f), 1.5f);
    point->range = 3;
    Light* spot = AddLight(LightType::Spot, {4, 3, 0}, {90, 0, 0}, Color(0.3f, 0.6f, 1), 2);
    spot->range = 10;
    spot->spotAngle = 40;
    const Image img = Frame();
    EXPECT_GT(Brightness(At(img, *cam, {-4, 0, 0})), 200) << "under the point light";
    // The floor point is sqrt(1 + 3.5 * 3.5) = 3.64 from the point light, beyond its range of 3.
    // There is no ambient light in this scene, so the unlit floor is exactly black.
    EXPECT_EQ(Brightness(At(img, *cam, {-4, 0, 3.5f})), 0) << "past its range";
    EXPECT_GT(Brightness(At(img, *cam, {4, 0, 0})), 200) << "inside the spot's cone";
    // The cone opens 40 degrees in all, 20 to each side. From a height of 3 it lights a circle of
    // radius 3 * tan 20 = 1.09, and the point 2.5 away is outside it.
    EXPECT_EQ(Brightness(At(img, *cam, {4, 0, 2.5f})), 0) << "outside the cone";
    const Pixel warm = At(img, *cam, {-4, 0, 0});
    EXPECT_GT(warm[0], warm[2]);
}

TEST_F(SceneRenderTest, ScreensAreDrawnOverTheSceneView) {
    StartRendering(160, 120);
    Camera* cam = BuildLitRoom();
    // Drawn before the screens exist, as the picture to compare the uncovered pixels with.
    const Image scene = Frame();
    const Color panel(0.1f, 0.5f, 0.2f);
    // The probe's callback runs while the frame is drawn and captures by reference, so panel has
    // to outlive the Frame call below.
    engine->CreateObject("UI")->AddComponent<platformtest::GuiProbe>()->draw = [&] {
        gui::GuiStyle style;
        style.normal.background = panel;
        gui::Box(Rect(10, 10, 60, 24), "", &style);
        gui::Label(Rect(80, 90, 80, 20), "Murkhall");
    };
    const Image img = Frame();
    ExpectMatchesReference(img, "screens-over-scene");
    // Rounds to the nearest byte as the exact comparison needs: 0.1 is 25.5 and becomes 26, 0.5 is
    // 127.5 and becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    EXPECT_EQ((Pixel{byte(panel.r), byte(panel.g), byte(panel.b), 255}), img.At(20, 20)) << "the panel covers the view";
    EXPECT_EQ(scene.At(5, 60), img.At(5, 60)) << "the view outside the screens is untouched";
    EXPECT_EQ(At(scene, *cam, {0.5f, 0.6f, -0.5f}), At(img, *cam, {0.5f, 0.6f, -0.5f}));
    EXPECT_NE(scene.At(0, 0), img.At(12, 12));
}

TEST_F(SceneRenderTest, CamerasDrawTheirLayersInTheirViewportsInDepthOrder) {
    StartRendering(160, 80);
    auto* red = AddMaterial("Red", Color(1, 0, 0));
    auto* blue = AddMaterial("Blue", Color(0, 0, 1));
    // Plain white ambient light at full strength shows each material in its own colour without
    // shading, which is what lets the checks compare with pure red and blue.
    AddLight(LightType::Ambient, {}, {}, Color(1, 1, 1), 1);
    AddShape("Box", PrimitiveType::Box, {-1, 0, 0}, {1, 1, 1}, red);                    // layer 0
    AddShape("Ball", PrimitiveType::Sphere, {1, 0, 0}, {1, 1, 1}, blue)->gameObject().SetLayer(8);

    Camera* left = AddCamera("Left", {0, 0, -5}, {0, 0, 0});
    left->rect = Rect(0, 0, 0.5f, 1);
    left->backgroundColor = Color(0.2f, 0.2f, 0.2f);
    Camera* right = AddCamera("Right", {0, 0, -5}, {0, 0, 0});
    // Starts at half of the 160 pixels, so this camera's screen points have an x of 80 or more and
    // the left camera's stay below 80.
    right->rect = Rect(0.5f, 0, 0.5f, 1);
    right->orthographic = true;
    right->orthographicSize = 2;
    right->cullingMask = 1 << 8;  // the ball only
    right->backgroundColor = Color(0, 0.3f, 0);
    // Drawn last over the left view's corner: clears depth only, so the view
    // behind stays, and shows only the box.
    Camera* inset = AddCamera("Inset", {0, 0, -3}, {0, 0, 0});
    inset->rect = Rect(0, 0.5f, 0.25f, 0.5f);
    // Depth has to be cleared although colour is not: otherwise the left view's depths would
    // decide what the inset may draw.
    inset->clearFlags = CameraClearFlags::Depth;
    // Bit 0 is layer 0, where the box stayed. The ball was moved to layer 8 and is left out.
    inset->cullingMask = 1;
    // Depths give the order left 1, right 2, inset 5. Drawn before the left view, the inset would
    // be wiped by that view's colour clear.
    inset->depth = 5;
    left->depth = 1;
    right->depth = 2;

    const Image img = Frame();
    ExpectMatchesReference(img, "two-cameras");
    EXPECT_EQ(3, renderer().stats().cameras);
    const Pixel red8{255, 0, 0, 255}, blue8{0, 0, 255, 255};
    EXPECT_EQ(red8, At(img, *left, {-1, 0, 0}));
    EXPECT_EQ(blue8, At(img, *left, {1, -0.2f, 0}));
    EXPECT_EQ(blue8, At(img, *right, {1, 0, 0}));
    EXPECT_TRUE(Near({0, 77, 0, 255}, At(img, *right, {-1, 0, 0}))) << "the box is not on the right camera's layers";
    EXPECT_TRUE(Near({0, 77, 0, 255}, img.At(150, 5))) << "the right view clears with its colour";
    // An exact comparison works here because 0.2 of 255 is 51. The right view's 0.3 is 76.5, hence
    // Near above.
    EXPECT_EQ((Pixel{51, 51, 51, 255}), img.At(78, 78)) << "the left view with its own";
    // Screen points of a camera lie in its viewport.
    EXPECT_GE(right->WorldToScreenPoint({1, 0, 0}).x, 80);
    EXPECT_LT(left->WorldToScreenPoint({1, 0, 0}).x, 80);
    EXPECT_EQ(red8, At(img, *inset, {-1, 0.3f, 0})) << "the inset draws its box on top";
}

TEST_F(SceneRenderTest, MaterialsCutOutBlendAndGlow) {
    StartRendering(120, 40);
    Camera* cam = AddCamera("Main", {0, 0, -6}, {0, 0, 0});
    cam->backgroundColor = Color(0, 0, 0);
    // Has the same alpha of 0.2 as the solid material below. One vanishes and the other is drawn
    // in full, so it is the render mode that decides what alpha does.
    auto* cut = AddMaterial("Cut", Color(1, 1, 1, 0.2f));
    cut->renderMode = MaterialRenderMode::Cutout;
    auto* glass = AddMaterial("Glass", Color(1, 0, 0, 0.5f));
    glass->renderMode = MaterialRenderMode::Transparent;
    // A black base colour reflects nothing of the ambient light, so the green that is read back is
    // the emission alone.
    auto* glow = AddMaterial("Glow", Color(0, 0, 0));
    glow->emissionColor = Color(0, 1, 0);
    auto* solid = AddMaterial("Solid", Color(1, 1, 1, 0.2f));
    AddLight(LightType::Ambient, {}, {}, Color(1, 1, 1), 1);
    AddShape("Cut", PrimitiveType::Box, {-3, 0, 0}, {1, 1, 1}, cut);
    AddShape("Back", PrimitiveType::Box, {0, 0, 1}, {1.5f, 1.5f, 0.2f}, AddMaterial("White", Color(1, 1, 1)));
    AddShape("Glass", PrimitiveType::Box, {0, 0, 0}, {1, 1, 0.2f}, glass);
    AddShape("Glow", PrimitiveType::Box, {3, 0, 0}, {1, 1, 1}, glow);
    AddShape("Solid", PrimitiveType::Box, {-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, solid);
    const Image img = Frame();
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(img, *cam, {-3, 0, -0.5f})) << "alpha under the cut-off is cut out";
    // One layer of half red over white leaves 127.5 in green and blue, about 128. Two layers, as
    // from blending a front and a back face, would leave about 64 and fail.
    EXPECT_TRUE(Near({255, 128, 128, 255}, At(img, *cam, {0, 0, -0.1f}))) << "half red over white";
    EXPECT_EQ((Pixel{0, 255, 0, 255}), At(img, *cam, {3, 0, -0.5f})) << "emission without light";
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(img, *cam, {-1.5f, 0, -0.25f})) << "opaque ignores alpha";
}

TEST_F(SceneRenderTest, RepeatedMeshesAreDrawnInstancedAndCulledByTheView) {
    StartRendering(64, 64);
    Camera* cam = AddCamera("Main", {0, 0, -10}, {0, 0, 0});
    AddLight(LightType::Directional, {}, {30, 30, 0}, Color(1, 1, 1), 1);
    auto* a = AddMaterial("A", Color(1, 0, 0));
    auto* b = AddMaterial("B", Color(0, 1, 0));
    for (int i = 0; i < 100; ++i) {
        // Half in front of the camera, half behind it.
        const float z = i < 50 ? 0.0f : -30.0f;
        // Boxes 0 to 49 fill a grid of 10 by 5 at z 0, x from -4.5 to 4.5 and y from -2 to 2.
        // Boxes 50 to 99 repeat the grid at z -30, behind the camera at -10. Odd and even numbers
        // alternate between the two materials.
        AddShape("Box", PrimitiveType::Box, {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10 % 5) - 2, z},
                 {0.5f, 0.5f, 0.5f}, i % 2 ? a : b);
    }
    AddShape("Ball", PrimitiveType::Sphere, {0, 0, -5}, {0.2f, 0.2f, 0.2f}, a);
    Frame();
    const RenderStats& s = renderer().stats();
    // The 50 boxes in front and the ball are drawn, the 50 behind are culled. The ball shares a
    // material with half of the boxes but not their mesh, so it takes a third draw call.
    EXPECT_EQ(51, s.instances);
    EXPECT_EQ(50, s.culled);
    EXPECT_EQ(3, s.drawCalls) << "boxes of two materials and one ball";
    // With no layer chosen the objects are passed over before the view test, so they count neither
    // as instances nor as culled.
    cam->cullingMask = 0;
    Frame();
    EXPECT_EQ(0, renderer().stats().instances);
    EXPECT_EQ(0, renderer().stats().culled);
}

TEST_F(SceneRenderTest, SkinnedMeshesFollowTheirBonesOrTheGivenPalette) {
    StartRendering(80, 80);
    Camera* cam = AddCamera("Main", {0, 1, -6}, {0, 1, 0});
    cam->backgroundColor = Color(0, 0, 0);
    AddLight(LightType::Ambient, {}, {}, Color(1, 1, 1), 1);
    // A thin bar from y 0 to 2: the lower half follows joint 0, the upper joint 1.
    Mesh* bar = engine->AddAsset<Mesh>("Bar");
    std::unique_ptr<Mesh> box = Mesh::MakePrimitive(PrimitiveType::Box);
    for (std::size_t half = 0; half < 2; ++half) {
        // The second box's indices must be moved past the first box's vertices, so the count is
        // taken before any of this half's are added.
        const auto base = static_cast<uint32_t>(bar->vertices.size());
        for (std::size_t i = 0; i < box->vertices.size(); ++i) {
            const Vector3 v = box->vertices[i];
            // The unit box is centred on 0: lifting it by 0.5 and by 1.5 gives halves from y 0 to
            // 1 and 1 to 2. Scaled by 0.3, the front face lies at z -0.15, the depth used by the
            // checks below.
            bar->vertices.push_back({v.x * 0.3f, v.y + 0.5f + static_cast<float>(half), v.z * 0.3f});
            bar->normals.push_back(box->normals[i]);
            bar->boneIndices.push_back({static_cast<uint16_t>(half), 0, 0, 0});
            bar->boneWeights.push_back({1, 0, 0, 0});
        }
        for (uint32_t idx : box->indices) bar->indices.push_back(base + idx);
    }
    // Takes a vertex from the mesh into its joint's space. Joint 1 rests at y 1, so a vertex at y
    // 1.5 becomes 0.5 there, and the joint's own position brings it back to 1.5 in the bind pose.
    bar->bindposes = {Matrix4x4::Identity(), Matrix4x4::Translate({0, -1, 0})};
    // Bounds come from the vertices, so this has to wait until both halves are in.
    bar->RecalculateBounds();
    SceneObject* root = engine->CreateObject("Root");
    SceneObject* upper = engine->CreateObject("Upper");
    // Parented before it is placed, so that the position is relative to the root.
    upper->SetParent(root);
    upper->transform().SetLocalPosition({0, 1, 0});
    SceneObject* body = engine->CreateObject("Body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = bar;
    skin->bones = {root, upper};
    skin->SetSharedMaterial(AddMaterial("White", Color(1, 1, 1)));

    Image img = Frame();
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(img, *cam, {0, 1.5f, -0.15f})) << "in bind pose";
    // The upper joint swung sideways takes the upper half with it.
    upper->transform().SetLocalPosition({1.2f, 1, 0});
    img = Frame();
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(img, *cam, {0, 1.5f, -0.15f}));
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(img, *cam, {1.2f, 1.5f, -0.15f}));
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(img, *cam, {0, 0.5f, -0.15f})) << "the lower half stays";

    // A palette written by the animation for this frame wins over the bones.
    engine->CreateObject("Pose")->AddComponent<platformtest::GuiProbe>()->draw = [&] {
        const Matrix4x4 palette[2] = {Matrix4x4::Translate({-1.2f, 0, 0}), Matrix4x4::Translate({-1.2f, 0, 0})};
        skin->SetJointMatrices(palette);
    };
    img = Frame();
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(img, *cam, {-1.2f, 0.5f, -0.15f}));
    EXPECT_EQ((Pixel{0, 0, 0, 255}), At(img, *cam, {0, 0.5f, -0.15f}));
}

}  // namespace
}  // namespace rendertest
