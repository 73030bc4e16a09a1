// Projectiles: every pattern's count, indices, waits, directions and aim
// points; and flights that hit, pierce, home, fizzle on arrival, on an
// obstacle or of old age, sweep the whole way they moved, freeze while
// paused, end quietly without their owner, and come back clean from a pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/nyxUtil.h"
#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {
namespace {

using Pattern = Skill::ProjectileMoveMethod;

// Notes each projectile the patterns ask for instead of making it.
class PlanningSkill : public Skill {
    // Registered by name in the fixture's SetUp, so that the skill helper can make one on the hero
    // like any other skill class.
    NYX_CLASS(PlanningSkill, Skill)
public:
    // One recorded call. The position in the list is the order of launch, while i is the index the
    // pattern passed. The two part when projectiles go round several targets: five shots at two
    // targets are stored as 0, 1, 0, 1, 0.
    struct Made {
        int32_t i;
        float wait;
        Vector3 forward, aim;
        // Null unless the projectile is to home. The object belongs to the engine, so the pointer
        // holds just as long as the target lives.
        SceneObject* follow;
        Vector3 offset;
    };
    std::vector<Made> made;

protected:
    // The base version is not called, so no object is made and no delay has to be waited out.
    // Everything a pattern decided can be read as soon as Execute returns.
    void CreateProjectile(int32_t i, float waitTime, Vector3 forward, Vector3 aim, SceneObject* follow,
                          Vector3 offset) override {
        made.push_back({i, waitTime, forward, aim, follow, offset});
    }
};

// Keeps returned objects and hands them out again.
class ShelfPool : public nyxGame::InyxPool {
public:
    // Keeps a reference, so the engine must outlive the pool.
    explicit ShelfPool(platform::Engine& e) : engine(e) {}
    SceneObject* Instantiate(const SceneObject& original) override { return Take(original); }
    // Position and rotation are ignored. A reused object comes back where its last flight ended,
    // so the caller has to place it, and the pool test would notice if it did not.
    SceneObject* Instantiate(const SceneObject& original, Vector3, platform::Quaternion) override {
        return Take(original);
    }
    // The object is switched off and kept, not destroyed. Its components keep their fields from
    // the last flight, which is what lets a test see whether the skill resets them.
    void Destroy(SceneObject* object) override {
        object->SetActive(false);
        shelf.emplace_back(object);
        // Counts returns over the pool's whole life and is not lowered by Take, so one object
        // flown twice gives 2.
        ++returned;
    }
    // The object returned last goes out first, still inactive. The template matters only when the
    // shelf is empty, so this pool suits tests that use a single template.
    SceneObject* Take(const SceneObject& original) {
        if (!shelf.empty()) {
            SceneObject* o = shelf.back().Get();
            shelf.pop_back();
            return o;
        }
        return engine.Instantiate(original);
    }
    platform::Engine& engine;
    std::vector<platform::Ref<SceneObject>> shelf;
    int returned = 0;
};

// Signed angle in degrees between +z and the line from one point to the other, measured about the
// up axis. Height is dropped first, so only the level direction counts; a point straight ahead
// gives 0.
float Bearing(Vector3 from, Vector3 to) {
    return nyxCommon::nyxUtil::AngleSigned({0, 0, 1}, Vector3{to.x - from.x, 0, to.z - from.z}, {0, 1, 0});
}

class ProjectilePatterns : public SkillsFixture {
protected:
    // The base fixture goes first, since the engine, hero and helpers come from it. The test class
    // is registered before a skill of that class is asked for.
    void SetUp() override {
        SkillsFixture::SetUp();
        platform::Registry::Instance().Class<PlanningSkill>("SkillsTest.PlanningSkill", "ActorsTest");
        skill = LearnedSkill<PlanningSkill>("Volley");
        skill->deliveryMethod = Skill::DeliveryMethod::Projectile;
        skill->validTargetsMask = Skill::VT_RPGObject;
        // The two delays differ so that a wait shows its parts: launch k is expected at 0.5 + 0.25
        // * k seconds.
        skill->projectileCreateDelay = 0.5f;
        skill->projectileCreateDelayBetween = 0.25f;
        Frames(1);
    }
    PlanningSkill* skill = nullptr;
};

TEST_F(ProjectilePatterns, FaceDirectionSendsAllAlongTheAimToOnePoint) {
    // A count of zero and a negative count both launch nothing; -1 does not mean unlimited here.
    for (int32_t n : {0, -1}) {
        skill->maxEffects = n;
        skill->made.clear();
        skill->Execute(nullptr, {}, {});
        EXPECT_TRUE(skill->made.empty()) << n;
        // Ends the use just made, so that the next Execute starts afresh. The tests that use a
        // skill more than once do this in between.
        skill->ResetSkill();
    }
    skill->maxEffects = 3;
    skill->made.clear();
    skill->Execute(nullptr, {}, {});
    ASSERT_EQ(skill->made.size(), 3u);
    // The first waits for the create delay alone, and each later one adds the delay between: 0.5,
    // then 0.5 + 0.25, then 0.5 + 0.5.
    const float waits[] = {0.5f, 0.75f, 1.0f};
    for (int32_t i = 0; i < 3; ++i) {
        const auto& m = skill->made[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.i, i);
        EXPECT_FLOAT_EQ(m.wait, waits[i]);
        EXPECT_EQ(m.forward, Vector3(0, 0, 1));
        // All three share one point at the height of the start offset, ten units ahead of the
        // hero.
        EXPECT_EQ(m.aim, Vector3(0, 1, 10));
        EXPECT_EQ(m.follow, nullptr);
    }
}

TEST_F(ProjectilePatterns, AimDirectionFollowsTheTargetLocationAndStaysLevel) {
    using TL = nyxGame::ActorSkill::TargetLocation;
    skill->maxEffects = 1;
    // The selected point and the pointer's point are given separately, so that a row shows which
    // of them a target location reads. The wanted direction has length one.
    struct Row {
        TL location;
        bool level;
        Vector3 selected, mouse, want;
    };
    // Levelling drops the height before the length is made one: {3, 4, 0} becomes {3, 0, 0} and
    // then {1, 0, 0}. Without it {0, 3, 4} is divided by its length 5, giving {0, 0.6, 0.8}. The
    // first row offers points to the side, yet the owner's forward wins.
    const std::vector<Row> rows = {
        {TL::ActorDirection, true, {5, 0, 0}, {5, 0, 0}, {0, 0, 1}},
        {TL::AtSelected, true, {3, 4, 0}, {}, {1, 0, 0}},
        {TL::AtSelected, false, {0, 3, 4}, {}, {0, 0.6f, 0.8f}},
        {TL::AtClickPosition, true, {}, {-2, 0, 0}, {-1, 0, 0}},
        {TL::MouseDirection, true, {}, {0, 5, 0}, {0, 0, 1}},  // straight up leaves only the owner's forward
    };
    for (const Row& r : rows) {
        skill->targetLocation = r.location;
        skill->lockProjectileUpDown = r.level;
        EXPECT_NEAR(Vector3::Distance(skill->AimDirection(r.selected, r.mouse), r.want), 0, 1e-5f);
    }
}

TEST_F(ProjectilePatterns, AngledFromEachFansInWholeDegreeSteps) {
    skill->projectileMoveMethod = Pattern::AngledFromEach;
    skill->targetingAngle = 45;
    skill->maxEffects = 1;
    skill->Execute(nullptr, {}, {});
    ASSERT_EQ(skill->made.size(), 1u);
    // The create delay of 0.5 is set but does not apply to a lone projectile in this pattern,
    // unlike a fan, whose first one does wait for it.
    EXPECT_EQ(skill->made[0].wait, 0) << "one projectile goes at once";
    EXPECT_EQ(skill->made[0].aim, Vector3(0, 1, 10));

    // Where projectiles start: the hero stands at the origin and the start offset is one up and
    // half a unit forward. Bearings and distances of the fan are measured from here.
    const Vector3 start{0, 1, 0.5f};
    struct Row {
        int32_t count, angle;
        std::vector<float> bearings;
    };
    // The bearings follow from integer division. Three over 45 degrees start at -(45 / 2) = -22
    // and step by 45 / 2 = 22. Two step by 45 / 1, so they end at 23 and the fan is not quite
    // even. Four over 90 step by 30 from -45.
    const std::vector<Row> rows = {
        {3, 45, {-22, 0, 22}},
        {2, 45, {-22, 23}},
        {4, 90, {-45, -15, 15, 45}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        skill->ResetSkill();
        skill->made.clear();
        skill->maxEffects = r.count;
        skill->targetingAngle = r.angle;
        skill->Execute(nullptr, {}, {});
        ASSERT_EQ(skill->made.size(), static_cast<std::size_t>(r.count));
        for (std::size_t i = 0; i < skill->made.size(); ++i) {
            const auto& m = skill->made[i];
            EXPECT_EQ(m.i, static_cast<int32_t>(i));
            EXPECT_FLOAT_EQ(m.wait, 0.5f + 0.25f * static_cast<float>(i));
            // The fan lives in the aim points alone, so code that steered by the forward would
            // send the whole fan straight ahead.
            EXPECT_EQ(m.forward, Vector3(0, 0, 1)) << "forward stays unturned";
            EXPECT_NEAR(Bearing(start, m.aim), r.bearings[i], 1e-3f);
            // Each fanned point lies ten units from the start. The lone projectile's point is ten
            // from the hero, which is 9.5 from the start.
            EXPECT_NEAR(Vector3::Distance(start, m.aim), 10, 1e-4f);
        }
    }

    skill->ResetSkill();
    skill->made.clear();
    // In this pattern the flag swaps the even fan for random bearings within the same half angle.
    // In DirectToTarget the same flag turns on homing.
    skill->moveMethod_b_opt = true;
    skill->maxEffects = 20;
    skill->targetingAngle = 45;
    skill->Execute(nullptr, {}, {});
    std::set<int> distinct;
    for (const auto& m : skill->made) {
        const float b = Bearing(start, m.aim);
        EXPECT_GE(b, -22.001f);
        EXPECT_LE(b, 22.001f);
        // Bearings are rounded to hundredths of a degree, so that float noise does not make two
        // equal ones look different.
        distinct.insert(static_cast<int>(std::lround(b * 100)));
    }
    // More than five different values out of twenty asks for little, so an unlucky draw will not
    // fail the test, while an even pattern squeezed onto a few bearings would.
    EXPECT_GT(distinct.size(), 5u) << "a random spread";
}

TEST_F(ProjectilePatterns, DirectToTargetGoesRoundTheTargetsAndHomesWhenAsked) {
    skill->projectileMoveMethod = Pattern::DirectToTarget;
    skill->targetingAngle = 90;
    // More projectiles than the two targets placed below, so the pattern has to start over at the
    // first target.
    skill->maxEffects = 5;
    skill->targetingDistance = 5;
    // No target: a random spread around the forward, nothing followed.
    skill->Execute(nullptr, {}, {});
    ASSERT_EQ(skill->made.size(), 5u);
    for (const auto& m : skill->made) {
        EXPECT_EQ(m.follow, nullptr);
        EXPECT_EQ(m.forward, Vector3(0, 0, 1));
        // Half of the 90 degree cone to either side, with a little room for rounding.
        EXPECT_LE(std::abs(Bearing({0, 1, 0.5f}, m.aim)), 45.001f);
    }

    // Near is 2 units away and Far about 3.2, so the nearest takes index 0. Far stands some 18
    // degrees off the forward, inside the 45 allowed on each side.
    SceneObject* near = Thing("Near", {0, 0, 2}, 0.4f);
    SceneObject* far = Thing("Far", {1, 0, 3}, 0.5f);
    for (bool homing : {false, true}) {
        SCOPED_TRACE(homing);
        skill->ResetSkill();
        skill->made.clear();
        skill->moveMethod_b_opt = homing;
        skill->Execute(nullptr, {}, {});
        ASSERT_EQ(skill->made.size(), 5u);
        const int32_t order[] = {0, 1, 0, 1, 0};
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& m = skill->made[i];
            EXPECT_EQ(m.i, order[i]);
            EXPECT_FLOAT_EQ(m.wait, 0.5f + 0.25f * static_cast<float>(i)) << "the delay grows with each";
            SceneObject* target = order[i] == 0 ? near : far;
            const float h = order[i] == 0 ? 0.4f : 0.5f;  // half of each sphere's height
            EXPECT_EQ(m.offset, Vector3(0, h, 0));
            // A homing projectile gets the target's bare position and the height as a separate
            // offset, because the target may move. Otherwise the height is already part of the
            // fixed aim point. Adding the offset to the aim in both cases would count it twice.
            if (homing) {
                EXPECT_EQ(m.follow, target);
                EXPECT_EQ(m.aim, target->transform().position());
            } else {
                EXPECT_EQ(m.follow, nullptr);
                EXPECT_EQ(m.aim, target->transform().position() + Vector3(0, h, 0));
            }
        }
    }
    skill->ResetSkill();
    skill->made.clear();
    skill->maxEffects = 0;
    skill->Execute(nullptr, {}, {});
    EXPECT_TRUE(skill->made.empty());
}

TEST_F(ProjectilePatterns, ATargetWithoutAColliderIsAimedAtItsShareOfOneUnit) {
    skill->projectileMoveMethod = Pattern::DirectToTarget;
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->maxEffects = 1;
    // With no collider to measure, the height is taken as one unit, so 30 percent gives an aim 0.3
    // above the target's position.
    skill->hitHeightPercentage = 30;
    SceneObject* ghost = engine->CreateObject("Ghost");
    ghost->transform().SetPosition({0, 0, 3});
    skill->targetLocation = nyxGame::ActorSkill::TargetLocation::AtSelected;
    // The target is handed to Execute as the selected one. A search by overlap could not find an
    // object that has no collider.
    skill->targetingMethodMask = Skill::TM_Selected;
    Targetable* t = ghost->AddComponent<nyxGame::nyxObject>();
    skill->Execute(t, {0, 0, 3}, {});
    ASSERT_EQ(skill->made.size(), 1u);
    EXPECT_NEAR(skill->made[0].aim.y, 0.3f, 1e-6f);
}

// ---- flights ----

class ProjectileFlight : public SkillsFixture {
protected:
    // Here the skill is a plain one that makes real objects from the template, so the tests watch
    // events and objects over frames of 0.1 seconds.
    void SetUp() override {
        SkillsFixture::SetUp();
        skill = LearnedSkill("Bolt");
        skill->deliveryMethod = Skill::DeliveryMethod::Projectile;
        skill->validTargetsMask = Skill::VT_RPGObject;
        skill->projectileFabs = {platform::Ref<SceneObject>(Bolt())};
        skill->projectileMoveSpeed = 10;  // one unit a frame
        Frames(1);
    }
    // The name ends in the projectile's index. The second argument lets the search find inactive
    // objects too, which waiting projectiles are. The result is null once the object is gone.
    SceneObject* Flying(const char* name = "Bolt-projectile-0") const { return engine->Find(name, true); }
    Skill* skill = nullptr;
};

TEST_F(ProjectileFlight, AProjectileWaitsInvisibleThenFliesAndEndsAtItsFirstHit) {
    Thing("Target", {0, 1, 4.5f}, 0.3f);
    // The delay falls between the first frame's end at 0.1 seconds and the second's at 0.2, so the
    // test does not hang on rounding at a frame's edge.
    skill->projectileCreateDelay = 0.15f;
    skill->Execute(nullptr, {}, {});
    SceneObject* p = Flying();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->activeSelf()) << "still until it is made active";
    EXPECT_EQ(p->transform().position(), Vector3(0, 1, 0.5f));
    Frames(1);
    EXPECT_FALSE(p->activeSelf());
    Frames(1);
    EXPECT_TRUE(p->activeSelf());
    // The effect event belongs to the moment the projectile becomes active, not to the call of
    // Execute.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent:-"}));
    const auto effect = Of("SkillEffectEvent");
    EXPECT_EQ(effect[0].vars.at("projectileObject").second.AsObject(), p);
    EXPECT_EQ(*Var<Vector3>(effect[0], "targetLocation"), Vector3(0, 1, 10));
    // The sphere's near side is at 4.5 - 0.3 = 4.2, so the flight from 0.5 has 3.7 units to cover
    // at one a frame. Five frames are enough.
    Frames(5);
    ASSERT_EQ(Of("SkillHitEvent").size(), 1u);
    EXPECT_EQ(Trace().back(), "SkillHitEvent:Target");
    const auto hit = Of("SkillHitEvent")[0];
    EXPECT_NEAR(Var<Vector3>(hit, "hitPoint")->z, 4.2f, 1e-3f) << "where the ray met the sphere";
    // Gone by now, as it ended at the hit: the event had an object, not none.
    EXPECT_EQ(hit.vars.at("projectileObject").first, nyxCirqKit::VariableType::WorldObject);
    Frames(1);
    EXPECT_EQ(Flying(), nullptr) << "destroyed on its hit";
    EXPECT_TRUE(Of("SkillFizzleEvent").empty());
}

