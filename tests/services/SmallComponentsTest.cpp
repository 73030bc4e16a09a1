/*
 * Steps small scene components through simulated time and checks what they leave behind on their
 * objects. Each test builds a scene on the engine from the fixture, sets the component's fields,
 * runs a number of frames and then reads the result. As a frame is 0.1 s, the frame counts are the
 * real expectations: they sit just before and just after the moment something is due. Many steps
 * destroy objects or components, so a Ref, a fresh lookup or the log tells the outcome, and raw
 * pointers to what was destroyed must not be used again. The derived fixtures add a floor, a
 * camera with a tree, or a dying body to the common setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderComponents.h"
#include "platform/physics/Rigidbody.h"
#include "services/AutoDestroyTimeout.h"
#include "services/AutoDisableTimeout.h"
#include "services/FallToFloor.h"
#include "services/FollowTargetObject.h"
#include "services/ObjectCamRelationFade.h"
#include "services/ObjectDestroyerHandler.h"
#include "services/ServicesTypes.h"
#include "services/StartAnimStateWhenEnable.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using nyxGame::ObjectDestroyerHandler;
using Method = nyxGame::ObjectDestroyerHandler::DestroyMethod;

namespace {

// Frames are 0.1 s long.
class SmallComponentsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // Both registrations come before the base SetUp. They run again for every test on the same
        // Registry instance, so they have to bear being repeated.
        registerPlatformTypes(Registry::Instance());
        nyxGame::registerServicesTypes(Registry::Instance());
        EngineFixture::SetUp();
    }
};

// ---- timeouts ----

TEST_F(SmallComponentsTest, AutoDestroyTimeoutDestroysItsObjectAfterItsTime) {
    SceneObject* o = engine->CreateObject("Spark");
    Ref<SceneObject> ref(o);
    // Switched off before the component is added, so that the timeout is already 0.5 when the
    // switch-on starts the count. Added to an active object, the component could start with its
    // default time.
    o->SetActive(false);
    o->AddComponent<nyxGame::AutoDestroyTimeout>()->timeout = 0.5f;
    o->SetActive(true);  // the time counts from here
    // Four frames make 0.4 s, one short of the timeout; the fifth reaches 0.5 s and the Ref turns
    // false.
    Frames(4);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref) << "gone at 0.5 s";
}

TEST_F(SmallComponentsTest, AutoDestroyTimeoutKeepsItsFirstDestructionAcrossASwitchOffAndOn) {
    SceneObject* o = engine->CreateObject("Spark");
    Ref<SceneObject> ref(o);
    o->SetActive(false);
    o->AddComponent<nyxGame::AutoDestroyTimeout>()->timeout = 1;
    o->SetActive(true);  // due at 1 s
    Frames(3);
    o->SetActive(false);
    o->SetActive(true);  // asks again for 1.3 s; the first still counts
    // Three frames have passed, so six more end at 0.9 s and the next one at 1.0 s. Had the second
    // switch-on replaced the first request, the object would live until 1.3 s and the last check
    // would fail.
    Frames(6);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SmallComponentsTest, AutoDisableTimeoutSwitchesItsObjectOffOnce) {
    SceneObject* o = engine->CreateObject("Banner");
    o->SetActive(false);
    auto* c = o->AddComponent<nyxGame::AutoDisableTimeout>();
    c->timeout = 0.3f;
    o->SetActive(true);
    // Despite its name, the field holds the moment the time is up: switched on at time 0 with a
    // timeout of 0.3, it reads 0.3.
    EXPECT_FLOAT_EQ(c->startTime, 0.3f);
    // At 0.3 s exactly the object is still on and only the fourth frame switches it off. The
    // destroying timeout above differs: it is already gone on the frame that reaches its time.
    Frames(3);
    EXPECT_TRUE(o->activeSelf()) << "not past its time yet";
    Frames(1);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->GetComponent<nyxGame::AutoDisableTimeout>(), nullptr) << "the component removed itself";

    // With the component gone nothing counts any more, so a second switch-on lasts; ten frames are
    // well over the 0.3 s of the first round.
    o->SetActive(true);
    Frames(10);
    EXPECT_TRUE(o->activeSelf());
}

// ---- falling to the floor ----

TEST_F(SmallComponentsTest, FollowTargetObjectRidesOnItsTargetAfterTheFrameAndStopsWithoutOne) {
    SceneObject* leader = engine->CreateObject("Leader");
    SceneObject* ring = engine->CreateObject("Ring");
    auto* follow = ring->AddComponent<nyxGame::FollowTargetObject>();
    follow->target = leader;
    leader->transform().SetPosition({3, 0, 4});
    leader->transform().SetRotation(Quaternion::Euler({0, 90, 0}));
    Frames(1);
    EXPECT_EQ(ring->transform().position(), Vector3(3, 0, 4));
    EXPECT_NEAR(ring->transform().eulerAngles().y, 90, 1e-3);

    // Only the rotation is let go. The leader turns back to no rotation, so a ring still at 90
    // degrees shows that it kept its old one while the position went on following.
    follow->updateRotation = false;
    leader->transform().SetPosition({1, 2, 3});
    leader->transform().SetRotation(Quaternion{});
    Frames(1);
    EXPECT_EQ(ring->transform().position(), Vector3(1, 2, 3));
    EXPECT_NEAR(ring->transform().eulerAngles().y, 90, 1e-3);

    // Losing the target makes the follower switch itself off and stay where it last was, rather
    // than jump to some default place.
    engine->DestroyNow(leader);
    Frames(1);
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(ring->transform().position(), Vector3(1, 2, 3));
}

class FallToFloorTest : public SmallComponentsTest {
protected:
    void SetUp() override {
        SmallComponentsTest::SetUp();
        engine->AddService<PhysicsWorld>(*engine);
        SceneObject* floor = engine->CreateObject("Floor");
        floor->SetLayer(8);
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. The height of a
        // resting item is therefore the reach of its volume below its centre.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    }

    // An item whose pick-up volumes are triggers: one on it, one on a child.
    SceneObject* MakeItem() {
        SceneObject* item = engine->CreateObject("Item");
        item->transform().SetPosition({0, 3, 0});
        auto* box = item->AddComponent<BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        SceneObject* glow = engine->CreateObject("Glow");
        glow->SetParent(item);
        // Both volumes share one centre. The box reaches at most about 0.43 from it, at its
        // corners, so the sphere with its 0.6 touches the floor first however the item is turned.
        glow->transform().SetLocalPosition({0, 0, 0});
        auto* sphere = glow->AddComponent<SphereCollider>();
        sphere->radius = 0.6f;
        sphere->isTrigger = true;
        return item;
    }

    // Runs until the component has removed itself; false when it never does.
    bool FallUntilSettled(SceneObject* item, int maxFrames = 200) {
        // 200 frames are 20 s of fall. The component is looked up anew after each frame, because a
        // pointer kept from before would dangle once it has removed itself. After a true result
        // the caller's own pointer to it is dead as well.
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (!item->GetComponent<nyxGame::FallToFloor>()) return true;
        }
        return false;
    }
};

TEST_F(FallToFloorTest, ADroppedItemLandsOnTheFloorAndGetsItsTriggersBack) {
    SceneObject* item = MakeItem();
    auto* fall = item->AddComponent<nyxGame::FallToFloor>();
    // Without the random push the forward velocity is the only sideways motion, so the x speed can
    // be checked against exactly 1.
    fall->giveRandomPush = false;
    fall->forwardVelocity = {1, 0, 0};
    fall->freezeRotation = true;
    Frames(1);

    auto* rb = item->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr) << "a body for the fall";
    EXPECT_TRUE(fall->removeRB);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_TRUE(rb->freezeRotation());
    // The box on the item and the sphere on its child. The component has to remember which volumes
    // it made solid, since these are the ones to turn back into triggers after landing.
    ASSERT_EQ(fall->changedTriggers.size(), 2u);
    for (auto* c : item->GetComponentsInChildren<Collider>()) EXPECT_FALSE(c->isTrigger) << c->objectName();
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4);

    ASSERT_TRUE(FallUntilSettled(item));
    EXPECT_GT(item->transform().position().x, 0.3f) << "thrown forward";
    // Resting on the child's sphere (radius 0.6), the larger volume.
    EXPECT_NEAR(item->transform().position().y, 0.6f, 0.05f);
    for (auto* c : item->GetComponentsInChildren<Collider>()) EXPECT_TRUE(c->isTrigger) << c->objectName();
    // The body is looked for one frame after the component has gone, so its removal may lag behind
    // by that much.
    Frames(1);
    EXPECT_EQ(item->GetComponent<Rigidbody>(), nullptr) << "the added body goes again";
}

TEST_F(FallToFloorTest, AnObjectWithItsOwnBodyKeepsItAndItsRotationFreeze) {
    SceneObject* item = MakeItem();
    auto* rb = item->AddComponent<Rigidbody>();
    // Frozen before the component is added, so that it finds a body with a freeze to remember. The
    // fall lifts the freeze and the landing puts it back.
    rb->SetFreezeRotation(true);
    auto* fall = item->AddComponent<nyxGame::FallToFloor>();
    fall->giveRandomPush = false;
    Frames(1);
    EXPECT_FALSE(fall->removeRB);
    EXPECT_TRUE(fall->rotWasFrozen);
    EXPECT_FALSE(rb->freezeRotation()) << "turns freely while it falls";

    ASSERT_TRUE(FallUntilSettled(item));
    Frames(1);
    // The same pointer, not just any body: a body that was there before the fall must be neither
    // removed nor replaced.
    ASSERT_EQ(item->GetComponent<Rigidbody>(), rb);
    EXPECT_TRUE(rb->freezeRotation());
}

TEST_F(FallToFloorTest, TheRandomPushHopsUpAndSideways) {
    SceneObject* item = MakeItem();
    // Free to turn, the round volume would roll on for ever.
    item->AddComponent<nyxGame::FallToFloor>()->freezeRotation = true;
    Frames(1);
    const Vector3 v = item->GetComponent<Rigidbody>()->velocity();
    // The upward part is fixed at 1.5. Each sideways part is random in size, 1.5 to 2.5, and may
    // point either way, hence the absolute values below.
    EXPECT_NEAR(v.y, 1.5f, 1e-4);
    for (float side : {v.x, v.z}) {
        EXPECT_GE(std::fabs(side), 1.5f - 1e-4f);
        EXPECT_LE(std::fabs(side), 2.5f + 1e-4f);
    }
    EXPECT_TRUE(FallUntilSettled(item));
}

// ---- fading as the camera comes close ----

constexpr const char* kNoRenderers =
    "[Object Cam Relation Fade] The target object has no renderers. Disabling this component.";

class FadeTest : public SmallComponentsTest {
protected:
    void SetUp() override {
        SmallComponentsTest::SetUp();
        camObject = engine->CreateObject("Camera");
        camObject->SetTag("MainCamera");
        camObject->AddComponent<Camera>();
        shared = engine->AddAsset<Material>("Bark");
        shared->color = {0.2f, 0.4f, 0.6f, 1};
        tree = engine->CreateObject("Tree");
        trunk = tree->AddComponent<MeshRenderer>();
        // Trunk and crown start on the same material asset, so a fade that wrote into it would
        // show up in both and in the asset itself.
        trunk->SetSharedMaterial(shared);
        SceneObject* leaves = engine->CreateObject("Leaves");
        leaves->SetParent(tree);
        crown = leaves->AddComponent<SkinnedMeshRenderer>();
        crown->SetSharedMaterial(shared);
    }

    // The focus point sits 1.7 above the target: this puts it `d` ahead of the camera.
    void PlaceAt(float d) { tree->transform().SetPosition({0, -1.7f, d}); }

    // Plain pointers to things the engine made. A test that destroys one of them must not touch
    // its pointer afterwards.
    SceneObject* camObject = nullptr;
    SceneObject* tree = nullptr;
    Material* shared = nullptr;
    MeshRenderer* trunk = nullptr;
    SkinnedMeshRenderer* crown = nullptr;
};

TEST_F(FadeTest, TheObjectFadesBetweenTheTwoDistancesAndHidesCloser) {
    auto* fade = tree->AddComponent<nyxGame::ObjectCamRelationFade>();
    struct Step {
        float distance;
        bool shown;
        float alpha;  // of what the renderers show
    };
    // The values fit a fade from 2 down to 1, where alpha is the distance less 1: 1.5 gives 0.5
    // and 1.25 gives 0.25. At 0.5 the renderers are switched off and the alpha stays at the last
    // 0.25, so the order of the steps matters. The last step shows that moving away brings both
    // back.
    const Step steps[] = {
        {3, true, 1}, {1.5f, true, 0.5f}, {1.25f, true, 0.25f}, {0.5f, false, 0.25f}, {2.5f, true, 1},
    };
    for (const Step& s : steps) {
        PlaceAt(s.distance);
        Frames(1);
        // The two pointers have different types, and a braced list in a loop needs a single one,
        // hence the casts to the common base.
        for (RendererComponent* r : {static_cast<RendererComponent*>(trunk), static_cast<RendererComponent*>(crown)}) {
            EXPECT_EQ(r->enabled(), s.shown) << "at " << s.distance;
            EXPECT_NEAR(r->sharedMaterial()->color.a, s.alpha, 1e-5) << "at " << s.distance;
        }
    }
    EXPECT_EQ(fade->ren.size(), 2u);
    // The test set neither the camera nor the target: the component found the camera tagged
    // MainCamera and took its own object as the target.
    EXPECT_EQ(fade->cam.Get(), camObject->GetComponent<Camera>());
    EXPECT_EQ(fade->targetObject.Get(), tree);
    // The alpha went to each renderer's own copy; the shared asset is untouched.
    EXPECT_NE(trunk->sharedMaterial(), shared);
    EXPECT_NE(trunk->sharedMaterial(), crown->sharedMaterial());
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(trunk->sharedMaterial()->color, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(FadeTest, WithNoFadeBandTheObjectIsHiddenOrFullyShown) {
    auto* fade = tree->AddComponent<nyxGame::ObjectCamRelationFade>();
    // Equal distances leave a band of width zero, so there is no share of it to work out. 0.99
    // hides the object, while exactly 1.0 already shows it in full.
    fade->fadeDistance = 1;
    fade->hideDistance = 1;
    PlaceAt(0.99f);
    Frames(1);
    EXPECT_FALSE(trunk->enabled());
    PlaceAt(1.0f);
    Frames(1);
    EXPECT_TRUE(trunk->enabled());
    EXPECT_EQ(trunk->sharedMaterial()->color.a, 1.0f);
    EXPECT_EQ(trunk->sharedMaterial(), shared) << "nothing to change, so no copy";
}

TEST_F(FadeTest, ARendererDestroyedAtRunTimeIsDroppedAtTheNextFrameStep) {
    auto* fade = tree->AddComponent<nyxGame::ObjectCamRelationFade>();
    PlaceAt(5);
    Frames(1);
    ASSERT_EQ(fade->ren.size(), 2u);
    // One renderer is left, so the component drops the dead entry and carries on; only when the
    // last one goes does it report an error and switch itself off.
    engine->DestroyNow(crown);
    Frames(1);
    EXPECT_EQ(fade->ren.size(), 1u);
    EXPECT_TRUE(fade->enabled());

    engine->DestroyNow(trunk);
    // Cleared so that the error found below can only come from the frame after the last renderer
    // went.
    log->Clear();
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, kNoRenderers));
    EXPECT_FALSE(fade->enabled());
}

TEST_F(FadeTest, WithoutACameraOrRenderersTheComponentSwitchesItselfOff) {
    camObject->SetTag("Untagged");
    auto* noCam = tree->AddComponent<nyxGame::ObjectCamRelationFade>();
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Object Cam Relation Fade] No main camera found."));
    EXPECT_FALSE(noCam->enabled());

    // The tag goes back first, so that the second component gets past the camera check and fails
    // for its lack of renderers alone.
    camObject->SetTag("MainCamera");
    SceneObject* bare = engine->CreateObject("Bare");
    auto* noRen = bare->AddComponent<nyxGame::ObjectCamRelationFade>();
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, kNoRenderers));
    EXPECT_FALSE(noRen->enabled());
}

TEST_F(FadeTest, ATargetDestroyedAtRunTimeStopsTheFadeQuietly) {
    SceneObject* holder = engine->CreateObject("Holder");
    auto* fade = holder->AddComponent<nyxGame::ObjectCamRelationFade>();
    // The fade sits on another object and so outlives its target. A lost target counts as a normal
    // end without an error, unlike a target that has lost all its renderers.
    fade->targetObject = tree;
    PlaceAt(5);
    Frames(1);
    engine->DestroyNow(tree);
    log->Clear();
    Frames(3);
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// ---- removal after death ----

// Stands in for the actor: it steps the remover in every frame step.
class Corpse : public Component {
    NYX_CLASS(Corpse, Component)
public:
    // A plain member and no component of its own: it moves on only when its owner calls
    // StepRemoval.
    ObjectDestroyerHandler remover;
    std::vector<float> heights;
    void FrameStep() override {
        remover.StepRemoval();
        // Noted after the removal step, so the last entry is the height this frame ended with.
        heights.push_back(transform().position().y);
    }
};

class RemovalTest : public SmallComponentsTest {
protected:
    Corpse* Die(Method method, float delay = 10, float speed = 1, float depth = 1) {
        SceneObject* o = engine->CreateObject("Goblin");
        o->transform().SetPosition({2, 0, 3});
        ref = o;
        Corpse* c = o->AddComponent<Corpse>();
        // All settings go in before BeginRemoval, which works from them at once: the end point of
        // the sinking can be read straight after it. The returned pointer lives only as long as
        // the body, so check ref before using it.
        c->remover.method = method;
        c->remover.opt_a = depth;
        c->remover.opt_b = speed;
        c->remover.opt_c = delay;
        c->remover.BeginRemoval(o);
        return c;
    }
    Ref<SceneObject> ref;
};

TEST_F(RemovalTest, DoNothingKeepsTheBody) {
    Corpse* c = Die(Method::DoNothing);
    EXPECT_TRUE(c->remover.done);
    // 15 s, well past the delay of 10 s that Die passes by default; this method must ignore it.
    Frames(150);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->transform().position(), Vector3(2, 0, 3));
}

TEST_F(RemovalTest, DestroyRemovesTheBodyAfterItsDelayOrAtOnce) {
    Die(Method::Destroy);
    // 9.9 s, then 10.1 s: one frame of room on either side keeps rounding in the summed frame
    // times from deciding the result.
    Frames(99);
    EXPECT_TRUE(ref) << "still there before 10 s";
    Frames(2);
    EXPECT_FALSE(ref);

    Die(Method::Destroy, 0);
    Frames(1);
    EXPECT_FALSE(ref) << "no delay: gone in the frame of death";
}

TEST_F(RemovalTest, SinkAndDestroyWaitsThenSinksOneUnitAtOneUnitASecond) {
    Corpse* c = Die(Method::SinkAndDestroy);
    EXPECT_FALSE(c->remover.done);
    // The end point is the place of death lowered by the depth: y goes from 0 to -1, while x and z
    // stay.
    EXPECT_EQ(c->remover.pos, Vector3(2, -1, 3));
    Frames(95);
    ASSERT_TRUE(ref);
    EXPECT_EQ(c->heights.back(), 0.0f) << "still waiting at 9.5 s";
    Frames(10);
    ASSERT_TRUE(ref);
    // Half a second at one unit a second comes to about -0.5. The range of -0.51 to -0.29 accepts
    // three to five frames of sinking, so the exact frame in which it starts does not matter.
    EXPECT_NEAR(c->heights.back(), -0.4f, 0.11f) << "sinking at 10.5 s";
    EXPECT_EQ(ref->transform().position().x, 2.0f);
    // This ends at 11.5 s; 10 s of waiting and 1 s of sinking are over by then. The body takes its
    // Corpse along, so c is not to be used from here on.
    Frames(10);
    EXPECT_FALSE(ref) << "removed once down";
}

TEST_F(RemovalTest, ASinkSpeedOfZeroOrBelowRemovesTheBodyOnceTheDelayIsOver) {
    // At such a speed the body would never get down to its depth, and waiting for that would keep
    // it for ever. It goes when the delay of 1 s ends instead: still there at 0.9 s, gone at 1.2
    // s.
    for (float speed : {0.0f, -2.0f}) {
        Corpse* c = Die(Method::SinkAndDestroy, 1, speed);
        Frames(9);
        ASSERT_TRUE(ref) << "speed " << speed;
        Frames(3);
        EXPECT_FALSE(ref) << "speed " << speed;
        (void)c;
    }
}

TEST_F(RemovalTest, ABodyRemovedBySomeoneElseEndsTheSinking) {
    SceneObject* other = engine->CreateObject("Keeper");
    Corpse* keeper = other->AddComponent<Corpse>();
    SceneObject* body = engine->CreateObject("Body");
    keeper->remover.method = Method::SinkAndDestroy;
    // No delay, so the remover is already at work on the body when it vanishes. The remover
    // belongs to another object and is still stepped afterwards; it has to notice the loss and
    // finish.
    keeper->remover.opt_c = 0;
    keeper->remover.BeginRemoval(body);
    engine->DestroyNow(body);
    Frames(2);
    EXPECT_TRUE(keeper->remover.done);
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
}

// ---- start animator state when enabled ----

// A door machine: Closed by default, Open on request; no clips needed to
// follow its states.
AnimatorController* DoorMachine(Engine& engine) {
    auto* m = engine.AddAsset<AnimatorController>("door");
    auto layer = std::make_shared<AnimatorControllerLayer>();
    // The order counts: Closed goes in first and is the state a new door shows.
    for (const char* name : {"Closed", "Open"}) {
        auto st = std::make_shared<AnimatorState>();
        st->name = name;
        layer->states.push_back(st);
    }
    m->layers.push_back(layer);
    m->Rebuild();
    return m;
}

TEST_F(SmallComponentsTest, StartAnimStateWhenEnablePlaysItsStateEachTimeItsObjectIsSwitchedOn) {
    AnimatorController* machine = DoorMachine(*engine);
    SceneObject* blueprint = engine->CreateBlueprint("Door");
    // Its own switch-on comes before the animator's: the state must still hold.
    auto* start = blueprint->AddComponent<nyxGame::StartAnimStateWhenEnable>();
    auto* animator = blueprint->AddComponent<Animator>();
    animator->runtimeAnimatorController = machine;
    start->animator = animator;
    start->stateName = "Open";

    SceneObject* door = engine->Instantiate(*blueprint);
    auto* copy = door->GetComponent<nyxGame::StartAnimStateWhenEnable>();
    Animator* doorAnimator = door->GetComponent<Animator>();
    // The copy points to the animator of the new door, not to the one on the blueprint it was made
    // from.
    EXPECT_EQ(copy->animator.Get(), doorAnimator);
    EXPECT_EQ(copy->hash, Animator::StringToHash("Open"));
    EXPECT_EQ(doorAnimator->GetCurrentAnimatorStateInfo(0).name, "Open");

    Frames(3);
    // Moved away from Open by hand, so that finding Open again after the switch-on is the
    // component's doing. A normalized time of 0 means that the state starts from its beginning.
    doorAnimator->Play("Closed");
    door->SetActive(false);
    door->SetActive(true);
    EXPECT_EQ(doorAnimator->GetCurrentAnimatorStateInfo(0).name, "Open");
    EXPECT_EQ(doorAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(SmallComponentsTest, StartAnimStateWhenEnableWithoutAnAnimatorOrANameDoesNothing) {
    AnimatorController* machine = DoorMachine(*engine);
    SceneObject* blueprint = engine->CreateBlueprint("Door");
    auto* animator = blueprint->AddComponent<Animator>();
    animator->runtimeAnimatorController = machine;
    blueprint->AddComponent<nyxGame::StartAnimStateWhenEnable>()->stateName = "Open";  // no animator
    blueprint->AddComponent<nyxGame::StartAnimStateWhenEnable>()->animator = animator;  // no name

    SceneObject* door = engine->Instantiate(*blueprint);
    // A hash of 0 stands for nothing to play, and either missing part is enough to leave it so.
    // The order of adding also fixes the indexes used below: 0 has the name, 1 has the animator.
    for (auto* s : door->GetComponents<nyxGame::StartAnimStateWhenEnable>()) EXPECT_EQ(s->hash, 0);
    EXPECT_EQ(door->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Closed");

    // The hash is made at creation only: a name given later plays nothing.
    auto* late = door->GetComponents<nyxGame::StartAnimStateWhenEnable>()[1];
    late->stateName = "Open";
    door->SetActive(false);
    door->SetActive(true);
    EXPECT_EQ(door->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Closed");

    // An animator removed after creation leaves a state to play but nobody to play it.
    auto* named = door->GetComponents<nyxGame::StartAnimStateWhenEnable>()[0];
    named->animator = door->GetComponent<Animator>();
    // Set by hand, since creation left it at 0. Otherwise the component would have nothing to play
    // and the missing animator would never come into question.
    named->hash = Animator::StringToHash("Open");
    engine->DestroyNow(door->GetComponent<Animator>());
    door->SetActive(false);
    door->SetActive(true);
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
    EXPECT_EQ(log->Count(LogLevel::Exception), 0u);
}

}  // namespace
