// A skill's timers and phases over frame steps of 0.1 s, its veto, the
// shared cooldown, repeating by queueing itself, and copying a definition.
#include <gtest/gtest.h>

#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {
namespace {

// Notes the actor's "OnUsesSkill" broadcast among the program's events.
class UsesSkillEar : public platform::Component {
    NYX_CLASS(UsesSkillEar, platform::Component)
public:
    // Not owned, and used without a null check: it must be set before the actor's first skill use.
    // SetUp points it at the fixture's own list.
    std::vector<rpgeventstest::Seen>* sink = nullptr;
    void OnUsesSkill(platform::Variant) { sink->push_back({"OnUsesSkill", {}}); }
};

// Adds an ear on the hero to the shared fixture, so the skill's events and the actor's broadcast
// land in one list, seen, and their relative order can be checked. Tests set a skill's fields
// directly, call Execute and step time with Frames, one frame being 0.1 s.
class SkillPhases : public SkillsFixture {
protected:
    void SetUp() override {
        SkillsFixture::SetUp();
        platform::Registry::Instance()
            .Class<UsesSkillEar>("SkillsTest.UsesSkillEar", "ActorsTest")
            .Receiver("OnUsesSkill", &UsesSkillEar::OnUsesSkill);
        // The receiver is registered before the component is added, and sink is set at once, so no
        // broadcast can reach an ear without a list.
        hero->AddComponent<UsesSkillEar>()->sink = &seen;
    }
    // The extra frame lets a newly learned skill settle into idle with its object switched off,
    // the state the phase table asserts before it calls Execute.
    Skill* Started(const std::string& name) {
        Skill* s = LearnedSkill(name);
        Frames(1);
        return s;
    }
};

struct Phase {
    // A running total, not a step from the previous entry, so entries must be in ascending order.
    int frames;  // stepped since Execute
    bool executing, cooling, active;
};
struct PhaseRow {
    const char* name;
    float execution, cooldown, hitDelay;
    std::vector<Phase> phases;
};

TEST_F(SkillPhases, TimersRunOutInTheirOrderAndTheObjectGoesOffAtTheFirstIdleFrame) {
    // With 0.25 s of execution, 0.15 and 0.05 remain after frames 1 and 2, and frame 3 ends it.
    // Frame 3 takes nothing off the cooldown: its 0.15 s falls to 0.05 in frame 4 and runs out in
    // frame 5. CoolingDown() is nevertheless true from Execute on. In the delayed hit row the
    // skill is ready while its object is still on, because readiness looks at the two timers and
    // not at pending hits.
    const std::vector<PhaseRow> rows = {
        // The cooldown counts only once the execution time is over.
        {"execute then cool",
         0.25f, 0.15f, 0,
         {{0, true, true, true}, {1, true, true, true}, {2, true, true, true}, {3, false, true, true},
          {4, false, true, true}, {5, false, false, false}}},
        // No execution time: the cooldown counts from the first frame.
        {"cool only", 0, 0.15f, 0, {{0, false, true, true}, {1, false, true, true}, {2, false, false, false}}},
        // Nothing to wait for: off again within Execute.
        {"instant idle", 0, 0, 0, {{0, false, false, false}}},
        // A pending delayed hit keeps the object on until it is done.
        {"delayed hit", 0, 0, 0.25f,
         {{0, false, false, true}, {1, false, false, true}, {2, false, false, true}, {3, false, false, false}}},
    };
    for (const PhaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        Skill* s = Started(row.name);
        ASSERT_FALSE(s->gameObject().activeSelf()) << "an idle skill is off";
        s->executionTimeout = row.execution;
        s->cooldownTimeout = row.cooldown;
        s->instantHitDelay = row.hitDelay;
        s->validTargetsMask = Skill::VT_RPGObject;
        s->Execute(nullptr, {}, {});
        int stepped = 0;
        for (const Phase& p : row.phases) {
            // Steps just the difference to the last entry. The entry for frame 0 steps nothing and
            // so sees the state Execute itself left behind.
            Frames(p.frames - stepped);
            stepped = p.frames;
            SCOPED_TRACE(p.frames);
            EXPECT_EQ(s->IsExecuting(), p.executing);
            EXPECT_EQ(s->CoolingDown(), p.cooling);
            EXPECT_EQ(s->IsReady(), !p.executing && !p.cooling);
            EXPECT_EQ(s->gameObject().activeSelf(), p.active);
            // Timers stop at zero: three steps of 0.1 s taken from 0.25 would otherwise leave
            // -0.05.
            EXPECT_GE(s->executeTimer, 0);
            EXPECT_GE(s->cooldownTimer, 0);
        }
    }
}

TEST_F(SkillPhases, AUseRaisesValidateActivateAndTellsTheActor) {
    Skill* s = Started("Shout");
    s->Execute(nullptr, {1, 2, 3}, {4, 5, 6});
    // Comparing the whole list also shows that learning the skill and its idle frame record no
    // events.
    EXPECT_EQ(Names(), (std::vector<std::string>{"SkillValidateEvent", "SkillActivateEvent", "OnUsesSkill"}));
    const auto activate = Of("SkillActivateEvent");
    ASSERT_EQ(activate.size(), 1u);
    // The two positions differ in each component, so swapping Execute's second and third arguments
    // would be noticed.
    EXPECT_EQ(*Var<Vector3>(activate[0], "selectedPos"), Vector3(1, 2, 3));
    EXPECT_EQ(*Var<Vector3>(activate[0], "mouseClickPos"), Vector3(4, 5, 6));
}

TEST_F(SkillPhases, AVetoChangesNothingButStillStartsTheSharedCooldown) {
    catalogue->globalCooldownValue = 0.7f;
    Skill* s = Started("Shout");
    s->useGlobalCooldown = true;
    // A cooldown still running does not stop Execute from asking for validation; checking
    // readiness is up to the caller. The odd value also shows below that a refused use neither
    // restarts nor clears this timer.
    s->cooldownTimer = 0.05f;
    allow = false;
    s->Execute(nullptr, {}, {});
    EXPECT_EQ(Names(), std::vector<std::string>{"SkillValidateEvent"});
    EXPECT_FLOAT_EQ(Skill::GlobalCooldown, 0.7f);
    EXPECT_FLOAT_EQ(s->cooldownTimer, 0.05f);
    EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(SkillPhases, TheSharedCooldownHoldsOnlyThePlayersSkillsThatUseIt) {
    Skill* s = Started("Shout");
    // The value is static, shared by all skills. This skill's own cooldown timer is idle, so the
    // answers below depend on the shared value, the flag and whether the owner is the player.
    Skill::GlobalCooldown = 0.5f;
    EXPECT_FALSE(s->CoolingDown()) << "a skill without the flag";
    s->useGlobalCooldown = true;
    EXPECT_TRUE(s->CoolingDown());
    heroController->player = false;
    heroActor->SetIsPlayer(false);
    EXPECT_FALSE(s->CoolingDown()) << "a non-player character's skill";
}

TEST_F(SkillPhases, WithoutAHandlerTheSkillStillTimesAndDelivers) {
    Skill* s = LearnedSkill("Mute", false);
    Frames(1);
    s->executionTimeout = 0.25f;
    s->Execute(nullptr, {}, {});
    EXPECT_TRUE(s->IsExecuting());
    EXPECT_TRUE(s->gameObject().activeSelf());
    // The ear is on the hero here too, so the empty list means that OnUsesSkill is not broadcast
    // either when the skill has no handler.
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkillPhases, ARepeatingSkillQueuesItselfWithItsFirstTargetsUntilSomethingElseIsQueued) {
    Skill* s = Started("Flurry");
    Skill* other = Started("Kick");
    s->autoQueue = true;
    SceneObject* dummy = Thing("Dummy", {0, 0, 1});
    // Target, position and mouse position all differ, so each queued field can be traced to its
    // own argument.
    s->Execute(T(dummy), {0, 0, 1}, {2, 0, 2});
    EXPECT_EQ(heroActor->queuedSkill(), s);
    EXPECT_EQ(heroActor->queuedSkill_SelectedObject.Get(), T(dummy));
    EXPECT_EQ(heroActor->queuedSkill_TargetPosition, Vector3(0, 0, 1));
    EXPECT_EQ(heroActor->queuedSkill_MousePosition, Vector3(2, 0, 2));

    heroActor->ClearQueuedSkill();
    EXPECT_TRUE(heroActor->QueueSkillForExecution(other, false, nullptr, {}, {}));
    s->Execute(nullptr, {}, {});
    EXPECT_EQ(heroActor->queuedSkill(), other) << "another skill queued in between wins";

    heroActor->ClearQueuedSkill();
    // autoQueue is still on, so the empty queue below is due to this flag alone.
    s->canBeQueued = false;
    s->Execute(nullptr, {}, {});
    EXPECT_EQ(heroActor->queuedSkill(), nullptr) << "repeating needs canBeQueued too";
}

TEST_F(SkillPhases, QueueingAnswersWhetherTheSkillIsNowTheQueuedOne) {
    using TL = nyxGame::ActorSkill::TargetLocation;
    Skill* kick = Started("Kick");
    Skill* aimed = Started("Aimed");
    aimed->targetLocation = TL::AtSelected;
    aimed->validTargetsMask = Skill::VT_RPGObject;
    Skill* slow = Started("Slow");
    slow->canBeQueued = false;
    // With canBeQueued off, a running cooldown makes queueing fail instead of letting the skill
    // wait its turn.
    slow->cooldownTimer = 1;

    EXPECT_TRUE(heroActor->QueueSkillForExecution(kick, false, nullptr, {}, {}));
    EXPECT_FALSE(heroActor->QueueSkillForExecution(aimed, true, nullptr, {}, {})) << "another is queued";
    EXPECT_EQ(heroActor->queuedSkill(), kick);
    heroActor->ClearQueuedSkill();
    EXPECT_FALSE(heroActor->QueueSkillForExecution(slow, false, nullptr, {}, {})) << "cooling down";
    EXPECT_FALSE(heroActor->QueueSkillForExecution(aimed, false, nullptr, {}, {})) << "nothing selected";
    EXPECT_EQ(heroActor->queuedSkill(), nullptr);
    // The target argument stays null in the next call, so the selection has to come from the
    // controller.
    heroController->selectedTarget = T(Thing("Post", {0, 0, 2}));
    EXPECT_TRUE(heroActor->QueueSkillForExecution(aimed, false, nullptr, {}, {}));
    EXPECT_FALSE(heroActor->QueueSkillForExecution(kick, false)) << "not one the actor learned";
    EXPECT_EQ(heroActor->queuedSkill(), aimed);
}

TEST_F(SkillPhases, ANonPlayerWithNothingSelectedAimsAtItsOwnPosition) {
    Skill* kick = Started("Kick");
    heroController->player = false;
    heroActor->SetIsPlayer(false);
    hero->transform().SetPosition({3, 0, 4});
    // Leaves {9, 9, 9} behind as the last positions. The next call passes zeros, so the expected
    // {3, 0, 4} can come neither from its arguments nor from leftovers.
    ASSERT_TRUE(heroActor->QueueSkillForExecution(kick, true, nullptr, {9, 9, 9}, {9, 9, 9}));
    heroActor->ClearQueuedSkill();
    ASSERT_TRUE(heroActor->QueueSkillForExecution(kick, false, nullptr, {}, {}));
    EXPECT_EQ(heroActor->queuedSkill_MousePosition, Vector3(3, 0, 4)) << "not what the last use left";
    EXPECT_EQ(heroActor->queuedSkill_TargetPosition, Vector3(3, 0, 4));
}

TEST_F(SkillPhases, ResetReturnsToIdleAndDropsDelayedHits) {
    Skill* s = Started("Slow");
    s->executionTimeout = 1;
    s->cooldownTimeout = 1;
    s->instantHitDelay = 1;
    s->validTargetsMask = Skill::VT_RPGObject;
    s->Execute(nullptr, {}, {});
    // Makes sure there is a pending hit to drop; otherwise the empty list after the reset would
    // prove nothing.
    ASSERT_EQ(s->delayedHits.size(), 1u);
    s->ResetSkill();
    EXPECT_TRUE(s->IsReady());
    EXPECT_TRUE(s->delayedHits.empty());
    // ResetSkill makes the skill ready at once, but the object is checked for being off after the
    // next frame.
    Frames(1);
    EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(SkillPhases, DelayedHitsOfADeadOrGoneOwnerAreDroppedWithoutEvents) {
    Skill* s = Started("Slow");
    Thing("Dummy", {0, 0, 1});
    s->instantHitDelay = 0.15f;
    s->validTargetsMask = Skill::VT_RPGObject;
    s->Execute(nullptr, {}, {});
    s->SetOwner(nullptr);
    // Execute has already raised its own events; clearing them leaves just what the frames below
    // might add. The hit falls due in frame 2, as 0.15 s is used up by two steps, so three frames
    // go past it.
    seen.clear();
    Frames(3);
    EXPECT_TRUE(s->delayedHits.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkillPhases, CopyingADefinitionCopiesEverySetting) {
    Skill* a = LearnedSkill("Source", false);
    a->instantHitDelay = 0.5f;
    a->lockProjectileUpDown = false;
    a->targetSelectionRayWidth = 0.3f;
    a->crosshairOffset = {1, 2, 3};
    a->cooldownTimeout = 4;
    a->validTargetsMask = Skill::VT_HostileActor;
    a->projectileFabs = {platform::Ref<SceneObject>(Bolt())};
    a->def->screenName = "Source";
    Skill* b = LearnedSkill("Copy", false);
    a->CopyTo(*b);
    // The ids are equal in value but are separate objects, and so are the definitions, so the copy
    // shares neither with its source. The projectile blueprints, by contrast, are references to
    // the same object in both skills.
    EXPECT_TRUE(b->id == a->id);
    EXPECT_NE(b->id.get(), a->id.get()) << "its own identifier object";
    EXPECT_EQ(b->def->screenName, "Source");
    EXPECT_NE(b->def.get(), a->def.get());
    EXPECT_FLOAT_EQ(b->instantHitDelay, 0.5f);
    EXPECT_FALSE(b->lockProjectileUpDown);
    EXPECT_FLOAT_EQ(b->targetSelectionRayWidth, 0.3f);
    EXPECT_EQ(b->crosshairOffset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(b->cooldownTimeout, 4);
    EXPECT_EQ(b->validTargetsMask, Skill::VT_HostileActor);
    ASSERT_EQ(b->projectileFabs.size(), 1u);
    EXPECT_EQ(b->projectileFabs[0].Get(), a->projectileFabs[0].Get());
}

TEST_F(SkillPhases, ALearnedCopyKeepsTheBlueprintsSettings) {
    SceneObject* fab = engine->CreateBlueprint("Fireball");
    Skill* bp = fab->AddComponent<Skill>();
    bp->def->screenName = "Fireball";
    bp->deliveryMethod = Skill::DeliveryMethod::Projectile;
    bp->projectileMoveSpeed = 25;
    bp->validTargetsMask = Skill::VT_HostileActor;
    bp->projectileCreateOffset = {0.5f, 1.5f, 1};
    // LearnSkill is given just the id, so the blueprint has to be in the catalogue before the
    // call.
    catalogue->skillFabs.emplace_back(fab);
    nyxGame::ActorSkill* learned = heroActor->LearnSkill(bp->id, true, false);
    // LearnSkill returns the base type; the cast gives access to the Skill settings and proves
    // that the learned instance is a Skill.
    auto* copy = dynamic_cast<Skill*>(learned);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().name(), "Skill: Fireball");
    EXPECT_EQ(copy->deliveryMethod, Skill::DeliveryMethod::Projectile);
    EXPECT_FLOAT_EQ(copy->projectileMoveSpeed, 25);
    EXPECT_EQ(copy->validTargetsMask, Skill::VT_HostileActor);
    EXPECT_EQ(copy->projectileCreateOffset, Vector3(0.5f, 1.5f, 1));
    EXPECT_EQ(copy->owner(), heroActor);
}

}  // namespace
}  // namespace skillstest