TEST_F(ProjectileFlight, AFastProjectileCannotPassThroughAThinTargetAndAStillOneStillTests) {
    // At speed 200 one frame covers 20 units, far more than the 0.3 thickness of the target, so
    // only a test along the whole path finds it. At speed 0 that path has no length, and the
    // target around the start must be found all the same.
    for (float speed : {200.0f, 0.0f}) {
        SCOPED_TRACE(speed);
        // The recorded events are kept by the fixture, and ResetSkill does not clear them. Left
        // over, the first round's hit would be counted in the second.
        seen.clear();
        skill->ResetSkill();
        skill->projectileMoveSpeed = speed;
        // The still one starts inside its target.
        SceneObject* target = Thing(speed > 0 ? "Thin" : "Around", speed > 0 ? Vector3{0, 1, 5} : Vector3{0, 1, 0.5f},
                                    0.15f);
        skill->Execute(nullptr, {}, {});
        Frames(3);
        EXPECT_EQ(Of("SkillHitEvent").size(), 1u);
        EXPECT_EQ(Trace().back(), "SkillHitEvent:" + target->name());
        // Removed before the next round, and given a frame to go, so that the next projectile can
        // meet just its own target.
        engine->Destroy(target);
        Frames(1);
    }
}

TEST_F(ProjectileFlight, APiercingProjectileHitsEachObjectOnce) {
    skill->destroyProjectileOnHit = false;
    skill->collisionRayWidth = 0.2f;
    // Each sphere is 1.2 deep, so a projectile moving one unit a frame touches it in more than one
    // frame. At z 2.5 and 3.5 it is inside the first one both times. The hit list keeps that down
    // to one event.
    Thing("First", {0, 1, 3}, 0.6f);
    Thing("Second", {0, 1, 6}, 0.6f);
    skill->Execute(nullptr, {}, {});
    // The way to the aim point is 9.5 units, so fourteen frames cover the arrival with some to
    // spare.
    Frames(14);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent:-",
                                                 "SkillHitEvent:First", "SkillHitEvent:Second",
                                                 "SkillFizzleEvent"}));
    const auto fizzle = Of("SkillFizzleEvent")[0];
    EXPECT_FALSE(*Var<bool>(fizzle, "wasObstacle"));
    EXPECT_NEAR(Vector3::Distance(*Var<Vector3>(fizzle, "fizzlePos"), {0, 1, 10}), 0, 1e-3f) << "on arrival";
}

