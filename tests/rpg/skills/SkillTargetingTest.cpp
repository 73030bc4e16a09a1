// Which objects a use affects: the type rule as a table of flags and
// statuses, cones as a table of angles, line of sight through walls, the
// collection limits, secondary hits, the pick under the pointer, the range
// and facing tests, and the events of instant and delayed delivery in order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/NumberText.h"
#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {
namespace {

using nyxGame::StatusTowardsOther;
using TL = nyxGame::ActorSkill::TargetLocation;

class SkillTargeting : public SkillsFixture {
protected:
    // Delivery is left as the skill has it by default, which is instant, so these tests need no
    // projectiles; AttemptHit is called directly where a contact is wanted.
    void SetUp() override {
        SkillsFixture::SetUp();
        skill = LearnedSkill("Sweep");
        Frames(1);
    }
    // Keeps the order of the list, as many tests here are about nearest first. An empty entry
    // shows as "-", so it fails a comparison and does not crash it.
    static std::vector<std::string> NamesOf(const Skill::TargetList& list) {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(t ? t->objectName() : "-");
        return out;
    }
    Skill* skill = nullptr;
};

TEST_F(SkillTargeting, TheTypeRuleFollowsTheFlagsAndTheStatusTowardsTheTarget) {
    SceneObject* crate = Thing("Crate", {0, 0, 1});
    SceneObject* wolf = Character("Wolf", {1, 0, 0}, StatusTowardsOther::Hostile);
    SceneObject* deer = Character("Deer", {2, 0, 0}, StatusTowardsOther::Neutral);
    SceneObject* monk = Character("Monk", {3, 0, 0}, StatusTowardsOther::Friendly);
    SceneObject* plain = engine->CreateObject("Plain");
    // A bare Targetable, neither an object nor an actor, so none of the flags may let it through.
    auto* unknown = plain->AddComponent<Targetable>();
    // One set of flags and the answer expected for each of the six candidates.
    struct Row {
        int32_t mask;
        bool crate, wolf, deer, monk, player, unknown;
    };
    // The hero passes under two flags, its own and the one for friendly actors, while the monk
    // passes only under the latter. The last row shows that flags add up.
    const std::vector<Row> rows = {
        {0, false, false, false, false, false, false},
        {Skill::VT_RPGObject, true, false, false, false, false, false},
        {Skill::VT_HostileActor, false, true, false, false, false, false},
        {Skill::VT_NeutralActor, false, false, true, false, false, false},
        {Skill::VT_FriendlyActor, false, false, false, true, true, false},
        {Skill::VT_Player, false, false, false, false, true, false},
        {Skill::VT_HostileActor | Skill::VT_NeutralActor | Skill::VT_RPGObject, true, true, true, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mask);
        skill->validTargetsMask = r.mask;
        EXPECT_EQ(skill->IsValidTargetableType(T(crate)), r.crate);
        EXPECT_EQ(skill->IsValidTargetableType(T(wolf)), r.wolf);
        EXPECT_EQ(skill->IsValidTargetableType(T(deer)), r.deer);
        EXPECT_EQ(skill->IsValidTargetableType(T(monk)), r.monk);
        EXPECT_EQ(skill->IsValidTargetableType(heroController), r.player) << "the hero towards itself is friendly";
        EXPECT_EQ(skill->IsValidTargetableType(unknown), r.unknown);
        // Null is refused under each set of flags, so callers may pass on a lookup that found
        // nothing.
        EXPECT_FALSE(skill->IsValidTargetableType(nullptr));
    }
}

TEST_F(SkillTargeting, TargetLayersComeFromTheFlags) {
    const int32_t player = platform::LayerBit(18), npc = platform::LayerBit(19), object = platform::LayerBit(20);
    // Layers are coarser than the type rule. An actor flag brings in both the player's layer and
    // the npc layer whatever the status, so what an overlap finds must still go through
    // IsValidTargetableType.
    const std::vector<std::pair<int32_t, int32_t>> rows = {
        {0, 0},
        {Skill::VT_Player, player},
        {Skill::VT_RPGObject, object},
        {Skill::VT_FriendlyActor, player | npc},
        {Skill::VT_NeutralActor | Skill::VT_RPGObject, player | npc | object},
    };
    for (const auto& [flags, layers] : rows) {
        skill->validTargetsMask = flags;
        EXPECT_EQ(skill->TargetLayerMask(), layers) << flags;
    }
}

TEST_F(SkillTargeting, ConesOfEveryWidthCollectNearestFirst) {
    // Bearings from the hero's forward (+z), nearer ones first.
    const std::vector<std::pair<const char*, float>> placed = {
        {"Ahead", 0}, {"Right20", 20}, {"Left40", -40}, {"Right80", 80}, {"Behind", 180}};
    // Each object stands 0.2 further out than the one before, from 1.0 to 1.8. The order by
    // distance is thus the order of the list, and all are within the targeting distance of 2.
    float d = 1.0f;
    for (const auto& [name, bearing] : placed) {
        const float rad = bearing * platform::kDeg2Rad;
        // Sine goes to x and cosine to z, so bearing 0 is straight ahead and 90 is to the right.
        Thing(name, {std::sin(rad) * d, 0, std::cos(rad) * d}, 0.1f);
        d += 0.2f;
    }
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->targetingDistance = 2;
    // Zero means no limit for this collection, so only the angle decides who is left out.
    skill->maxEffects = 0;
    const std::vector<std::string> all = {"Ahead", "Right20", "Left40", "Right80", "Behind"};
    // The angle is the whole width, so half of it counts on each side: 45 allows 22.5, which takes
    // in 20 but not 40. 355 allows 177.5 and loses the one at 180. Below 5 and above 355 the cone
    // is treated as a full circle, which is why 4 finds everything and 5 only what is ahead.
    const std::vector<std::pair<int32_t, std::vector<std::string>>> rows = {
        {0, all},
        {4, all},
        {5, {"Ahead"}},
        {45, {"Ahead", "Right20"}},
        {90, {"Ahead", "Right20", "Left40"}},
        {180, {"Ahead", "Right20", "Left40", "Right80"}},
        {355, {"Ahead", "Right20", "Left40", "Right80"}},
        {356, all},
        {360, all},
    };
    for (const auto& [angle, want] : rows) {
        skill->targetingAngle = angle;
        EXPECT_EQ(NamesOf(skill->CollectTargetsBasedOnTargetingLocation(nullptr, {}, {})), want) << angle;
    }
}

TEST_F(SkillTargeting, SelfAndSelectedComeFirstAndCountTowardTheLimit) {
    SceneObject* near = Character("Near", {0, 0, 1}, StatusTowardsOther::Friendly);
    Character("Far", {0, 0, 1.5f}, StatusTowardsOther::Friendly);
    // The furthest of the three, so its place before Near can come only from being selected.
    SceneObject* chosen = Character("Chosen", {0, 0, 1.8f}, StatusTowardsOther::Friendly);
    skill->validTargetsMask = Skill::VT_FriendlyActor;
    skill->targetingMethodMask = Skill::TM_Self | Skill::TM_Selected | Skill::TM_Auto;
    struct Row {
        int32_t max;
        std::vector<std::string> want;
    };
    // The hero and the selected one use up places: with a limit of 2 nobody is left to find by
    // overlap. Without a limit they still appear once each, although the overlap finds them again.
    const std::vector<Row> rows = {
        {1, {"Hero"}},
        {2, {"Hero", "Chosen"}},
        {3, {"Hero", "Chosen", "Near"}},
        {0, {"Hero", "Chosen", "Near", "Far"}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(NamesOf(skill->CollectTargets(T(chosen), r.max, {}, {0, 0, 1}, 0, 3, false)), r.want) << r.max;
    }
    skill->targetingMethodMask = Skill::TM_Auto;
    // The last argument leaves out the selected object. The hero is missing too: it is friendly
    // and in reach, but without the Self flag the search does not add it.
    EXPECT_EQ(NamesOf(skill->CollectTargets(T(near), 0, {}, {0, 0, 1}, 0, 3, true)),
              (std::vector<std::string>{"Far", "Chosen"}))
        << "the selected object left out when asked";
    skill->targetingMethodMask = Skill::TM_Selected;
    EXPECT_EQ(NamesOf(skill->CollectTargets(T(near), 0, {}, {0, 0, 1}, 0, 3, false)),
              std::vector<std::string>{"Near"})
        << "no overlap without Auto";
}

TEST_F(SkillTargeting, NoCandidateIsDroppedForABufferThatIsTooSmall) {
    // A condition of the test, not its result: the shared buffer must start smaller than the
    // twelve boxes, or nothing would be proved.
    ASSERT_LE(nyxGame::GameGlobal::colliderHits.size(), 5u);
    // The boxes run from x -1.6 to 1.7 at z 1, so the furthest is just under 2 away and well
    // inside the distance of 3.
    for (int i = 0; i < 12; ++i) Thing("Box" + platform::FormatInt(i), {0.3f * static_cast<float>(i) - 1.6f, 0, 1}, 0.1f);
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->targetingDistance = 3;
    skill->targetingAngle = 0;
    skill->maxEffects = 0;
    EXPECT_EQ(skill->CollectTargetsBasedOnTargetingLocation(nullptr, {}, {}).size(), 12u);
}

TEST_F(SkillTargeting, WallsOnTheObstacleLayersHideTargets) {
    Thing("Open", {-1, 0, 3});
    Thing("Hidden", {1, 0, 3});
    Thing("OverLowWall", {3.2f, 0, 3});
    // Covers x 0 to 1 at z 1.5. The line from the hero to Hidden crosses there at x 0.5 and is
    // blocked, while the line to Open crosses at x -0.5 and is free.
    Wall("Wall", {0.5f, 1.5f, 1.5f}, {1, 3, 0.2f});
    // Stands across the line to the third target, which crosses at x 1.6, but is only one unit
    // high. The sight line runs above that, so the target stays visible.
    Wall("LowWall", {1.5f, 0.5f, 1.5f}, {1, 1, 0.2f});
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->targetLocation = TL::AtClickPosition;
    skill->targetingRadius = 5;
    skill->maxEffects = 0;
    EXPECT_EQ(skill->CollectTargetsBasedOnTargetingLocation(nullptr, {}, {1, 0, 3}).size(), 3u) << "no mask: no test";
    skill->obstacleCheckMask = platform::LayerBit(8);
    // The search is centred on the clicked point, yet sight is tested from the hero. Seen from the
    // click, which lies right at Hidden, no wall would be in between.
    EXPECT_EQ(NamesOf(skill->CollectTargetsBasedOnTargetingLocation(nullptr, {}, {1, 0, 3})),
              (std::vector<std::string>{"Open", "OverLowWall"}));
}

TEST_F(SkillTargeting, ProjectileContactHitsOnceAndTheTwoNearestAroundItSecondarily) {
    SceneObject* struck = Character("Struck", {0, 0, 5}, StatusTowardsOther::Hostile);
    Character("Near", {1, 0, 5}, StatusTowardsOther::Hostile);
    Character("Middle", {0, 0, 6.5f}, StatusTowardsOther::Hostile);
    // At 1.4 from the struck one it is nearer than Middle at 1.5, but the screen stands between.
    // It must not use up one of the two places, or Middle would be missing.
    Character("Behind", {-1.4f, 0, 5}, StatusTowardsOther::Hostile);
    // The nearest of all, left out because the type rule holds for secondary hits as well.
    Character("Friend", {0.5f, 0, 4.5f}, StatusTowardsOther::Friendly);
    Wall("Screen", {-1.2f, 1.5f, 5}, {0.2f, 3, 2});
    skill->validTargetsMask = Skill::VT_HostileActor;
    skill->secondaryMaxTargets = 2;
    skill->secondaryRadius = 5;
    skill->secondaryObstacleCheckMask = platform::LayerBit(8);
    SceneObject* bolt = engine->CreateObject("Bolt");
    // True means that the hit was accepted and its events were raised, secondary ones included,
    // before the call returned.
    EXPECT_TRUE(skill->AttemptHit(struck, {0, 1, 4.6f}, bolt));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillHitEvent:Struck", "SkillSecondHitEvent:Near",
                                                 "SkillSecondHitEvent:Middle"}));
    for (const auto& s : seen) {
        EXPECT_EQ(*Var<Vector3>(s, "hitPoint"), Vector3(0, 1, 4.6f)) << "all at the contact point";
        EXPECT_EQ(s.vars.at("projectileObject").second.AsObject(), bolt);
    }
    seen.clear();
    // Refusal gives false and raises nothing, so a caller can tell it from a hit and try again
    // later.
    EXPECT_FALSE(skill->AttemptHit(engine->Find("Friend"), {}, bolt)) << "the type rule, no line of sight";
    EXPECT_FALSE(skill->AttemptHit(Wall("Rock", {9, 0, 9}, {1, 1, 1}), {}, bolt)) << "nothing to target";
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkillTargeting, ThePickUnderThePointerWidensOnlyForPointerAndCrosshairSkills) {
    // The sphere spans x 0.1 to 0.7, so a thin ray going down at x 0 misses it by 0.1, and a width
    // of 0.5 is enough to touch it.
    Thing("Lamp", {0.4f, 0, 5}, 0.3f);
    skill->validTargetsMask = Skill::VT_RPGObject;
    const platform::Ray down{{0, 10, 5}, {0, -1, 0}};
    EXPECT_EQ(skill->FindValidTargetAt(down), nullptr) << "a thin ray misses";
    skill->targetSelectionRayWidth = 0.5f;
    EXPECT_EQ(skill->FindValidTargetAt(down), nullptr) << "ActorDirection keeps the thin ray";
    // The width was set before this, so the change of target location alone turns the miss into a
    // find.
    skill->targetLocation = TL::MouseOver;
    Targetable* found = skill->FindValidTargetAt(down);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectName(), "Lamp");
}

