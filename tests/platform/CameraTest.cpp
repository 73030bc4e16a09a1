/*
 * Checks a camera's screen-to-world mapping against itself and against hand-worked geometry, then
 * the features that depend on it: picking a main camera, pointer enter and exit, and renderer
 * visibility. The fixture registers the platform types and adds a Display, whose resolution the
 * cameras turn into pixel rectangles and aspect. Tests build objects through the engine, change
 * camera fields in place and query again at once; only the pointer test has to run frames, since
 * enter and exit are found there. The last tests cover materials and access to types and fields by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/Display.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderComponents.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Pixel values here go up to 1280, where neighbouring floats are about 1e-4 apart, so this leaves
// room for rounding after a few operations.
constexpr float kTol = 1e-3f;

// The tolerance holds for each component, not for the distance between the points. The checks
// don't stop the test, so one call can report x, y and z together.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public testsupport::EngineFixture {
protected:
    // The base SetUp has to run before AddService, which goes through the fixture's engine.
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();
        display = &engine->AddService<Display>(*engine);
    }

    // The default tag makes the camera a candidate for Camera::main. Tests that need one that
    // can't be chosen pass another tag.
    Camera* MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
        SceneObject* o = engine->CreateObject(name);
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }

    // Refers to the service added to the engine; the fixture doesn't own it and must not delete
    // it.
    Display* display = nullptr;
};

// The viewport is in fractions of the screen, so the same case serves every resolution.
struct ViewCase {
    const char* name;
    bool orthographic;
    Rect viewport;
};

TEST_F(CameraTest, RaysAndPointsRoundTripAtTwoScreenSizes) {
    const ViewCase cases[] = {
        {"perspective, full screen", false, {0, 0, 1, 1}},
        {"perspective, right half", false, {0.5f, 0, 0.5f, 1}},
        {"orthographic, full screen", true, {0, 0, 1, 1}},
        {"orthographic, lower band", true, {0, 0.1f, 1, 0.5f}},
    };
    const Resolution sizes[] = {{1280, 720}, {800, 800}};
    Camera* cam = MakeCamera("Cam");
    // A camera away from the origin and turned about two axes makes a mistake in the position or
    // the rotation show up; at the origin, facing forward, both could go unnoticed.
    cam->transform().SetPosition({3, 4, -5});
    cam->transform().SetEulerAngles({20, 35, 0});
    cam->fieldOfView = 50;
    cam->orthographicSize = 4;

    for (const Resolution& size : sizes) {
        ASSERT_TRUE(display->SetResolution(size.width, size.height, false));
        for (const ViewCase& c : cases) {
            cam->orthographic = c.orthographic;
            cam->rect = c.viewport;
            // Asked for again in each case, because the pixel rectangle depends on both the
            // resolution and the viewport just set.
            const Rect px = cam->pixelRect();
            const std::string what = std::string(c.name) + " at " + std::to_string(size.width) + "x" +
                                     std::to_string(size.height);
            EXPECT_NEAR(px.width, c.viewport.width * static_cast<float>(size.width), kTol) << what;
            for (Vector2 fraction : {Vector2(0.5f, 0.5f), Vector2(0.1f, 0.9f), Vector2(0.95f, 0.2f)}) {
                // Fractions are taken within the viewport, not the screen. For the right half at
                // 1280x720, px is {640, 0, 640, 720}, so the fraction (0.1, 0.9) gives the pixel
                // (704, 648).
                const Vector3 screen{px.x + fraction.x * px.width, px.y + fraction.y * px.height, 0};
                const Ray ray = cam->ScreenPointToRay(screen);
                const Vector3 hitAt = ray.GetPoint(7);
                // Any point along the ray must land on the pixel it started from. Only x and y are
                // compared, since 7 is a distance along the ray and z is the depth ahead of the
                // camera; the two differ for slanted rays.
                const Vector3 back = cam->WorldToScreenPoint(hitAt);
                EXPECT_NEAR(back.x, screen.x, 0.05f) << what;
                EXPECT_NEAR(back.y, screen.y, 0.05f) << what;

                // A point 6 units in front lies on the same ray and comes back as itself.
                const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 6});
                ExpectNear(cam->WorldToScreenPoint(world), {screen.x, screen.y, 6}, 0.05f, what);
                const Vector3 fromOrigin = world - ray.origin;
                // The cross product of parallel vectors is zero. Its length grows with that of
                // fromOrigin, so the tolerance grows with it and stays a limit on the angle; kTol
                // keeps it from getting too tight for short vectors.
                ExpectNear(Vector3::Cross(fromOrigin, ray.direction), {}, 1e-3f * fromOrigin.Magnitude() + kTol,
                           what + ": on the ray");
            }
            // The middle of the viewport looks straight ahead.
            const Ray mid = cam->ViewportPointToRay({0.5f, 0.5f, 0});
            ExpectNear(mid.direction, cam->transform().forward(), kTol, what);
        }
    }
}

// With a 90 degree field of view and an aspect of 2, expected values can be worked out by hand: at
// depth d the view reaches d up and 2d to the side.
TEST_F(CameraTest, TheViewFollowsTheAspectAndSizeOfTheScreen) {
    Camera* cam = MakeCamera("Cam");
    cam->fieldOfView = 90;  // tan(45) = 1: the top edge is one unit up per unit ahead
    ASSERT_TRUE(display->SetResolution(1000, 500, false));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // The right edge, half way up: two units right per unit ahead.
    Ray edge = cam->ScreenPointToRay({1000, 250, 0});
    ExpectNear(edge.direction, Vector3(2, 0, 1).Normalized(), kTol, "right edge");
    // Rays begin on the near plane, not at the camera. At depth 0.3 the right edge is 2 * 0.3 =
    // 0.6 to the side.
    ExpectNear(edge.origin, Vector3(0.6f, 0, 0.3f), kTol, "starts on the near plane");
    // Three up at three ahead is exactly the top edge. It maps to y = 500, so screen y grows
    // upwards, and the z that comes back is the depth.
    ExpectNear(cam->WorldToScreenPoint({0, 3, 3}), {500, 500, 3}, kTol, "top edge");

    cam->orthographic = true;
    // This is half the height of the view: 5 up, and 5 * 2 = 10 to the side at this aspect,
    // whatever the depth.
    cam->orthographicSize = 5;
    edge = cam->ScreenPointToRay({1000, 250, 0});
    ExpectNear(edge.origin, Vector3(10, 0, 0.3f), kTol, "orthographic right edge");
    ExpectNear(edge.direction, Vector3::Forward(), kTol, "orthographic rays run parallel");
}

// Uses a bare Engine instead of the fixture, because the fixture's Display would supply the size.
TEST(CameraScreenSize, WithoutADisplayTheGuiServiceGivesTheSize) {
    Engine engine;
    GuiServiceSettings gs;
    gs.width = 640;
    gs.height = 480;
    gs.render = false;
    engine.AddService<GuiService>(gs);
    Camera* cam = engine.CreateObject("Cam")->AddComponent<Camera>();
    // The left edge is at 0.5 * 640 = 320. A full width of 640 would end at 960, so only the 320
    // pixels up to the screen's edge remain.
    cam->rect = {0.5f, 0, 1, 1};  // reaches past the screen's edge: cut off there
    EXPECT_EQ(cam->pixelRect(), Rect(320, 0, 320, 480));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(*engine), nullptr);
    // Each of these three cameras fails one condition: the tag, the enabled flag or the active
    // object. None of them may be picked.
    MakeCamera("Untagged", "Untagged");
    Camera* off = MakeCamera("Off");
    off->SetEnabled(false);
    Camera* inactive = MakeCamera("Inactive");
    inactive->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(*engine), nullptr);

    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(*engine), first);
    // Without an argument the lookup must agree with the one for this engine.
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(*engine), second);
    off->SetEnabled(true);  // created earlier, so it comes first again
    EXPECT_EQ(Camera::main(*engine), off);
    // DestroyNow takes effect without a frame, so the next lookup must already pass over this
    // camera. Neither off nor its object may be used after this.
    engine->DestroyNow(&off->gameObject());
    second->gameObject().SetTag("Untagged");
    // First is still disabled, Inactive still inactive and Second has just lost the tag, so no
    // candidate is left.
    EXPECT_EQ(Camera::main(*engine), nullptr);
}

// Records the notifications in the order they arrive, so that a repeated or missing one changes
// the list.
class PointerProbe : public Component {
    NYX_CLASS(PointerProbe, Component)
public:
    std::vector<std::string> steps;
    void PointerEnterStep() override { steps.push_back("Enter"); }
    void PointerExitStep() override { steps.push_back("Exit"); }
};

TEST_F(CameraTest, PointerNotificationsUseTheMainCamerasRay) {
    Registry::Instance().Class<PointerProbe>("Test.CameraPointerProbe", "TestModule");
    Input& input = engine->AddService<Input>(*engine);
    engine->AddService<PhysicsWorld>(*engine);
    SceneObject* box = engine->CreateObject("Box");
    box->transform().SetPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    auto* probe = box->AddComponent<PointerProbe>();

    // The pointer rests in the middle of the screen, over the box in front.
    InputEvent move;
    move.type = InputEvent::Type::PointerMove;
    // The centre of the default 1280x720 screen. This is the only pointer event in the test: later
    // changes come from the camera, which shows that the ray is cast anew each frame for a resting
    // pointer.
    move.position = {640, 360};
    input.Queue(move);
    engine->Run(1);
    EXPECT_TRUE(probe->steps.empty()) << "no camera, no ray";

    Camera* cam = MakeCamera("Cam");
    engine->Run(1);
    EXPECT_EQ(probe->steps, std::vector<std::string>{"Enter"});

    // Turned away, the camera's ray no longer meets the box.
    cam->transform().SetEulerAngles({0, 180, 0});
    engine->Run(1);
    EXPECT_EQ(probe->steps, (std::vector<std::string>{"Enter", "Exit"}));
}

TEST_F(CameraTest, ARendererIsVisibleInViewOfAnEnabledCameraThatSeesItsLayer) {
    // Not tagged as main camera, as visibility has to count any enabled camera.
    Camera* cam = MakeCamera("Cam", "Untagged");
    SceneObject* thing = engine->CreateObject("Thing");
    thing->transform().SetPosition({0, 0, 10});
    auto* box = thing->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    auto* r = thing->AddComponent<MeshRenderer>();
    // With no boundsSize set, the bounds come from the collider: a size of 2 gives extents of 1.
    const Bounds b = r->bounds();
    ExpectNear(b.center, {0, 0, 10}, kTol, "collider box");
    ExpectNear(b.extents, {1, 1, 1}, kTol, "collider box");
    EXPECT_TRUE(r->isVisible());

    // A set size takes the place of the collider's and is still scaled: 4 / 2 * 2 = 4 along x, 2 /
    // 2 * 1 = 1 along y and z.
    r->boundsSize = {4, 2, 2};
    thing->transform().SetLocalScale({2, 1, 1});
    ExpectNear(r->bounds().extents, {4, 1, 1}, kTol, "set size, scaled");

    struct Place {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The box keeps its extents of (4, 1, 1) here. In the last case its centre is out of view, so
    // a check of the centre alone would wrongly call it hidden.
    const Place places[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 2000}, false},
        {"far off to the side", {100, 0, 10}, false},
        {"half out at the edge", {13, 0, 10}, true},  // reaches in to x = 9; the edge lies near 9.2 there
    };
    for (const Place& p : places) {
        thing->transform().SetPosition(p.position);
        EXPECT_EQ(r->isVisible(), p.visible) << p.name;
    }

    thing->transform().SetPosition({0, 0, 10});
    thing->SetLayer(5);
    // Sets every bit but that of layer 5, so only the object's own layer is hidden.
    cam->cullingMask = ~LayerBit(5);
    EXPECT_FALSE(r->isVisible()) << "layer not seen";
    // All bits set means every layer is seen again. Each cause is undone before the next is tried,
    // so that a false result has just one explanation.
    cam->cullingMask = -1;
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible()) << "switched off";
    r->SetEnabled(true);
    cam->SetEnabled(false);
    EXPECT_FALSE(r->isVisible()) << "no camera on";
}

TEST_F(CameraTest, ARenderersOwnMaterialIsACopyMadeOnce) {
    auto* shared = engine->AddAsset<Material>("Stone");
    shared->color = {0.5f, 0.25f, 1, 1};
    shared->mainTextureName = "stone";
    auto* a = engine->CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine->CreateObject("B")->AddComponent<SkinnedMeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in this renderer's slot, which
    // is why sharedMaterial() returns it further down. Later calls return the same copy.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Stone (Instance)");
    EXPECT_EQ(own->mainTextureName, "stone");
    // Changes the copy after it was made: the original's alpha must stay at 1, and b, which never
    // asked for its own, must still hold the original.
    own->color.a = 0.2f;
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(shared->color.a, 1.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);

    // A renderer with no material gets a plain one of its own.
    auto* bare = engine->CreateObject("Bare")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->color, Color::White());
}

TEST_F(CameraTest, LightsAndCamerasAreReachableByName) {
    Registry& reg = Registry::Instance();
    const TypeInfo* light = reg.Find("Engine.Light", kEngineModule);
    ASSERT_NE(light, nullptr);
    auto* l = engine->CreateObject("Lamp")->AddComponent<Light>();
    // Writes through the registered field name, then reads the C++ member to prove that both reach
    // the same storage.
    ASSERT_TRUE(Registry::SetField(*l, "intensity", Variant(2.5f)));
    ASSERT_TRUE(Registry::SetField(*l, "color", Variant(Color(1, 0, 0, 1))));
    EXPECT_EQ(l->intensity, 2.5f);
    EXPECT_EQ(l->color, Color(1, 0, 0, 1));
    // Nothing has set the type, so this reads the default, with the enum value given as its name.
    EXPECT_EQ(Registry::GetField(*l, "type").ToText(), "Point");
    for (const char* name : {"Engine.Camera", "Engine.Material", "Engine.MeshRenderer", "Engine.SkinnedMeshRenderer"}) {
        const TypeInfo* t = reg.Find(name, kEngineModule);
        ASSERT_NE(t, nullptr) << name;
    }
    EXPECT_TRUE(reg.Find("Engine.SkinnedMeshRenderer", kEngineModule)
                    ->IsSubclassOf(*reg.Find("Engine.Renderer", kEngineModule)));
}

}  // namespace