TEST_F(ProjectileFlight, ARefusedObjectIsNotRememberedAndIsTriedAgain) {
    // Standing still, the projectile stays inside the character and tests it again in each frame.
    skill->projectileMoveSpeed = 0;
    skill->validTargetsMask = Skill::VT_HostileActor;
    SceneObject* c = Character("Turncoat", {0, 1, 0.5f}, nyxGame::StatusTowardsOther::Friendly);
    skill->Execute(nullptr, {}, {});
    // Two frames of contact with a friendly character, which the flags refuse.
    Frames(2);
    EXPECT_TRUE(Of("SkillHitEvent").empty());
    // The status changes while the two still touch. If the refusal had put the character on the
    // hit list, the next frame would skip it; only accepted hits may be remembered.
    c->GetComponent<nyxGame::Actor>()->statusTowardsPlayer = nyxGame::StatusTowardsOther::Hostile;
    Frames(1);
    EXPECT_EQ(Of("SkillHitEvent").size(), 1u);
}

TEST_F(ProjectileFlight, AnObstacleEndsTheFlightWithAFizzleAndSecondaryHitsWhenAsked) {
    Wall("Wall", {0, 1, 4}, {4, 4, 0.4f});
    // One unit beside the path, so the projectile itself misses it, but only about 1.2 from where
    // the flight meets the wall's face at z 3.8. That is within the secondary radius of 2.
    SceneObject* lurker = Thing("Lurker", {1, 1, 3.2f}, 0.2f);
    (void)lurker;
    skill->obstacleCheckMask = platform::LayerBit(8);
    skill->triggerSecondaryOnFizzle = true;
    skill->secondaryMaxTargets = 3;
    skill->secondaryRadius = 2;
    skill->maxFlightDistance = 20;
    skill->Execute(nullptr, {}, {});
    Frames(6);
    // The fizzle comes first and the secondary hit after it. The wall causes no hit event of its
    // own.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent:-",
                                                 "SkillFizzleEvent", "SkillSecondHitEvent:Lurker"}));
    EXPECT_TRUE(*Var<bool>(Of("SkillFizzleEvent")[0], "wasObstacle"));
    EXPECT_EQ(Flying(), nullptr);
}