TEST_F(SkillTargeting, RangeSendsTheActorToNineTenthsOfTheDistanceOnTheLineToThePoint) {
    skill->targetingDistance = 2;
    Vector3 wanted;
    skill->targetLocation = TL::AtClickPosition;
    EXPECT_TRUE(skill->DistanceAcceptable({}, {}, {0, 0, 1.5f}, wanted, nullptr));
    // When the point is in range the wanted position is not written, so a caller should read it
    // only after a false.
    EXPECT_EQ(wanted, Vector3());
    EXPECT_FALSE(skill->DistanceAcceptable({}, {}, {0, 0, 10}, wanted, nullptr));
    // The actor stops at nine tenths of the range from the point: 10 - 0.9 * 2 = 8.2. Stopping
    // short of the full range leaves room for small errors on arrival.
    EXPECT_NEAR(wanted.z, 8.2f, 1e-5f);
    skill->targetLocation = TL::ActorDirection;
    // Skills that go along the actor's forward accept at once, even with points 50 units away.
    EXPECT_TRUE(skill->DistanceAcceptable({}, {0, 0, 50}, {0, 0, 50}, wanted, nullptr)) << "no point to reach";
}

TEST_F(SkillTargeting, EdgeToEdgeRangeMeasuresToTheProbedEdgeAndAMissedProbeToTheTarget) {
    SceneObject* ogre = Thing("Ogre", {0, 0, 5});
    // With this on, the range counts to the near edge found by a probe, not to the target's
    // centre.
    heroController->useEdgeToEdge = true;
    heroController->lastTargetPos = {100, 0, 100};
    skill->targetLocation = TL::AtSelected;
    skill->targetingDistance = 2;
    Vector3 wanted;
    EXPECT_FALSE(skill->DistanceAcceptable({}, {0, 0, 5}, {}, wanted, T(ogre)));
    EXPECT_NEAR(heroController->lastCalcedTargetPos.z, 4.5f, 1e-3f) << "the sphere's near side";
    // From the edge at 5 - 0.5 = 4.5 the actor keeps 0.9 * 2 = 1.8 away, which gives 2.7.
    EXPECT_NEAR(wanted.z, 2.7f, 1e-3f);

    // A target the probe cannot see: walk to where it stands, not to the old edge.
    SceneObject* ghost = engine->CreateObject("Ghost");
    ghost->transform().SetPosition({0, 0, 8});
    // It has no collider, so the probe has nothing to meet.
    auto* ghostTarget = ghost->AddComponent<nyxGame::nyxObject>();
    EXPECT_FALSE(skill->DistanceAcceptable({}, {0, 0, 8}, {}, wanted, ghostTarget));
    EXPECT_EQ(heroController->lastCalcedTargetPos, Vector3(0, 0, 8));
    // The fallback is the target's own position: 8 - 1.8 = 6.2. Had the ogre's edge at 4.5 been
    // kept, the answer would have been 2.7 again.
    EXPECT_NEAR(wanted.z, 6.2f, 1e-3f);
}

