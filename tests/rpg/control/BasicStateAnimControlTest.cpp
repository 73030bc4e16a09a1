// The state-machine driver feeding the game's warrior machine from a
// character whose controller reports the velocity and ground state the test
// sets, standing over a floor: the parameters for each kind of motion, the
// ground probe, death and restore, and what start refuses.
#include <gtest/gtest.h>

#include "rpg/control/BasicStateAnimControl.h"
#include "tests/rpg/control/AnimDriverTestUtil.h"

using namespace nyxGame;
using controltest::AnimDriverFixture;
using platform::Vector3;

namespace {

class BasicStateAnimControlTest : public AnimDriverFixture {
protected:
    void SetUp() override {
        AnimDriverFixture::SetUp();
        for (const char* name : {"idle", "walk", "run"}) Clip(std::string("humanoid_warrior/") + name, 1, platform::WrapMode::Loop);
        Clip("humanoid_warrior/die", 1, platform::WrapMode::Once);
        machine = controltest::LoadWarriorMachine(*engine);
    }

    platform::SceneObject* Floor(bool trigger = false) {
        platform::SceneObject* floor = engine->CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        auto* box = floor->AddComponent<platform::BoxCollider>();
        box->size = {20, 1, 20};
        box->isTrigger = trigger;
        return floor;
    }
    // The character at the height, its capsule of radius 0.4 standing on
    // its position when asked, with the machine's animator and the driver.
    BasicStateAnimControl* Driven(float height = 0, bool capsule = true) {
        hero = Character();
        hero->transform().SetPosition({0, height, 0});
        if (capsule) {
            auto* c = hero->AddComponent<platform::CharacterController>();
            c->radius = 0.4f;
            c->center = {0, 1, 0};
        }
        animator = hero->AddComponent<platform::Animator>();
        animator->runtimeAnimatorController = machine;
        driver = hero->AddComponent<BasicStateAnimControl>();
        return driver;
    }
    std::string StateName() {
        const platform::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        return std::string(info.name);
    }

    platform::AnimatorController* machine = nullptr;
    platform::SceneObject* hero = nullptr;
    platform::Animator* animator = nullptr;
    BasicStateAnimControl* driver = nullptr;
};

struct MotionCase {
    const char* label;
    float height;
    Vector3 velocity;
    bool controllerGrounded;
    bool triggerFloor;
    float speed, forward, leftRight;
    bool grounded;
    float jump;  // the parameter's value; 0 when it is never set
    const char* state;
};

class StateParameters : public BasicStateAnimControlTest, public ::testing::WithParamInterface<MotionCase> {};

INSTANTIATE_TEST_SUITE_P(
    Motions, StateParameters,
    ::testing::Values(
        MotionCase{"Standing", 0, {}, true, false, 0, 0, 0, true, 0, "Idle"},
        MotionCase{"WalkingAhead", 0, {0, 0, 3}, true, false, 3, 3, 0, true, 0, "Walk"},
        MotionCase{"Running", 0, {0, 0, 5}, true, false, 5, 5, 0, true, 0, "Run"},
        MotionCase{"StrafingRight", 0, {3, 0, 0}, true, false, 3, 0, 3, true, 0, "Walk"},
        MotionCase{"BackingLeft", 0, {-1, 0, -2}, true, false, 2.236068f, -2, -1, true, 0, "Walk"},
        // Rising just after a jump: the floor right below is not looked for.
        MotionCase{"RisingFromAJump", 0, {0, 4, 0}, false, false, 4, 0, 0, false, 4, "Walk"},
        // Coming down onto the floor within half a second: no downward speed.
        MotionCase{"TouchingDown", 0, {0, -2, 0}, false, false, 2, 0, 0, true, 0, "Walk"},
        MotionCase{"FallingHighUp", 5, {0, -2, 0}, false, false, 2, 0, 0, false, -2, "Walk"},
        MotionCase{"OnATriggerVolumeAlone", 0, {}, true, true, 0, 0, 0, false, 0, "Idle"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(StateParameters, FeedsTheMachineFromTheController) {
    const MotionCase& k = GetParam();
    Floor(k.triggerFloor);
    Driven(k.height);
    mover->velocity = k.velocity;
    mover->grounded = k.controllerGrounded;
    Frames(10);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), k.speed);
    // Damped over 0.1 s: settled within a second.
    EXPECT_NEAR(animator->GetFloat("Forward"), k.forward, 0.01f);
    EXPECT_NEAR(animator->GetFloat("LeftRight"), k.leftRight, 0.01f);
    EXPECT_EQ(animator->GetBool("Grounded"), k.grounded);
    EXPECT_EQ(driver->grounded, k.grounded);
    EXPECT_FLOAT_EQ(animator->GetFloat("Jump"), k.jump);
    EXPECT_EQ(StateName(), k.state);
    EXPECT_FLOAT_EQ(driver->groundCheckRadius, 0.4f);
    EXPECT_FALSE(animator->applyRootMotion);
}

TEST_F(BasicStateAnimControlTest, TheForwardParameterApproachesTheSpeedRatherThanJumping) {
    Floor();
    Driven();
    Frames(1);
    mover->velocity = {0, 0, 3};
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 3);
    const float first = animator->GetFloat("Forward");
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 3);
    Frames(1);
    EXPECT_GT(animator->GetFloat("Forward"), first);
}