TEST_F(ProjectileFlight, SecondaryHitsOnArrivalOnlyWhenNotLimitedToObstacles) {
    Thing("Waiting", {0.5f, 1, 3}, 0.2f);
    // Ends the flight in the open, at a point half a unit beside the waiting object.
    skill->maxFlightDistance = 3;
    skill->triggerSecondaryOnFizzle = true;
    skill->secondaryMaxTargets = 1;
    skill->secondaryRadius = 2;
    skill->validTargetsMask = Skill::VT_RPGObject;
    // With a thin ray the path passes 0.3 from the sphere's edge. A wide one could strike it
    // directly and no fizzle would come.
    skill->collisionRayWidth = 0;
    for (bool onlyObstacle : {true, false}) {
        SCOPED_TRACE(onlyObstacle);
        seen.clear();
        skill->ResetSkill();
        skill->triggerSecondaryOnFizzleOnlyIfObstacle = onlyObstacle;
        skill->Execute(nullptr, {}, {});
        Frames(5);
        EXPECT_EQ(Of("SkillFizzleEvent").size(), 1u);
        EXPECT_EQ(Of("SkillSecondHitEvent").size(), onlyObstacle ? 0u : 1u);
    }
}

TEST_F(ProjectileFlight, OldAgeEndsAFlightAndNoLifetimeMeansALongOne) {
    skill->projectileMoveSpeed = 1;
    // At speed 1 the aim point is some 95 frames away, so only age can end this flight. It runs
    // out between the second and the fourth frame.
    skill->maxLiveTime = 0.25f;
    skill->Execute(nullptr, {}, {});
    Frames(2);
    EXPECT_TRUE(Of("SkillFizzleEvent").empty());
    Frames(2);
    ASSERT_EQ(Of("SkillFizzleEvent").size(), 1u);

    skill->ResetSkill();
    // Zero does not mean instant death: 9999 seconds are put in its place.
    skill->maxLiveTime = 0;
    skill->Execute(nullptr, {}, {});
    Frames(2);
    SceneObject* p = Flying();
    ASSERT_NE(p, nullptr);
    // Two frames have run but just one step of 0.1 has been taken off, so the frame in which the
    // projectile becomes active does not count against its life.
    EXPECT_FLOAT_EQ(p->GetComponent<nyxGame::SkillProjectile>()->maxLiveTime, 9999 - 0.1f * 1);
}