TEST_F(SkillTargeting, FacingWantsTheLevelDirectionToThePoint) {
    struct Row {
        TL location;
        Vector3 target, mouse;
        bool ok;
        Vector3 wanted;
    };
    // Height is ignored, so a target three units up but straight ahead is faced already. Each
    // location reads its own point: the click row fails because of the pointer at the left, though
    // the target is ahead. The last row is about one degree off and still accepted, so facing has
    // a tolerance.
    const std::vector<Row> rows = {
        {TL::ActorDirection, {5, 0, 0}, {5, 0, 0}, true, {0, 0, 1}},
        {TL::AtSelected, {0, 3, 5}, {}, true, {0, 0, 1}},
        {TL::AtSelected, {5, 0, 0}, {}, false, {1, 0, 0}},
        {TL::AtClickPosition, {0, 0, 5}, {-5, 0, 0}, false, {-1, 0, 0}},
        {TL::MouseDirection, {}, {0.1f, 0, 5}, true, Vector3(0.1f, 0, 5).Normalized()},
    };
    for (const Row& r : rows) {
        skill->targetLocation = r.location;
        Vector3 wanted;
        // The wanted direction is written whether the answer is true or false, unlike the wanted
        // position of the range test.
        EXPECT_EQ(skill->FacingAcceptable({0, 0, 1}, r.target, r.mouse, wanted), r.ok);
        EXPECT_NEAR(Vector3::Distance(wanted, r.wanted), 0, 1e-5f);
    }
}