struct ProbeCase {
    const char* label;
    bool ownVolume;  // the volume below is the character's own
    bool grounded;
};

class GroundProbe : public BasicStateAnimControlTest, public ::testing::WithParamInterface<ProbeCase> {};

INSTANTIATE_TEST_SUITE_P(Volumes, GroundProbe,
                         ::testing::Values(ProbeCase{"OwnVolumeIsNotGround", true, false},
                                           ProbeCase{"AnotherVolumeIsGround", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Floating 2 high over the floor with a thin slab 0.4 below the feet, within
// twice the probe's radius of 0.5 (no capsule: the default radius stays).
TEST_P(GroundProbe, SkipsTheCharactersOwnVolumes) {
    const ProbeCase& k = GetParam();
    Floor();
    Driven(2, false);
    platform::SceneObject* holder = hero;
    if (!k.ownVolume) {
        holder = engine->CreateObject("Slab");
        holder->transform().SetPosition({0, 2, 0});
    }
    auto* slab = holder->AddComponent<platform::BoxCollider>();
    slab->size = {1, 0.1f, 1};
    slab->center = {0, -0.45f, 0};
    Frames(2);
    EXPECT_FLOAT_EQ(driver->groundCheckRadius, 0.5f);
    EXPECT_EQ(driver->grounded, k.grounded);
}

TEST_F(BasicStateAnimControlTest, DeathSetsDeadAndFiresTheTriggerOnceAndRestoreClearsDeadOnly) {
    Floor();
    Driven();
    Frames(2);
    mover->OnDeath();
    EXPECT_TRUE(animator->GetBool("Dead"));
    Frames(3);
    EXPECT_EQ(StateName(), "Dead");
    const float into = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(3);
    // Not entered again: the trigger was taken once.
    EXPECT_EQ(StateName(), "Dead");
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, into);
    mover->OnRestore();
    EXPECT_FALSE(animator->GetBool("Dead"));
    Frames(5);
    EXPECT_EQ(StateName(), "Idle");
}

TEST_F(BasicStateAnimControlTest, AChildModelsOwnAnimatorIsRemovedAtStart) {
    Floor();
    Driven();
    platform::SceneObject* model = engine->CreateObject("Model");
    model->SetParent(hero);
    auto* childAnimator = model->AddComponent<platform::Animator>();
    platform::Ref<platform::Animator> kept(childAnimator);
    Frames(2);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(driver->animator.Get() == animator);
}

struct RefusalCase {
    const char* label;
    bool animator;
    bool controller;
    const char* error;
};

class StateDriverRefusal : public BasicStateAnimControlTest, public ::testing::WithParamInterface<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Refusals, StateDriverRefusal,
    ::testing::Values(
        RefusalCase{"NoAnimator", false, true, "[BasicStateAnimControl] No Animator found. Disabling this component."},
        RefusalCase{"NoController", true, false,
                    "[BasicStateAnimControl] No character controller found. Disabling this component"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(StateDriverRefusal, SwitchesItselfOff) {
    const RefusalCase& k = GetParam();
    platform::SceneObject* o = engine->CreateObject("Hero");
    // Made before its character: a controller added later is still found at start.
    driver = o->AddComponent<BasicStateAnimControl>();
    if (k.animator) (animator = o->AddComponent<platform::Animator>())->runtimeAnimatorController = machine;
    if (k.controller) {
        o->AddComponent<actorstest::BareActor>();
        mover = o->AddComponent<controltest::SteeredController>();
    }
    Frames(3);
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{k.error});
    if (mover) {
        mover->OnDeath();
        mover->OnRestore();
        Frames(1);
    }
}

}  // namespace