TEST_F(ProjectileFlight, AHomingProjectileFollowsItsTarget) {
    skill->projectileMoveMethod = Pattern::DirectToTarget;
    skill->moveMethod_b_opt = true;
    skill->targetingDistance = 6;
    skill->targetingAngle = 90;
    SceneObject* hare = Thing("Hare", {0, 0, 5}, 0.3f);
    skill->Execute(nullptr, {}, {});
    Frames(2);
    hare->transform().SetPosition({3, 0, 5});
    // Tells the physics world about the move, so that the collider is at the new place when the
    // next frame tests for hits.
    world->SyncTransforms();
    Frames(8);
    ASSERT_EQ(Of("SkillHitEvent").size(), 1u);
    // The sphere now spans x 2.7 to 3.3. A projectile that kept to its first aim point would have
    // stayed near x 0.
    EXPECT_GT(Var<Vector3>(Of("SkillHitEvent")[0], "hitPoint")->x, 2) << "caught where it went";
}

TEST_F(ProjectileFlight, APausedGameFreezesProjectiles) {
    skill->projectileMoveSpeed = 1;
    // Long enough that the flight cannot end of age in the few frames used here.
    skill->maxLiveTime = 5;
    skill->Execute(nullptr, {}, {});
    Frames(2);
    SceneObject* p = Flying();
    ASSERT_NE(p, nullptr);
    const Vector3 at = p->transform().position();
    const float life = p->GetComponent<nyxGame::SkillProjectile>()->maxLiveTime;
    nyxGame::GameGlobal::Paused = true;
    Frames(3);
    EXPECT_EQ(p->transform().position(), at);
    // The lifetime has to stand still along with the position, or a long pause would use up
    // flights that never moved.
    EXPECT_FLOAT_EQ(p->GetComponent<nyxGame::SkillProjectile>()->maxLiveTime, life);
    // The flag is global, so it is cleared again as part of the test, which also shows that the
    // flight goes on.
    nyxGame::GameGlobal::Paused = false;
    Frames(1);
    EXPECT_NE(p->transform().position(), at);
}