TEST_F(SkillTargeting, CameraAimsLookingStraightDownFallBackToTheOwnersForward) {
    SceneObject* camObject = engine->CreateObject("Camera");
    // Looking straight down, the camera's forward has no level part, so no direction can be made
    // from it.
    camObject->transform().SetRotation(platform::Quaternion::Euler({90, 0, 0}));
    nyxGame::Player::Camera = camObject->AddComponent<platform::Camera>();
    // Turned to face +x, so that the owner's forward differs from the world's +z and the test can
    // tell which one was used.
    hero->transform().SetRotation(platform::Quaternion::Euler({0, 90, 0}));
    skill->targetLocation = TL::CameraDirection;
    Vector3 wanted;
    EXPECT_TRUE(skill->FacingAcceptable(hero->transform().forward(), {}, {}, wanted));
    EXPECT_NEAR(Vector3::Distance(wanted, {1, 0, 0}), 0, 1e-4f);
}

TEST_F(SkillTargeting, AnInstantSkillRaisesEveryEffectThenEveryHitWithItsSecondaries) {
    Thing("Near", {0, 0, 1}, 0.2f);
    // About 0.67 from Near, inside the secondary radius of 1, so each of the two is the other's
    // secondary target.
    Thing("Far", {0.3f, 0, 1.6f}, 0.2f);
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->maxEffects = 2;
    skill->secondaryMaxTargets = 1;
    skill->secondaryRadius = 1;
    skill->Execute(nullptr, {}, {});
    // An object can be hit both directly and as a secondary: being struck once does not take it
    // out of the search around the other one.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent:Near", "SkillEffectEvent:Far",
                           "SkillHitEvent:Near", "SkillSecondHitEvent:Far", "SkillHitEvent:Far",
                           "SkillSecondHitEvent:Near"}));
    const auto hits = Of("SkillHitEvent");
    ASSERT_EQ(hits.size(), 2u);
    // The sphere of radius 0.2 is 0.4 high, and half of that is added to the target's position.
    // The effect event below carries the bare position instead.
    EXPECT_NEAR(Var<Vector3>(hits[0], "hitPoint")->y, 0.2f, 1e-5f) << "half of the collider's height";
    EXPECT_TRUE(hits[0].vars.at("projectileObject").second.IsNone());
    const auto effects = Of("SkillEffectEvent");
    // No projectile is involved, so the forward stays zero; listeners should not take it for a
    // direction.
    EXPECT_EQ(*Var<Vector3>(effects[0], "projectileForward"), Vector3());
    EXPECT_EQ(*Var<Vector3>(effects[0], "targetLocation"), Vector3(0, 0, 1));
}

TEST_F(SkillTargeting, ADelayedHitLooksAgainWhenItFalls) {
    SceneObject* stays = Thing("Stays", {0, 0, 1}, 0.2f);
    SceneObject* leaves = Thing("Leaves", {0.2f, 0, 1.5f}, 0.2f);
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->maxEffects = 0;
    // Falls between the second frame, at 0.2 seconds, and the third, at 0.3, so the frame in which
    // the hits fall is certain.
    skill->instantHitDelay = 0.25f;
    skill->Execute(nullptr, {}, {});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent", "SkillEffectEvent:Stays",
                                                 "SkillEffectEvent:Leaves"}));
    seen.clear();
    // Out of reach after its effect was shown but before the hit. One object takes its place, so
    // the two events must come from two separate searches.
    leaves->transform().SetPosition({0, 0, 30});
    Thing("Arrives", {-0.2f, 0, 1.5f}, 0.2f);
    Frames(2);
    EXPECT_TRUE(seen.empty()) << "not yet";
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"SkillHitEvent:Stays", "SkillHitEvent:Arrives"}));
    (void)stays;
}

TEST_F(SkillTargeting, ASelectedTargetDestroyedDuringTheDelayCountsAsNone) {
    SceneObject* mark = Thing("Mark", {0, 0, 1}, 0.2f);
    skill->validTargetsMask = Skill::VT_RPGObject;
    skill->targetLocation = TL::AtSelected;
    // Runs out in the second frame, by which time the target is gone. The three frames below reach
    // past that moment.
    skill->instantHitDelay = 0.15f;
    skill->Execute(T(mark), {0, 0, 1}, {});
    ASSERT_EQ(Of("SkillEffectEvent").size(), 1u);
    // The waiting hit was queued with this target, so it has to notice the loss when it falls due
    // and not use the old pointer.
    engine->Destroy(mark);
    seen.clear();
    Frames(3);
    EXPECT_TRUE(seen.empty());
    // The entry leaves the queue even though it hit nothing, so it is not tried again in later
    // frames.
    EXPECT_TRUE(skill->delayedHits.empty());
}

}  // namespace
}  // namespace skillstest