TEST_F(ProjectileFlight, ProjectilesOfAGoneOwnerEndQuietlyWaitingOrFlying) {
    skill->maxEffects = 2;
    // Holds the second projectile back for half a second, so that after two frames one flies and
    // one still waits, and both cases are covered.
    skill->projectileCreateDelayBetween = 0.5f;
    skill->Execute(nullptr, {}, {});
    Frames(2);
    ASSERT_EQ(Of("SkillEffectEvent").size(), 1u) << "the first is flying, the second waits";
    skill->SetOwner(nullptr);
    seen.clear();
    // These 0.8 seconds reach past the second one's wait, so an effect event from it would have
    // been seen.
    Frames(8);
    EXPECT_TRUE(seen.empty()) << "no effect for the waiting one, no fizzle for the flying one";
    EXPECT_EQ(Flying(), nullptr);
    EXPECT_EQ(Flying("Bolt-projectile-1"), nullptr);
}

TEST_F(ProjectileFlight, WithoutTemplatesNothingFliesButTheUseStillCounts) {
    // The list is not empty, but neither entry holds a template, so the skill has to check the
    // entries and not just the length.
    skill->projectileFabs = {platform::Ref<SceneObject>(), platform::Ref<SceneObject>()};
    skill->ResetSkill();
    // Gives the use a length of its own, since no projectile is there to show that it happened.
    skill->executionTimeout = 0.5f;
    skill->Execute(nullptr, {}, {});
    EXPECT_TRUE(skill->IsExecuting());
    Frames(2);
    EXPECT_EQ(Flying(), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent"}));
}

TEST_F(ProjectileFlight, TheStartOffsetStaysOnTheSkillWhenProjectilesStartAtATaggedChild) {
    SceneObject* hand = engine->CreateObject("Hand");
    // Parented without keeping its world position. The hero stands unturned at the origin, so the
    // local position set next is also the world position.
    hand->SetParent(hero, false);
    hand->transform().SetLocalPosition({0.3f, 1.4f, 0.2f});
    hand->SetTag("Muzzle");
    skill->useVectorOffset = false;
    skill->projectileCreateAtTagged = "Muzzle";
    skill->Execute(nullptr, {}, {});
    SceneObject* p = Flying();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().position(), Vector3(0.3f, 1.4f, 0.2f));
    // The skill is used again and again, so a start point found for one use must not be written
    // over its own setting.
    EXPECT_EQ(skill->projectileCreateOffset, Vector3(0, 1, 0.5f)) << "the authored offset is kept";
    // Both projectiles would carry the same name, so the first is removed before Flying looks for
    // the second.
    engine->Destroy(p);
    Frames(1);
    skill->ResetSkill();
    skill->projectileCreateAtTagged = "";
    skill->Execute(nullptr, {}, {});
    ASSERT_NE(Flying(), nullptr);
    EXPECT_EQ(Flying()->transform().position(), Vector3()) << "no child: at the owner";
}

TEST_F(ProjectileFlight, APooledProjectileComesBackClean) {
    ShelfPool pool(*engine);
    Skill::SkillProjectilePool = &pool;
    // The projectile passes through the post and ends on arrival, so it goes back to the pool with
    // a filled hit list, which is the state the reset must clear.
    skill->destroyProjectileOnHit = false;
    Thing("Post", {0, 1, 3}, 0.4f);
    skill->maxFlightDistance = 5;
    skill->Execute(nullptr, {}, {});
    // The flight covers 4.5 units, from z 0.5 to 5, so seven frames include the arrival and the
    // return.
    Frames(7);
    ASSERT_EQ(pool.returned, 1);
    ASSERT_EQ(Of("SkillHitEvent").size(), 1u);
    // Noted while the shelf holds it, because the next use takes it off and the same object has to
    // be inspected then.
    SceneObject* first = pool.shelf.back().Get();
    seen.clear();
    skill->ResetSkill();
    skill->Execute(nullptr, {}, {});
    EXPECT_TRUE(pool.shelf.empty()) << "taken from the shelf";
    auto* p = first->GetComponent<nyxGame::SkillProjectile>();
    // With the post still listed, the second flight would pass through it without an event.
    EXPECT_TRUE(p->hitList.empty());
    // Hits are looked for between the previous position and the present one. A value left from the
    // last flight, near z 5, would make the first test sweep back across the post.
    EXPECT_EQ(p->prevPos, Vector3(0, 1, 0.5f));
    EXPECT_FALSE(first->activeSelf()) << "waiting again until made active";
    Frames(7);
    EXPECT_EQ(Of("SkillHitEvent").size(), 1u) << "the post is hit again by the new flight";
    // The same object came back a second time, so a used projectile returns to the pool as a new
    // one does.
    EXPECT_EQ(pool.returned, 2);
}

}  // namespace
}  // namespace skillstest
